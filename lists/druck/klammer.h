#pragma once
// Brackets drawn from the template: the fights of a sheet form trees (a
// fight takes the winners of the fights it refers to); every other position
// a fight takes is an entry line (a starting slot, a loser slot, a repechage
// slot, a pool place, or a fight printed on another sheet). Rounds run left
// to right by dependency depth, each fight between the two things it takes.

#include "lists/druck/druckblatt.h"

#include <QList>
#include <QString>

class Listendaten;
struct Listenvorlage;

struct Klammeroptionen {
    bool ko_marken = false;     // loser slots labelled by repechage group ("A(3)", "C/D")
    int platzkasten = 0;        // rows of the placement box: 0 (none), 3, 4 or 8
    bool finale_zuerst = false; // the tree of the highest fight on top
};

// The fights of `kaempfe` (template positions) that no other fight of the set
// takes: the roots of the trees, in ascending position.
QList<int> wurzeln(const Listenvorlage& vorlage, const QList<int>& kaempfe);
// The fights of the tree under `wurzel` within `kaempfe`, and its entry lines.
QList<int> baum(const Listenvorlage& vorlage, const QList<int>& kaempfe, int wurzel);
int eintraege(const Listenvorlage& vorlage, const QList<int>& kaempfe, int wurzel);

// Label of the mark in front of a loser slot.
QString verlierer_marke(int slot, bool ko_marken);

// Lays out the trees of `kaempfe` between `oben` and `unten` of the sheet;
// returns the lowest y the bracket takes.
double klammer_auslegen(Druckblatt& blatt, const Listendaten& daten, const QList<int>& kaempfe, double oben,
                      double unten, const Klammeroptionen& optionen);
