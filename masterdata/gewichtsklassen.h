#pragma once
// Weight classes of an age class, generated from its weight table (a row of
// the lookup table "Gewichtsklassen" whose description lists the class
// identifiers separated by ";", from light to heavy). The plan is computed
// first and written separately.

#include "core/meldungen.h"

#include <QList>
#include <QString>

class Tdm;

// The numeric upper limit of a class: all its digits read as one number; 999
// when it also holds "+"; 0 when it has no digit.
int gewichtsgrenze(const QString& gewk);

struct Gewichtsklasse {
    QString gewk;   // as written in the list, trailing blanks removed
    int sort = 0;   // position in the list, counted from 1 over the non-empty pieces
    int grenze = 0;
};

struct Gewichtsklassenplan {
    QList<Gewichtsklasse> klassen;
    // In list order: refused pieces ("#" or "$", error kind) and pieces
    // without a digit (warning kind, still written with limit 0).
    QList<Meldung> hinweise;
};

// Empty pieces are skipped and not counted; a refused piece keeps its
// position number unused. Pieces the column cannot hold (more than 10
// characters) and repeated pieces are left out silently, as a failing insert.
Gewichtsklassenplan gewichtsklassen_planen(const QString& beschreibung);

// Replaces the weight classes of the age class by the plan, in one transaction.
bool gewichtsklassen_schreiben(Tdm& dm, int wknr, const QString& akid, const Gewichtsklassenplan& plan);
