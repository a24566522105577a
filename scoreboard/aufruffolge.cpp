#include "scoreboard/aufruffolge.h"

#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/lebenszeichen.h"

namespace {

// "exists a living board's claim of fight k" whose holder is (or is not)
// the asker; `auf_der_tafel`: the fight on the board, not one held in advance.
Sql gehalten(Dialekt d, const Aufrufer& wer, bool vom_aufrufer, bool auf_der_tafel = false)
{
    const bool tafel = !wer.instanz.isEmpty();
    const QString vergleich = vom_aufrufer ? QStringLiteral("=") : QStringLiteral("<>");
    return Sql(QStringLiteral("exists (select 1 from kampf_reservierung r inner join tafel_sitzung s on s.TSINST = r.KRINST "
                              "where r.KRWKNR = k.WLWKNR and r.KRAKID = k.WLAKID and r.KRGEWK = k.WLGEWK "
                              "and r.KRLPOS = k.WLLPOS and %1 and %2 %3 ?%4)")
                   .arg(lebt_sql(d), tafel ? QStringLiteral("r.KRINST") : QStringLiteral("r.KRMATT"), vergleich,
                        auf_der_tafel ? QStringLiteral(" and r.KRVORM = 0") : QString()),
               {tafel ? wer.instanz : wer.matte});
}

} // namespace

std::optional<QList<QSqlRecord>> aufruffolge(Tdm& dm, int wknr, const Aufrufer& wer, const QString& akid,
                                             const QString& gewk, const QString& auswahl, int hoechstens)
{
    const Dialekt d = dm.dialekt();
    Sql sql("select k.* from v_wkliste_kaempfe k where k.WLWKNR = ? and k.WLAKID = ? and k.WLGEWK = ? and k.WLSTAT = 1 "
            "and k.WLBLAU > 0 and k.WLWEIS > 0 and k.WLDEL <> 1 and (",
            {wknr, akid, gewk});
    sql += gehalten(d, wer, true);
    sql += " or (1 = 1";
    sql += los_filter(auswahl);
    sql += " and not ";
    sql += gehalten(d, wer, false);
    // the fight on the board first; the ones held in advance keep their place in the call order
    sql += ")) order by case when ";
    sql += gehalten(d, wer, true, true);
    sql += " then 0 else 1 end, k.WLSORT, k.WLLPOS";
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<QSqlRecord> zeilen;
    while ((hoechstens <= 0 || zeilen.size() < hoechstens) && q->next())
        zeilen.append(q->record());
    return zeilen;
}
