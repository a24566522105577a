#pragma once
// The sheets decided by a table: all-play-all, best of three and friendly
// fights (participant table and fight table), and the pool sheet (two pool
// tables, the pool fights, and the bracket of the semi-finals and the final).

#include "lists/druck/druckblatt.h"

#include <QList>
#include <QString>

class Listendaten;

QList<Druckblatt> tabellenblatt(const Listendaten& daten);
QList<Druckblatt> poolblatt(const Listendaten& daten);

// Rows "1.", "2.", "3.", "3." (and "5.", "5.", "7.", "7." for 8) with name
// and club of the participants placed so far; returns the height it takes.
double platzkasten(Druckblatt& blatt, const Listendaten& daten, int zeilen, double oben);
double platzkasten_hoehe(int zeilen);
