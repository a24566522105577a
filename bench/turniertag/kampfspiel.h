#pragma once
// A fight as the operator at the mat table plays it on the scoreboard:
// hajime, matte and hajime again, scores, penalties, hold-downs and their
// end, a key taken back now and then, golden score after a draw, until the
// board shows a winner. When each key comes is drawn from a realistic
// spread (an incident every few seconds, pauses of a few seconds, about half
// the fights decided before the time is up); the board's own clock counts
// the seconds and ends the regular time and the hold-downs.

#include "scoreboard/kampf.h"

#include <optional>
#include <random>

class Kampfspiel {
public:
    explicit Kampfspiel(quint32 saat);

    // A new fight was loaded, under these rules.
    void neu(const Regeln& regeln);

    struct Schritt {
        qint64 ms = 0;  // fight time (the board's clock) at which the key is pressed
        Taste taste;
    };
    // The next key for the fight as it stands at `jetzt`; nullopt once a
    // winner is shown. The same key is answered until it was pressed
    // (gedrueckt) or the fight changed beyond the operator (the clock ran
    // out, a hold-down ended it).
    std::optional<Schritt> naechster(const Kampfstand& s, qint64 jetzt);
    void gedrueckt() { m_plan.reset(); }

    // Fight time (ms) at which the board counts its next second, if its clock runs.
    static std::optional<qint64> naechste_sekunde(const Kampfstand& s);

private:
    struct Lage {
        bool laeuft = false, golden = false, offen = false;
        Seite halter = Seite::X, sieger = Seite::X;
        bool operator==(const Lage&) const = default;
    };
    static Lage lage(const Kampfstand& s);
    Schritt planen(const Kampfstand& s, qint64 jetzt);
    Schritt vorfall(const Kampfstand& s, qint64 jetzt);
    qint64 sekunden(double von, double bis);
    Seite seite();

    std::mt19937 m_zufall;
    Regeln m_regeln;
    double m_blau_staerke = 0.5;  // chance that an action goes to side B
    qint64 m_golden_ab = -1;      // fight time at which golden score started
    qint64 m_beginn = -1;         // fight time of the first key
    std::optional<Schritt> m_plan;
    Lage m_lage;
};
