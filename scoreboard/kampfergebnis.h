#pragma once
// What a decided fight writes into the list: the winner, the result code and
// the time. The codes are the points an all-play-all list counts for the win:
// "10" ippon, "07" waza-ari, "05" yuko, "01" decision or penalties; in points
// mode the points total instead.
//
// The board's own rule set reads the shown scores: the highest score the two
// sides differ in, "10" for a fight ended before time, and in golden score
// "10" for a win with equal penalties and no score difference. Under the
// international presets every win by ippon is "10" wherever it happens: two
// waza-ari (the second may come from a hold-down after the bell or in golden
// score) and the loser's hansoku-make (by the last shido or given directly,
// in golden score as well).

#include "scoreboard/kampfstand.h"
#include "scoreboard/regeln.h"

#include <QString>

#include <optional>

struct Kampfergebnis {
    Seite sieger = Seite::X;
    QString wertung;  // "10", "07", "05", "01" or the points total
    int sekunden = 0;
    QString zeit;     // "m:ss"
};

// nullopt while no winner is shown.
std::optional<Kampfergebnis> kampfergebnis(const Kampfstand& s, const Regeln& r);
