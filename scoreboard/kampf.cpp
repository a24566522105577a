// The fight's events and key table, and the score fields they change. The
// rules the keys invoke live in kampf_uhr.cpp, kampf_haltegriff.cpp and
// kampf_entscheidung.cpp.

#include "scoreboard/kampf.h"

#include <algorithm>

namespace {

// Builds "LBL_", the field letter, "_" and the side's character value.
QString feldname(Seite s, char feld)
{
    return QStringLiteral("LBL_") + QLatin1Char(feld) + QLatin1Char('_') + QLatin1Char(char(s));
}

// Digit keys of side B (1..4) and side W (7, 8, 9, 0) by the score they give.
struct Zifferntaste {
    Seite seite;
    char feld;  // 'I', 'W', 'Y', 'S'
};

// Any other code maps to no score key, so the callers ignore it.
std::optional<Zifferntaste> ziffer(int code)
{
    switch (code) {
    case '1': return Zifferntaste{Seite::B, 'I'};
    case '2': return Zifferntaste{Seite::B, 'W'};
    case '3': return Zifferntaste{Seite::B, 'Y'};
    case '4': return Zifferntaste{Seite::B, 'S'};
    case '7': return Zifferntaste{Seite::W, 'I'};
    case '8': return Zifferntaste{Seite::W, 'W'};
    case '9': return Zifferntaste{Seite::W, 'Y'};
    case '0': return Zifferntaste{Seite::W, 'S'};
    default: return std::nullopt;
    }
}

// Any letter other than I, W and Y, including 'S', selects the shido field.
int& feld_von(Wertungen& k, char feld)
{
    switch (feld) {
    case 'I': return k.ippon;
    case 'W': return k.waza;
    case 'Y': return k.yuko;
    default: return k.shido;
    }
}

} // namespace

Kampf::Kampf(const Regeln& regeln)
    : m_r(regeln)
{
    // A new fight starts idle: zero clock and not open.
    leerlauf();
}

void Kampf::reset(int zeit)
{
    // A fresh state with both the clock and the regular time set to `zeit` and the fight open.
    Kampfstand s;
    s.uhr = zeit;
    s.regulaer = zeit;
    s.offen = true;
    m_s = s;
}

void Kampf::leerlauf()
{
    reset(0);
    m_s.offen = false;
}

// While one event is handled, `m_aus` points to this call's result, so the handlers can add
// protocol rows, a command or a gong; it is reset afterwards, and handlers that use it must only
// run through here.
Auswirkungen Kampf::anwenden(const Ereignis& e)
{
    Auswirkungen aus;
    m_aus = &aus;
    m_jetzt = e.ms;
    switch (e.art) {
    case Ereignisart::Taste:
        taste(e.taste, e.ms);
        break;
    case Ereignisart::Takt:
        takt(e.ms);
        break;
    case Ereignisart::Stopp:
        anhalten(e.ms);
        break;
    }
    m_aus = nullptr;
    return aus;
}

bool Kampf::darf_laden(bool ergebnis_gespeichert) const
{
    // Another fight may be loaded when the result is saved, the clock has run down to zero or
    // below, or it still shows the regular time: with regular time 240, a clock of 240 allows it
    // and an unsaved 120 does not.
    return ergebnis_gespeichert || m_s.uhr <= 0 || m_s.uhr == m_s.regulaer;
}

// --- keys -------------------------------------------------------------------

void Kampf::taste(const Taste& t, qint64 jetzt)
{
    // The injury marks are checked before the modifiers, so Shift or Ctrl with these keys still
    // sets the mark.
    if (t.code == Tastencode::Plus) {
        setzen_verletzungskreuz(Seite::B, 1);
        return;
    }
    if (t.code == Tastencode::Raute) {
        setzen_verletzungskreuz(Seite::W, 1);
        return;
    }
    if (t.schlicht()) {
        if (t.code == Tastencode::Leertaste)
            schalten_stoppuhr(jetzt);
        else if (m_r.punkte)
            punkte_taste(t.code);
        else
            schlichte_taste(t.code);
        // In points mode the point limit is checked after every plain key, and every plain key is
        // also offered to the hold-down keys.
        if (m_r.punkte)
            punkte_grenze();
        haltegriff_taste(t.code, jetzt);
        return;
    }
    if (t.ctrl)
        ctrl_taste(t.code, jetzt);
    else
        shift_taste(t.code);
}

// The plain-key block ends with the hold-down keys F5 to F8.
void Kampf::haltegriff_taste(int code, qint64 jetzt)
{
    switch (code) {
    case Tastencode::f(5):
    case Tastencode::f(8): {
        const Seite s = code == Tastencode::f(5) ? Seite::B : Seite::W;
        // A new hold is started only when no one holds; the hold side is changed either way.
        if (m_s.halter == Seite::X)
            setze_haltegriff(s, jetzt);
        aendern_haltegriff(s);
        break;
    }
    case Tastencode::f(6):
        m_s.halter = Seite::X;
        break;
    case Tastencode::f(7):
        reset_haltegriff();
        break;
    default:
        break;
    }
}

void Kampf::schlichte_taste(int code)
{
    if (const auto z = ziffer(code))
        wertung_taste(z->seite, z->feld);
}

void Kampf::punkte_taste(int code)
{
    const auto z = ziffer(code);
    if (!z)
        return;
    // Waza counts only without `ohne_waza`, yuko only when the rules have it, and the fourth digit
    // gives one shido.
    switch (z->feld) {
    case 'I': change_punkte(z->seite, m_r.p_ippon); break;
    case 'W':
        if (!m_r.ohne_waza)
            change_punkte(z->seite, m_r.p_waza);
        break;
    case 'Y':
        if (m_r.yuko_gibt_es())
            change_punkte(z->seite, m_r.p_yuko);
        break;
    default: change_shido(z->seite, 1); break;
    }
}

// Take-backs: one score less; a take-back after the decision reopens the fight.
void Kampf::shift_taste(int code)
{
    const auto z = ziffer(code);
    // A yuko take-back is ignored when the rules have no yuko.
    if (!z || (z->feld == 'Y' && !m_r.yuko_gibt_es()))
        return;
    if (m_r.punkte) {
        switch (z->feld) {
        case 'I': change_punkte(z->seite, -m_r.p_ippon); break;
        case 'W': change_punkte(z->seite, -m_r.p_waza); break;
        case 'Y': change_punkte(z->seite, -m_r.p_yuko); break;
        default: change_shido(z->seite, -1); break;
        }
        return;
    }
    if (z->feld == 'S')
        shido_zuruecknehmen(z->seite);
    else
        change_wertung(z->seite, z->feld, z->feld == 'I' ? 1 : 99, -1);
}

void Kampf::ctrl_taste(int code, qint64 jetzt)
{
    switch (code) {
    case Tastencode::f(1): hansoku_make(Seite::B); break;
    case Tastencode::f(12): hansoku_make(Seite::W); break;
    case 'N': m_aus->befehl = Befehl::Naechster; break;
    case 'K': m_aus->befehl = Befehl::Auswahl; break;
    case 'E': m_aus->befehl = Befehl::Speichern; break;
    case 'T': m_aus->befehl = Befehl::Titel; break;
    case 'Q': m_aus->befehl = Befehl::OverlayAn; break;
    case 'R': m_aus->befehl = Befehl::OverlayAus; break;
    case 'C': m_aus->befehl = Befehl::Steuerung; break;
    case 'I': m_aus->befehl = Befehl::Info; break;
    case 'G': m_aus->gong = true; break;
    case 'Z':
        // Ctrl+Z and Ctrl+V move the clock by one; in golden score Ctrl+V does not go below zero.
        ++m_s.uhr;
        schreiben_zeit();
        break;
    case 'V':
        --m_s.uhr;
        if (m_s.golden && m_s.uhr < 0)
            m_s.uhr = 0;
        schreiben_zeit();
        break;
    case 'P':
    case 'M':
        // Ctrl+P and Ctrl+M write the hold time (the flag is true only for P) and then clear the
        // rest of the hold.
        schreiben_zeit_hg(code == 'P');
        m_s.hg_rest = 0;
        break;
    case 'A': wiedereroeffnen(); break;
    case 'S': golden_score(); break;
    case 'B': zeigen_sieger(Seite::B); break;
    case 'W': zeigen_sieger(Seite::W); break;
    case 'X': zeigen_sieger(Seite::X); break;
    default:
        (void)jetzt;
        break;
    }
}

// --- score fields -------------------------------------------------------------

// change_wertung: a score changed by a key; a take-back after the decision
// reopens the fight.
int Kampf::change_wertung(Seite s, char feld, int maximum, int delta)
{
    const int neu = setze_feld(s, feld, maximum, delta);
    if (delta < 0 && !m_s.offen)
        wiedereroeffnen();
    return neu;
}

// One score field changed by delta within 0..maximum, with its protocol row;
// the maximum number of shido shows as "H".
int Kampf::setze_feld(Seite s, char feld, int maximum, int delta)
{
    Wertungen& k = m_s.seite(s);
    int& wert = feld_von(k, feld);
    // A shido shown as "H" counts as `max_shido`: with a maximum of 3 a take-back goes from 3 to 2
    // and the H goes off.
    const int alt = feld == 'S' && k.shido_h ? m_r.max_shido : wert;
    // The lower bound is 0 even when `maximum` is negative.
    const int neu = std::clamp(alt + delta, 0, std::max(maximum, 0));
    wert = neu;
    if (feld == 'S')
        k.shido_h = neu == m_r.max_shido;
    m_aus->protokoll.append({delta, feldname(s, feld), m_s.verstrichen()});
    return neu;
}

void Kampf::change_punkte(Seite s, int delta)
{
    Wertungen& k = m_s.seite(s);
    // Points never go below zero. Both sides' ippon, waza and yuko are then read from the decimal
    // digits of their points: 123 gives 1, 2 and 3; 1050 gives 0, 5 and 0.
    k.punkte = std::max(k.punkte + delta, 0);
    for (Wertungen* p : {&m_s.b, &m_s.w}) {
        p->ippon = (p->punkte / 100) % 10;
        p->waza = (p->punkte / 10) % 10;
        p->yuko = p->punkte % 10;
    }
    m_aus->protokoll.append({delta, QString(QLatin1Char(char(s))), m_s.verstrichen()});
}

void Kampf::change_shido(Seite s, int schritt)
{
    Wertungen& k = m_s.seite(s);
    // A shido shown as "H" counts as 0 here, and the H is cleared.
    const int alt = k.shido_h ? 0 : k.shido;
    const int neu = std::max(alt + schritt, 0);
    k.shido = neu;
    k.shido_h = false;
    const int n = std::max(alt, neu);
    // The points follow the larger of the old and new count, from the fifth entry on the same:
    // from 1 to 2 shido the opponent gets `p_shido[1]`, and the take-back from 2 to 1 removes the
    // same amount.
    const int punkte = n <= 0 ? 0 : m_r.p_shido[std::min(n, 5) - 1];
    // A take-back at zero leaves the shido at 0 and writes neither a protocol row nor points.
    if (alt + schritt < 0)
        return;
    m_aus->protokoll.append({47 * schritt, QString(QLatin1Char(char(s))), m_s.verstrichen()});
    if (punkte * schritt != 0)
        change_punkte(gegner(s), punkte * schritt);
}

void Kampf::setzen_verletzungskreuz(Seite s, int schritt)
{
    Wertungen& k = m_s.seite(s);
    // Each press moves the mark on 0, 1, 2 and back to 0; any step other than 1 clears it.
    int n = schritt == 1 ? k.kreuz + 1 : 0;
    if (n > 2)
        n = 0;
    k.kreuz = n;
}
