#pragma once
// Small helpers for the tests of the fight progression: templates made by
// hand, list rows laid out as list generation lays them out, and the rows of
// a weight class read back for comparison.

#include "tests/support/testdatenbank.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Vorlagenkampf {
    int lpos;
    int blau;
    int weis;
    int sieg = 0;
    int verl = 0;
};

// Competition 1 with age class `akid`, weight class `gewk` and `anzahl`
// participants "Name1, V1" ..., each in a club of his own (lot = his number
// in the list, 1 ...); returns their start numbers.
QList<int> klasse_anlegen(TestDatenbank& t, const QString& akid, const QString& gewk, int anzahl);

// Inserts listkopf and listdef rows of a list type made for a test.
void vorlage_anlegen(TestDatenbank& t, const QString& ltyp, int maxt, int tabk, int pool, int trpo,
                     const QList<Vorlagenkampf>& kaempfe);

// Writes the rows of a new list without running the automatic fill:
// starting slots 1001.. with the given occupants (0 = bye, up to LKMAXT),
// loser slots, repechage slots of "KO" types and one row per fight.
void liste_anlegen(TestDatenbank& t, const QString& akid, const QString& gewk, const QString& ltyp,
                   const QList<int>& belegung);

struct Zeilenwerte {
    int stnr = -2;  // -2: no row
    std::optional<int> blau;
    std::optional<int> weis;
    int stat = -1;
    QString wrtg;
    QString zeit;
    QString text;
    int del = 0;
};
Zeilenwerte zeile_lesen(Tdm& dm, const QString& akid, const QString& gewk, int lpos);

// Every row of the class and every place of its participants as text, in a
// fixed order, to compare two states of a list.
QStringList listenzustand(Tdm& dm, const QString& akid, const QString& gewk);

QString platz_von(Tdm& dm, int stnr);
