#pragma once
// Header and footer of every list sheet, and the table rows the table and
// pool sheets are made of.

#include "lists/druck/druckblatt.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Blattkopf;

// Draws the header (competition, age class, weight class, place, count of
// participants, date, part name) and the footer line; returns the y at which
// the sheet's content begins.
double blatt_rahmen(Druckblatt& blatt, const Blattkopf& kopf);
// Lowest y the content of a sheet may use.
constexpr double inhalt_unten = druckrahmen::unten - 120;

// A table column: left edge and width in column units of the frame.
struct Tabellenspalte {
    double von = 0;
    double breite = 1;
    Qt::Alignment ausrichtung = Qt::AlignLeft;
};

// Height of a table row.
constexpr double tabellenzeile = druckrahmen::zeile * 0.55;

// One table row at `y` (top) with the cells `werte`; `kopf` rows are bold
// and underlined with a stronger rule.
void tabellenzeile_malen(Druckblatt& blatt, double y, const QList<Tabellenspalte>& spalten, const QStringList& werte,
                         bool kopf, const QList<bool>& namen = {});
