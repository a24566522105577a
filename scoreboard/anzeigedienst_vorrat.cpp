// The fights a board holds in advance and what it needs to deliver a fight
// late: the claim of a board that has gone, the list as it stands now, and a
// result that replaces one entered meanwhile when the operator chooses so.

#include "core/aenderungen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "scoreboard/anzeigedienst.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/kampfhalter.h"
#include "scoreboard/lebenszeichen.h"

#include <QDateTime>
#include <QSqlRecord>

// Rebuilds in one class transaction the fights this board holds in advance: every KRVORM = 1 claim
// of this board is deleted, then the call order is walked and each fight that no one holds gets a
// new claim row, until `m_vorrat` new rows exist. A failed step returns false and nothing of it
// stays.
bool Anzeigedienst::vorrat_auffuellen(const QString& akid, const QString& gewk, const Regeln& basis)
{
    return m_dm.transaktion_klasse(wknr(), akid, gewk, [&] {
        // the held ones are chosen anew each time: the list may have moved on
        if (!m_dm.Execute_SQL(Sql("delete from kampf_reservierung where KRWKNR = ? and KRINST = ? and KRVORM = 1",
                                  {wknr(), m_instanz})))
            return false;
        // With a count of zero or less the deletion stands and the change is still reported, so
        // the board ends up holding no fight in advance.
        if (m_vorrat <= 0)
            return aenderung_melden(m_dm);
        // The board asks as itself (its instance set), so its own fight comes first and the fights
        // of every other living board are already left out; the mat's fight filter limits the
        // rest.
        const auto folge = aufruffolge(m_dm, wknr(), Aufrufer{m_matte, m_instanz}, akid, gewk, filter_der_matte(akid, gewk));
        if (!folge)
            return false;
        bool gefunden = false;
        // The rules are worked out once and stored with each held fight, so every fight held in
        // this pass runs under the same rules.
        const Regeln regeln = regeln_der_klasse(akid, basis, &gefunden);
        // One reading of the clock serves all rows; date and time are stored as integers, so a
        // time before ten o'clock loses its leading zero.
        const QDateTime jetzt = QDateTime::currentDateTime();
        int gehalten = 0;
        for (const QSqlRecord& zeile : *folge) {
            // Only fights claimed in this pass count: with a count of 2, a skipped fight on the
            // board or one held elsewhere does not use up a place.
            if (gehalten >= m_vorrat)
                break;
            const Kampfdaten k = daten_aus_zeile(zeile);
            const auto halter = halter_des_kampfs(m_dm, wknr(), k);
            // No answer about the holder is a database error and aborts the whole transaction.
            if (!halter)
                return false;
            // the fight on the board, and what other boards hold (also one that has gone: its events wait)
            if (halter->vorhanden)
                continue;
            if (!m_dm.Execute_SQL(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRINST, "
                                      "KRBLAU, KRWEIS, KRREGL, KRDATU, KRZEIT, KRVORM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
                                      {wknr(), k.akid, k.gewk, k.lpos, m_matte, m_instanz, k.blau, k.weis, regeln_json(regeln),
                                       jetzt.toString(QStringLiteral("yyyyMMdd")).toInt(),
                                       jetzt.toString(QStringLiteral("HHmmss")).toInt()})))
                return false;
            ++gehalten;
        }
        return aenderung_melden(m_dm);
    });
}

// The rows come ordered by KRVORM, so the fight on the board (0) comes before those held in
// advance, which follow in call order. A failed query gives an empty list, the same as holding
// nothing.
QList<GehaltenerKampf> Anzeigedienst::gehaltene_kaempfe()
{
    QList<GehaltenerKampf> liste;
    auto q = m_dm.abfrage(Sql("select r.KRVORM, r.KRREGL, r.KRBLAU, r.KRWEIS, k.* from kampf_reservierung r "
                              "inner join v_wkliste_kaempfe k on k.WLWKNR = r.KRWKNR and k.WLAKID = r.KRAKID "
                              "and k.WLGEWK = r.KRGEWK and k.WLLPOS = r.KRLPOS where r.KRWKNR = ? and r.KRINST = ? "
                              "order by r.KRVORM, k.WLSORT, k.WLLPOS",
                              {wknr(), m_instanz}));
    while (q && q->next()) {
        const QSqlRecord r = q->record();
        GehaltenerKampf g;
        g.daten = daten_aus_zeile(r);
        // The fighters come from the claim row, not the list, so a fighter changed in the list
        // since the claim does not show here.
        g.daten.blau = r.value(QStringLiteral("KRBLAU")).toInt();
        g.daten.weis = r.value(QStringLiteral("KRWEIS")).toInt();
        // Rules that cannot be read back from the stored JSON become default rules rather than
        // dropping the fight.
        g.regeln = regeln_aus_json(r.value(QStringLiteral("KRREGL")).toString()).value_or(Regeln{});
        g.sort = r.value(QStringLiteral("WLSORT")).toInt();
        g.vorrat = r.value(QStringLiteral("KRVORM")).toInt() != 0;
        liste.append(g);
    }
    return liste;
}

// The check and the change are one conditional update: the claim moves to this board and mat only
// while `von` holds it and has no living session. KRVORM is kept, so the fight stays in advance or
// on the board as it was. Exactly one changed row means success.
bool Anzeigedienst::uebernehmen_von(const Kampfdaten& k, const QString& von)
{
    int geaendert = 0;
    const bool ok = m_dm.Execute_SQL(
        Sql(QStringLiteral("update kampf_reservierung set KRINST = ?, KRMATT = ? where KRWKNR = ? and KRAKID = ? "
                           "and KRGEWK = ? and KRLPOS = ? and KRINST = ? and not exists (select 1 from tafel_sitzung s "
                           "where s.TSINST = ? and %1)")
                .arg(lebt_sql(m_dm.dialekt())),
            {m_instanz, m_matte, wknr(), k.akid, k.gewk, k.lpos, von, von}),
        &geaendert);
    return ok && geaendert == 1;
}

bool Anzeigedienst::kampf_freigeben(const Kampfdaten& k, const QString& von)
{
    // An empty `von` means this board.
    const QString halter = von.isEmpty() ? m_instanz : von;
    return m_dm.transaktion([&] {
        int geaendert = 0;
        if (!m_dm.Execute_SQL(Sql("delete from kampf_reservierung where KRWKNR = ? and KRAKID = ? and KRGEWK = ? "
                                  "and KRLPOS = ? and KRINST = ?",
                                  {wknr(), k.akid, k.gewk, k.lpos, halter}),
                              &geaendert))
            return false;
        // The fight's events are deleted only when a claim was actually removed; with no claim of
        // this holder the call succeeds and leaves another board's events alone.
        return geaendert == 0
            || (m_dm.Execute_SQL(kampfbedingung("delete from kampf_ereignis where KEWKNR = ? and KEAKID = ? "
                                                "and KEGEWK = ? and KELPOS = ?",
                                                wknr(), k))
                && aenderung_melden(m_dm));
    });
}

bool Anzeigedienst::auf_die_tafel(const Kampfdaten& k, const QString& von)
{
    // Success depends on the statement running, not on a row matching.
    return m_dm.Execute_SQL(Sql("update kampf_reservierung set KRVORM = 0 where KRWKNR = ? and KRAKID = ? "
                                "and KRGEWK = ? and KRLPOS = ? and KRINST = ?",
                                {wknr(), k.akid, k.gewk, k.lpos, von.isEmpty() ? m_instanz : von}))
        && aenderung_melden(m_dm);
}

std::optional<bool> Anzeigedienst::lebt(const QString& instanz)
{
    // Counts sessions of `instanz` that meet the living condition; a failed query gives nullopt,
    // not false.
    const auto n = m_dm.wert(Sql(QStringLiteral("select count(*) from tafel_sitzung s where s.TSINST = ? and %1")
                                     .arg(lebt_sql(m_dm.dialekt())),
                                 {instanz}));
    if (!n)
        return std::nullopt;
    return n->toInt() > 0;
}

Listenstand Anzeigedienst::listenstand(const Kampfdaten& k)
{
    // Without a row, or when the query fails, `vorhanden` stays false and every other field keeps
    // its default.
    Listenstand l;
    auto q = m_dm.abfrage(kampfbedingung("select WLSTAT, WLBLAU, WLWEIS, WLSTNR, WLWRTG, WLZEIT from wk_liste "
                                         "where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                         wknr(), k));
    if (q && q->next()) {
        l.vorhanden = true;
        l.status = q->value(0).toInt();
        l.blau = q->value(1).toInt();
        l.weis = q->value(2).toInt();
        // WLSTNR is read as the winner.
        l.sieger = q->value(3).toInt();
        l.wertung = q->value(4).toString().trimmed();
        l.zeit = q->value(5).toString().trimmed();
    }
    return l;
}

Eintragstatus Anzeigedienst::ergebnis_ersetzen(const Kampfdaten& k, bool blau_siegt, const QString& bemerkung,
                                               const QString& zeit, const QString& wertung)
{
    // Stays Fehler when the transaction fails; inside it the status is set before each decision.
    Eintragstatus status = Eintragstatus::Fehler;
    Fortschreibung fortschreibung(m_dm);
    fortschreibung.ohne_aenderungsmeldung();
    // A write that reports Geaendert marks the outcome as Geaendert; only Geschrieben counts as
    // success.
    const auto gelingt = [&](Schreibergebnis s) {
        if (s == Schreibergebnis::Geaendert)
            status = Eintragstatus::Geaendert;
        return s == Schreibergebnis::Geschrieben;
    };
    const bool ok = m_dm.transaktion_klasse(wknr(), k.akid, k.gewk, [&] {
        // Every early return of true below commits with nothing changed and reports Geaendert.
        status = Eintragstatus::Geaendert;
        // only a decision between the board's own two fighters is replaced
        const Listenstand l = listenstand(k);
        // The list must have WLSTAT 5 and the same two fighters as the board: with list blue 12
        // and white 7 against board blue 12 and white 9, nothing is done.
        if (!l.vorhanden || l.status != 5 || l.blau != k.blau || l.weis != k.weis)
            return true;
        // The cancellation uses the winner and fighters the list has now. A cancellation answered
        // with Geaendert commits an unchanged list; one that fails rolls back.
        if (!gelingt(fortschreibung.kampf_stornieren(k.akid, k.gewk, k.lpos, l.sieger, l.blau, l.weis)))
            return status == Eintragstatus::Geaendert;
        // The board's winner and loser come from `blau_siegt`: true enters `k.blau` as winner and
        // `k.weis` as loser.
        if (!gelingt(fortschreibung.kampf_eintragen(k.akid, k.gewk, k.lpos, blau_siegt ? k.blau : k.weis,
                                                     blau_siegt ? k.weis : k.blau, wertung, zeit, bemerkung, false)))
            return false;  // cancelled but not written: nothing of it stays
        // Set before ending the claim; if that fails the transaction fails and the result is
        // Fehler after all.
        status = Eintragstatus::Geschrieben;
        return anspruch_beenden(m_dm, wknr(), k);
    });
    return ok ? status : Eintragstatus::Fehler;
}
