#pragma once
// Age classes for a new competition, so that it does not start empty: the
// standard age groups of the federation's youth and senior rules, or the
// classes of another competition. Both are created under the age-class
// window's rules, with their weight classes generated from the weight table.

#include "masterdata/altersklassen.h"

#include <QList>
#include <QString>

#include <optional>

class Tdm;

// The standard age groups (U11 to U21, Männer, Frauen) for a competition in
// `jahr`: birth years, weight table, fight and golden-score time, hold-down
// times, shido limit and scoring switches, as the sixteen column values.
QList<Spaltenwerte> standard_altersklassen(int jahr);

// The age classes of competition `wknr`; nullopt when they cannot be read.
std::optional<QList<Spaltenwerte>> altersklassen_von(Tdm& dm, int wknr);

struct Klassenanlage {
    bool ok = false;                       // false: a database failure, nothing created
    QStringList angelegt;                  // identifiers created, in order
    QList<QPair<QString, int>> abgelehnt;  // identifier and the message of the rule it failed
};

// Creates the classes in competition `wknr` in one transaction. A class that
// fails a rule of the age-class window (or exists already) is left out and
// reported; the others are created with their weight classes.
Klassenanlage altersklassen_anlegen(Tdm& dm, int wknr, const QList<Spaltenwerte>& klassen);
