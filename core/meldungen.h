#pragma once
// The numbered message catalogue and the one replaceable sink through which
// every message and question of the program passes. The program shows boxes;
// tests and unattended runs record messages and answer questions from a script.

#include <QList>
#include <QString>
#include <QStringList>

struct Meldung {
    int nummer = 0;   // 0 for texts shown without a catalogue number
    QString text;     // as shown, with " (number)" for catalogue messages
    QString art;      // "H", "M", "W" or "F"
};

class Meldungsausgabe {
public:
    virtual ~Meldungsausgabe() = default;
    virtual void zeige(const Meldung& meldung, const QString& titel) = 0;
    virtual bool frage(const QString& text, const QString& titel) = 0;
};

// Installs the sink; nullptr restores the default (writes to stderr, answers no).
void setze_meldungsausgabe(Meldungsausgabe* ausgabe);
Meldungsausgabe& meldungsausgabe();

// Caption of every box: empty until the database check passed, then "KORVALIS".
QString& meldung_titel();

// Catalogue text without the number; "Programmfehler" for unknown numbers.
QString meldungstext(int nummer);
// Box kind by number range: up to 1000 "H", up to 10000 "W", above "F".
QString meldungsart(int nummer);

void meldung(int nummer);
// The catalogue message with the cause on a line below it.
void meldung(int nummer, const QString& grund);
// A catalogue text with places %1, %2 ... filled from `einsetzen`.
void meldung_eingesetzt(int nummer, const QStringList& einsetzen);
void zeige_meldung(const QString& text, const QString& art);
bool frage(const QString& text);

// Holds back the messages of this thread while it lives (the data module
// keeps one for the length of a transaction), so that nothing is shown
// before the transaction has ended. Questions are not held back. What was
// neither shown nor handed on is dropped with the object.
class Meldungsaufschub {
public:
    Meldungsaufschub();
    ~Meldungsaufschub();
    Meldungsaufschub(const Meldungsaufschub&) = delete;
    Meldungsaufschub& operator=(const Meldungsaufschub&) = delete;

    // Shows everything held back, in order.
    void alle_zeigen();
    // Shows only the first message of a failure (kind "W" or "F") and drops
    // the rest; true when there was one.
    bool ersten_fehler_zeigen();
    // Drops everything held back.
    void verwerfen();

    // Shows a message, or holds it back while a collector of this thread lives.
    static void ausgeben(const Meldung& meldung);

private:
    void beenden();
    QList<Meldung> m_meldungen;
    Meldungsaufschub* m_vorher = nullptr;
    bool m_aktiv = true;
};

// Records every message; answers questions from a queue, then with `standardantwort`.
class MeldungsRekorder : public Meldungsausgabe {
public:
    MeldungsRekorder();  // installs itself
    ~MeldungsRekorder() override;  // restores the default sink
    void zeige(const Meldung& meldung, const QString& titel) override;
    bool frage(const QString& text, const QString& titel) override;

    QList<Meldung> meldungen;
    QStringList titel;
    QStringList fragen;
    QList<bool> antworten;
    bool standardantwort = true;

    QList<int> nummern() const;
    int letzte_nummer() const;
    void leeren();
};
