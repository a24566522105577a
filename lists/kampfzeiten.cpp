/*
 * Files the end time, mat and duration of a fought result in kampf_zeiten. kampfzeit_festhalten
 * first asks ort_der_tafel for the board reservation of the fight. Only when that yields no mat
 * does matte_der_klasse look up the active mat assignment holding the fight, or else the class's
 * mat. The end time comes from kampfzeit_jetzt: the database clock, unless a test clock was set
 * through setze_kampfzeit_uhr, which then also replaces this workstation's clock in the duration.
 * A database error anywhere in the chain makes kampfzeit_festhalten return false.
 */
#include "lists/kampfzeiten.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

#include <QDateTime>

namespace {

// A function-local static holds the test clock; while it is empty, no test clock is set.
std::function<qint64()>& testuhr()
{
    static std::function<qint64()> uhr;
    return uhr;
}

// The clock of this workstation, on which a board wrote when it took its fight.
qint64 eigene_uhr()
{
    return testuhr() ? testuhr()() : QDateTime::currentSecsSinceEpoch();
}

// An empty matte means the board named no mat of the hall; dauer 0 means the holding time is
// unknown.
struct Ort {
    QString matte;
    int dauer = 0;
};

// The board that held the fight: its mat and how long it held it. A board
// without a mat name ("@" + host) names no mat of the hall.
std::optional<Ort> ort_der_tafel(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos)
{
    auto q = dm.abfrage(Sql("select KRMATT, KRDATU, KRZEIT from kampf_reservierung where KRWKNR = ? and KRAKID = ? "
                            "and KRGEWK = ? and KRLPOS = ?",
                            {wknr, akid, gewk, lpos}));
    if (!q)
        return std::nullopt;
    Ort ort;
    // With no reservation an empty Ort is returned, not nullopt, so the caller falls back to the
    // assignment or class mat.
    if (!q->next())
        return ort;
    const QString matte = rtrim(q->value(0).toString());
    if (matte.startsWith(QLatin1Char('@')))
        return ort;
    ort.matte = matte;
    // KRDATU is read as yyyyMMdd. KRZEIT is padded to six digits before parsing as HHmmss, so
    // 93015 becomes "093015", that is 09:30:15; times before 10:00 would not parse without the
    // padding.
    const QDateTime geladen(QDate::fromString(QString::number(q->value(1).toInt()), QStringLiteral("yyyyMMdd")),
                            QTime::fromString(QStringLiteral("%1").arg(q->value(2).toInt(), 6, 10, QLatin1Char('0')),
                                              QStringLiteral("HHmmss")));
    if (geladen.isValid()) {
        // Example: the board took the fight at 09:30:15 and the result comes at 09:34:15, giving
        // 240 seconds. Only 1 to 10800 seconds are kept.
        const qint64 dauer = eigene_uhr() - geladen.toSecsSinceEpoch();
        // a clock set wrong gives nothing rather than nonsense
        if (dauer > 0 && dauer <= 3 * 3600)
            ort.dauer = int(dauer);
    }
    return ort;
}

// The mat whose active assignment holds the fight, else the class's mat.
std::optional<QString> matte_der_klasse(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos)
{
    auto q = dm.abfrage(Sql("select MBMATT, MBKMPF from matten_belegung where MBWKNR = ? and MBAKID = ? and MBGEWK = ? "
                            "and MBAKTV > 0 order by MBMATT",
                            {wknr, akid, gewk}));
    if (!q)
        return std::nullopt;
    QList<QPair<QString, QString>> zuordnungen;
    while (q->next())
        zuordnungen.append({rtrim(q->value(0).toString()), q->value(1).toString()});
    // All assignments are collected and the query finished before the count queries in the loop
    // run.
    q->finish();
    // Assignments are tried in MBMATT order. The first whose selection (los_filter of MBKMPF)
    // contains the fight gives the mat, even if a later one contains it too.
    for (const auto& [matte, auswahl] : zuordnungen) {
        Sql sql("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                {wknr, akid, gewk, lpos});
        sql += los_filter(auswahl);
        const auto drin = dm.wert(sql);
        if (!drin)
            return std::nullopt;
        if (drin->toInt() > 0)
            return matte;
    }
    // Reached only when no active assignment holds the fight.
    const auto gk = dm.wert(Sql("select GKMATT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                                {wknr, akid, gewk}));
    if (!gk)
        return std::nullopt;
    return rtrim(gk->toString());
}

} // namespace

// The test clock takes precedence. Otherwise the epoch query is chosen by dialect: clock_timestamp
// on PostgreSQL, strftime for the other dialect.
std::optional<qint64> kampfzeit_jetzt(Tdm& dm)
{
    if (testuhr())
        return testuhr()();
    const auto v = dm.wert(Sql(dm.dialekt() == Dialekt::PostgreSQL
                                   ? QStringLiteral("select cast(extract(epoch from clock_timestamp()) as bigint)")
                                   : QStringLiteral("select cast(strftime('%s', 'now') as integer)")));
    if (!v)
        return std::nullopt;
    return v->toLongLong();
}

void setze_kampfzeit_uhr(std::function<qint64()> uhr)
{
    testuhr() = std::move(uhr);
}

bool kampfzeit_festhalten(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos)
{
    auto ort = ort_der_tafel(dm, wknr, akid, gewk, lpos);
    if (!ort)
        return false;
    if (ort->matte.isEmpty()) {
        const auto matte = matte_der_klasse(dm, wknr, akid, gewk, lpos);
        if (!matte)
            return false;
        ort->matte = *matte;
    }
    const auto jetzt = kampfzeit_jetzt(dm);
    // The delete runs before the insert, so a result entered again replaces its row. The chain
    // short-circuits: nothing is written without a time, and no insert happens after a failed
    // delete.
    return jetzt
           && dm.Execute_SQL(Sql("delete from kampf_zeiten where KZWKNR = ? and KZAKID = ? and KZGEWK = ? and KZLPOS = ?",
                                 {wknr, akid, gewk, lpos}))
           && dm.Execute_SQL(Sql("insert into kampf_zeiten (KZWKNR, KZAKID, KZGEWK, KZLPOS, KZMATT, KZENDE, KZDAUR) "
                                 "values (?, ?, ?, ?, ?, ?, ?)",
                                 {wknr, akid, gewk, lpos, ort->matte, *jetzt, ort->dauer}));
}
