#pragma once
// The whole state of a running fight as plain values: both sides' scores,
// the clock, the hold-down and the decision. The fight service (kampf.h)
// changes it; windows, the replay program and the result code read it.

#include <QString>

enum class Seite : char { B = 'B', W = 'W', X = 'X' };

Seite gegner(Seite s);

struct Wertungen {
    int ippon = 0, waza = 0, yuko = 0;
    int shido = 0;
    bool shido_h = false;  // the penalty field shows "H"
    // Presets: this side's last shido made hansoku-make and gave the opponent
    // its ippon, so taking that shido back takes the ippon back too.
    bool h_gab_ippon = false;
    int kreuz = 0;         // injury marks 0..2
    int punkte = 0;        // points mode total

    QString shido_text() const { return shido_h ? QStringLiteral("H") : QString::number(shido); }
    bool operator==(const Wertungen&) const = default;
};

// Score a hold-down has given on its way (presets): none, yuko or waza-ari.
enum class Stufe : char { Keine = 0, Yuko = 'Y', Waza = 'W' };

struct Kampfstand {
    Wertungen b, w;
    int uhr = 0;             // remaining seconds, or golden-score seconds elapsed
    int regulaer = 0;
    bool golden = false;
    int gs_limit = 0;
    bool laeuft = false;     // the clock runs
    bool uhr_go = false;     // the clock shows the go colours
    qint64 ref = 0, rest = 0, hg_ref = 0, hg_rest = 0;
    Seite halter = Seite::X;
    Seite hg_farbe = Seite::X;     // whose colours the hold-down clock shows
    int hg = 0;                    // hold-down seconds
    int hg_save = -1;              // saved hold-down value, -1 = none
    Seite hg_save_farbe = Seite::X;
    Stufe hg_vergeben = Stufe::Keine;  // provisional score of the running hold-down
    bool hg_entschied = false;         // that provisional score ended the fight
    bool offen = false;
    Seite sieger = Seite::X;

    const Wertungen& seite(Seite s) const { return s == Seite::W ? w : b; }
    Wertungen& seite(Seite s) { return s == Seite::W ? w : b; }
    // Elapsed fight time in seconds.
    int verstrichen() const { return golden ? regulaer + uhr : regulaer - uhr; }
    QString uhr_text() const;  // "4:00", "0:07", "12:30"
    QString hg_text() const;   // two digits
    bool operator==(const Kampfstand&) const = default;
};

// Minutes without leading zeros, ":", two-digit seconds; below 0 is 0:00.
QString zeit_text(int sekunden);
