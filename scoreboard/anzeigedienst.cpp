#include "scoreboard/anzeigedienst.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"
#include "scoreboard/kaempfertext.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QSysInfo>

#include <cstdlib>

Anzeigedienst::Anzeigedienst(Tdm& dm, const QString& matte)
    : m_dm(dm)
    , m_matte(matte_oder_rechner(matte))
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
    return filter.size() == 1 ? rtrim(filter.first()) : QString();
}

Ladeergebnis Anzeigedienst::kampf_laden(const QString& akid, const QString& gewk, int lpos, const Regeln& basis,
                                       bool uebernehmen)
{
    Ladeergebnis e;
    int meldung_nr = 0;
    const bool ok = m_dm.transaktion_klasse(wknr(), akid, gewk, [&] {
        if (lpos > 0
            && m_dm.anzahl_Saetze(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                      "and WLLPOS = ? and WLSTAT = 1",
                                      {wknr(), akid, gewk, lpos}))
                   != 1) {
            e.status = Ladestatus::Ungueltig;
            meldung_nr = 31047;
            return true;
        }
        Sql sql("select * from v_wkliste_kaempfe k where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT = 1",
                {wknr(), akid, gewk});
        if (lpos > 0) {
            sql.plus(" and WLLPOS = ?", lpos);
        } else {
            sql += los_filter(filter_der_matte(akid, gewk));
            sql.plus(" and not exists (select 1 from kampf_reservierung r where r.KRWKNR = k.WLWKNR and r.KRAKID = k.WLAKID"
                     " and r.KRGEWK = k.WLGEWK and r.KRLPOS = k.WLLPOS and r.KRMATT <> ?)",
                     m_matte);
        }
        sql += " order by WLSORT, WLLPOS";
        auto q = m_dm.abfrage(sql);
        if (!q)
            return false;
        if (!q->next()) {
            e.status = Ladestatus::KeinKampf;
            meldung_nr = 305;
            return true;
        }
        e.daten = daten_aus_zeile(q->record());
        q->finish();

        const auto halter = m_dm.wert(Sql("select KRMATT from kampf_reservierung where KRWKNR = ? and KRAKID = ? "
                                          "and KRGEWK = ? and KRLPOS = ?",
                                          {wknr(), akid, gewk, e.daten.lpos}));
        if (halter && halter->toString() != m_matte) {
            e.andere_matte = halter->toString();
            if (!uebernehmen) {
                e.status = Ladestatus::FremdBelegt;
                return true;
            }
            for (const char* tabelle : {"delete from kampf_ereignis where KEWKNR = ? and KEMATT = ?",
                                        "delete from kampf_reservierung where KRWKNR = ? and KRMATT = ?"})
                if (!m_dm.Execute_SQL(Sql(tabelle, {wknr(), e.andere_matte})))
                    return false;
        }

        e.regeln = basis;
        e.regeln.kampfzeit = get_kampfzeit(akid, false);
        e.regeln.gs_zeit = get_kampfzeit(akid, true);
        e.klassenregeln = changeParameterAK(akid, e.regeln);
        regelwerk_anwenden(e.regeln, regelwerk_der_klasse(akid));
        if (!reservieren(e.daten, e.regeln) || !loeschen_protokoll(akid, gewk, e.daten.lpos))
            return false;
        e.status = Ladestatus::Geladen;
        return true;
    });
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
    const QDateTime jetzt = QDateTime::currentDateTime();
    return freigeben()
        && m_dm.Execute_SQL(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRBLAU, KRWEIS,"
                                " KRREGL, KRDATU, KRZEIT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                {wknr(), k.akid, k.gewk, k.lpos, m_matte, k.blau, k.weis, regeln_json(r),
                                 jetzt.toString(QStringLiteral("yyyyMMdd")).toInt(),
                                 jetzt.toString(QStringLiteral("HHmmss")).toInt()}));
}

bool Anzeigedienst::freigeben()
{
    return m_dm.transaktion([&] {
        return m_dm.Execute_SQL(Sql("delete from kampf_ereignis where KEWKNR = ? and KEMATT = ?", {wknr(), m_matte}))
            && m_dm.Execute_SQL(Sql("delete from kampf_reservierung where KRWKNR = ? and KRMATT = ?", {wknr(), m_matte}));
    });
}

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
    auto q = m_dm.abfrage(Sql("select AKWAZA, AKYUKO, AK2WAZ, AKMSHD, AKRSTR, AKHGTM, AKHTG2 from klassen "
                              "where AKWKNR = ? and AKAKID = ?",
                              {wknr(), akid}));
    QList<KlassenRegeln> zeilen;
    while (q && q->next())
        zeilen.append(KlassenRegeln{q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt(), q->value(3).toInt(),
                                    q->value(5).toInt(), q->value(6).toInt(), q->value(4).toString()});
    if (zeilen.size() != 1)
        return false;
    klassenregeln_anwenden(r, zeilen.first());
    return true;
}

Regelwerk Anzeigedienst::regelwerk_der_klasse(const QString& akid)
{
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
    const int sieger = blau_siegt ? k.blau : k.weis;
    const int verlierer = blau_siegt ? k.weis : k.blau;
    const bool ok = m_dm.transaktion_klasse(wknr(), k.akid, k.gewk, [&] {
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
        // The claim ends whatever became of the fight.
        return m_dm.Execute_SQL(Sql("delete from kampf_reservierung where KRWKNR = ? and KRAKID = ? and KRGEWK = ? "
                                    "and KRLPOS = ?",
                                    {wknr(), k.akid, k.gewk, k.lpos}))
            && freigeben();
    });
    return ok ? status : Eintragstatus::Fehler;
}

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
        default: break;
        }
    }
    const bool oben = seite == QLatin1Char('B');
    const QString wort = oben == blau_oben ? QStringLiteral("blau ") : QStringLiteral("weiss ");
    return wert <= 0 ? QStringLiteral("Rücknahme: ") + art + wort : art + QStringLiteral("für ") + wort;
}

void Anzeigedienst::schreiben_protokoll(const Kampfdaten& k, int wert, const QString& was, int sekunden, bool blau_oben)
{
    m_dm.Execute_SQL(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                         "values (?, ?, ?, ?, ?, ?, ?, 0)",
                         {wknr(), k.akid, k.gewk, k.lpos, sekunden, protokolltext(wert, was, blau_oben),
                          QString::number(wert)}));
}

bool Anzeigedienst::loeschen_protokoll(const QString& akid, const QString& gewk, int lpos)
{
    return m_dm.Execute_SQL(Sql("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? and WPLPOS = ?",
                                {wknr(), akid, gewk, lpos}));
}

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
        erste.ergebnis = r.value(QStringLiteral("WLBLAU")).toInt() == r.value(QStringLiteral("WLSTNR")).toInt()
                             ? code + QStringLiteral(" : 0")
                             : QStringLiteral("0 : ") + code;
        erste.zeit = r.value(QStringLiteral("WLZEIT")).toString();
    }
    zeilen.append(erste);
    Sql offen("select * from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT = 1",
              {wknr(), akid, gewk});
    offen += los_filter(filter);
    offen += " order by WLLPOS";
    if (auto q = m_dm.abfrage(offen)) {
        while (zeilen.size() < 4 && q->next()) {
            const QSqlRecord r = q->record();
            zeilen.append({r.value(QStringLiteral("WLLPOS")).toString(), name_text(r, "STNAME_blau", "STVNAM_blau"),
                           name_text(r, "STNAME_weiss", "STVNAM_weiss"), QString(), QString()});
        }
    }
    return zeilen;
}

bool Anzeigedienst::ereignis_anhaengen(int lfdn, const Ereignis& e)
{
    return m_dm.Execute_SQL(Sql("insert into kampf_ereignis (KEWKNR, KEMATT, KELFDN, KEMS, KETAST) values (?, ?, ?, ?, ?)",
                                {wknr(), m_matte, lfdn, e.ms, e.schluessel()}));
}

std::optional<Unterbrochen> Anzeigedienst::unterbrochener_kampf()
{
    auto q = m_dm.abfrage(Sql("select KRAKID, KRGEWK, KRLPOS, KRBLAU, KRWEIS, KRREGL from kampf_reservierung "
                              "where KRWKNR = ? and KRMATT = ?",
                              {wknr(), m_matte}));
    if (!q || !q->next())
        return std::nullopt;
    Unterbrochen u;
    const QString akid = q->value(0).toString();
    const QString gewk = q->value(1).toString();
    const int lpos = q->value(2).toInt();
    const int blau = q->value(3).toInt();
    const int weis = q->value(4).toInt();
    const auto regeln = regeln_aus_json(q->value(5).toString());
    if (!regeln)
        return std::nullopt;
    u.regeln = *regeln;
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
    auto ereignisse = m_dm.abfrage(Sql("select KEMS, KETAST from kampf_ereignis where KEWKNR = ? and KEMATT = ? order by KELFDN",
                                       {wknr(), m_matte}));
    if (!ereignisse)
        return std::nullopt;
    while (ereignisse->next()) {
        const auto e = Ereignis::aus(ereignisse->value(0).toLongLong(), ereignisse->value(1).toString());
        if (e)
            u.ereignisse.append(*e);
    }
    return u;
}
