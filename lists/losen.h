#pragma once
// The draw: every club of a scope gets a draw number, stored in each of its
// participants (starter.STSORT, 0 = not drawn). List generation fills the
// starting slots in ascending draw number, so the participants of one club
// take consecutive slots and the clubs of one association follow each other.

#include "core/sql.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Tdm;

// The participants a draw works on: one competition, optionally one age
// class and, only together with it, one weight class.
struct Losbereich {
    int wknr = 0;
    QString akid;
    QString gewk;

    // " where STWKNR = ?", " and STAKID = ?", " and STGEWK = ?"
    Sql bedingung() const;
};

// One row of the draw window: a club with participants in the scope.
struct Losverein {
    int los = 0;         // the club's lot number (VELOS)
    QString name;
    QString verband;
    int anzahl = 0;      // participants in the scope
    int min_sort = 0;
    int max_sort = 0;

    // "Los (Sort.)": the club's common draw number, "*" when they differ.
    QString sort_text() const;
};

// Random number from 1 to `bis`.
using Zufall = std::function<int(int bis)>;

// The clubs of the scope, ordered by lowest draw number, then lot number.
std::optional<QList<Losverein>> losen_vereine(Tdm& dm, const Losbereich& bereich);

// Writes `nummer` as the draw number of club `los` in the scope; los 0 means
// every participant of the scope.
bool losnummer_schreiben(Tdm& dm, const Losbereich& bereich, int nummer, int los = 0);

// Automatic draw: the associations of the scope in random order, within each
// its clubs in random order, numbered 1, 2, 3 ... without gaps. The numbers
// are written in one transaction; when anything fails, the whole scope ends
// with draw number 0. Without `zufall` the system's generator is used.
bool losen_automatisch(Tdm& dm, const Losbereich& bereich, const Zufall& zufall = {});
