#pragma once
// A scoreboard display while it runs, as the other boards and the hall see
// it (table tafel_sitzung): its instance, the mat it runs, the machine and
// process it runs in, and its sign of life (lebenszeichen.h). A named mat
// runs on one board at a time. A board that has gone leaves its mat free and
// the fights it claimed to be taken over with their events. Closing the
// display ends the board and its claims.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

#include "scoreboard/lebenszeichen.h"

class Anzeigedienst;
class Mattenjournal;
class Mattenverbindung;
class Tafel;

enum class Anmeldestatus { Angemeldet, Belegt, Fehler };

struct Anmeldung {
    Anmeldestatus status = Anmeldestatus::Fehler;
    QString rechner;  // Belegt: the machine whose board runs the mat
};

class Tafelsitzung : public QObject {
    Q_OBJECT
public:
    // `puls`: milliseconds between two signs of life.
    // The board ends only through abmelden: an object that goes without it
    // leaves its row and claims as a crashed board does, for the next start
    // on the mat to continue.
    explicit Tafelsitzung(Anzeigedienst& dienst, int puls = puls_ms, QObject* eltern = nullptr);

    // Registers the board; refused when another living board runs the named
    // mat. Rows of boards that have gone are cleared first. Starts the sign
    // of life.
    Anmeldung anmelden();
    // The board goes on while its database is out of reach: `tafel` keeps
    // its journal and hears when the database answers again; the sign of
    // life pauses meanwhile and registers the board again first.
    void ohne_datenbank_weiter(Tafel& tafel, Mattenverbindung& verbindung, Mattenjournal& journal);
    // anmelden with its messages: a mat in use names the machine that runs
    // it. With a journal that holds fights, a database out of reach starts
    // the board offline.
    bool starten();
    // One sign of life; a board whose row was cleared meanwhile registers
    // again unless its mat has another board by now (then false).
    bool lebenszeichen();
    // Ends the board and its claims (the display closes); offline the
    // journal keeps them for the next start.
    void abmelden();
    bool angemeldet() const { return m_angemeldet; }

signals:
    // The mat was taken by another board while this one showed no life.
    void verdraengt(const QString& rechner);

private:
    bool offline() const;
    // A step that found the database gone takes the board offline.
    bool datenbank(const std::function<bool()>& schritt);

    Anzeigedienst& m_dienst;
    Mattenverbindung* m_verbindung = nullptr;
    Mattenjournal* m_journal = nullptr;
    QTimer m_puls;
    bool m_angemeldet = false;
};
