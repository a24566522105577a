/*
 * Builds the JSON that the web pages are rendered from, reading it out of the database through
 * Tdm. Each public function gathers one page's data, either with its own SQL or through a reader
 * such as vorschau_matten or teilnehmerseite_lesen. It copies the fields into QJsonObjects under
 * the keys that the HTML side looks up. Every public function returns std::nullopt as soon as a
 * query or reader fails. klasse_daten, judoka_daten, verein_daten and aufruf_daten return an empty
 * object when the requested class, participant, club or mat is not found, so callers can tell an
 * error from a miss.
 */
#include "scoreboard/web/webdaten.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/kaempfertext.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/mattenbelegung.h"
#include "core/webadressen.h"
#include "scoreboard/aufrufdaten.h"
#include "scoreboard/teilnehmerseite.h"
#include "scoreboard/web/webpfade.h"

#include <QJsonArray>
#include <QSqlRecord>

namespace {

// ergebnis and sieger are present only for a fight with a result; sieger is "w" when white won and
// "b" otherwise.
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
    // Only the codes 0, 1 and 5 have a text; any other status gives an empty string.
    switch (status) {
    case 0: return QStringLiteral("noch offen");
    case 1: return QStringLiteral("anstehend");
    case 5: return QStringLiteral("entschieden");
    default: break;
    }
    return QString();
}

QString stand_schluessel(Teilnehmerstand s)
{
    // These keys are the ones stand_text compares. Gestrichen, and any value outside the listed
    // cases, yields "gestrichen", which stand_text shows as no longer in the competition.
    switch (s) {
    case Teilnehmerstand::OhneListe: return QStringLiteral("ohne_liste");
    case Teilnehmerstand::Kaempft: return QStringLiteral("kaempft");
    case Teilnehmerstand::Wartet: return QStringLiteral("wartet");
    case Teilnehmerstand::Platziert: return QStringLiteral("platziert");
    case Teilnehmerstand::Ausgeschieden: return QStringLiteral("ausgeschieden");
    case Teilnehmerstand::Gestrichen: break;
    }
    return QStringLiteral("gestrichen");
}

QJsonObject platz_json(const Kampfplatz& p)
{
    // These keys are read by matte_text and davor when the page is rendered; beginn is turned into
    // text here.
    return QJsonObject{{QStringLiteral("matte"), p.matte},
                       {QStringLiteral("kaempfe_davor"), p.vor},
                       {QStringLiteral("auf_der_matte"), p.auf_der_matte},
                       {QStringLiteral("beginn"), beginn_text(p.beginn)}};
}

QJsonObject judokakampf_json(const Judokakampf& k)
{
    QJsonObject o{{QStringLiteral("altersklasse"), k.akid},    {QStringLiteral("gewichtsklasse"), k.gewk},
                  {QStringLiteral("nr"), k.nr},                {QStringLiteral("bezeichnung"), k.bezeichnung},
                  {QStringLiteral("gegner"), k.gegner},        {QStringLiteral("gegner_verein"), k.gegner_verein}};
    // A decided fight carries its outcome. A pending fight instead gets its mat, the fights before
    // it and its start from its Kampfplatz, merged key by key into the same object.
    if (k.entschieden) {
        o.insert(QStringLiteral("gewonnen"), k.gewonnen);
        o.insert(QStringLiteral("wertung"), k.wertung);
        o.insert(QStringLiteral("zeit"), k.zeit);
    } else {
        const QJsonObject platz = platz_json(k.platz);
        for (auto it = platz.constBegin(); it != platz.constEnd(); ++it)
            o.insert(it.key(), it.value());
    }
    return o;
}

QJsonObject teilnehmer_json(const Teilnehmerseite& s)
{
    QJsonArray kaempfe;
    for (const Judokakampf& k : s.kaempfe)
        kaempfe.append(judokakampf_json(k));
    QJsonArray anstehend;
    for (const Judokakampf& k : s.anstehend)
        anstehend.append(judokakampf_json(k));
    // Class names are trimmed for display, while klasse_pfad is given the untrimmed values.
    return QJsonObject{{QStringLiteral("name"), s.name},
                       {QStringLiteral("verein"), s.verein},
                       {QStringLiteral("verband"), s.verband},
                       {QStringLiteral("verein_pfad"), verein_pfad(s.los)},
                       {QStringLiteral("pfad"), judoka_pfad(s.stnr)},
                       {QStringLiteral("altersklasse"), rtrim(s.akid)},
                       {QStringLiteral("gewichtsklasse"), rtrim(s.gewk)},
                       {QStringLiteral("klasse_pfad"), klasse_pfad(s.akid, s.gewk)},
                       {QStringLiteral("platz"), s.platz},
                       {QStringLiteral("stand"), stand_schluessel(s.stand)},
                       {QStringLiteral("kaempfe"), kaempfe},
                       {QStringLiteral("anstehend"), anstehend}};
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
        // letzter is emitted only when the mat has a last fight; the kommende array is always
        // present, possibly empty.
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
            // Gruen and Gelb map to their names as keys, and any other colour maps to "grau".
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
    // For each class, both subqueries count entries with WLLPOS below 1000: those with WLSTAT 0 or
    // 1 as open, and those with WLSTAT 5 as decided. The exists clause keeps only classes with at
    // least one wk_liste row.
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
    // max returns one row even when no entry matches, with a null value. That null, or an empty
    // list type, means the class has no list and is answered with an empty object.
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
    // klammer is true by default and stays true when listkopf has no row. It becomes false only
    // when LKTABK is non-zero and LKPOOL is at most 1. For example, LKTABK 0 gives true, LKTABK 1
    // with LKPOOL 2 gives true, and LKTABK 1 with LKPOOL 1 gives false.
    bool klammer = true;
    if (kopf->next()) {
        o.insert(QStringLiteral("liste"), kopf->value(0).toString());
        klammer = kopf->value(1).toInt() == 0 || kopf->value(2).toInt() > 1;
    }
    // Releases this result before the next query on the same Tdm.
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
        // Only decided fights carry wertung, zeit and sieger. The winner is blue when WLSTNR
        // equals the blue starter number, and white otherwise.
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

    // Only starters with a non-empty place are listed, ordered by the place text and then by
    // surname; the left join keeps a starter who has no club row.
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

std::optional<QJsonObject> suche_daten(Tdm& dm, int wknr, const QString& suchtext, Kampfplaetze& lage)
{
    const QString text = suchtext.trimmed();
    QJsonObject o{{QStringLiteral("suche"), text}};
    QJsonArray treffer;
    // An empty search answers with no hits and runs no query.
    if (text.isEmpty()) {
        o.insert(QStringLiteral("treffer"), treffer);
        return o;
    }
    // a start number as printed on the weigh card finds its participant;
    // any text matches only itself ("%" and "_" typed are no wildcards)
    const QString muster = QStringLiteral("%") + like_text(text.toUpper()) + QStringLiteral("%");
    // STSTNR is compared with the text read as a start number, or with -1 when it cannot be read,
    // and an exact match sorts before all other rows. The pattern is tried on the upper-cased
    // surname, first name, "surname, first name" and club name.
    auto q = dm.abfrage(Sql("select s.STSTNR, s.STNAME, s.STVNAM, s.STAKID, s.STGEWK, v.VENAME, v.VEVERB "
                            "from starter s left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                            "where s.STWKNR = ? and (s.STSTNR = ? or upper(s.STNAME) like ? escape '\\' "
                            "or upper(s.STVNAM) like ? escape '\\' or upper(s.STNAME || ', ' || s.STVNAM) like ? escape '\\' "
                            "or upper(v.VENAME) like ? escape '\\') "
                            "order by case when s.STSTNR = ? then 0 else 1 end, s.STNAME, s.STVNAM",
                            {wknr, startnummer_lesen(text).value_or(-1), muster, muster, muster, muster,
                             startnummer_lesen(text).value_or(-1)}));
    if (!q)
        return std::nullopt;
    struct Starter {
        int stnr;
        QString name, verein, akid, gewk;
    };
    QList<Starter> gefunden;
    // At most 50 hits are kept, and further rows are not read.
    while (q->next() && gefunden.size() < 50) {
        const QSqlRecord r = q->record();
        gefunden.append({r.value(QStringLiteral("STSTNR")).toInt(), name_text(r, "STNAME", "STVNAM"),
                         verein_text(r, "VENAME", "VEVERB"), rtrim(r.value(QStringLiteral("STAKID")).toString()),
                         rtrim(r.value(QStringLiteral("STGEWK")).toString())});
    }
    // The starter list is read out and the query finished before the per-starter queries below
    // run.
    q->finish();
    for (const Starter& s : gefunden) {
        // Selects only the starter's fights with WLSTAT 1 and WLDEL other than 1, on either side,
        // in class and list order.
        auto k = dm.abfrage(Sql("select * from v_wkliste_kaempfe where WLWKNR = ? and (WLBLAU = ? or WLWEIS = ?) "
                                "and WLSTAT = 1 and WLDEL <> 1 order by WLAKID, WLGEWK, WLLPOS",
                                {wknr, s.stnr, s.stnr}));
        if (!k)
            return std::nullopt;
        QList<QSqlRecord> zeilen;
        // The rows are copied out and the query is finished before lage.platz is asked about each
        // one.
        while (k->next())
            zeilen.append(k->record());
        k->finish();
        QJsonArray kaempfe;
        for (const QSqlRecord& r : zeilen) {
            const QString akid = r.value(QStringLiteral("WLAKID")).toString();
            const QString gewk = r.value(QStringLiteral("WLGEWK")).toString();
            const int lpos = r.value(QStringLiteral("WLLPOS")).toInt();
            // The status passed is the 1 selected above; a failure here fails the whole search.
            const auto platz = lage.platz(akid, gewk, lpos, 1, r.value(QStringLiteral("WLSORT")).toInt());
            if (!platz)
                return std::nullopt;
            // When the starter is blue, the opponent is the white fighter; seite records the
            // starter's own side.
            const bool blau = r.value(QStringLiteral("WLBLAU")).toInt() == s.stnr;
            QJsonObject kampf = platz_json(*platz);
            kampf.insert(QStringLiteral("altersklasse"), rtrim(akid));
            kampf.insert(QStringLiteral("gewichtsklasse"), rtrim(gewk));
            kampf.insert(QStringLiteral("nr"), lpos);
            kampf.insert(QStringLiteral("gegner"), blau ? name_text(r, "STNAME_weiss", "STVNAM_weiss")
                                                        : name_text(r, "STNAME_blau", "STVNAM_blau"));
            kampf.insert(QStringLiteral("seite"), blau ? QStringLiteral("b") : QStringLiteral("w"));
            kaempfe.append(kampf);
        }
        treffer.append(QJsonObject{{QStringLiteral("stnr"), s.stnr},
                                   {QStringLiteral("pfad"), judoka_pfad(s.stnr)},
                                   {QStringLiteral("name"), s.name},
                                   {QStringLiteral("verein"), s.verein},
                                   {QStringLiteral("altersklasse"), s.akid},
                                   {QStringLiteral("gewichtsklasse"), s.gewk},
                                   {QStringLiteral("kaempfe"), kaempfe}});
    }
    o.insert(QStringLiteral("treffer"), treffer);
    return o;
}

std::optional<QJsonObject> judoka_daten(Tdm& dm, int wknr, int stnr, Kampfplaetze& lage)
{
    const auto s = teilnehmerseite_lesen(dm, wknr, stnr, lage);
    if (!s)
        return std::nullopt;
    // A failed read gives nullopt, and an unknown start number gives an empty object.
    return s->gefunden ? teilnehmer_json(*s) : QJsonObject{};
}

std::optional<QJsonObject> verein_daten(Tdm& dm, int wknr, int los, Kampfplaetze& lage)
{
    const auto v = vereinsseite_lesen(dm, wknr, los, lage);
    if (!v)
        return std::nullopt;
    if (!v->gefunden)
        return QJsonObject{};
    QJsonArray teilnehmer;
    for (const Teilnehmerseite& s : v->teilnehmer) {
        QJsonObject t = teilnehmer_json(s);
        // the club page names each one's next fight, not his whole day
        t.remove(QStringLiteral("kaempfe"));
        teilnehmer.append(t);
    }
    return QJsonObject{{QStringLiteral("name"), v->name},
                       {QStringLiteral("verband"), v->verband},
                       {QStringLiteral("teilnehmer"), teilnehmer}};
}

std::optional<QJsonObject> aufruf_daten(Tdm& dm, int wknr, const QString& matte)
{
    const auto matten = aufruf_matten(dm, wknr);
    if (!matten)
        return std::nullopt;
    QJsonArray liste;
    for (const Aufrufmatte& m : *matten) {
        // An empty matte keeps every mat; otherwise only the mat whose key equals it is kept.
        if (!matte.isEmpty() && m.matte != matte)
            continue;
        QJsonArray kaempfe;
        for (const Aufrufkampf& k : m.kaempfe)
            kaempfe.append(QJsonObject{{QStringLiteral("altersklasse"), k.akid},
                                       {QStringLiteral("gewichtsklasse"), k.gewk},
                                       {QStringLiteral("nr"), k.nr},
                                       {QStringLiteral("bezeichnung"), k.bezeichnung},
                                       {QStringLiteral("name_b"), k.name_b},
                                       {QStringLiteral("verein_b"), k.verein_b},
                                       {QStringLiteral("name_w"), k.name_w},
                                       {QStringLiteral("verein_w"), k.verein_w}});
        liste.append(QJsonObject{{QStringLiteral("matte"), m.matte},
                                 {QStringLiteral("bezeichnung"), m.bezeichnung},
                                 {QStringLiteral("pfad"), aufruf_pfad(m.matte)},
                                 {QStringLiteral("aktiv"), m.aktiv},
                                 {QStringLiteral("altersklasse"), m.akid},
                                 {QStringLiteral("gewichtsklasse"), m.gewk},
                                 {QStringLiteral("kaempfe"), kaempfe}});
    }
    // A named mat that is not found gives an empty object rather than an empty list. With no name
    // and no mats, the answer is {"matten": []}.
    if (!matte.isEmpty() && liste.isEmpty())
        return QJsonObject{};
    return QJsonObject{{QStringLiteral("matten"), liste}};
}
