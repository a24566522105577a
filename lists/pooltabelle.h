#pragma once
// Table of an all-play-all, best-of-three or pool list: wins and points per
// participant over the table fights, the ranking and the places it gives,
// and saving them (final places for one table, pool place rows for the two
// pools of a pool list). Works on a list held in memory; the fight
// progression uses it after every table fight and the table window for its
// grid.

#include "lists/fortschreibung.h"
#include "lists/wettkampfliste.h"

#include <QList>
#include <QString>

struct Tabellenzeile {
    int stnr = 0;
    int slot = 0;  // starting slot (WLLPOS)
    QString name;
    QString verein;
    int siege = 0;
    int plus = 0;
    int minus = 0;
    QString platz;
};

struct Tabellenkopf {
    bool gefunden = false;  // the class has list rows of a known list type
    QString ltyp;
    QString lbez;
    int tabk = 0;
    int pool = 0;  // LKPOOL: 1 one table, 2 pools A and B
    // Highest place of pool 1 and 2 that a later fight takes (5101.., 5201..).
    int bezogen[3] = {0, 0, 0};
};

namespace pooltabelle {

// Pool 0 = the one table, 1 = "Pool A" (odd slots), 2 = "Pool B" (even slots).
constexpr int ein_tisch = 0;

// The list type and its table values (3004 when gefunden is false).
Tabellenkopf kopf(const Wettkampfliste& liste, Vorlagen& vorlagen, Tdm& dm);

// Smaller of the first pending and the last decided fight: the table may be
// computed and saved only when this equals the table limit.
int grenze(const Wettkampfliste& liste);
// 0 when complete, 3009 while table fights are open, 3010 once a fight after
// the table limit is decided.
int vollstaendigkeit(const Wettkampfliste& liste, int tabk);

// Wins and points of one participant's real fights up to position `bis`.
Ergebnisse ergebnisse(const Wettkampfliste& liste, int stnr, int bis);

// Rows of one table in starting-slot order: every real participant, with an
// empty club when his club row is missing.
QList<Tabellenzeile> lesen(const Wettkampfliste& liste, const Tabellenkopf& kopf, int pool);

// Ranks the rows (highest first) and writes their places; false when two
// rows have the same number of wins.
bool plaetze_rechnen(QList<Tabellenzeile>& zeilen, bool ein_tisch, bool platz32, bool platz52);
// The same with platz32/platz52 from the settings file.
bool plaetze_rechnen(QList<Tabellenzeile>& zeilen, bool ein_tisch);

// A pool place given to two rows (0 when none): such places are refused
// before saving.
int doppelter_platz(const QList<Tabellenzeile>& zeilen);

// Saves the places into the list held in memory: final places for one table,
// pool place rows for a pool. A place taken twice in a pool gets no row, so
// that the fights taking it stay open until it is corrected. The places a
// pool cannot fill because it has fewer participants become byes, so that a
// pool of one (fixed list places) still lets the list finish.
void speichern(Wettkampfliste& liste, const Tabellenkopf& kopf, const QList<Tabellenzeile>& zeilen, int pool);

} // namespace pooltabelle
