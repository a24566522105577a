#include "bench/turniertag/kampfspiel.h"

#include <algorithm>

namespace {

Taste taste(int code, bool shift = false, bool ctrl = false)
{
    return Taste{code, shift, ctrl};
}

// The number key of a score for a side: B 1 2 3 4, W 7 8 9 0.
int ziffer(Seite s, char feld)
{
    const bool b = s == Seite::B;
    switch (feld) {
    case 'I': return b ? '1' : '7';
    case 'W': return b ? '2' : '8';
    case 'Y': return b ? '3' : '9';
    default: return b ? '4' : '0';
    }
}

} // namespace

Kampfspiel::Kampfspiel(quint32 saat)
    : m_zufall(saat)
{
}

void Kampfspiel::neu(const Regeln& regeln)
{
    m_regeln = regeln;
    m_blau_staerke = std::uniform_real_distribution<double>(0.25, 0.75)(m_zufall);
    m_golden_ab = -1;
    m_beginn = -1;
    m_plan.reset();
}

Kampfspiel::Lage Kampfspiel::lage(const Kampfstand& s)
{
    return {s.laeuft, s.golden, s.offen, s.halter, s.sieger};
}

qint64 Kampfspiel::sekunden(double von, double bis)
{
    return qint64(std::uniform_real_distribution<double>(von, bis)(m_zufall) * 1000);
}

Seite Kampfspiel::seite()
{
    return std::bernoulli_distribution(m_blau_staerke)(m_zufall) ? Seite::B : Seite::W;
}

std::optional<qint64> Kampfspiel::naechste_sekunde(const Kampfstand& s)
{
    if (!s.laeuft)
        return std::nullopt;
    qint64 ms = s.ref + 1000;
    if (s.halter != Seite::X)
        ms = std::min(ms, s.hg_ref + 1000);
    return ms;
}

std::optional<Kampfspiel::Schritt> Kampfspiel::naechster(const Kampfstand& s, qint64 jetzt)
{
    if (s.sieger != Seite::X)
        return std::nullopt;
    if (m_plan && lage(s) == m_lage)
        return m_plan;
    m_lage = lage(s);
    m_plan = planen(s, jetzt);
    return m_plan;
}

Kampfspiel::Schritt Kampfspiel::planen(const Kampfstand& s, qint64 jetzt)
{
    if (m_beginn < 0)
        m_beginn = jetzt;
    if (s.golden && m_golden_ab < 0)
        m_golden_ab = jetzt;
    // a draw when the time is up: golden score
    if (!s.golden && !s.offen && s.uhr == 0)
        return {jetzt + sekunden(3, 8), taste('S', false, true)};
    // far too long (a golden score without end): the referees decide
    if ((s.golden && jetzt - m_golden_ab > 240000) || jetzt - m_beginn > 1200000)
        return {jetzt + sekunden(2, 5), taste(seite() == Seite::B ? 'B' : 'W', false, true)};
    if (!s.laeuft) {
        // walking on and bowing before the first hajime, a short break after matte
        const bool anfang = s.uhr == s.regulaer && !s.golden;
        return {jetzt + (anfang ? sekunden(8, 25) : sekunden(3, 14)), taste(Tastencode::Leertaste)};
    }
    if (s.halter != Seite::X) {
        // a hold-down: about a third holds until it scores ippon by itself
        if (std::bernoulli_distribution(0.35)(m_zufall))
            return {jetzt + 60000, taste(Tastencode::f(6))};
        return {jetzt + sekunden(2, 14), taste(Tastencode::f(6))};
    }
    return vorfall(s, jetzt);
}

Kampfspiel::Schritt Kampfspiel::vorfall(const Kampfstand& s, qint64 jetzt)
{
    const qint64 wann = jetzt + qint64(std::exponential_distribution<double>(1.0 / 11.0)(m_zufall) * 1000) + 500;
    // a long golden score ends with a score for the stronger side
    if (s.golden && jetzt - m_golden_ab > 90000)
        return {wann, taste(ziffer(seite(), 'W'))};
    // matte, shido, waza-ari, yuko, ippon, hold-down, a key taken back, injury mark
    static const double gewichte[] = {44, 12, 13, 4, 4, 10, 3, 2};
    std::discrete_distribution<int> art(std::begin(gewichte), std::end(gewichte));
    const Seite wer = seite();
    switch (art(m_zufall)) {
    case 0:
        return {wann, taste(Tastencode::Leertaste)};
    case 1:
        // the weaker side is penalised
        return {wann, taste(ziffer(gegner(wer), 'S'))};
    case 2:
        return {wann, taste(ziffer(wer, 'W'))};
    case 3:
        return {wann, taste(ziffer(wer, m_regeln.ohne_yuko ? 'W' : 'Y'))};
    case 4:
        return {wann, taste(ziffer(wer, 'I'))};
    case 5:
        return {wann, taste(wer == Seite::B ? Tastencode::f(5) : Tastencode::f(8))};
    case 6:
        if (s.seite(wer).waza > 0)
            return {wann, taste(ziffer(wer, 'W'), true)};
        return {wann, taste(Tastencode::Leertaste)};
    default:
        return {wann, taste(wer == Seite::B ? Tastencode::Plus : Tastencode::Raute)};
    }
}
