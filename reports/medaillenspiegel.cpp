/*
 * Reads the medal table per federation from the view v_medaillen_verband, together with the number
 * of counted starters. Rows are ordered by first, second, third, fifth and seventh places, then by
 * participants, then by name. A failed query for either part gives nullopt.
 */
#include "reports/medaillenspiegel.h"

#include <QSqlRecord>

std::optional<Medaillenspiegel> lies_medaillenspiegel(Tdm& dm, int wknr)
{
    // P1, P2, P3, P5, P7 and TN come counted from the view; here they are only read.
    auto q = dm.abfrage(Sql("select * from v_medaillen_verband where STWKNR = ?"
                            " order by P1 desc, P2 desc, P3 desc, P5 desc, P7 desc, TN desc, TPBEZ",
                            {wknr}));
    if (!q)
        return std::nullopt;
    Medaillenspiegel m;
    while (q->next()) {
        const QSqlRecord r = q->record();
        auto zahl = [&](const char* spalte) { return r.value(QString::fromLatin1(spalte)).toInt(); };
        m.zeilen.append({r.value(QStringLiteral("TPBEZ")).toString(), zahl("P1"), zahl("P2"), zahl("P3"), zahl("P5"),
                         zahl("P7"), zahl("TN")});
    }
    // "ohne" compares as the view does: without case and trailing blanks.
    const auto n = dm.wert(Sql("select count(*) from starter where STWKNR = ?"
                               " and STGEWK not like '%#%' and STGEWK not like '%$%'"
                               " and upper(rtrim(STGEWK)) <> 'OHNE'",
                               {wknr}));
    if (!n)
        return std::nullopt;
    m.teilnehmer = n->toInt();
    return m;
}
