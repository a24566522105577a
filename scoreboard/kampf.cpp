#include "scoreboard/kampf.h"

#include <algorithm>

namespace {

qint64 rest_von(qint64 differenz)
{
    return ((differenz % 1000) + 1000) % 1000;
}

QString feldname(Seite s, char feld)
{
    return QStringLiteral("LBL_") + QLatin1Char(feld) + QLatin1Char('_') + QLatin1Char(char(s));
}

// Digit keys of side B (1..4) and side W (7, 8, 9, 0) by the score they give.
struct Zifferntaste {
    Seite seite;
    char feld;  // 'I', 'W', 'Y', 'S'
};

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

Seite gegner(Seite s)
{
    return s == Seite::B ? Seite::W : s == Seite::W ? Seite::B : Seite::X;
}

QString Kampf::zeit_text(int sekunden)
{
    const int s = std::max(sekunden, 0);
    return QString::number(s / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Kampfstand::uhr_text() const
{
    return Kampf::zeit_text(uhr);
}

QString Kampfstand::hg_text() const
{
    return QStringLiteral("%1").arg(std::max(hg, 0), 2, 10, QLatin1Char('0'));
}

Kampf::Kampf(const Regeln& regeln)
    : m_r(regeln)
{
    leerlauf();
}

void Kampf::reset(int zeit)
{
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

// --- keys -------------------------------------------------------------------

void Kampf::taste(const Taste& t, qint64 jetzt)
{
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
            punkte_taste(t.code, jetzt);
        else
            schlichte_taste(t.code, jetzt);
        if (m_r.punkte)
            punkte_grenze();
        switch (t.code) {
        case Tastencode::f(5):
        case Tastencode::f(8): {
            const Seite s = t.code == Tastencode::f(5) ? Seite::B : Seite::W;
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
        return;
    }
    if (t.ctrl)
        ctrl_taste(t.code, jetzt);
    else
        shift_taste(t.code);
}

void Kampf::schlichte_taste(int code, qint64)
{
    const auto z = ziffer(code);
    if (!z)
        return;
    switch (z->feld) {
    case 'I':
        change_wertung(z->seite, 'I', 1, 1);
        kampfende(z->seite);
        break;
    case 'W': {
        if (m_r.ohne_waza)
            break;
        const int n = change_wertung(z->seite, 'W', 99, 1);
        if ((m_r.waza2ippon && n >= 2) || m_s.golden)
            kampfende(z->seite);
        break;
    }
    case 'Y':
        change_wertung(z->seite, 'Y', 99, 1);
        if (m_s.golden)
            kampfende(z->seite);
        break;
    default:
        shido(z->seite);
        break;
    }
}

void Kampf::shido(Seite s)
{
    const int n = change_wertung(s, 'S', m_r.max_shido, 1);
    const Seite g = gegner(s);
    if (n >= m_r.max_shido) {
        change_wertung(g, 'I', 1, 1);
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

void Kampf::punkte_taste(int code, qint64)
{
    const auto z = ziffer(code);
    if (!z)
        return;
    switch (z->feld) {
    case 'I': change_punkte(z->seite, m_r.p_ippon); break;
    case 'W':
        if (!m_r.ohne_waza)
            change_punkte(z->seite, m_r.p_waza);
        break;
    case 'Y': change_punkte(z->seite, m_r.p_yuko); break;
    default: change_shido(z->seite, 1); break;
    }
}

void Kampf::shift_taste(int code)
{
    const auto z = ziffer(code);
    if (!z)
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
    const int maximum = z->feld == 'I' ? 1 : z->feld == 'S' ? 4 : 99;
    change_wertung(z->seite, z->feld, maximum, -1);
}

void Kampf::ctrl_taste(int code, qint64 jetzt)
{
    switch (code) {
    case Tastencode::f(1):
    case Tastencode::f(12): {
        const Seite s = code == Tastencode::f(1) ? Seite::B : Seite::W;
        m_s.seite(s).shido = m_r.max_shido;
        m_s.seite(s).shido_h = true;
        kampfende(gegner(s));
        break;
    }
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
        schreiben_zeit_hg(code == 'P');
        m_s.hg_rest = 0;
        break;
    case 'A':
        m_s.offen = true;
        m_s.sieger = Seite::X;
        break;
    case 'S':
        if (m_s.uhr == 0) {
            m_s.golden = true;
            m_s.gs_limit = m_r.gs_zeit;
            m_s.uhr = 0;
            m_s.offen = true;
        }
        break;
    case 'B': zeigen_sieger(Seite::B); break;
    case 'W': zeigen_sieger(Seite::W); break;
    case 'X': zeigen_sieger(Seite::X); break;
    default:
        (void)jetzt;
        break;
    }
}

// --- clock --------------------------------------------------------------------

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

void Kampf::zaehle_sekunde()
{
    m_s.uhr += m_s.golden ? 1 : -1;
    m_aus->sekunde = true;
    if (!schreiben_zeit() && m_s.halter == Seite::X)
        kampfende(Seite::X);
}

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

bool Kampf::schreiben_zeit()
{
    if (m_s.uhr > 0 || m_s.golden) {
        if (!(m_s.golden && m_s.gs_limit > 0 && m_s.uhr >= m_s.gs_limit))
            return true;
    }
    m_s.uhr = 0;
    return false;
}

// --- scores -------------------------------------------------------------------

int Kampf::change_wertung(Seite s, char feld, int maximum, int delta)
{
    Wertungen& k = m_s.seite(s);
    int& wert = feld_von(k, feld);
    const int alt = feld == 'S' && k.shido_h ? m_r.max_shido : wert;
    const int neu = std::clamp(alt + delta, 0, std::max(maximum, 0));
    wert = neu;
    if (feld == 'S')
        k.shido_h = neu == m_r.max_shido;
    m_aus->protokoll.append({delta, feldname(s, feld), m_s.verstrichen()});
    if (delta < 0 && !m_s.offen) {
        m_s.offen = true;
        m_s.sieger = Seite::X;
    }
    return neu;
}

void Kampf::change_punkte(Seite s, int delta)
{
    Wertungen& k = m_s.seite(s);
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
    const int alt = k.shido_h ? 0 : k.shido;
    const int neu = std::max(alt + schritt, 0);
    k.shido = neu;
    k.shido_h = false;
    const int n = std::max(alt, neu);
    const int punkte = n <= 0 ? 0 : m_r.p_shido[std::min(n, 5) - 1];
    if (alt + schritt < 0)
        return;
    m_aus->protokoll.append({47 * schritt, QString(QLatin1Char(char(s))), m_s.verstrichen()});
    if (punkte * schritt != 0)
        change_punkte(gegner(s), punkte * schritt);
}

// A limit of 0 means the points never end the fight.
void Kampf::punkte_grenze()
{
    if (m_r.max_punkte <= 0)
        return;
    if (m_s.b.punkte >= m_r.max_punkte)
        kampfende(Seite::B);
    if (m_s.w.punkte >= m_r.max_punkte)
        kampfende(Seite::W);
}

// --- hold-down ------------------------------------------------------------------

void Kampf::setze_haltegriff(Seite s, qint64 jetzt)
{
    if (m_s.uhr == 0) {
        m_s.offen = true;
        m_s.sieger = Seite::X;
        // In regular time one second keeps the clock from being up at once;
        // golden score counts up from 0, so nothing is added there.
        if (!m_s.golden)
            m_s.uhr = 1;
        if (!m_s.laeuft)
            starten(jetzt);
    }
    m_s.halter = s;
    m_s.hg_ref = jetzt;
    m_s.hg_rest = 0;
    m_s.hg_vergeben = 0;
    if (m_s.hg != 0) {
        m_s.hg_save = m_s.hg;
        m_s.hg_save_farbe = m_s.hg_farbe;
    }
    m_s.hg_farbe = s;
    m_s.hg = 0;
}

void Kampf::aendern_haltegriff(Seite s)
{
    if (m_s.hg < 10) {
        m_s.halter = s;
        m_s.hg_farbe = s;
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
    m_s.hg_vergeben = 0;
}

bool Kampf::schreiben_zeit_hg(bool auf)
{
    const Seite h = m_s.halter;
    int eigene_waza = 0;
    if (h != Seite::X)
        eigene_waza = m_s.seite(h).waza - (m_s.hg_vergeben == 'W' ? 1 : 0);
    const bool waza_fall = !m_r.punkte && h != Seite::X && eigene_waza == 1;
    const bool zweite_waza = waza_fall && m_r.waza2ippon;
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
    // The score the hold-down gave on its way is replaced by the final one.
    if (m_s.hg_vergeben == 'Y')
        change_wertung(h, 'Y', 99, -1);
    if (zweite_waza) {
        change_wertung(h, 'W', 2, 1);
    } else {
        if (m_s.hg_vergeben == 'W')
            change_wertung(h, 'W', 99, -1);
        change_wertung(h, 'I', 1, 1);
    }
    m_s.hg_vergeben = 0;
    return true;
}

// Presets: a hold-down scores yuko and waza-ari as it passes their times; in
// golden score the first of them ends the fight.
void Kampf::hg_stufe(Seite s, int wert)
{
    if (wert == m_r.hg_yuko_stufe() && m_s.hg_vergeben == 0) {
        change_wertung(s, 'Y', 99, 1);
        m_s.hg_vergeben = 'Y';
        if (m_s.golden)
            kampfende(s);
        return;
    }
    if (wert == m_r.hg_waza_stufe() && m_s.hg_vergeben != 'W') {
        if (m_s.hg_vergeben == 'Y')
            change_wertung(s, 'Y', 99, -1);
        const int n = change_wertung(s, 'W', 99, 1);
        m_s.hg_vergeben = 'W';
        if ((m_r.waza2ippon && n >= 2) || m_s.golden)
            kampfende(s);
    }
}

// --- end of the fight -------------------------------------------------------------

void Kampf::kampfende(Seite s)
{
    stoppen();
    m_s.uhr_go = false;
    if (m_s.offen)
        m_aus->gong = true;
    m_s.offen = false;
    m_aus->kampfende = true;
    if (s == Seite::X) {
        const auto summe = [](const Wertungen& k) { return 1000 * k.ippon + 100 * k.waza + k.yuko; };
        if (summe(m_s.b) != summe(m_s.w))
            s = summe(m_s.b) > summe(m_s.w) ? Seite::B : Seite::W;
    }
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

void Kampf::setzen_verletzungskreuz(Seite s, int schritt)
{
    Wertungen& k = m_s.seite(s);
    int n = schritt == 1 ? k.kreuz + 1 : 0;
    if (n > 2)
        n = 0;
    k.kreuz = n;
}

// --- result -------------------------------------------------------------------------

std::optional<Kampfergebnis> Kampf::ergebnis() const
{
    if (m_s.sieger == Seite::X)
        return std::nullopt;
    const Wertungen& b = m_s.b;
    const Wertungen& w = m_s.w;
    QString code = QStringLiteral("01");
    if (b.yuko != w.yuko)
        code = QStringLiteral("05");
    if (b.waza != w.waza)
        code = QStringLiteral("07");
    if (b.ippon != w.ippon)
        code = QStringLiteral("10");
    if (m_s.uhr > 0 && !m_s.golden)
        code = QStringLiteral("10");
    if (m_s.golden && m_s.uhr > 0 && code == QLatin1String("01") && b.shido_text() == w.shido_text())
        code = QStringLiteral("10");
    Kampfergebnis e;
    e.sieger = m_s.sieger;
    e.sekunden = code == QLatin1String("10") || m_s.golden ? m_s.verstrichen() : m_s.regulaer;
    if (m_r.punkte)
        code = QString::number(code == QLatin1String("10") ? m_r.max_punkte : std::max(b.punkte, w.punkte));
    e.wertung = code;
    e.zeit = zeit_text(e.sekunden);
    return e;
}

bool Kampf::darf_laden(bool ergebnis_gespeichert) const
{
    return ergebnis_gespeichert || m_s.uhr <= 0 || m_s.uhr == m_s.regulaer;
}
