#pragma once
// A competition with one weight class of four (U18 -60, all-play-all list
// JGJ04: six pending fights) for the scoreboard's database tests.

#include "scoreboard/tafel.h"
#include "scoreboard/tafelsitzung.h"
#include "tests/support/testdatenbank.h"

#include <QString>

extern const QString AK;
extern const QString GK;

// Returns the start numbers of the participants.
QList<int> klasse_mit_liste(TestDatenbank& t);
// WLSORT of each fight 1..6.
void aufruf_setzen(TestDatenbank& t, const QList<int>& sortierung);
// The rules of the tests: the defaults with a hold-down of 20 s for ippon.
Regeln standardregeln();

// A mat's board on a test database: its service, registered as a running
// board, a clock set by hand, and the board set to U18 -60. It is not
// closed when it goes (as after a crash); sitzung.abmelden() closes it.
struct Brett {
    Brett(Tdm& dm, const QString& matte, const AnzeigeEinstellungen& e = AnzeigeEinstellungen{},
          const Regeln& basis = standardregeln());
    Anzeigedienst dienst;
    Tafelsitzung sitzung;
    HandUhr uhr;
    Tafel tafel;
    // Loads the next fight automatically.
    bool naechster() { return tafel.neuer_kampf(Tafel::Laden::Automatisch); }
    void spielen(const QString& skript);
};

// Makes the board of `dienst` look silent for longer than a board may be.
void verstummen(TestDatenbank& t, const Anzeigedienst& dienst);

// Keys and timer events by script ("Space;T 0..70000;70000 1"), the clock set before each.
void tafel_spielen(Tafel& tafel, HandUhr& uhr, const QString& skript);
