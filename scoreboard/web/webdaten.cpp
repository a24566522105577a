#include "scoreboard/web/webdaten.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/kaempfertext.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/mattenbelegung.h"
#include "scoreboard/lebenszeichen.h"

#include <QJsonArray>
#include <QSqlRecord>

namespace {

QJsonObject kampf_json(const Vorschaukampf& k)
{
    QJsonObject o{{QStringLiteral("name_b"), k.name_b},
                  {QStringLiteral("verein_b"), k.verein_b},
                  {QStringLiteral("name_w"), k.name_w},
                  {QStringLiteral("verein_w"), k.verein_w}};
    if (!k.ergebnis.isEmpty()) {
        o.insert(QStringLiteral("ergebnis"), k.ergebnis);
        o.insert(QStringLiteral("sieger"), k.weiss_siegt ? QStringLiteral("w") : QStringLiteral("b"));
    }
    return o;
}

QString status_text(int status)
{
    switch (status) {
    case 0: return QStringLiteral("noch offen");
    case 1: return QStringLiteral("anstehend");
    case 5: return QStringLiteral("entschieden");
    default: break;
    }
    return QString();
}

struct Mattenplatz {
    QString matte;
    int vor = -1;  // fights before it on that mat; -1: not on a board
};

std::optional<Mattenplatz> platz_des_kampfs(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos)
{
    // on a board now: its mat, nothing before it
    auto gehalten = dm.abfrage(Sql(QStringLiteral("select r.KRMATT from kampf_reservierung r inner join "
                                                        "tafel_sitzung s on s.TSINST = r.KRINST where r.KRWKNR = ? "
                                                        "and r.KRAKID = ? and r.KRGEWK = ? and r.KRLPOS = ? and %1")
                                             .arg(lebt_sql(dm.dialekt())),
                                         {wknr, akid, gewk, lpos}));
    if (!gehalten)
        return std::nullopt;
    if (gehalten->next())
        return Mattenplatz{rtrim(gehalten->value(0).toString()), 0};
    auto q = dm.abfrage(Sql("select MBMATT, MBKMPF from matten_belegung where MBWKNR = ? and MBAKID = ? and MBGEWK = ? "
                            "and MBAKTV > 0 order by MBMATT",
                            {wknr, akid, gewk}));
    if (!q)
        return std::nullopt;
    QList<QPair<QString, QString>> zeilen;
    while (q->next())
        zeilen.append({rtrim(q->value(0).toString()), q->value(1).toString()});
    q->finish();
    for (const auto& [matte, auswahl] : zeilen) {
        const auto kaempfe = aufruffolge(dm, wknr, Aufrufer{matte, QString()}, akid, gewk, auswahl);
        if (!kaempfe)
            return std::nullopt;
        for (qsizetype i = 0; i < kaempfe->size(); ++i)
            if (kaempfe->at(i).value(QStringLiteral("WLLPOS")).toInt() == lpos)
                return Mattenplatz{matte, int(i)};
    }
    // not on a board: the mat the class is placed on
    const auto matte = dm.wert(Sql("select GKMATT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                   {wknr, akid, gewk}));
    if (!matte)
        return std::nullopt;
    return Mattenplatz{rtrim(matte->toString()), -1};
}

} // namespace

std::optional<QJsonObject> uebersicht_daten(Tdm& dm, int wknr)
{
    const auto matten = vorschau_matten(dm, wknr);
    if (!matten)
        return std::nullopt;
    QJsonArray liste;
    for (const Vorschaumatte& m : *matten) {
        QJsonObject o{{QStringLiteral("matte"), m.matte}, {QStringLiteral("kopf"), m.kopf},
                      {QStringLiteral("aktiv"), m.aktiv}, {QStringLiteral("altersklasse"), rtrim(m.akid)},
                      {QStringLiteral("gewichtsklasse"), rtrim(m.gewk)}};
        if (m.letzter.vorhanden)
            o.insert(QStringLiteral("letzter"), kampf_json(m.letzter));
        QJsonArray kommende;
        for (const Vorschaukampf& k : m.kommende)
            kommende.append(kampf_json(k));
        o.insert(QStringLiteral("kommende"), kommende);
        liste.append(o);
    }
    return QJsonObject{{QStringLiteral("matten"), liste}};
}

std::optional<QJsonObject> belegung_daten(Tdm& dm, int wknr)
{
    const auto matten = alle_matten(dm, wknr);
    if (!matten)
        return std::nullopt;
    QJsonArray liste;
    for (const Belegungsmatte& m : *matten) {
        QJsonArray klassen;
        for (const Belegungsklasse& k : m.klassen) {
            const char* farbe = k.farbe() == Klassenfarbe::Gruen ? "gruen" : k.farbe() == Klassenfarbe::Gelb ? "gelb" : "grau";
            klassen.append(QJsonObject{{QStringLiteral("altersklasse"), k.akid},
                                       {QStringLiteral("gewichtsklasse"), k.gewk},
                                       {QStringLiteral("offen"), k.offen},
                                       {QStringLiteral("gesamt"), k.gesamt},
                                       {QStringLiteral("farbe"), QString::fromLatin1(farbe)}});
        }
        liste.append(QJsonObject{{QStringLiteral("matte"), m.schluessel},
                                 {QStringLiteral("bezeichnung"), m.bezeichnung},
                                 {QStringLiteral("klassen"), klassen}});
    }
    return QJsonObject{{QStringLiteral("matten"), liste}};
}

std::optional<QJsonObject> klassen_daten(Tdm& dm, int wknr)
{
    auto q = dm.abfrage(Sql(
        "select g.GKAKID, g.GKGEWK, g.GKMATT, "
        "(select count(*) from wk_liste w where w.WLWKNR = g.GKWKNR and w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK "
        "and w.WLLPOS < 1000 and w.WLSTAT in (0, 1)), "
        "(select count(*) from wk_liste w where w.WLWKNR = g.GKWKNR and w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK "
        "and w.WLLPOS < 1000 and w.WLSTAT = 5) "
        "from gew_klassen g where g.GKWKNR = ? and exists (select 1 from wk_liste w where w.WLWKNR = g.GKWKNR "
        "and w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK) order by g.GKAKID, g.GKSORT, g.GKGEWK",
        {wknr}));
    if (!q)
        return std::nullopt;
    QJsonArray liste;
    while (q->next()) {
        liste.append(QJsonObject{{QStringLiteral("altersklasse"), rtrim(q->value(0).toString())},
                                 {QStringLiteral("gewichtsklasse"), rtrim(q->value(1).toString())},
                                 {QStringLiteral("matte"), rtrim(q->value(2).toString())},
                                 {QStringLiteral("offen"), q->value(3).toInt()},
                                 {QStringLiteral("entschieden"), q->value(4).toInt()}});
    }
    return QJsonObject{{QStringLiteral("klassen"), liste}};
}

std::optional<QJsonObject> klasse_daten(Tdm& dm, int wknr, const QString& akid, const QString& gewk)
{
    const auto ltyp = dm.wert(Sql("select max(WLLTYP) from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                                  {wknr, akid, gewk}));
    if (!ltyp)
        return std::nullopt;
    if (ltyp->isNull() || ltyp->toString().isEmpty())
        return QJsonObject{};
    auto kopf = dm.abfrage(Sql("select LKLBEZ, LKTABK, LKPOOL from listkopf where LKLTYP = ?", {ltyp->toString()}));
    if (!kopf)
        return std::nullopt;
    QJsonObject o{{QStringLiteral("altersklasse"), akid},
                  {QStringLiteral("gewichtsklasse"), gewk},
                  {QStringLiteral("listentyp"), rtrim(ltyp->toString())}};
    bool klammer = true;
    if (kopf->next()) {
        o.insert(QStringLiteral("liste"), kopf->value(0).toString());
        klammer = kopf->value(1).toInt() == 0 || kopf->value(2).toInt() > 1;
    }
    kopf->finish();
    o.insert(QStringLiteral("klammer"), klammer);

    auto q = dm.abfrage(Sql("select * from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                            "and WLSTAT <> 9 order by WLLPOS",
                            {wknr, akid, gewk}));
    if (!q)
        return std::nullopt;
    QJsonArray kaempfe;
    while (q->next()) {
        const QSqlRecord r = q->record();
        const int status = r.value(QStringLiteral("WLSTAT")).toInt();
        QJsonObject k{{QStringLiteral("nr"), r.value(QStringLiteral("WLLPOS")).toInt()},
                      {QStringLiteral("text"), rtrim(r.value(QStringLiteral("WLLTXT")).toString())},
                      {QStringLiteral("name_b"), name_text(r, "STNAME_blau", "STVNAM_blau")},
                      {QStringLiteral("verein_b"), verein_text(r, "VENAME_blau", "VEVERB_blau")},
                      {QStringLiteral("name_w"), name_text(r, "STNAME_weiss", "STVNAM_weiss")},
                      {QStringLiteral("verein_w"), verein_text(r, "VENAME_weiss", "VEVERB_weiss")},
                      {QStringLiteral("status"), status_text(status)}};
        if (status == 5) {
            const int sieger = r.value(QStringLiteral("WLSTNR")).toInt();
            const bool blau = sieger == r.value(QStringLiteral("WLBLAU")).toInt();
            k.insert(QStringLiteral("wertung"), rtrim(r.value(QStringLiteral("WLWRTG")).toString()));
            k.insert(QStringLiteral("zeit"), rtrim(r.value(QStringLiteral("WLZEIT")).toString()));
            k.insert(QStringLiteral("sieger"), blau ? QStringLiteral("b") : QStringLiteral("w"));
        }
        kaempfe.append(k);
    }
    q->finish();
    o.insert(QStringLiteral("kaempfe"), kaempfe);

    auto p = dm.abfrage(Sql("select s.STPLTZ, s.STNAME, s.STVNAM, v.VENAME, v.VEVERB from starter s left join vereine v "
                            "on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS where s.STWKNR = ? and s.STAKID = ? "
                            "and s.STGEWK = ? and s.STPLTZ <> '' order by s.STPLTZ, s.STNAME",
                            {wknr, akid, gewk}));
    if (!p)
        return std::nullopt;
    QJsonArray plaetze;
    while (p->next()) {
        plaetze.append(QJsonObject{{QStringLiteral("platz"), rtrim(p->value(0).toString())},
                                   {QStringLiteral("name"), name_text(p->record(), "STNAME", "STVNAM")},
                                   {QStringLiteral("verein"), verein_text(p->record(), "VENAME", "VEVERB")}});
    }
    o.insert(QStringLiteral("plaetze"), plaetze);
    return o;
}

std::optional<QJsonObject> suche_daten(Tdm& dm, int wknr, const QString& suchtext)
{
    // the text matches only itself: "%" and "_" typed are no wildcards
    const QString muster = QStringLiteral("%") + like_text(suchtext.trimmed().toUpper()) + QStringLiteral("%");
    QJsonObject o{{QStringLiteral("suche"), suchtext.trimmed()}};
    QJsonArray treffer;
    if (suchtext.trimmed().isEmpty()) {
        o.insert(QStringLiteral("treffer"), treffer);
        return o;
    }
    auto q = dm.abfrage(Sql("select s.STSTNR, s.STNAME, s.STVNAM, s.STAKID, s.STGEWK, v.VENAME, v.VEVERB "
                            "from starter s left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                            "where s.STWKNR = ? and (upper(s.STNAME) like ? escape '\\' or upper(s.STVNAM) like ? escape '\\' "
                            "or upper(s.STNAME || ', ' || s.STVNAM) like ? escape '\\' or upper(v.VENAME) like ? escape '\\') "
                            "order by s.STNAME, s.STVNAM",
                            {wknr, muster, muster, muster, muster}));
    if (!q)
        return std::nullopt;
    struct Starter {
        int stnr;
        QString name, verein, akid, gewk;
    };
    QList<Starter> gefunden;
    while (q->next() && gefunden.size() < 50) {
        const QSqlRecord r = q->record();
        gefunden.append({r.value(QStringLiteral("STSTNR")).toInt(), name_text(r, "STNAME", "STVNAM"),
                         verein_text(r, "VENAME", "VEVERB"), rtrim(r.value(QStringLiteral("STAKID")).toString()),
                         rtrim(r.value(QStringLiteral("STGEWK")).toString())});
    }
    q->finish();
    for (const Starter& s : gefunden) {
        auto k = dm.abfrage(Sql("select * from v_wkliste_kaempfe where WLWKNR = ? and (WLBLAU = ? or WLWEIS = ?) "
                                "and WLSTAT = 1 and WLDEL <> 1 order by WLAKID, WLGEWK, WLLPOS",
                                {wknr, s.stnr, s.stnr}));
        if (!k)
            return std::nullopt;
        QList<QSqlRecord> zeilen;
        while (k->next())
            zeilen.append(k->record());
        k->finish();
        QJsonArray kaempfe;
        for (const QSqlRecord& r : zeilen) {
            const QString akid = r.value(QStringLiteral("WLAKID")).toString();
            const QString gewk = r.value(QStringLiteral("WLGEWK")).toString();
            const int lpos = r.value(QStringLiteral("WLLPOS")).toInt();
            const auto platz = platz_des_kampfs(dm, wknr, akid, gewk, lpos);
            if (!platz)
                return std::nullopt;
            const bool blau = r.value(QStringLiteral("WLBLAU")).toInt() == s.stnr;
            kaempfe.append(QJsonObject{
                {QStringLiteral("altersklasse"), rtrim(akid)},
                {QStringLiteral("gewichtsklasse"), rtrim(gewk)},
                {QStringLiteral("nr"), lpos},
                {QStringLiteral("gegner"), blau ? name_text(r, "STNAME_weiss", "STVNAM_weiss")
                                                : name_text(r, "STNAME_blau", "STVNAM_blau")},
                {QStringLiteral("seite"), blau ? QStringLiteral("b") : QStringLiteral("w")},
                {QStringLiteral("matte"), platz->matte},
                {QStringLiteral("kaempfe_davor"), platz->vor}});
        }
        treffer.append(QJsonObject{{QStringLiteral("stnr"), s.stnr},
                                   {QStringLiteral("name"), s.name},
                                   {QStringLiteral("verein"), s.verein},
                                   {QStringLiteral("altersklasse"), s.akid},
                                   {QStringLiteral("gewichtsklasse"), s.gewk},
                                   {QStringLiteral("kaempfe"), kaempfe}});
    }
    o.insert(QStringLiteral("treffer"), treffer);
    return o;
}
