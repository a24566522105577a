/*
 * Loads the competition list of one weight class and its participants from the database into maps
 * keyed by position and by start number, and writes back only the difference. laden() fills zeilen
 * and starter and keeps copies of what it read. Callers then change rows, places and protokolle.
 * schreiben() compares against the copies to delete, update or insert wk_liste rows, delete the
 * listed protocols and update changed places. Vorlagen caches the list templates, so each type's
 * listkopf and listdef are read once.
 */
#include "lists/wettkampfliste.h"

#include "core/tdm.h"

#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

// A database NULL becomes an empty optional, so an unset reference stays distinct from a stored 0.
std::optional<int> zahl_oder_leer(const QVariant& wert)
{
    if (wert.isNull())
        return std::nullopt;
    return wert.toInt();
}

// The inverse of zahl_oder_leer: an empty optional becomes a null QVariant of type int, so the
// bound parameter writes NULL.
QVariant als_wert(const std::optional<int>& zahl)
{
    return zahl ? QVariant(*zahl) : QVariant(QMetaType::fromType<int>());
}

} // namespace

// Returns nullptr when the template has no fight at this position.
const Kampfdef* Listenvorlage::kampf(int lpos) const
{
    const auto it = kaempfe.find(lpos);
    return it == kaempfe.end() ? nullptr : &it->second;
}

// Only references strictly between 2000 and 2500 count. Example: white references 2003, 2104 and
// 3001 give 2104.
int Listenvorlage::max_weis_trostrunde() const
{
    int mx = 0;
    for (const auto& [lpos, k] : kaempfe)
        if (k.weis > 2000 && k.weis < 2500)
            mx = std::max(mx, k.weis);
    return mx;
}

// A failed query returns nullptr before anything is cached, so the next call reads again. A type
// without a listkopf row keeps kopf false and its header numbers 0.
const Listenvorlage* Vorlagen::holen(Tdm& dm, const QString& ltyp)
{
    const auto it = m_vorlagen.find(ltyp);
    if (it != m_vorlagen.end())
        return it->second.get();

    auto v = std::make_unique<Listenvorlage>();
    v->ltyp = ltyp;
    auto kopf = dm.abfrage(Sql("select LKLBEZ, LKMAXT, LKTABK, LKPOOL, LKTRPO from listkopf where LKLTYP = ?", {ltyp}));
    if (!kopf)
        return nullptr;
    if (kopf->next()) {
        v->kopf = true;
        v->lbez = kopf->value(0).toString();
        v->maxt = kopf->value(1).toInt();
        v->tabk = kopf->value(2).toInt();
        v->pool = kopf->value(3).toInt();
        v->trpo = kopf->value(4).toInt();
    }
    auto def = dm.abfrage(Sql("select LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT from listdef where LDLTYP = ?", {ltyp}));
    if (!def)
        return nullptr;
    while (def->next()) {
        Kampfdef k;
        k.lpos = def->value(0).toInt();
        k.blau = def->value(1).toInt();
        k.weis = def->value(2).toInt();
        k.sieg = def->value(3).toInt();
        k.verl = def->value(4).toInt();
        k.text = def->value(5).toString();
        // A later row with the same LDLPOS replaces an earlier one.
        v->kaempfe[k.lpos] = k;
    }
    return m_vorlagen.emplace(ltyp, std::move(v)).first->second.get();
}

// Every container is cleared first, so reloading the same object for another class mixes nothing.
bool Wettkampfliste::laden(Tdm& dm, int nr, const QString& ak, const QString& gk)
{
    wknr = nr;
    akid = ak;
    gewk = gk;
    zeilen.clear();
    starter.clear();
    protokolle.clear();

    auto q = dm.abfrage(Sql("select WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLTEXT, WLDEL, WLSORT "
                            "from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                            {wknr, akid, gewk}));
    if (!q)
        return false;
    while (q->next()) {
        Listenzeile z;
        z.ltyp = q->value(0).toString();
        z.lpos = q->value(1).toInt();
        z.stnr = q->value(2).toInt();
        z.blau = zahl_oder_leer(q->value(3));
        z.weis = zahl_oder_leer(q->value(4));
        z.stat = q->value(5).toInt();
        z.wrtg = q->value(6).toString();
        z.zeit = q->value(7).toString();
        z.text = q->value(8).toString();
        z.del = q->value(9).toInt();
        z.sort = q->value(10).toInt();
        zeilen[z.lpos] = z;
    }

    // The participants of the class and everyone drawn into the list (one
    // who is in both comes twice). Two parts that each follow a key: with
    // "or" between them PostgreSQL reads every participant of the competition.
    const char* spalten = "select s.STSTNR, s.STSTAT, s.STPLTZ, s.STAKID, s.STGEWK, s.STNAME, s.STVNAM, "
                          "v.VELOS, v.VENAME, v.VEVERB ";
    auto s = dm.abfrage(Sql(spalten)
                        + Sql("from starter s left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                              "where s.STWKNR = ? and s.STAKID = ? and s.STGEWK = ? union all ",
                              {wknr, akid, gewk})
                        + Sql(spalten)
                        + Sql("from wk_liste l inner join starter s on s.STWKNR = l.WLWKNR and s.STSTNR = l.WLSTNR "
                              "left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS "
                              "where l.WLWKNR = ? and l.WLAKID = ? and l.WLGEWK = ? and l.WLLPOS > 1000 "
                              "and l.WLLPOS < 2000",
                              {wknr, akid, gewk}));
    if (!s)
        return false;
    // Because of "union all", a participant who is in the class and also drawn into the list
    // arrives twice. The map key keeps one entry, and the second row carries the same columns.
    while (s->next()) {
        Starterdaten d;
        d.stnr = s->value(0).toInt();
        d.stat = s->value(1).toInt();
        d.pltz = s->value(2).toString();
        // Separates the class's own participants from those drawn in from elsewhere.
        // plaetze_leeren clears only the former.
        d.in_klasse = s->value(3).toString() == akid && s->value(4).toString() == gewk;
        d.name = s->value(5).toString() + QStringLiteral(", ") + s->value(6).toString();
        // A null VELOS means the left join found no club, so verein stays empty.
        d.mit_verein = !s->value(7).isNull();
        if (d.mit_verein)
            d.verein = s->value(8).toString() + QLatin1Char('/') + s->value(9).toString();
        starter[d.stnr] = d;
    }

    // Snapshots that schreiben compares against. Changes made after this point are what it writes.
    m_gelesen = zeilen;
    m_plaetze_gelesen.clear();
    for (const auto& [nr, d] : starter)
        m_plaetze_gelesen[nr] = d.pltz;
    return true;
}

// Steps run in this order: delete vanished rows, update changed rows, insert new rows in batches,
// delete protocols, update places. It returns at the first failing statement, and the statements
// before it have already run.
bool Wettkampfliste::schreiben(Tdm& dm) const
{
    const QVariantList klasse{wknr, akid, gewk};

    // A position that was read but is no longer in zeilen is deleted.
    for (const auto& [lpos, alt] : m_gelesen) {
        if (zeilen.count(lpos))
            continue;
        if (!dm.Execute_SQL(Sql("delete from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                klasse + QVariantList{lpos})))
            return false;
    }
    std::vector<QVariantList> neue;
    for (const auto& [lpos, z] : zeilen) {
        const auto alt = m_gelesen.find(lpos);
        // The defaulted == compares every field, so an unchanged row costs no statement.
        if (alt != m_gelesen.end() && alt->second == z)
            continue;
        // The value order fits both the update (set list, then key) and the insert's column list.
        const QVariantList werte = QVariantList{z.ltyp, z.stnr, als_wert(z.blau), als_wert(z.weis), z.stat, z.wrtg,
                                                z.zeit, z.text, z.del, z.sort}
            + klasse + QVariantList{lpos};
        if (alt == m_gelesen.end()) {
            neue.push_back(werte);
            continue;
        }
        if (!dm.Execute_SQL(Sql("update wk_liste set WLLTYP = ?, WLSTNR = ?, WLBLAU = ?, WLWEIS = ?, WLSTAT = ?, "
                                "WLWRTG = ?, WLZEIT = ?, WLTEXT = ?, WLDEL = ?, WLSORT = ? "
                                "where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                werte)))
            return false;
    }
    // New rows (a generated list) go in a few statements of many rows each:
    // on a server every statement is a round trip. 64 rows keep the bound
    // values below the smallest limit SQLite has had (999).
    constexpr std::size_t je_anweisung = 64;
    // 64 rows of 14 values bind 896 parameters. Example: 150 new rows give statements of 64, 64
    // and 22 rows.
    for (std::size_t ab = 0; ab < neue.size(); ab += je_anweisung) {
        Sql sql("insert into wk_liste (WLLTYP, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLTEXT, WLDEL, "
                "WLSORT, WLWKNR, WLAKID, WLGEWK, WLLPOS) values ");
        // Only the first tuple of each statement goes without the leading comma.
        for (std::size_t i = ab; i < std::min(neue.size(), ab + je_anweisung); ++i)
            sql += Sql(i == ab ? "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       neue[i]);
        if (!dm.Execute_SQL(sql))
            return false;
    }

    // One delete with one placeholder per position. For positions {3, 7} it ends in "in (?, ?)".
    if (!protokolle.empty()) {
        Sql sql("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? and WPLPOS in (", klasse);
        bool erste = true;
        for (int lpos : protokolle) {
            sql.plus(erste ? QStringLiteral("?") : QStringLiteral(", ?"), lpos);
            erste = false;
        }
        sql += ")";
        if (!dm.Execute_SQL(sql))
            return false;
    }

    // Entries made by setze_platz for participants that were not read have no snapshot, so their
    // place is always written.
    for (const auto& [nr, d] : starter) {
        const auto alt = m_plaetze_gelesen.find(nr);
        if (alt != m_plaetze_gelesen.end() && alt->second == d.pltz)
            continue;
        if (!dm.Execute_SQL(Sql("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ?", {d.pltz, wknr, nr})))
            return false;
    }
    return true;
}

Listenzeile* Wettkampfliste::zeile(int lpos)
{
    const auto it = zeilen.find(lpos);
    return it == zeilen.end() ? nullptr : &it->second;
}

const Listenzeile* Wettkampfliste::zeile(int lpos) const
{
    const auto it = zeilen.find(lpos);
    return it == zeilen.end() ? nullptr : &it->second;
}

// With no row at the position the result is -1. With a row it is the stored WLSTNR.
int Wettkampfliste::belegung(int lpos) const
{
    const Listenzeile* z = zeile(lpos);
    return z ? z->stnr : -1;
}

int Wettkampfliste::status(int stnr) const
{
    const auto it = starter.find(stnr);
    return it == starter.end() ? 0 : it->second.stat;
}

// An unknown start number of 0 or below is ignored, such as the -1 that belegung gives for an
// empty position. Any other start number gets an entry marked as not loaded, whose place schreiben
// then writes.
void Wettkampfliste::setze_platz(int stnr, const QString& platz)
{
    auto it = starter.find(stnr);
    if (it == starter.end()) {
        if (stnr <= 0)
            return;
        Starterdaten d;
        d.stnr = stnr;
        d.geladen = false;
        it = starter.emplace(stnr, d).first;
    }
    it->second.pltz = platz;
}

void Wettkampfliste::plaetze_leeren()
{
    for (auto& [nr, d] : starter)
        if (d.in_klasse)
            d.pltz.clear();
}

// The distinct list types among the rows, sorted by the set.
std::set<QString> Wettkampfliste::typen() const
{
    std::set<QString> t;
    for (const auto& [lpos, z] : zeilen)
        t.insert(z.ltyp);
    return t;
}
