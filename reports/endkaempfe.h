#pragma once
// The lists of final and bronze fights: the fight with the highest list
// position of every weight class, or the two fights below it, lightest weight
// class first.

#include "core/tdm.h"

#include <QList>
#include <QString>

#include <optional>

struct Endkampf {
    QString gewichtsklasse;
    QString beschreibung;  // LDTEXT
    int lpos = 0;
    QString blau, blau_verein;    // "Name, Vorname" and "Verein/Verband"
    QString weiss, weiss_verein;
    QString zeit;
    QString wertung;       // "___ : ___" open, "10 : 0" blue won, "0 : 10" white won
};

enum class Endkampfart { Finale, Platz3 };

std::optional<QList<Endkampf>> lies_endkaempfe(Tdm& dm, int wknr, Endkampfart art);
