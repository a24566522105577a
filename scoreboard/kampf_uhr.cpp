// The fight clock: start and stop, the seconds counted against the tick
// count, time up, golden score.

#include "scoreboard/kampf.h"

namespace {

qint64 rest_von(qint64 differenz)
{
    return ((differenz % 1000) + 1000) % 1000;
}

} // namespace

void Kampf::schalten_stoppuhr(qint64 jetzt)
{
    if (!m_s.offen)
        return;
    if (m_s.laeuft)
        anhalten(jetzt);
    else
        starten(jetzt);
}

void Kampf::starten(qint64 jetzt)
{
    m_s.uhr_go = true;
    m_s.ref = jetzt - m_s.rest;
    m_s.hg_ref = jetzt - m_s.hg_rest;
    m_s.laeuft = true;
    m_s.rest = 0;
    m_s.hg_rest = 0;
}

// Stops the clock; the seconds a late timer still owes are counted first, so
// a stop never loses fight time, and the fraction of the running second is kept.
void Kampf::anhalten(qint64 jetzt)
{
    for (int i = 0; i < 100000 && m_s.laeuft; ++i) {
        const bool uhr = jetzt - m_s.ref >= 1000;
        const bool hg = m_s.halter != Seite::X && jetzt - m_s.hg_ref >= 1000;
        if (!uhr && !hg)
            break;
        takt(jetzt);
    }
    stoppen();
}

void Kampf::stoppen()
{
    if (!m_s.laeuft)
        return;
    m_s.laeuft = false;
    m_s.uhr_go = false;
    m_s.rest = rest_von(m_jetzt - m_s.ref);
    m_s.hg_rest = rest_von(m_jetzt - m_s.hg_ref);
}

// One timer reading: at most one second per clock, counted once a full
// 1000 ms have passed.
void Kampf::takt(qint64 jetzt)
{
    if (!m_s.laeuft)
        return;
    if (jetzt - m_s.ref >= 1000) {
        m_s.ref += 1000;
        zaehle_sekunde();
    }
    if (m_s.halter != Seite::X && jetzt - m_s.hg_ref >= 1000) {
        zaehle_hg_sekunde();
        m_s.hg_ref += 1000;
    }
}

// Time up ends the fight unless a hold-down runs: that one goes on.
void Kampf::zaehle_sekunde()
{
    m_s.uhr += m_s.golden ? 1 : -1;
    m_aus->sekunde = true;
    if (!schreiben_zeit() && m_s.halter == Seite::X)
        kampfende(Seite::X);
}

// schreiben_zeit: whether time is left; when it is up the clock shows 0:00.
bool Kampf::schreiben_zeit()
{
    if (m_s.uhr > 0 || m_s.golden) {
        if (!(m_s.golden && m_s.gs_limit > 0 && m_s.uhr >= m_s.gs_limit))
            return true;
    }
    m_s.uhr = 0;
    return false;
}

// Ctrl+S, only at 0:00: golden score counts up from 0 to its limit (0 = none).
void Kampf::golden_score()
{
    if (m_s.uhr != 0)
        return;
    m_s.golden = true;
    m_s.gs_limit = m_r.gs_zeit;
    m_s.uhr = 0;
    m_s.offen = true;
}
