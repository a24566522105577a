/*
 * Reads what the hall pages show of one participant, or of every participant of one club's lot,
 * from the database. Each starter row is turned into a page by aus_starterzeile. vervollstaendigen
 * then reads his fights, splitting decided ones from pending ones, whose place on the mats comes
 * from the shared Kampfplaetze, and settles his standing. Any failed query or place lookup makes
 * the whole read return nullopt. An unknown participant or club instead gives a page with gefunden
 * false.
 */
#include "scoreboard/teilnehmerseite.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/startnummer.h"
#include "core/tdm.h"
#include "lists/aussichten.h"
#include "lists/wettkampfliste.h"
#include "scoreboard/kaempfertext.h"

#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace {

QString text(const QSqlRecord& r, const char* spalte)
{
    return r.value(QString::fromLatin1(spalte)).toString();
}

int zahl(const QSqlRecord& r, const char* spalte)
{
    return r.value(QString::fromLatin1(spalte)).toInt();
}

// The starter counts as blue when WLBLAU equals his number, so opponent and club come from the
// white columns, otherwise from the blue ones. Status 5 means decided, and WLDEL 1 marks a
// walkover, shown as "**" and "***" instead of score and time.
Judokakampf kampf_aus_zeile(const QSqlRecord& r, int stnr)
{
    const bool blau = zahl(r, "WLBLAU") == stnr;
    Judokakampf k;
    k.akid = rtrim(text(r, "WLAKID"));
    k.gewk = rtrim(text(r, "WLGEWK"));
    k.nr = zahl(r, "WLLPOS");
    k.bezeichnung = rtrim(text(r, "WLLTXT"));
    k.sort = zahl(r, "WLSORT");
    k.gegner = blau ? name_text(r, "STNAME_weiss", "STVNAM_weiss") : name_text(r, "STNAME_blau", "STVNAM_blau");
    k.gegner_verein = blau ? verein_text(r, "VENAME_weiss", "VEVERB_weiss") : verein_text(r, "VENAME_blau", "VEVERB_blau");
    k.entschieden = zahl(r, "WLSTAT") == 5;
    if (k.entschieden) {
        k.gewonnen = zahl(r, "WLSTNR") == stnr;
        const bool kampflos = zahl(r, "WLDEL") == 1;
        k.wertung = kampflos ? QStringLiteral("**") : rtrim(text(r, "WLWRTG"));
        k.zeit = kampflos ? QStringLiteral("***") : rtrim(text(r, "WLZEIT"));
    }
    return k;
}

// The fight that comes first: on the mat now, then by place on its mat, then
// those not called yet, each by call order.
bool frueher(const Judokakampf& a, const Judokakampf& b)
{
    const auto rang = [](const Judokakampf& k) {
        // A negative vor sorts after every fight with a place (first element 1 against 0), then
        // the tuple orders by vor, call order and list position; so vor 0 comes before vor 2, and
        // vor -1 comes last.
        return std::tuple(k.platz.vor < 0 ? 1 : 0, k.platz.vor, k.sort, k.nr);
    };
    return rang(a) < rang(b);
}

bool kaempfe_lesen(Tdm& dm, int wknr, Teilnehmerseite& s, Kampfplaetze& plaetze)
{
    // fights against a bye are no fights to show
    auto q = dm.abfrage(Sql("select * from v_wkliste_kaempfe where WLWKNR = ? and (WLBLAU = ? or WLWEIS = ?) "
                            "and WLSTAT in (0, 1, 5) and not (WLSTAT = 5 and (WLBLAU <= 0 or WLWEIS <= 0)) "
                            "order by WLSORT, WLLPOS",
                            {wknr, s.stnr, s.stnr}));
    if (!q)
        return false;
    QList<QSqlRecord> zeilen;
    while (q->next())
        zeilen.append(q->record());
    q->finish();
    for (const QSqlRecord& r : std::as_const(zeilen)) {
        Judokakampf k = kampf_aus_zeile(r, s.stnr);
        if (k.entschieden) {
            s.kaempfe.append(k);
            continue;
        }
        // Walkovers still pending are not shown, while decided ones were kept above.
        if (zahl(r, "WLDEL") == 1)
            continue;
        // The place is looked up with the untrimmed class keys as stored; a failed lookup fails
        // the whole page rather than showing the fight without a place.
        const auto platz = plaetze.platz(text(r, "WLAKID"), text(r, "WLGEWK"), k.nr, zahl(r, "WLSTAT"), k.sort);
        if (!platz)
            return false;
        k.platz = *platz;
        s.anstehend.append(k);
    }
    // The stable sort keeps the query's WLSORT, WLLPOS order among fights of equal rank.
    std::stable_sort(s.anstehend.begin(), s.anstehend.end(), frueher);
    return true;
}

// Where he stands when no fight of his is pending.
std::optional<Teilnehmerstand> stand_ohne_kampf(const Teilnehmerseite& s, Kampfplaetze& plaetze)
{
    // A written place wins over everything. Without a list template the class counts as having no
    // list. Otherwise ausgeschieden decides between eliminated and waiting.
    if (!s.platz.isEmpty())
        return Teilnehmerstand::Platziert;
    const auto l = plaetze.liste(s.akid, s.gewk);
    if (!l)
        return std::nullopt;
    if (!l->vorlage)
        return Teilnehmerstand::OhneListe;
    return ausgeschieden(*l->liste, *l->vorlage, s.stnr) ? Teilnehmerstand::Ausgeschieden : Teilnehmerstand::Wartet;
}

Teilnehmerseite aus_starterzeile(const QSqlRecord& r)
{
    Teilnehmerseite s;
    s.gefunden = true;
    s.stnr = zahl(r, "STSTNR");
    s.startnummer = startnummer_gedruckt(s.stnr);
    s.name = rtrim(text(r, "STNAME")) + QStringLiteral(", ") + rtrim(text(r, "STVNAM"));
    s.verein = rtrim(text(r, "VENAME"));
    s.verband = rtrim(text(r, "VEVERB"));
    s.los = zahl(r, "STLOS");
    s.akid = text(r, "STAKID");
    s.gewk = text(r, "STGEWK");
    s.platz = text(r, "STPLTZ").trimmed();
    return s;
}

bool vervollstaendigen(Tdm& dm, int wknr, Teilnehmerseite& s, int ststat, Kampfplaetze& plaetze)
{
    if (!kaempfe_lesen(dm, wknr, s, plaetze))
        return false;
    // A nonzero STSTAT marks the starter withdrawn. His decided fights stay on the page, but
    // pending ones are dropped, so a withdrawn starter never ranks as fighting.
    if (ststat != 0) {
        s.stand = Teilnehmerstand::Gestrichen;
        s.anstehend.clear();
        return true;
    }
    if (!s.anstehend.isEmpty()) {
        s.stand = Teilnehmerstand::Kaempft;
        return true;
    }
    const auto stand = stand_ohne_kampf(s, plaetze);
    if (!stand)
        return false;
    s.stand = *stand;
    return true;
}

// Callers append further conditions through Sql concatenation, so the text must end with the open
// where clause and a space.
const char* const starter_sql = "select s.STSTNR, s.STNAME, s.STVNAM, s.STLOS, s.STAKID, s.STGEWK, s.STPLTZ, s.STSTAT, "
                                "v.VENAME, v.VEVERB from starter s left join vereine v on v.VEWKNR = s.STWKNR "
                                "and v.VELOS = s.STLOS where s.STWKNR = ? ";

// Order of the club page: those who fight next first.
std::tuple<int, qint64, int, QString> vereinsrang(const Teilnehmerseite& s)
{
    // Rank 0 is a next fight with an estimated begin, ordered by that begin. Rank 1 is one with a
    // place but no begin, and rank 2 is one with negative vor. The standings in danach follow from
    // 3, so Wartet is 3 and Gestrichen 7. The name breaks ties.
    if (s.stand == Teilnehmerstand::Kaempft) {
        const Kampfplatz& p = s.anstehend.first().platz;
        if (p.beginn)
            return {0, *p.beginn, p.vor, s.name};
        return {p.vor >= 0 ? 1 : 2, 0, p.vor, s.name};
    }
    static const QList<Teilnehmerstand> danach = {Teilnehmerstand::Wartet, Teilnehmerstand::OhneListe,
                                                  Teilnehmerstand::Platziert, Teilnehmerstand::Ausgeschieden,
                                                  Teilnehmerstand::Gestrichen};
    return {3 + int(danach.indexOf(s.stand)), 0, 0, s.name};
}

} // namespace

std::optional<Teilnehmerseite> teilnehmerseite_lesen(Tdm& dm, int wknr, int stnr, Kampfplaetze& plaetze)
{
    auto q = dm.abfrage(Sql(starter_sql, {wknr}) + Sql("and s.STSTNR = ?", {stnr}));
    if (!q)
        return std::nullopt;
    // No such starter is not an error: the page comes back with gefunden false and nothing else
    // filled.
    if (!q->next())
        return Teilnehmerseite{};
    const QSqlRecord r = q->record();
    q->finish();
    Teilnehmerseite s = aus_starterzeile(r);
    if (!vervollstaendigen(dm, wknr, s, zahl(r, "STSTAT"), plaetze))
        return std::nullopt;
    return s;
}

std::optional<Vereinsseite> vereinsseite_lesen(Tdm& dm, int wknr, int los, Kampfplaetze& plaetze)
{
    Vereinsseite v;
    v.los = los;
    auto kopf = dm.abfrage(Sql("select VENAME, VEVERB from vereine where VEWKNR = ? and VELOS = ?", {wknr, los}));
    if (!kopf)
        return std::nullopt;
    // An unknown lot returns the empty page with gefunden false, and its starters are not read.
    if (!kopf->next())
        return v;
    v.gefunden = true;
    v.name = rtrim(kopf->value(0).toString());
    v.verband = rtrim(kopf->value(1).toString());
    kopf->finish();
    auto q = dm.abfrage(Sql(starter_sql, {wknr}) + Sql("and s.STLOS = ? order by s.STNAME, s.STVNAM", {los}));
    if (!q)
        return std::nullopt;
    QList<QSqlRecord> zeilen;
    while (q->next())
        zeilen.append(q->record());
    q->finish();
    for (const QSqlRecord& r : std::as_const(zeilen)) {
        Teilnehmerseite s = aus_starterzeile(r);
        if (!vervollstaendigen(dm, wknr, s, zahl(r, "STSTAT"), plaetze))
            return std::nullopt;
        v.teilnehmer.append(s);
    }
    std::stable_sort(v.teilnehmer.begin(), v.teilnehmer.end(),
                     [](const Teilnehmerseite& a, const Teilnehmerseite& b) { return vereinsrang(a) < vereinsrang(b); });
    return v;
}
