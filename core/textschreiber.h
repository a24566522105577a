#pragma once
// Text files this program writes for other software (transfer files, result
// exports): Windows-1252 with CR LF unless the settings ask for UTF-8
// (section `Export`, key `kodierung`). A character that Windows-1252 cannot
// hold is written as "?" and counted, never dropped.

#include <QByteArray>
#include <QString>

enum class Kodierung { Windows1252, Utf8 };

// The encoding files are written in, from the settings.
Kodierung schreib_kodierung();

// `text` in Windows-1252; each code point it has no byte for becomes "?" and
// is added to `ersetzt` when given.
QByteArray windows1252(const QString& text, int* ersetzt = nullptr);

class Textschreiber {
public:
    explicit Textschreiber(Kodierung kodierung = schreib_kodierung());

    void zeile(const QString& text);
    const QByteArray& daten() const { return m_daten; }
    // Characters replaced by "?" because the encoding cannot hold them.
    int ersetzt() const { return m_ersetzt; }
    // Writes the file whole or not at all; false and the reason in `fehler`.
    bool speichern(const QString& pfad, QString* fehler = nullptr) const;

private:
    Kodierung m_kodierung;
    QByteArray m_daten;
    int m_ersetzt = 0;
};

// Protocol line for replaced characters; empty when none were replaced.
QString ersetzt_hinweis(int anzahl);
