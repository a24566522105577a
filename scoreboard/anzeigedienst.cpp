/*
 * Connects one scoreboard instance, identified by its mat name and instance id, to the competition
 * database. Loading a fight claims it in kampf_reservierung, scoring events go to kampf_ereignis
 * while the claim is held, and entering the result ends the claim; protocol lines go to
 * wk_protokoll alongside. Before changing a claim the code asks halter_des_kampfs who holds the
 * fight, so a fight held by another living board is taken only on request. Changing steps report
 * failure as a false return, mostly from inside transaktion or transaktion_klasse.
 */
#include "scoreboard/anzeigedienst.h"

#include "core/aenderungen.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/kaempfertext.h"
#include "scoreboard/kampfhalter.h"
#include "scoreboard/lebenszeichen.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QSysInfo>
#include <QUuid>

#include <cstdlib>

// The mat name is trimmed and cut to 60 characters; without one, the host name with a leading '@'
// is used, and m_benannt records whether a name was given. A given instance id is cut to 40
// characters, otherwise a fresh UUID without braces is used.
Anzeigedienst::Anzeigedienst(Tdm& dm, const QString& matte, const QString& instanz)
    : m_dm(dm)
    , m_matte(matte_oder_rechner(matte))
    , m_instanz(instanz.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : instanz.left(40))
    , m_benannt(!rtrim(matte).isEmpty())
{
}

QString Anzeigedienst::matte_oder_rechner(const QString& matte)
{
    const QString m = rtrim(matte);
    if (!m.isEmpty())
        return m.left(60);
    return (QStringLiteral("@") + QSysInfo::machineHostName()).left(60);
}

int Anzeigedienst::wknr() const
{
    return m_dm.werte().wknr();
}

// Maps one row of v_wkliste_kaempfe. Names and clubs come from the view's joined blue and white
// columns.
Kampfdaten Anzeigedienst::daten_aus_zeile(const QSqlRecord& r) const
{
    Kampfdaten k;
    k.akid = r.value(QStringLiteral("WLAKID")).toString();
    k.gewk = r.value(QStringLiteral("WLGEWK")).toString();
    k.lpos = r.value(QStringLiteral("WLLPOS")).toInt();
    k.ltyp = r.value(QStringLiteral("WLLTYP")).toString();
    k.ktxt = r.value(QStringLiteral("WLLTXT")).toString();
    k.blau = r.value(QStringLiteral("WLBLAU")).toInt();
    k.weis = r.value(QStringLiteral("WLWEIS")).toInt();
    k.name_b = name_text(r, "STNAME_blau", "STVNAM_blau");
    k.verein_b = verein_text(r, "VENAME_blau", "VEVERB_blau");
    k.name_w = name_text(r, "STNAME_weiss", "STVNAM_weiss");
    k.verein_w = verein_text(r, "VENAME_weiss", "VEVERB_weiss");
    return k;
}

QString Anzeigedienst::filter_der_matte(const QString& akid, const QString& gewk)
{
    auto q = m_dm.abfrage(Sql("select MBKMPF from matten_belegung where MBWKNR = ? and MBMATT = ? and MBAKID = ? and MBGEWK = ?",
                              {wknr(), m_matte, akid, gewk}));
    QStringList filter;
    while (q && q->next())
        filter << q->value(0).toString();
    // The mat's filter counts only when exactly one assignment of this mat matches the class.
    // None, several or a failed query give no filter.
    return filter.size() == 1 ? rtrim(filter.first()) : QString();
}

Ladeergebnis Anzeigedienst::kampf_laden(const QString& akid, const QString& gewk, int lpos, const Regeln& basis,
                                       bool uebernehmen)
{
    Ladeergebnis e;
    int meldung_nr = 0;
    // The body returns true for outcomes the caller is told about (invalid position, no fight,
    // held elsewhere), and false only when a database step fails. Messages are raised after the
    // transaction has ended, not from inside it.
    const bool ok = m_dm.transaktion_klasse(wknr(), akid, gewk, [&] {
        // If the transaction runs the body more than once, each run starts from an empty result.
        e = Ladeergebnis{};
        meldung_nr = 0;
        // A given position must name exactly one pending fight (WLSTAT = 1) of the class.
        // Otherwise the load is refused with message 31047 and no claim is touched.
        if (lpos > 0
            && m_dm.anzahl_Saetze(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                      "and WLLPOS = ? and WLSTAT = 1",
                                      {wknr(), akid, gewk, lpos}))
                   != 1) {
            e.status = Ladestatus::Ungueltig;
            meldung_nr = 31047;
            return true;
        }
        std::optional<QSqlRecord> zeile;
        if (lpos > 0) {
            auto q = m_dm.abfrage(Sql("select * from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                      "and WLSTAT = 1 and WLLPOS = ?",
                                      {wknr(), akid, gewk, lpos}));
            if (!q)
                return false;
            if (q->next())
                zeile = q->record();
        } else {
            // For a position of 0 or below, the first fight of this board's call order is used,
            // under the mat's filter.
            const auto folge = aufruffolge(m_dm, wknr(), Aufrufer{m_matte, m_instanz}, akid, gewk,
                                           filter_der_matte(akid, gewk), 1);
            if (!folge)
                return false;
            if (!folge->isEmpty())
                zeile = folge->first();
        }
        if (!zeile) {
            e.status = Ladestatus::KeinKampf;
            meldung_nr = 305;
            return true;
        }
        e.daten = daten_aus_zeile(*zeile);

        const auto halter = halter_des_kampfs(m_dm, wknr(), e.daten);
        if (!halter)
            return false;
        // Another instance holds the fight. If that board is alive, the fight is taken only when
        // uebernehmen is set; otherwise the other mat is reported and nothing changes.
        if (halter->vorhanden && halter->instanz != m_instanz) {
            e.andere_matte = halter->matte;
            if (halter->lebt && !uebernehmen) {
                e.status = Ladestatus::FremdBelegt;
                return true;
            }
            // The fight goes on as it stood on the other board; a claim
            // whose rules cannot be read starts afresh below.
            if (halter->regeln) {
                e.daten.blau = halter->blau;
                e.daten.weis = halter->weis;
                e.regeln = *halter->regeln;
                e.klassenregeln = true;
                bool gelesen = false;
                e.ereignisse = ereignisse(e.daten, &gelesen);
                // Taking over needs the stored events to be readable and the claim to move to this
                // instance. Any failure here makes the load end in Fehler with message 19902.
                if (!gelesen || !this->uebernehmen(e.daten, halter->instanz) || !vorrat_auffuellen(akid, gewk, basis))
                    return false;
                e.uebernommen = true;
                e.status = Ladestatus::Geladen;
                return aenderung_melden(m_dm);
            }
        }

        // A fresh start: rules come from the class, a new claim is made with the fighters just
        // loaded, and the fight's old protocol lines are deleted.
        e.regeln = regeln_der_klasse(akid, basis, &e.klassenregeln);
        if (!reservieren(e.daten, e.regeln) || !loeschen_protokoll(akid, gewk, e.daten.lpos)
            || !vorrat_auffuellen(akid, gewk, basis))
            return false;
        e.status = Ladestatus::Geladen;
        return aenderung_melden(m_dm);
    });
    // A failed transaction reports 19902 and Fehler, whatever status the body had set.
    if (!ok) {
        e.status = Ladestatus::Fehler;
        meldung(19902);
    } else if (meldung_nr) {
        meldung(meldung_nr);
    }
    return e;
}

bool Anzeigedienst::reservieren(const Kampfdaten& k, const Regeln& r)
{
    // Date and time are stored as integers in yyyyMMdd and HHmmss form, so 14:05:09 becomes
    // 140509. Ordering by KRDATU then KRZEIT, as gehaltener_kampf does, therefore puts the newest
    // claim first.
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The fight starts afresh: whatever was kept of it before goes.
    return freigeben() && anspruch_beenden(m_dm, wknr(), k)
        && m_dm.Execute_SQL(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRINST, KRBLAU, "
                                "KRWEIS, KRREGL, KRDATU, KRZEIT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                {wknr(), k.akid, k.gewk, k.lpos, m_matte, m_instanz, k.blau, k.weis, regeln_json(r),
                                 jetzt.toString(QStringLiteral("yyyyMMdd")).toInt(),
                                 jetzt.toString(QStringLiteral("HHmmss")).toInt()}));
}

// Moves the claim that instance `von` holds on this fight to this board and mat, and marks it as
// on the board (KRVORM = 0). This board's own on-board claims are dropped first, so afterwards
// this is its only one. The move counts only when exactly one row changed, so a claim that `von`
// no longer holds gives false.
bool Anzeigedienst::uebernehmen(const Kampfdaten& k, const QString& von)
{
    int geaendert = 0;
    return freigeben()
        && m_dm.Execute_SQL(Sql("update kampf_reservierung set KRINST = ?, KRMATT = ?, KRVORM = 0 where KRWKNR = ? "
                                "and KRAKID = ? and KRGEWK = ? and KRLPOS = ? and KRINST = ?",
                                {m_instanz, m_matte, wknr(), k.akid, k.gewk, k.lpos, von}),
                            &geaendert)
        && geaendert == 1;
}

namespace {

// Drops this board's claims (those on the board, or all) with their events.
bool claims_freigeben(Tdm& dm, int wknr, const QString& instanz, bool auch_vorrat)
{
    // With auch_vorrat false, only claims on the board (KRVORM = 0) go; true also drops claims
    // held in advance. The same condition is placed inside the events' subquery, before its
    // closing bracket.
    const QString welche = auch_vorrat ? QString() : QStringLiteral(" and KRVORM = 0");
    return dm.transaktion([&] {
        // Events are deleted first because they are found through the claim rows. Deleting the
        // claims first would leave their events behind.
        return dm.Execute_SQL(Sql(QStringLiteral("delete from kampf_ereignis where KEWKNR = ? and exists (select 1 from "
                                                 "kampf_reservierung r where r.KRWKNR = kampf_ereignis.KEWKNR "
                                                 "and r.KRAKID = kampf_ereignis.KEAKID and r.KRGEWK = kampf_ereignis.KEGEWK "
                                                 "and r.KRLPOS = kampf_ereignis.KELPOS and r.KRINST = ?")
                                      + welche + QLatin1Char(')'),
                                  {wknr, instanz}))
            && dm.Execute_SQL(Sql(QStringLiteral("delete from kampf_reservierung where KRWKNR = ? and KRINST = ?") + welche,
                                  {wknr, instanz}))
            && aenderung_melden(dm);
    });
}

} // namespace

// Only on-board claims are dropped; claims held in advance stay.
bool Anzeigedienst::freigeben()
{
    return claims_freigeben(m_dm, wknr(), m_instanz, false);
}

// Drops every claim of this instance, including those held in advance.
bool Anzeigedienst::alle_freigeben()
{
    return claims_freigeben(m_dm, wknr(), m_instanz, true);
}

// Returns 0 unless the class has exactly one row. golden picks the second column, AKGSTI, which
// regeln_der_klasse stores as gs_zeit.
int Anzeigedienst::get_kampfzeit(const QString& akid, bool golden)
{
    auto q = m_dm.abfrage(Sql("select AKKATI, AKGSTI from klassen where AKWKNR = ? and AKAKID = ?", {wknr(), akid}));
    int zeilen = 0, wert = 0;
    while (q && q->next()) {
        ++zeilen;
        wert = q->value(golden ? 1 : 0).toInt();
    }
    return zeilen == 1 ? wert : 0;
}

bool Anzeigedienst::changeParameterAK(const QString& akid, Regeln& r)
{
    // KlassenRegeln takes the columns out of select order: AKRSTR, the only text value, comes
    // last, after AKHGTM and AKHTG2.
    auto q = m_dm.abfrage(Sql("select AKWAZA, AKYUKO, AK2WAZ, AKMSHD, AKRSTR, AKHGTM, AKHTG2 from klassen "
                              "where AKWKNR = ? and AKAKID = ?",
                              {wknr(), akid}));
    QList<KlassenRegeln> zeilen;
    while (q && q->next())
        zeilen.append(KlassenRegeln{q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt(), q->value(3).toInt(),
                                    q->value(5).toInt(), q->value(6).toInt(), q->value(4).toString()});
    // With no class row, or with several, r stays as it was and false is returned.
    if (zeilen.size() != 1)
        return false;
    klassenregeln_anwenden(r, zeilen.first());
    return true;
}

// The rules are overlaid in this order: the basis, the class's two times (0 when the class is not
// found exactly once), the class parameters, and the rulebook last. gefunden must point to a bool;
// it tells whether the class parameters were applied.
Regeln Anzeigedienst::regeln_der_klasse(const QString& akid, const Regeln& basis, bool* gefunden)
{
    Regeln r = basis;
    r.kampfzeit = get_kampfzeit(akid, false);
    r.gs_zeit = get_kampfzeit(akid, true);
    *gefunden = changeParameterAK(akid, r);
    regelwerk_anwenden(r, regelwerk_der_klasse(akid));
    return r;
}

Regelwerk Anzeigedienst::regelwerk_der_klasse(const QString& akid)
{
    // A stored per-class rulebook wins unless it cannot be parsed or is Keins. Then the setting
    // anzeige/regelwerk applies, and Keins if that fails too.
    const auto wert = m_dm.wert(Sql("select RWJAHR from klassen_regelwerk where RWWKNR = ? and RWAKID = ?", {wknr(), akid}));
    if (wert) {
        const auto w = regelwerk_aus_text(wert->toString());
        if (w && *w != Regelwerk::Keins)
            return *w;
    }
    return regelwerk_aus_text(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("regelwerk"))).value_or(Regelwerk::Keins);
}

bool Anzeigedienst::setze_regelwerk_der_klasse(const QString& akid, Regelwerk w)
{
    // Replaces the class's entry. Keins is stored as no row at all, which regelwerk_der_klasse
    // treats as falling back to the setting.
    return m_dm.transaktion([&] {
        if (!m_dm.Execute_SQL(Sql("delete from klassen_regelwerk where RWWKNR = ? and RWAKID = ?", {wknr(), akid})))
            return false;
        return w == Regelwerk::Keins
            || m_dm.Execute_SQL(Sql("insert into klassen_regelwerk (RWWKNR, RWAKID, RWJAHR) values (?, ?, ?)",
                                    {wknr(), akid, regelwerk_text(w)}));
    });
}

Eintragstatus Anzeigedienst::anzeige_in_liste(const Kampfdaten& k, bool blau_siegt, const QString& bemerkung,
                                              const QString& zeit, const QString& wertung)
{
    Eintragstatus status = Eintragstatus::Fehler;
    Fortschreibung fortschreibung(m_dm);
    // the board names the fight and the result it kept itself
    fortschreibung.ohne_aenderungsmeldung();
    // Winner and loser are the fighter numbers the board loaded; they are not read again from the
    // list.
    const int sieger = blau_siegt ? k.blau : k.weis;
    const int verlierer = blau_siegt ? k.weis : k.blau;
    const bool ok = m_dm.transaktion_klasse(wknr(), k.akid, k.gewk, [&] {
        // Another living board has taken the fight over: its result counts.
        const auto halter = halter_des_kampfs(m_dm, wknr(), k);
        if (!halter)
            return false;
        // Nothing is written and the claim is not ended; the caller sees Geaendert.
        if (halter->vorhanden && halter->instanz != m_instanz && halter->lebt) {
            status = Eintragstatus::Geaendert;
            return true;
        }
        // Written only while the fight is pending with the fighters the board
        // loaded: a result entered meanwhile elsewhere stays.
        switch (fortschreibung.kampf_eintragen(k.akid, k.gewk, k.lpos, sieger, verlierer, wertung, zeit, bemerkung,
                                               false)) {
        case Schreibergebnis::Geschrieben:
            status = Eintragstatus::Geschrieben;
            break;
        case Schreibergebnis::Geaendert:
            status = Eintragstatus::Geaendert;
            break;
        case Schreibergebnis::Fehler:
            return false;
        }
        // The claim ends whatever became of the fight, and its events with it.
        return anspruch_beenden(m_dm, wknr(), k);
    });
    return ok ? status : Eintragstatus::Fehler;
}

// A short code (under 3 characters) takes the side from its first letter, or B when empty, and the
// kind from the value: 47 gives Bestrafung, any other value its points. A longer code is
// upper-cased; the kind comes from index 4 and the side from index 6. Side B is the upper one, and
// blau_oben decides whether upper is blue. Example: wert 3, was "b" and blau_oben true give "3
// Punkte für blau "; wert -3 gives "Rücknahme: 3 Punkte blau ".
QString Anzeigedienst::protokolltext(int wert, const QString& was, bool blau_oben)
{
    QChar seite;
    QString art;
    if (was.size() < 3) {
        seite = was.isEmpty() ? QLatin1Char('B') : was.at(0).toUpper();
        art = std::abs(wert) == 47 ? QStringLiteral("Bestrafung ") : QString::number(std::abs(wert)) + QStringLiteral(" Punkte ");
    } else {
        const QString gross = was.toUpper();
        seite = gross.size() >= 7 ? gross.at(6) : QLatin1Char('B');
        switch (gross.size() >= 5 ? gross.at(4).unicode() : 0) {
        case 'I': art = QStringLiteral("Ippon "); break;
        case 'S': art = QStringLiteral("Bestrafung "); break;
        case 'W': art = QStringLiteral("Wazaari "); break;
        case 'Y': art = QStringLiteral("Yuko "); break;
        // An unknown letter at index 4 leaves the kind empty.
        default: break;
        }
    }
    const bool oben = seite == QLatin1Char('B');
    const QString wort = oben == blau_oben ? QStringLiteral("blau ") : QStringLiteral("weiss ");
    // A value of zero or below is a withdrawal.
    return wert <= 0 ? QStringLiteral("Rücknahme: ") + art + wort : art + QStringLiteral("für ") + wort;
}

bool Anzeigedienst::schreiben_protokoll(const Kampfdaten& k, int wert, const QString& was, int sekunden, bool blau_oben)
{
    // The raw value is also stored as text in WPAKTI, and every line starts with WPSTAT 0.
    return m_dm.Execute_SQL(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                         "values (?, ?, ?, ?, ?, ?, ?, 0)",
                         {wknr(), k.akid, k.gewk, k.lpos, sekunden, protokolltext(wert, was, blau_oben),
                          QString::number(wert)}));
}

bool Anzeigedienst::loeschen_protokoll(const QString& akid, const QString& gewk, int lpos)
{
    return m_dm.Execute_SQL(Sql("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? and WPLPOS = ?",
                                {wknr(), akid, gewk, lpos}));
}

// Only a mat with exactly one assignment fills akid and gewk. Otherwise both stay unchanged and
// false is returned.
bool Anzeigedienst::lesen_zuordnung_matte_gewk(QString& akid, QString& gewk)
{
    auto q = m_dm.abfrage(Sql("select MBAKID, MBGEWK from matten_belegung where MBWKNR = ? and MBMATT = ?", {wknr(), m_matte}));
    int zeilen = 0;
    QString a, g;
    while (q && q->next()) {
        ++zeilen;
        a = q->value(0).toString();
        g = q->value(1).toString();
    }
    if (zeilen != 1)
        return false;
    akid = a;
    gewk = g;
    return true;
}

// Only active assignments (MBAKTV = 1) count. With several, anzahl shows it, and the other fields
// hold the last row read.
Anzeigedienst::Zuordnung Anzeigedienst::aktive_zuordnung()
{
    Zuordnung z;
    auto q = m_dm.abfrage(Sql("select MBAKID, MBGEWK, MBKMPF from matten_belegung where MBWKNR = ? and MBMATT = ? "
                              "and MBAKTV = 1",
                              {wknr(), m_matte}));
    while (q && q->next()) {
        ++z.anzahl;
        z.akid = q->value(0).toString();
        z.gewk = q->value(1).toString();
        z.filter = rtrim(q->value(2).toString());
    }
    return z;
}

// The first row is always present: the last finished fight of the class under the filter, or an
// empty row when there is none. Up to three next fights follow; a failed call-order query leaves
// only the first row.
QList<UebersichtZeile> Anzeigedienst::kaempfe_uebersicht(const QString& akid, const QString& gewk, const QString& filter)
{
    QList<UebersichtZeile> zeilen;
    Sql letzter("select * from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLBLAU > 0 "
                "and WLWEIS > 0 and WLDEL <> 1 and WLSTAT = 5",
                {wknr(), akid, gewk});
    letzter += los_filter(filter);
    letzter += " order by WLLPOS desc";
    UebersichtZeile erste;
    if (auto q = m_dm.abfrage(letzter); q && q->next()) {
        const QSqlRecord r = q->record();
        const QString code = r.value(QStringLiteral("WLWRTG")).toString();
        erste.nr = r.value(QStringLiteral("WLLPOS")).toString();
        erste.name1 = name_text(r, "STNAME_blau", "STVNAM_blau");
        erste.name2 = name_text(r, "STNAME_weiss", "STVNAM_weiss");
        // When WLSTNR equals the blue fighter the score shows on the left, so code "10" gives "10
        // : 0"; otherwise it gives "0 : 10".
        erste.ergebnis = r.value(QStringLiteral("WLBLAU")).toInt() == r.value(QStringLiteral("WLSTNR")).toInt()
                             ? code + QStringLiteral(" : 0")
                             : QStringLiteral("0 : ") + code;
        erste.zeit = r.value(QStringLiteral("WLZEIT")).toString();
    }
    zeilen.append(erste);
    // the fights this board calls next, its own first
    const auto offen = aufruffolge(m_dm, wknr(), Aufrufer{m_matte, m_instanz}, akid, gewk, filter, 3);
    for (const QSqlRecord& r : offen.value_or(QList<QSqlRecord>{}))
        zeilen.append({r.value(QStringLiteral("WLLPOS")).toString(), name_text(r, "STNAME_blau", "STVNAM_blau"),
                       name_text(r, "STNAME_weiss", "STVNAM_weiss"), QString(), QString()});
    return zeilen;
}

Anhaengestatus Anzeigedienst::ereignis_anhaengen(const Kampfdaten& k, int lfdn, const Ereignis& e,
                                                 const QList<Protokolleintrag>& protokoll, bool blau_oben,
                                                 const QString& fuer)
{
    // fuer names the instance that must hold the fight; empty means this board.
    const QString halter_soll = fuer.isEmpty() ? m_instanz : fuer;
    Anhaengestatus status = Anhaengestatus::Fehler;
    const bool ok = m_dm.transaktion([&] {
        // stored only while this board holds the fight, and only once
        int gespeichert = 0;
        // A single insert-select stores the event only if the claim exists for that holder and no
        // event with this lfdn is stored yet. The check and the write therefore cannot come apart.
        if (!m_dm.Execute_SQL(Sql("insert into kampf_ereignis (KEWKNR, KEAKID, KEGEWK, KELPOS, KELFDN, KEMS, KETAST) "
                                  "select KRWKNR, KRAKID, KRGEWK, KRLPOS, cast(? as integer), cast(? as bigint), "
                                  "cast(? as varchar(20)) from kampf_reservierung r where KRWKNR = ? and KRAKID = ? "
                                  "and KRGEWK = ? and KRLPOS = ? and KRINST = ? and not exists (select 1 from "
                                  "kampf_ereignis e where e.KEWKNR = r.KRWKNR and e.KEAKID = r.KRAKID "
                                  "and e.KEGEWK = r.KRGEWK and e.KELPOS = r.KRLPOS and e.KELFDN = ?)",
                                  {lfdn, e.ms, e.schluessel(), wknr(), k.akid, k.gewk, k.lpos, halter_soll, lfdn}),
                              &gespeichert))
            return false;
        // Protocol lines are written only with a newly stored event, so a repeated event does not
        // write them twice.
        if (gespeichert == 1) {
            status = Anhaengestatus::Gespeichert;
            for (const Protokolleintrag& p : protokoll)
                if (!schreiben_protokoll(k, p.wert, p.was, p.sekunden, blau_oben))
                    return false;
            return true;
        }
        const auto halter = halter_des_kampfs(m_dm, wknr(), k);
        if (!halter)
            return false;
        // Nothing was stored. Vorhanden means the expected holder still has the claim, so this
        // event number was already stored. Verloren means the claim has gone or moved.
        status = halter->vorhanden && halter->instanz == halter_soll ? Anhaengestatus::Vorhanden : Anhaengestatus::Verloren;
        return true;
    });
    return ok ? status : Anhaengestatus::Fehler;
}

// ok must point to a bool; it is true when the query ran. Rows that Ereignis::aus rejects are
// skipped, and the rest come in KELFDN order.
QList<Ereignis> Anzeigedienst::ereignisse(const Kampfdaten& k, bool* ok)
{
    QList<Ereignis> liste;
    auto q = m_dm.abfrage(kampfbedingung("select KEMS, KETAST from kampf_ereignis where KEWKNR = ? and KEAKID = ? "
                                         "and KEGEWK = ? and KELPOS = ? order by KELFDN",
                                         wknr(), k));
    *ok = q.has_value();
    while (q && q->next()) {
        if (const auto e = Ereignis::aus(q->value(0).toLongLong(), q->value(1).toString()))
            liste.append(*e);
    }
    return liste;
}

std::optional<Unterbrochen> Anzeigedienst::unterbrochener_kampf()
{
    return gehaltener_kampf(true);
}

std::optional<Unterbrochen> Anzeigedienst::kampf_der_matte()
{
    return gehaltener_kampf(false);
}

// Looks only at this mat's newest claim. With nur_verlassene, that claim must be on a board (not
// held in advance) and belong to another instance with no living session according to lebt_sql.
// Unreadable rules, a missing list row or unreadable events give nullopt, with no fallback to an
// older claim.
std::optional<Unterbrochen> Anzeigedienst::gehaltener_kampf(bool nur_verlassene)
{
    Sql sql("select r.KRAKID, r.KRGEWK, r.KRLPOS, r.KRBLAU, r.KRWEIS, r.KRREGL, r.KRINST from kampf_reservierung r "
            "where r.KRWKNR = ? and r.KRMATT = ?",
            {wknr(), m_matte});
    if (nur_verlassene) {
        // a fight on a board, not one held in advance
        sql.plus(QStringLiteral(" and r.KRVORM = 0 and r.KRINST <> ? and not exists (select 1 from tafel_sitzung s where s.TSINST = r.KRINST "
                                "and %1)")
                     .arg(lebt_sql(m_dm.dialekt())),
                 m_instanz);
    }
    sql += " order by r.KRDATU desc, r.KRZEIT desc";
    auto q = m_dm.abfrage(sql);
    if (!q || !q->next())
        return std::nullopt;
    Unterbrochen u;
    const QString akid = q->value(0).toString();
    const QString gewk = q->value(1).toString();
    const int lpos = q->value(2).toInt();
    const int blau = q->value(3).toInt();
    const int weis = q->value(4).toInt();
    const auto regeln = regeln_aus_json(q->value(5).toString());
    u.instanz = q->value(6).toString();
    if (!regeln)
        return std::nullopt;
    u.regeln = *regeln;
    // The first result is closed before the next query runs.
    q->finish();
    auto kampf = m_dm.abfrage(Sql("select * from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {wknr(), akid, gewk, lpos}));
    if (!kampf || !kampf->next())
        return std::nullopt;
    u.daten = daten_aus_zeile(kampf->record());
    // The fighters the fight was loaded with, so that a list changed meanwhile is noticed on saving.
    u.daten.blau = blau;
    u.daten.weis = weis;
    kampf->finish();
    bool ok = false;
    u.ereignisse = ereignisse(u.daten, &ok);
    if (!ok)
        return std::nullopt;
    return u;
}

// Refused when no claim exists, or when a living instance other than the one recorded in u holds
// it. Otherwise the claim moves from its current holder to this board.
bool Anzeigedienst::fortsetzen(const Unterbrochen& u)
{
    return m_dm.transaktion_klasse(wknr(), u.daten.akid, u.daten.gewk, [&] {
        const auto halter = halter_des_kampfs(m_dm, wknr(), u.daten);
        if (!halter || !halter->vorhanden || (halter->instanz != u.instanz && halter->lebt))
            return false;
        return uebernehmen(u.daten, halter->instanz) && aenderung_melden(m_dm);
    });
}
