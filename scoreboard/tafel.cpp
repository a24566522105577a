#include "scoreboard/tafel.h"

#include "core/meldungen.h"

Tafel::Tafel(const Uhr& uhr, Anzeigedienst* dienst, const AnzeigeEinstellungen& einstellungen, const Regeln& basis,
             QObject* eltern)
    : QObject(eltern)
    , m_uhr(uhr)
    , m_dienst(dienst)
    , m_e(einstellungen)
    , m_basis(basis)
    , m_kampf(basis)
{
    akid = m_e.ak;
    gewk = m_e.gewk;
    leerlauf();
}

void Tafel::leerlauf()
{
    m_kampf.setze_regeln(m_basis);
    m_kampf.leerlauf();
    m_geladen = false;
    m_daten = Kampfdaten{};
    m_daten.name_b = m_e.name_blau;
    m_daten.verein_b = m_e.verein_blau;
    m_daten.name_w = m_e.name_weiss;
    m_daten.verein_w = m_e.verein_weiss;
    emit geaendert();
}

Auswirkungen Tafel::taste(const Taste& t)
{
    return anwenden(Ereignis::druck(jetzt(), t));
}

Auswirkungen Tafel::takt()
{
    return anwenden(Ereignis::takt(jetzt()));
}

Auswirkungen Tafel::anwenden(const Ereignis& e)
{
    const Kampfstand vorher = m_kampf.stand();
    const Auswirkungen a = m_kampf.anwenden(e);
    // Only what changed the fight is stored: its replay gives the same state.
    if (m_geladen && m_dienst && !(m_kampf.stand() == vorher)) {
        const Anhaengestatus s = m_dienst->ereignis_anhaengen(m_daten, ++m_lfdn, e);
        if (s != Anhaengestatus::Gespeichert && !m_speicherfehler_gemeldet) {
            m_speicherfehler_gemeldet = true;
            if (s == Anhaengestatus::Verloren)
                zeige_meldung(QStringLiteral("Kampf %1 wird inzwischen von einer anderen Anzeigetafel geführt - "
                                             "was hier geschieht, wird nicht gespeichert")
                                  .arg(m_daten.lpos),
                              QStringLiteral("W"));
            else
                meldung(19902);
        }
    }
    if (m_geladen && m_dienst && m_e.protokoll)
        for (const Protokolleintrag& p : a.protokoll)
            m_dienst->schreiben_protokoll(m_daten, p.wert, p.was, p.sekunden, m_e.blau_oben);
    if (a.gong)
        emit gong();
    if (a.befehl != Befehl::Keiner)
        emit befehl(a.befehl);
    emit geaendert();
    return a;
}

bool Tafel::neuer_kampf(Laden art, const std::function<std::optional<Ladeergebnis>()>& auswahl)
{
    bool gespeichert = false;
    m_automatisch = false;
    if (const auto e = m_kampf.ergebnis(); e && m_geladen && m_dienst) {
        const bool blau = e->sieger == Seite::B;
        const Eintragstatus status = m_dienst->anzeige_in_liste(m_daten, blau, QStringLiteral(" "), e->zeit, e->wertung);
        if (status == Eintragstatus::Fehler)
            return false;  // the fight stays on the board; nothing is lost
        if (status == Eintragstatus::Geaendert) {
            const QString sieger = blau ? m_daten.name_b : m_daten.name_w;
            zeige_meldung(QStringLiteral("Ergebnis nicht gespeichert: Kampf %1 wurde inzwischen an anderer Stelle geändert "
                                         "(Sieger %2, Wertung %3, Zeit %4)")
                              .arg(m_daten.lpos)
                              .arg(sieger, e->wertung, e->zeit),
                          QStringLiteral("W"));
        }
        gespeichert = true;
        m_geladen = false;
        if (m_e.sieger_auto)
            emit sieger_zeigen(blau);
    }
    if (art == Laden::Nicht) {
        if (m_dienst)
            m_dienst->freigeben();
        leerlauf();
        return false;
    }
    if (!m_kampf.darf_laden(gespeichert)) {
        emit geaendert();
        return false;
    }
    std::optional<Ladeergebnis> geladen;
    if (art == Laden::Automatisch) {
        if (m_dienst && !gewk.isEmpty()) {
            geladen = m_dienst->kampf_laden(akid, gewk, 0, m_basis);
            if (geladen->status != Ladestatus::Geladen) {
                if (geladen->status != Ladestatus::Fehler)
                    meldung(306);
                geladen.reset();
            }
        }
    } else if (auswahl) {
        geladen = auswahl();
        if (geladen && geladen->status != Ladestatus::Geladen)
            geladen.reset();
    }
    if (!geladen) {
        if (m_geladen || gespeichert) {
            if (m_dienst)
                m_dienst->freigeben();
            // Nothing new: the board goes back to its idle texts with a reset fight.
            leerlauf();
            m_kampf.reset(0);
            emit geaendert();
        }
        return false;
    }
    uebernehmen(*geladen);
    m_automatisch = art == Laden::Automatisch;
    return true;
}

void Tafel::uebernehmen(const Ladeergebnis& geladen)
{
    if (!geladen.klassenregeln)
        meldung(3016);
    if (geladen.uebernommen) {
        // taken over from a board that has gone: the fight goes on as it stood
        weiterfuehren(geladen.daten, geladen.regeln, geladen.ereignisse);
        return;
    }
    m_daten = geladen.daten;
    akid = m_daten.akid;
    gewk = m_daten.gewk;
    m_kampf.setze_regeln(geladen.regeln);
    m_kampf.reset(geladen.regeln.kampfzeit);
    m_geladen = true;
    m_lfdn = 0;
    m_speicherfehler_gemeldet = false;
    m_versatz = -m_uhr.jetzt();
    emit geaendert();
    if (m_e.titel_auto)
        emit titel_zeigen();
}

bool Tafel::fortsetzen(const Unterbrochen& u)
{
    // the claim first: a fight another board has taken meanwhile stays there
    if (m_dienst && !m_dienst->fortsetzen(u))
        return false;
    weiterfuehren(u.daten, u.regeln, u.ereignisse);
    return true;
}

bool Tafel::unterbrochenen_anbieten()
{
    const auto u = m_dienst ? m_dienst->unterbrochener_kampf() : std::nullopt;
    if (!u)
        return false;
    const QString text = QStringLiteral("Auf Matte %1 wurde der Kampf %2 (%3 %4: %5 - %6) nicht beendet. Fortsetzen?")
                             .arg(m_dienst->matte())
                             .arg(u->daten.lpos)
                             .arg(u->daten.akid, u->daten.gewk, u->daten.name_b, u->daten.name_w);
    // "Abbrechen" keeps the fight with its events for a later start or another board
    return frage(text) && fortsetzen(*u);
}

void Tafel::weiterfuehren(const Kampfdaten& daten, const Regeln& regeln, const QList<Ereignis>& ereignisse)
{
    m_daten = daten;
    akid = m_daten.akid;
    gewk = m_daten.gewk;
    m_kampf.setze_regeln(regeln);
    m_kampf.reset(regeln.kampfzeit);
    qint64 letzte = 0;
    for (const Ereignis& e : ereignisse) {
        m_kampf.anwenden(e);
        letzte = e.ms;
    }
    m_lfdn = int(ereignisse.size());
    m_geladen = true;
    m_speicherfehler_gemeldet = false;
    // The fight goes on from its last event; the time the board was down does not count.
    m_versatz = letzte - m_uhr.jetzt();
    if (m_kampf.stand().laeuft)
        anwenden(Ereignis::stopp(letzte));
    emit geaendert();
}
