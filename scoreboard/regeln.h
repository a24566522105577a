#pragma once
// The rule parameters of a fight: read from the settings file when the
// scoreboard starts, replaced by the age class's values when a fight is
// loaded, optionally overridden by an international rule preset. They travel
// with a claimed fight as a JSON text so that a replay uses exactly the rules
// the fight was run with.

#include <QString>

#include <array>
#include <optional>

// International rule presets; Keins keeps the age class's own switches.
enum class Regelwerk { Keins, R2018, R2025 };

QString regelwerk_text(Regelwerk r);                       // "", "2018", "2025"
std::optional<Regelwerk> regelwerk_aus_text(const QString& text);  // "" -> Keins

struct Regeln {
    bool ohne_waza = false;
    bool ohne_yuko = false;
    bool waza2ippon = false;
    int max_shido = 4;
    int strafen = 0;          // penalty relevance: 0 none, 1 golden score only, 2 always
    int hg_ippon = 25;        // hold-down seconds for ippon
    int hg_waza = 20;         // hold-down seconds in the waza-ari case
    int kampfzeit = 0;        // regular time of the loaded fight (seconds)
    int gs_zeit = 0;          // golden-score limit (seconds), 0 = none
    Regelwerk regelwerk = Regelwerk::Keins;

    // Points mode
    bool punkte = false;
    int p_ippon = 0, p_waza = 0, p_yuko = 0;
    std::array<int, 5> p_shido{};  // opponent's points at the 1st..4th and each further shido
    int max_punkte = 0;

    // Scores a hold-down gives as it passes their time (presets only):
    // yuko, waza-ari, ippon seconds; 0 = that step does not exist.
    int hg_yuko_stufe() const;
    int hg_waza_stufe() const;
    bool hg_stufen() const { return regelwerk != Regelwerk::Keins; }
    // The 2018 preset has no yuko at all: its keys do nothing. The board's own
    // rule set counts yuko even when their digits are hidden.
    bool yuko_gibt_es() const { return regelwerk != Regelwerk::R2018; }

    bool operator==(const Regeln&) const = default;
};

// Settings file values (sections control, sieger, anzeige, add_system).
Regeln regeln_aus_ini();

// The age class's columns as read from `klassen`; applies only values within
// their accepted ranges (the waza-ari hold-down time then falls back to the
// ippon time when it is 0 or above it).
struct KlassenRegeln {
    int akwaza = 0, akyuko = 0, ak2waz = 0, akmshd = 0, akhgtm = 0, akhtg2 = 0;
    QString akrstr;
};
void klassenregeln_anwenden(Regeln& r, const KlassenRegeln& k);

// Overrides the scoring switches by the preset; fight times stay.
void regelwerk_anwenden(Regeln& r, Regelwerk w);

QString regeln_json(const Regeln& r);
std::optional<Regeln> regeln_aus_json(const QString& text);
