// The hold-down: its clock (which runs only while the fight clock runs), the
// holder and its correction, the steps of the presets and the limit.

#include "scoreboard/kampf.h"

#include <algorithm>

// F5/F8 with no hold-down running. At 0:00 the call starts the clock (see
// kampf.h for golden score).
void Kampf::setze_haltegriff(Seite s, qint64 jetzt)
{
    if (m_s.uhr == 0) {
        wiedereroeffnen();
        if (!m_s.golden)
            m_s.uhr = 1;
        if (!m_s.laeuft)
            starten(jetzt);
    }
    m_s.halter = s;
    m_s.hg_ref = jetzt;
    m_s.hg_rest = 0;
    m_s.hg_vergeben = Stufe::Keine;
    m_s.hg_entschied = false;
    if (m_s.hg != 0) {
        m_s.hg_save = m_s.hg;
        m_s.hg_save_farbe = m_s.hg_farbe;
    }
    m_s.hg_farbe = s;
    m_s.hg = 0;
}

// F5/F8 while a hold-down runs: below 10 s the operator may hand it to the
// other side. Its provisional step score goes along, and where that score had
// decided the fight, so does the win; no other score is touched.
void Kampf::aendern_haltegriff(Seite s)
{
    if (m_s.hg >= 10)
        return;
    const Seite alt = m_s.halter;
    m_s.halter = s;
    m_s.hg_farbe = s;
    if (alt == s || alt == Seite::X || m_s.hg_vergeben == Stufe::Keine)
        return;
    if (!vorlaeufige_nehmen(alt)) {
        m_s.hg_vergeben = Stufe::Keine;
        return;
    }
    setze_feld(s, char(m_s.hg_vergeben), 99, 1);
    if (m_s.hg_entschied && !m_s.offen && m_s.sieger == alt) {
        zeigen_sieger(s);
    } else if (m_s.offen && wertung_entscheidet(s, m_s.hg_vergeben)) {
        kampfende(s);
        m_s.hg_entschied = true;
    }
}

void Kampf::reset_haltegriff()
{
    m_s.halter = Seite::X;
    m_s.hg = 0;
    m_s.hg_rest = 0;
    m_s.hg_save = -1;
    m_s.hg_save_farbe = Seite::X;
    m_s.hg_farbe = Seite::X;
    m_s.hg_vergeben = Stufe::Keine;
    m_s.hg_entschied = false;
}

// A counted hold-down second; at the limit the holder wins (in points mode the
// clock stops and the holder gets the ippon points).
void Kampf::zaehle_hg_sekunde()
{
    m_aus->sekunde = true;
    const Seite halter = m_s.halter;
    if (!schreiben_zeit_hg(true))
        return;
    if (m_r.punkte) {
        m_aus->gong = true;
        stoppen();
        m_s.halter = Seite::X;
        punkte_grenze();
    } else {
        kampfende(halter);
    }
}

// schreiben_zeit_hg: one second up or down (also Ctrl+P/Ctrl+M). True when the
// limit is reached; its score then replaces the provisional step score. A
// holder who has one waza-ari of its own reaches the limit at the waza-ari
// time where two waza-ari make ippon.
bool Kampf::schreiben_zeit_hg(bool auf)
{
    const Seite h = m_s.halter;
    int eigene_waza = 0;
    if (h != Seite::X)
        eigene_waza = m_s.seite(h).waza - (m_s.hg_vergeben == Stufe::Waza ? 1 : 0);
    const bool zweite_waza = !m_r.punkte && h != Seite::X && eigene_waza == 1 && m_r.waza2ippon;
    const int grenze = zweite_waza ? m_r.hg_waza : m_r.hg_ippon;
    const int neu = m_s.hg + (auf ? 1 : -1);
    if (neu < grenze) {
        m_s.hg = std::max(neu, 0);
        if (auf && h != Seite::X && m_r.hg_stufen() && !m_r.punkte)
            hg_stufe(h, m_s.hg);
        return false;
    }
    m_s.hg = grenze;
    if (h == Seite::X)
        return true;
    if (m_r.punkte) {
        change_punkte(h, m_r.p_ippon);
        return true;
    }
    if (m_s.hg_vergeben == Stufe::Yuko)
        vorlaeufige_nehmen(h);
    if (zweite_waza) {
        setze_feld(h, 'W', 2, 1);
    } else {
        if (m_s.hg_vergeben == Stufe::Waza)
            vorlaeufige_nehmen(h);
        setze_feld(h, 'I', 1, 1);
    }
    m_s.hg_vergeben = Stufe::Keine;
    m_s.hg_entschied = false;
    return true;
}

// Presets: the hold-down scores yuko and waza-ari as it passes their times,
// each replacing the one before.
void Kampf::hg_stufe(Seite s, int wert)
{
    Stufe stufe = Stufe::Keine;
    if (wert == m_r.hg_yuko_stufe() && m_s.hg_vergeben == Stufe::Keine)
        stufe = Stufe::Yuko;
    else if (wert == m_r.hg_waza_stufe() && m_s.hg_vergeben != Stufe::Waza)
        stufe = Stufe::Waza;
    if (stufe == Stufe::Keine)
        return;
    if (m_s.hg_vergeben == Stufe::Yuko)
        vorlaeufige_nehmen(s);
    setze_feld(s, char(stufe), 99, 1);
    m_s.hg_vergeben = stufe;
    if (wertung_entscheidet(s, stufe)) {
        kampfende(s);
        m_s.hg_entschied = true;
    }
}

// Takes the provisional step score back from s, unless the operator has taken
// it back by hand already (its field is 0): no other score is touched.
bool Kampf::vorlaeufige_nehmen(Seite s)
{
    const Wertungen& k = m_s.seite(s);
    const int wert = m_s.hg_vergeben == Stufe::Yuko ? k.yuko : m_s.hg_vergeben == Stufe::Waza ? k.waza : 0;
    if (wert <= 0)
        return false;
    setze_feld(s, char(m_s.hg_vergeben), 99, -1);
    return true;
}
