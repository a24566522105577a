/*
 * Loads the weight class's list and copies its rows. It then runs the cancellation and the
 * automatic fill on the loaded list, and compares each fight that was decided before with its row
 * afterwards. A fight that lost its decision or changed its winner or fighters becomes a
 * Folgekampf entry, sorted by call order and then by position.
 */
#include "lists/storno_folgen.h"

#include "lists/listenlauf.h"
#include "lists/wettkampfliste.h"

#include <algorithm>

QString Folgekampf::text() const
{
    QString t = QStringLiteral("Kampf %1: %2 - %3").arg(lpos).arg(blau, weis);
    if (!sieger.isEmpty())
        t += QStringLiteral(" (Sieger ") + sieger + (wertung.isEmpty() ? QString() : QStringLiteral(", ") + wertung)
           + QLatin1Char(')');
    return t;
}

std::optional<QList<Folgekampf>> storno_folgen(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos)
{
    Wettkampfliste liste;
    if (!liste.laden(dm, wknr, akid, gewk))
        return std::nullopt;
    // This copy is the reference for the comparison, because the run changes liste.zeilen itself.
    const std::map<int, Listenzeile> vorher = liste.zeilen;
    Vorlagen vorlagen;
    Listenlauf lauf(liste, vorlagen, dm);
    lauf.storno_kampf(lpos);
    lauf.auto_kampf();
    if (lauf.db_fehler())
        return std::nullopt;

    auto name = [&](int stnr) {
        const auto s = liste.starter.find(stnr);
        return s == liste.starter.end() ? QString() : s->second.name;
    };
    QList<Folgekampf> folgen;
    for (const auto& [pos, alt] : vorher) {
        // Rows without two positive start numbers are skipped, and so are the cancelled fight and
        // undecided rows.
        const bool echter_kampf = alt.blau.value_or(0) > 0 && alt.weis.value_or(0) > 0;
        if (pos == lpos || !alt.entschieden() || !echter_kampf)
            continue;
        const Listenzeile* neu = liste.zeile(pos);
        // A row that is still decided with the same winner and fighters is not affected. A row
        // that no longer exists counts as reset.
        if (neu && neu->entschieden() && neu->stnr == alt.stnr && neu->blau == alt.blau && neu->weis == alt.weis)
            continue;
        folgen.append({pos, alt.sort, name(*alt.blau), name(*alt.weis), name(alt.stnr), alt.wrtg.trimmed()});
    }
    std::sort(folgen.begin(), folgen.end(), [](const Folgekampf& a, const Folgekampf& b) {
        return a.sort != b.sort ? a.sort < b.sort : a.lpos < b.lpos;
    });
    return folgen;
}
