// Who wins: the decisions of the score and penalty keys, hansoku-make, the
// points limit, the end of the fight by comparison, reopening.

#include "scoreboard/kampf.h"

namespace {

int summe(const Wertungen& k)
{
    return 1000 * k.ippon + 100 * k.waza + k.yuko;
}

} // namespace

// Digit keys in standard mode: ippon wins; waza-ari wins as the second where
// two make ippon and in golden score; yuko wins in golden score. Without yuko
// (2018) the yuko keys do nothing.
void Kampf::wertung_taste(Seite s, char feld)
{
    switch (feld) {
    case 'I':
        change_wertung(s, 'I', 1, 1);
        kampfende(s);
        break;
    case 'W':
        if (m_r.ohne_waza)
            break;
        change_wertung(s, 'W', 99, 1);
        if (wertung_entscheidet(s, Stufe::Waza))
            kampfende(s);
        break;
    case 'Y':
        if (!m_r.yuko_gibt_es())
            break;
        change_wertung(s, 'Y', 99, 1);
        if (wertung_entscheidet(s, Stufe::Yuko))
            kampfende(s);
        break;
    default:
        shido(s);
        break;
    }
}

// Whether a yuko or waza-ari just given to s ends the fight: in golden score
// any, in regular time a second waza-ari where two make ippon.
bool Kampf::wertung_entscheidet(Seite s, Stufe stufe) const
{
    return m_s.golden || (stufe == Stufe::Waza && m_r.waza2ippon && m_s.seite(s).waza >= 2);
}

// The last shido is hansoku-make: the opponent gets ippon and wins. Below it,
// penalties decide only in golden score and only by the penalty relevance.
void Kampf::shido(Seite s)
{
    const int n = change_wertung(s, 'S', m_r.max_shido, 1);
    const Seite g = gegner(s);
    if (n >= m_r.max_shido) {
        const bool hatte_ippon = m_s.seite(g).ippon > 0;
        change_wertung(g, 'I', 1, 1);
        m_s.seite(s).h_gab_ippon |= !hatte_ippon;
        kampfende(g);
        return;
    }
    if (!m_s.golden || n <= 0)
        return;
    const Wertungen& o = m_s.seite(g);
    const int gegner_shido = o.shido_h ? m_r.max_shido : o.shido;
    if (m_r.strafen == 2 || (m_r.strafen == 1 && gegner_shido < n))
        kampfende(g);
}

// Shift+4/Shift+0: one shido less (at most 4 remain). Under the presets an
// erroneous last shido takes the opponent's ippon from it along with it; the
// board's own rule set leaves that ippon standing.
void Kampf::shido_zuruecknehmen(Seite s)
{
    Wertungen& k = m_s.seite(s);
    const bool ippon_zurueck = k.shido_h && k.h_gab_ippon && m_r.regelwerk != Regelwerk::Keins;
    k.h_gab_ippon = false;
    change_wertung(s, 'S', 4, -1);
    if (ippon_zurueck && m_s.seite(gegner(s)).ippon > 0)
        change_wertung(gegner(s), 'I', 1, -1);
}

// Ctrl+F1/Ctrl+F12: the penalty field shows "H" and the opponent wins
// without an ippon of its own.
void Kampf::hansoku_make(Seite s)
{
    Wertungen& k = m_s.seite(s);
    k.shido = m_r.max_shido;
    k.shido_h = true;
    kampfende(gegner(s));
}

// Points mode: a total at the limit ends the fight (a limit of 0 never does).
void Kampf::punkte_grenze()
{
    if (m_r.max_punkte <= 0)
        return;
    if (m_s.b.punkte >= m_r.max_punkte)
        kampfende(Seite::B);
    if (m_s.w.punkte >= m_r.max_punkte)
        kampfende(Seite::W);
}

// Ctrl+A and every take-back after the decision.
void Kampf::wiedereroeffnen()
{
    m_s.offen = true;
    m_s.sieger = Seite::X;
}

// kampfende: with no side given the higher score wins (yuko never add up to a
// waza-ari), then with penalty relevance 2 fewer shido; otherwise a draw.
void Kampf::kampfende(Seite s)
{
    stoppen();
    m_s.uhr_go = false;
    if (m_s.offen)
        m_aus->gong = true;
    m_s.offen = false;
    m_aus->kampfende = true;
    if (s == Seite::X && summe(m_s.b) != summe(m_s.w))
        s = summe(m_s.b) > summe(m_s.w) ? Seite::B : Seite::W;
    if (s == Seite::X && m_r.strafen == 2) {
        const auto strafe = [&](const Wertungen& k) { return k.shido_h ? m_r.max_shido : k.shido; };
        if (strafe(m_s.b) != strafe(m_s.w))
            s = strafe(m_s.b) < strafe(m_s.w) ? Seite::B : Seite::W;
    }
    zeigen_sieger(s);
}

void Kampf::zeigen_sieger(Seite s)
{
    m_s.hg_save = -1;
    m_s.hg_save_farbe = Seite::X;
    m_s.uhr_go = false;
    m_s.sieger = Seite::X;
    if (s == Seite::B || s == Seite::W) {
        m_s.sieger = s;
        m_s.offen = false;
    }
}
