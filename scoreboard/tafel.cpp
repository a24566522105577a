/*
 * Runs the scoreboard of one mat. Keys and clock ticks pass through the fight state in m_kampf,
 * and each event that changed the fight is written first to the mat's journal, then to the
 * database while online. Loading, finishing and resuming a fight go through neuer_kampf,
 * uebernehmen and weiterfuehren, which set m_daten, m_geladen, m_lfdn and the clock offset
 * together. While the connection is offline, events and results stay in the journal and new fights
 * come from its stock. wieder_online hands all of this to nachliefern once the database answers,
 * and every database access goes through datenbank.
 */
#include "scoreboard/tafel.h"

#include "core/meldungen.h"
#include "core/tdm.h"
#include "scoreboard/mattenverbindung.h"
#include "scoreboard/nachlieferung.h"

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
    // This discards the loaded fight locally but releases no database claim, which is why
    // neuer_kampf calls loslassen before it.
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

int Tafel::wknr() const
{
    // Without a service this is 0, and the journal calls then use 0 as the competition number.
    return m_dienst ? m_dienst->wknr() : 0;
}

void Tafel::setze_verbindung(Mattenverbindung* verbindung)
{
    m_verbindung = verbindung;
    // the control panel shows the outage
    connect(verbindung, &Mattenverbindung::offline, this, &Tafel::geaendert);
    connect(verbindung, &Mattenverbindung::wieder_erreichbar, this, &Tafel::geaendert);
}

bool Tafel::offline() const
{
    // Without a connection object the board counts as online and every database step simply runs.
    return m_verbindung && !m_verbindung->online();
}

bool Tafel::datenbank(const std::function<bool()>& schritt)
{
    // m_dienst is dereferenced here without a check, so each caller tests it first.
    return datenbankschritt(m_verbindung, m_dienst->dm(), schritt);
}

void Tafel::speicherfehler(const QString& text)
{
    // Only the first storage failure after loading a fight is shown; uebernehmen and weiterfuehren
    // clear the flag. An empty text shows message 19902.
    if (m_speicherfehler_gemeldet)
        return;
    m_speicherfehler_gemeldet = true;
    if (text.isEmpty())
        meldung(19902);
    else
        zeige_meldung(text, QStringLiteral("W"));
}

Auswirkungen Tafel::anwenden(const Ereignis& e)
{
    const Kampfstand vorher = m_kampf.stand();
    const Auswirkungen a = m_kampf.anwenden(e);
    // Only what changed the fight or wrote its protocol is stored: its replay gives the same state.
    const QList<Protokolleintrag> protokoll = m_e.protokoll ? a.protokoll : QList<Protokolleintrag>{};
    // Only a loaded fight is recorded. m_lfdn is incremented first, so after a load the first
    // stored event is number 1, and a tick that changes nothing uses no number.
    if (m_geladen && m_dienst && (!(m_kampf.stand() == vorher) || !protokoll.isEmpty()))
        festhalten(Journalereignis{++m_lfdn, e, protokoll, false});
    if (a.gong)
        emit gong();
    if (a.befehl != Befehl::Keiner)
        emit befehl(a.befehl);
    emit geaendert();
    return a;
}

void Tafel::festhalten(const Journalereignis& je)
{
    // the journal first: what the display shows next is on this machine's disk
    if (m_journal && !m_journal->ereignis(wknr(), m_daten, je))
        speicherfehler(QStringLiteral("Journal der Matte nicht geschrieben: ") + m_journal->datei());
    if (offline())
        return;  // delivered once the database is back
    Anhaengestatus s = Anhaengestatus::Fehler;
    datenbank([&] {
        s = m_dienst->ereignis_anhaengen(m_daten, je.lfdn, je.ereignis, je.protokoll, m_e.blau_oben);
        return s != Anhaengestatus::Fehler;
    });
    // Both Gespeichert and Vorhanden mark the event delivered in the journal, so nachliefern never
    // sends it again.
    switch (s) {
    case Anhaengestatus::Gespeichert:
    case Anhaengestatus::Vorhanden:
        if (m_journal)
            m_journal->zugestellt(wknr(), m_daten, je.lfdn);
        break;
    case Anhaengestatus::Verloren:
        speicherfehler(QStringLiteral("Kampf %1 wird inzwischen von einer anderen Anzeigetafel geführt - "
                                      "was hier geschieht, wird nicht gespeichert")
                           .arg(m_daten.lpos));
        break;
    case Anhaengestatus::Fehler:
        // A failure that took the board offline is not reported, because the event waits in the
        // journal. A failure while still online is reported.
        if (!offline())
            speicherfehler(QString());
        break;
    }
}

bool Tafel::neuer_kampf(Laden art, const std::function<std::optional<Ladeergebnis>()>& auswahl)
{
    bool gespeichert = false;
    m_automatisch = false;
    // The result of a decided, loaded fight is stored before anything new is loaded. gespeichert
    // then lets darf_laden allow the next fight.
    if (const auto e = m_kampf.ergebnis(); e && m_geladen && m_dienst) {
        const bool blau = e->sieger == Seite::B;
        const QString bemerkung = QStringLiteral(" ");
        // kept before it is sent: a result the database did not get is delivered later
        if (m_journal)
            m_journal->entschieden(wknr(), m_daten, blau, e->wertung, e->zeit, bemerkung);
        Eintragstatus status = Eintragstatus::Fehler;
        // While offline no call is made and status stays Fehler. The result then waits in the
        // journal, yet the fight counts as saved and the board moves on.
        if (!offline())
            datenbank([&] {
                status = m_dienst->anzeige_in_liste(m_daten, blau, bemerkung, e->zeit, e->wertung);
                return status != Eintragstatus::Fehler;
            });
        // offline() is asked again because the step itself can take the board offline. A
        // connection lost during anzeige_in_liste then continues like the offline case instead of
        // returning.
        if (status == Eintragstatus::Fehler && !offline())
            return false;  // the fight stays on the board; nothing is lost
        // Any answer from the database, including Geaendert, removes the fight from the journal;
        // only Fehler keeps it there.
        if (status != Eintragstatus::Fehler && m_journal)
            m_journal->erledigt(wknr(), m_daten);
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
    // Laden::Nicht only finishes the fight: the claim is let go and the board idles.
    if (art == Laden::Nicht) {
        loslassen();
        leerlauf();
        return false;
    }
    if (!m_kampf.darf_laden(gespeichert)) {
        emit geaendert();
        return false;
    }
    std::optional<Ladeergebnis> geladen;
    // offline the dialog has nothing to choose from: the next fight held
    if (art == Laden::Automatisch || (art == Laden::Auswahl && offline())) {
        geladen = automatisch_laden();
    } else if (auswahl) {
        geladen = auswahl();
        // A choice that did not end in Geladen counts as no choice.
        if (geladen && geladen->status != Ladestatus::Geladen)
            geladen.reset();
    }
    if (!geladen) {
        // The board is reset only when something was loaded or just saved, so a failed load on an
        // idle board changes nothing.
        if (m_geladen || gespeichert) {
            loslassen();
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

std::optional<Ladeergebnis> Tafel::automatisch_laden()
{
    // Without a weight class there is nothing to load automatically.
    if (!m_dienst || gewk.isEmpty())
        return std::nullopt;
    if (!offline()) {
        Ladeergebnis l;
        datenbank([&] {
            l = m_dienst->kampf_laden(akid, gewk, 0, m_basis);
            return l.status != Ladestatus::Fehler;
        });
        if (l.status == Ladestatus::Geladen)
            return l;
        // Any status other than Fehler means the list gave no fight, and message 306 is shown.
        if (l.status != Ladestatus::Fehler)
            meldung(306);
    }
    // offline() is checked after the attempt, so a connection lost during kampf_laden falls back
    // to the stock within the same call.
    return offline() ? aus_dem_vorrat() : std::nullopt;
}

std::optional<Ladeergebnis> Tafel::aus_dem_vorrat()
{
    const auto j = m_journal ? m_journal->naechster_vorrat(wknr()) : std::nullopt;
    if (!j) {
        zeige_meldung(QStringLiteral("Datenbank nicht erreichbar - kein weiterer Kampf dieser Matte vorgemerkt"),
                      QStringLiteral("W"));
        return std::nullopt;
    }
    // The held fight is marked running in the journal under its original instance and sort.
    // m_aus_dem_journal then keeps ins_journal from writing it a second time.
    m_journal->laeuft(wknr(), j->instanz, j->daten, j->regeln, j->sort);
    m_aus_dem_journal = true;
    return Ladeergebnis::geladen(j->daten, j->regeln);
}

void Tafel::loslassen()
{
    // Only a loaded fight holds a claim that needs releasing.
    if (!m_geladen || !m_dienst)
        return;
    // offline the claim waits for the delivery, which lets it go
    if (!offline() && datenbank([&] { return m_dienst->freigeben(); }) && m_journal)
        m_journal->erledigt(wknr(), m_daten);
}

void Tafel::ins_journal(const QList<Ereignis>& ereignisse)
{
    // The flag is consumed on every call, so it affects only the load right after it was set.
    const bool aus_dem_journal = std::exchange(m_aus_dem_journal, false);
    if (!m_journal || aus_dem_journal)
        return;
    // The fight is recorded as running under this board's instance. Its given events are stored as
    // delivered and numbered from 1, since they were not read from the journal.
    m_journal->laeuft(wknr(), m_dienst->instanz(), m_daten, m_kampf.regeln());
    for (int i = 0; i < ereignisse.size(); ++i)
        m_journal->ereignis(wknr(), m_daten, Journalereignis{i + 1, ereignisse.at(i), {}, true});
    vorrat_ins_journal();
}

void Tafel::vorrat_ins_journal()
{
    // The stock can only be read online, so while offline the journal keeps its previous list.
    if (!m_journal || offline())
        return;
    QList<Journalkampf> vorrat;
    for (const GehaltenerKampf& g : m_dienst->gehaltene_kaempfe()) {
        // Only held fights flagged vorrat go to the journal.
        if (!g.vorrat)
            continue;
        Journalkampf j;
        j.daten = g.daten;
        j.regeln = g.regeln;
        j.sort = g.sort;
        vorrat.append(j);
    }
    m_journal->vorrat_setzen(wknr(), m_dienst->instanz(), vorrat);
}

int Tafel::wartende_ergebnisse() const
{
    if (!m_journal)
        return 0;
    int n = 0;
    // Counts the fights decided but not yet delivered; for example, two fights finished offline
    // give 2.
    for (const Journalkampf& j : m_journal->kaempfe(wknr()))
        n += j.stand == Journalstand::Entschieden ? 1 : 0;
    return n;
}

bool Tafel::wieder_online()
{
    // Runs only once the connection is online again and both a service and a journal exist.
    if (!m_dienst || !m_journal || offline())
        return false;
    const bool ok = datenbank([&] {
        // The fight on the board is passed so that nachliefern keeps it there. A false
        // vollstaendig means the database went away again, so the step fails.
        return nachliefern(*m_dienst, *m_journal, m_geladen ? &m_daten : nullptr, m_e.protokoll, m_e.blau_oben).vollstaendig;
    });
    // the fights held in advance, chosen anew with what the list has now
    if (ok && !gewk.isEmpty())
        datenbank([&] { return m_dienst->vorrat_auffuellen(akid, gewk, m_basis); });
    // The stock in the journal is refreshed even after an incomplete delivery, and
    // vorrat_ins_journal itself does nothing while offline.
    vorrat_ins_journal();
    emit geaendert();
    return ok;
}

void Tafel::uebernehmen(const Ladeergebnis& geladen)
{
    // Message 3016 is shown when the result carries no age-class rules, but the fight still loads.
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
    // A fresh fight numbers its events from 1 again and may report a storage failure anew.
    m_lfdn = 0;
    m_speicherfehler_gemeldet = false;
    m_versatz = -m_uhr.jetzt();
    // Called with no events, ins_journal records the fresh fight as running unless it came from
    // the stock.
    ins_journal({});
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

namespace {

bool fortsetzen_fragen(const QString& matte, const Kampfdaten& d)
{
    return frage(QStringLiteral("Auf Matte %1 wurde der Kampf %2 (%3 %4: %5 - %6) nicht beendet. Fortsetzen?")
                     .arg(matte)
                     .arg(d.lpos)
                     .arg(d.akid, d.gewk, d.name_b, d.name_w));
}

} // namespace

bool Tafel::unterbrochenen_anbieten()
{
    // Offline the database cannot be asked, so the running fight kept in the journal is offered
    // instead.
    if (offline())
        return aus_dem_journal_anbieten();
    const auto u = m_dienst ? m_dienst->unterbrochener_kampf() : std::nullopt;
    // "Abbrechen" keeps the fight with its events for a later start or another board
    return u && fortsetzen_fragen(m_dienst->matte(), u->daten) && fortsetzen(*u);
}

bool Tafel::aus_dem_journal_anbieten()
{
    if (!m_journal)
        return false;
    for (const Journalkampf& j : m_journal->kaempfe(wknr())) {
        // Only the first running fight in the journal is offered, and declining it returns false
        // without looking at the others.
        if (j.stand != Journalstand::Laeuft)
            continue;
        if (!fortsetzen_fragen(m_dienst->matte(), j.daten))
            return false;
        QList<Ereignis> ereignisse;
        for (const Journalereignis& e : m_journal->ereignisse(wknr(), j.daten))
            ereignisse.append(e.ereignis);
        // This is set before weiterfuehren so that ins_journal does not write the fight and its
        // events again.
        m_aus_dem_journal = true;
        weiterfuehren(j.daten, j.regeln, ereignisse);
        return true;
    }
    return false;
}

void Tafel::weiterfuehren(const Kampfdaten& daten, const Regeln& regeln, const QList<Ereignis>& ereignisse)
{
    m_daten = daten;
    akid = m_daten.akid;
    gewk = m_daten.gewk;
    m_kampf.setze_regeln(regeln);
    m_kampf.reset(regeln.kampfzeit);
    // letzte stays 0 for an empty event list.
    qint64 letzte = 0;
    for (const Ereignis& e : ereignisse) {
        // The events are replayed directly on m_kampf rather than through anwenden, so the replay
        // journals and sends nothing.
        m_kampf.anwenden(e);
        letzte = e.ms;
    }
    // Numbering continues after the replayed events; for example, 7 events make the next stored
    // event number 8.
    m_lfdn = int(ereignisse.size());
    m_geladen = true;
    m_speicherfehler_gemeldet = false;
    ins_journal(ereignisse);
    // The fight goes on from its last event; the time the board was down does not count.
    m_versatz = letzte - m_uhr.jetzt();
    // A fight that was running at its last event is stopped at that moment. The stop goes through
    // anwenden, so it is stored as a new event.
    if (m_kampf.stand().laeuft)
        anwenden(Ereignis::stopp(letzte));
    emit geaendert();
}
