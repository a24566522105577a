#pragma once
// Team scoring: the clubs of a competition ranked by the points their
// participants' places earn (lookup table "Teamwertung"), for one age class
// or, with "*", for all age classes together.

#include "core/tdm.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct Teamzeile {
    int los = 0;
    QString verein;
    QString verband;
    int punkte = 0;
};

// Points of one place text: the number before its first "." ("3.1" -> 3,
// "12." -> 12) looked up in "Teamwertung"; 0 without a number or a row.
int get_punkte(Tdm& dm, const QString& platz);

// The place column of a ranking list whose points fall from row to row: the
// row's position and ".", blank when it has the points of the row above
// (1., 2., blank, 4.).
QStringList teamplaetze(const QList<int>& punkte);

// Scores the competition (akid "*": all age classes) and returns the clubs
// with more than 0 points, best first; nullopt on a database error.
// The run's rows in temp_vereine are written, read back and deleted inside one
// transaction: another workstation scoring at the same moment, even under the
// same login and with the same run number, neither sees nor deletes them, and
// a failing step leaves nothing behind. `nach_schreiben` runs between writing
// and reading back (a hook for tests).
std::optional<QList<Teamzeile>> schreibe_auswertung(Tdm& dm, int wknr, const QString& akid, const QString& user,
                                                    const std::function<void()>& nach_schreiben = {});

// All clubs of the competition, scoring or not.
std::optional<int> anzahl_vereine(Tdm& dm, int wknr);
