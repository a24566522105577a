#pragma once
// Text files exchanged with other installations: read in Windows-1252 or
// UTF-8 (recognised by its byte-order mark or by being valid UTF-8), with CR LF
// or LF line ends; written in Windows-1252 with CR LF unless the settings ask
// for UTF-8 (section `Export`, key `kodierung`). A character that Windows-1252
// cannot hold is written as "?" and counted, never dropped.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class Kodierung { Windows1252, Utf8 };

// The lines of a file's bytes; a last line without line end counts, the empty
// piece after a final line end does not.
QStringList text_zeilen(const QByteArray& daten, Kodierung* erkannt = nullptr);
// Bytes as text: in the named character set when one is given and known,
// otherwise UTF-8 (with or without byte-order mark) or Windows-1252.
QString text_dekodieren(const QByteArray& daten, const QString& zeichensatz = QString(),
                        Kodierung* erkannt = nullptr);

// The lines of a file; nullopt (and the reason in `fehler`) when it cannot be read.
std::optional<QStringList> lies_textdatei(const QString& pfad, QString* fehler = nullptr,
                                          Kodierung* erkannt = nullptr);

// The encoding files are written in, from the settings.
Kodierung schreib_kodierung();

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
