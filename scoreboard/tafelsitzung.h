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

#include "scoreboard/lebenszeichen.h"

class Anzeigedienst;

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
    // anmelden with its messages: a mat in use names the machine that runs it.
    bool starten();
    // One sign of life; a board whose row was cleared meanwhile registers
    // again unless its mat has another board by now (then false).
    bool lebenszeichen();
    // Ends the board and its claims (the display closes).
    void abmelden();
    bool angemeldet() const { return m_angemeldet; }

signals:
    // The mat was taken by another board while this one showed no life.
    void verdraengt(const QString& rechner);

private:
    Anzeigedienst& m_dienst;
    QTimer m_puls;
    bool m_angemeldet = false;
};
