/*
 * Estimates a mat's pace from today's result times and turns it into begin times for waiting
 * fights. mattentakt_lesen reads today's results whose fights are still at status 5. kampfdauer
 * averages the gaps between consecutive results. beginn_schaetzen projects a begin time from that
 * mean, and beginn_text formats it.
 */
#include "scoreboard/mattentakt.h"

#include "core/sql.h"
#include "core/tdm.h"

#include <QDateTime>

#include <algorithm>

std::optional<int> kampfdauer(QList<Kampfende> enden)
{
    std::sort(enden.begin(), enden.end(), [](const Kampfende& a, const Kampfende& b) { return a.ende < b.ende; });
    qint64 summe = 0;
    int anzahl = 0;
    for (qsizetype i = 0; i < enden.size(); ++i) {
        // The first result has no predecessor, and -1 forces the fallback to its board time.
        // Example with pause_s 1200: results at 1000, 1300 and 3000 give a gap of 300, which
        // counts; the gap of 1700 does not, so that fight counts with its own dauer if that is 1
        // to 1200.
        const qint64 abstand = i > 0 ? enden.at(i).ende - enden.at(i - 1).ende : -1;
        qint64 dauer = 0;
        if (abstand > 0 && abstand <= pause_s)
            dauer = abstand;
        else if (enden.at(i).dauer > 0 && enden.at(i).dauer <= pause_s)
            dauer = enden.at(i).dauer;
        if (dauer > 0) {
            summe += dauer;
            ++anzahl;
        }
    }
    if (anzahl == 0)
        return std::nullopt;
    // Rounds to the nearest second: a sum of 905 over 2 fights gives (905 + 1) / 2 = 453.
    return int((summe + anzahl / 2) / anzahl);
}

std::optional<Mattentakt> mattentakt_lesen(Tdm& dm, int wknr, const QString& matte, qint64 jetzt)
{
    const qint64 mitternacht = QDateTime::fromSecsSinceEpoch(jetzt).date().startOfDay().toSecsSinceEpoch();
    // a result cancelled since then counts for nothing
    auto q = dm.abfrage(Sql("select z.KZENDE, z.KZDAUR from kampf_zeiten z inner join wk_liste w on w.WLWKNR = z.KZWKNR "
                            "and w.WLAKID = z.KZAKID and w.WLGEWK = z.KZGEWK and w.WLLPOS = z.KZLPOS and w.WLSTAT = 5 "
                            "where z.KZWKNR = ? and z.KZMATT = ? and z.KZENDE >= ? and z.KZENDE <= ?",
                            {wknr, matte, mitternacht, jetzt}));
    if (!q)
        return std::nullopt;
    QList<Kampfende> enden;
    Mattentakt takt;
    while (q->next()) {
        enden.append({q->value(0).toLongLong(), q->value(1).toInt()});
        takt.letztes_ende = std::max(takt.letztes_ende, enden.last().ende);
    }
    takt.dauer = kampfdauer(enden);
    return takt;
}

std::optional<qint64> beginn_schaetzen(const Mattentakt& takt, qint64 jetzt, int vor)
{
    if (!takt.dauer || vor < 0)
        return std::nullopt;
    if (vor == 0)
        return jetzt;
    // Example: last result at 600, dauer 300, now 700, vor 2 gives max(900, 700) + 300 = 1200.
    return std::max(takt.letztes_ende + *takt.dauer, jetzt) + qint64(vor - 1) * *takt.dauer;
}

QString beginn_text(std::optional<qint64> beginn)
{
    if (!beginn)
        return QStringLiteral("—");
    // Adding 30 before truncating to whole minutes rounds to the nearest minute.
    const QDateTime zeit = QDateTime::fromSecsSinceEpoch((*beginn + 30) / 60 * 60);
    return QStringLiteral("ca. ") + zeit.toString(QStringLiteral("HH:mm"));
}
