#pragma once
// What the table window hands to the additional-lists window when three
// participants of a table ended with the same number of wins.

#include "lists/pooltabelle.h"

#include <QList>

struct Stichkampfvorgabe {
    QList<int> stnr;   // the first three rows (table order) with the tied wins; empty when none
    bool down = false; // "Down" preselected
};

// The highest number of wins from 1 to 5 that at least three rows share; its
// first three rows. "Down" when the list has two pools and the pool shown has
// three participants, or two pools, four participants and the tie is at the
// top of the table, or five participants tied at one win.
Stichkampfvorgabe stichkampf_vorgabe(const QList<Tabellenzeile>& zeilen, int lkpool);
