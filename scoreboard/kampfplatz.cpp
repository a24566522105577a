/*
 * Finds each pending fight's mat, how many fights stand before it and its estimated begin. platz
 * tries three sources in turn: a live board's claim, then the class's active mat assignments in
 * mat order, then the class's own mat from gew_klassen. Call orders, mat rhythms, assignments and
 * class lists are read once per key and kept in hashes for the object's life. A failed read is not
 * cached, so the next call queries again, and every database error reaches the caller as nullopt.
 */
#include "scoreboard/kampfplatz.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "lists/wettkampfliste.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/lebenszeichen.h"

#include <QVariant>

namespace {

// Without a separator, the keys ("AB","C") and ("A","BC") would collide.
QString schluessel(const QStringList& teile)
{
    // a separator no name holds
    return teile.join(QChar(0x1f));
}

int zahl(const QSqlRecord& r, const char* spalte)
{
    return r.value(QString::fromLatin1(spalte)).toInt();
}

} // namespace

Kampfplaetze::Kampfplaetze(Tdm& dm, int wknr, qint64 jetzt)
    : m_dm(dm)
    , m_wknr(wknr)
    , m_jetzt(jetzt)
    , m_vorlagen(std::make_unique<Vorlagen>())
{
}

Kampfplaetze::~Kampfplaetze() = default;

// A list is cached only once it has loaded and, when it has rows, its template has been found. The
// template type comes from the first row's ltyp.
std::optional<Kampfplaetze::Klassenliste> Kampfplaetze::liste(const QString& akid, const QString& gewk)
{
    const QString k = schluessel({akid, gewk});
    if (const auto it = m_listen.constFind(k); it != m_listen.constEnd())
        return *it;
    Klassenliste l;
    l.liste = std::make_shared<Wettkampfliste>();
    if (!l.liste->laden(m_dm, m_wknr, akid, gewk))
        return std::nullopt;
    // An empty list needs no template, so vorlage stays null.
    if (!l.liste->zeilen.empty()) {
        l.vorlage = m_vorlagen->holen(m_dm, l.liste->zeilen.begin()->second.ltyp);
        if (!l.vorlage)
            return std::nullopt;
    }
    m_listen.insert(k, l);
    return l;
}

std::optional<QList<QSqlRecord>> Kampfplaetze::folge(const QString& matte, const QString& akid, const QString& gewk,
                                                     const QString& auswahl)
{
    const QString k = schluessel({matte, akid, gewk, auswahl});
    if (const auto it = m_folgen.constFind(k); it != m_folgen.constEnd())
        return *it;
    auto f = aufruffolge(m_dm, m_wknr, Aufrufer{matte, QString()}, akid, gewk, auswahl);
    if (f)
        m_folgen.insert(k, *f);
    return f;
}

std::optional<Mattentakt> Kampfplaetze::takt(const QString& matte)
{
    if (const auto it = m_takte.constFind(matte); it != m_takte.constEnd())
        return *it;
    auto t = mattentakt_lesen(m_dm, m_wknr, matte, m_jetzt);
    if (t)
        m_takte.insert(matte, *t);
    return t;
}

// Only assignments with MBAKTV above 0 count. MBKMPF is kept as the selection that later filters
// the fight counts.
std::optional<QList<Kampfplaetze::Zuordnung>> Kampfplaetze::zuordnungen(const QString& akid, const QString& gewk)
{
    const QString k = schluessel({akid, gewk});
    if (const auto it = m_zuordnungen.constFind(k); it != m_zuordnungen.constEnd())
        return *it;
    auto q = m_dm.abfrage(Sql("select MBMATT, MBKMPF from matten_belegung where MBWKNR = ? and MBAKID = ? "
                              "and MBGEWK = ? and MBAKTV > 0 order by MBMATT",
                              {m_wknr, akid, gewk}));
    if (!q)
        return std::nullopt;
    QList<Zuordnung> liste;
    while (q->next())
        liste.append({rtrim(q->value(0).toString()), q->value(1).toString()});
    m_zuordnungen.insert(k, liste);
    return liste;
}

std::optional<QString> Kampfplaetze::gehalten_von(const QString& akid, const QString& gewk, int lpos)
{
    // on a board now; one held in advance keeps its place in its mat's call order
    auto q = m_dm.abfrage(Sql(QStringLiteral("select r.KRMATT from kampf_reservierung r inner join tafel_sitzung s "
                                             "on s.TSINST = r.KRINST where r.KRWKNR = ? and r.KRAKID = ? "
                                             "and r.KRGEWK = ? and r.KRLPOS = ? and r.KRVORM = 0 and %1")
                                  .arg(lebt_sql(m_dm.dialekt())),
                              {m_wknr, akid, gewk, lpos}));
    if (!q)
        return std::nullopt;
    // An empty string means no live board holds the fight outright; nullopt means only a database
    // error.
    return q->next() ? rtrim(q->value(0).toString()) : QString();
}

std::optional<bool> Kampfplaetze::in_auswahl(const QString& akid, const QString& gewk, int lpos, const QString& auswahl)
{
    Sql sql("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
            {m_wknr, akid, gewk, lpos});
    // The assignment's selection is appended as a filter, so only fights inside it count.
    sql += los_filter(auswahl);
    const auto n = m_dm.wert(sql);
    if (!n)
        return std::nullopt;
    return n->toInt() > 0;
}

std::optional<int> Kampfplaetze::offene_davor(const QString& akid, const QString& gewk, int lpos, int sort,
                                              const QString& auswahl)
{
    // Open fights of the class that come first in call order: lower sort, or equal sort with lower
    // lpos. Positions of 1000 and above and deleted rows are left out.
    Sql sql("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS < 1000 "
            "and WLSTAT = 0 and WLDEL <> 1 and (WLSORT < ? or (WLSORT = ? and WLLPOS < ?))",
            {m_wknr, akid, gewk, sort, sort, lpos});
    sql += los_filter(auswahl);
    const auto n = m_dm.wert(sql);
    if (!n)
        return std::nullopt;
    return n->toInt();
}

std::optional<Kampfplatz> Kampfplaetze::mit_beginn(Kampfplatz p)
{
    // A fight not called yet (vor -1) or without a mat gets no estimate.
    if (p.vor < 0 || p.matte.isEmpty())
        return p;
    const auto t = takt(p.matte);
    if (!t)
        return std::nullopt;
    p.beginn = beginn_schaetzen(*t, m_jetzt, p.vor);
    return p;
}

std::optional<Kampfplatz> Kampfplaetze::platz(const QString& akid, const QString& gewk, int lpos, int stat, int sort)
{
    const auto halter = gehalten_von(akid, gewk, lpos);
    if (!halter)
        return std::nullopt;
    // A live board's claim puts the fight on that mat with nothing before it.
    if (!halter->isEmpty())
        return mit_beginn(Kampfplatz{*halter, 0, true, std::nullopt});
    const auto matten = zuordnungen(akid, gewk);
    if (!matten)
        return std::nullopt;
    for (const Zuordnung& z : *matten) {
        const auto f = folge(z.matte, akid, gewk, z.auswahl);
        if (!f)
            return std::nullopt;
        // A called fight's index in a mat's order is the number of fights before it. If that mat's
        // order does not hold it, the next assignment is tried.
        if (stat == 1) {
            for (qsizetype i = 0; i < f->size(); ++i)
                if (zahl(f->at(i), "WLLPOS") == lpos)
                    return mit_beginn(Kampfplatz{z.matte, int(i), false, std::nullopt});
            continue;
        }
        const auto drin = in_auswahl(akid, gewk, lpos, z.auswahl);
        if (!drin)
            return std::nullopt;
        // An assignment whose selection excludes the fight is skipped.
        if (!*drin)
            continue;
        // called fights before it: the board's own first, then by call order
        int vor = 0;
        // Index 0, the board's current fight, always counts; the others count when they precede
        // this fight. For sort 5, lpos 12 and rows (7,3), (4,9), (5,10), (6,1), three count.
        for (qsizetype i = 0; i < f->size(); ++i) {
            const int s = zahl(f->at(i), "WLSORT");
            const int p = zahl(f->at(i), "WLLPOS");
            if (i == 0 || s < sort || (s == sort && p < lpos))
                ++vor;
        }
        const auto offen = offene_davor(akid, gewk, lpos, sort, z.auswahl);
        if (!offen)
            return std::nullopt;
        // The first assignment that includes the fight decides; for example, 3 called plus 2 open
        // fights gives vor 5.
        return mit_beginn(Kampfplatz{z.matte, vor + *offen, false, std::nullopt});
    }
    // Reached when no assignment placed the fight. It is not called yet, so the result names the
    // class's mat with vor -1 and no estimate.
    const auto gk = m_dm.wert(Sql("select GKMATT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                  {m_wknr, akid, gewk}));
    if (!gk)
        return std::nullopt;
    return Kampfplatz{rtrim(gk->toString()), -1, false, std::nullopt};
}
