#pragma once
// Division of an age class into weight classes by hand: for age classes that
// have no weight table (one table class), the organiser groups participants
// of similar weight into classes of their own ("division classes", GKSORT
// from 101, limit 4765 so that the weight-class rule never picks them while a
// table class fits). Every operation that writes several rows runs in one
// transaction.

#include <QList>
#include <QString>

#include <optional>

class Tdm;

// Division classes are numbered from here and carry this limit.
constexpr int einteilung_erste_sortierung = 101;
constexpr int einteilung_grenze = 4765;

// Number of table classes (GKSORT below 100) of the age class; nullopt on a
// database error. Dividing is allowed while it is at most 1.
std::optional<int> tabellenklassen(Tdm& dm, int wknr, const QString& akid);

// Moves participants from one weight class to another. 31037 when both are
// the same or `von` is empty; 19902 when the database refuses (then nobody
// has moved). 0 when all have moved.
int change_gew(Tdm& dm, int wknr, const QList<int>& stnrs, const QString& von, const QString& nach);

// The proposal for a class of participants up to `max_gewicht`: "-" and the
// weight less 0.49 rounded (halves to even) and "Kg": 34,7 -> "-34Kg".
QString klassenvorschlag(double max_gewicht);

// The name the new-class dialog proposes: the proposal when there is one and
// `prefix` (setting prefix_pool) is empty; otherwise the prefix ("P" when
// empty) and the first number above the age class's division classes that is
// not yet a class of the age class (P1, P2, ...).
QString neuer_klassenname(Tdm& dm, int wknr, const QString& akid, const QString& vorschlag, const QString& prefix);
// Setting prefix_pool of section programm.
QString prefix_pool();

// Creates the division class `gewk` (trailing blanks removed) and moves the
// participants `stnrs` of class `von` into it, all or nothing. 31036 when the
// class exists, 21001 when the name is empty, 19902 on a database error.
int neue_klasse_anlegen(Tdm& dm, int wknr, const QString& akid, const QString& gewk, const QList<int>& stnrs = {},
                        const QString& von = QString());

// The table class of an age class that may have its division discarded:
// nullopt unless it has exactly one.
std::optional<QString> einzige_tabellenklasse(Tdm& dm, int wknr, const QString& akid);
// Deletes the division classes of the age class and puts all its
// participants back into the table class with their placing cleared. 31038
// unless the age class has exactly one table class, 19902 on a database error.
int einteilung_verwerfen(Tdm& dm, int wknr, const QString& akid);
