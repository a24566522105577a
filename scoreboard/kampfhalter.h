#pragma once
// Who holds a fight (kampf_reservierung): which board, on which mat, with
// which fighters and rules, and whether that board still lives.

#include "scoreboard/kampfdaten.h"
#include "scoreboard/regeln.h"

#include <optional>

class Tdm;
struct Sql;

struct Halter {
    bool vorhanden = false;
    QString instanz, matte;
    bool lebt = false;
    bool vorrat = false;  // held in advance
    int blau = 0, weis = 0;
    std::optional<Regeln> regeln;
};

// nullopt on a database error; `vorhanden` false when nobody holds it.
std::optional<Halter> halter_des_kampfs(Tdm& dm, int wknr, const Kampfdaten& k);
// Statement `text` with the four placeholders of a fight (competition, age
// class, weight class, fight number) bound.
Sql kampfbedingung(const char* text, int wknr, const Kampfdaten& k);
// The claim of fight `k`, whoever holds it, ends with its events (inside the caller's transaction).
bool anspruch_beenden(Tdm& dm, int wknr, const Kampfdaten& k);
