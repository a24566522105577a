/*
 * Reads the final or bronze fights of one competition for printing. lies_endkaempfe joins each
 * fight of the fight list with the highest list position of its weight class and keeps the fights
 * of the requested kind by that position. Each row becomes an Endkampf, whose fighter, club and
 * score texts the helpers below build from columns ending in "_blau" or "_weiss". A failed query
 * gives nullopt; no matching fights give an empty list.
 */
#include "reports/endkaempfe.h"

#include <QSqlRecord>

namespace {

// Two texts joined; nothing for a side that has no fighter yet.
QString paar(const QSqlRecord& r, const QString& erstes, const QString& zweites, const QString& trenner)
{
    const QString a = r.value(erstes).toString(), b = r.value(zweites).toString();
    // Both sides empty means the fighter is still open, so the text stays empty instead of showing
    // the bare separator, such as ", ".
    return a.isEmpty() && b.isEmpty() ? QString() : a + trenner + b;
}

QString kaempfer(const QSqlRecord& r, const QString& seite)
{
    return paar(r, QStringLiteral("STNAME_") + seite, QStringLiteral("STVNAM_") + seite, QStringLiteral(", "));
}

QString verein(const QSqlRecord& r, const QString& seite)
{
    return paar(r, QStringLiteral("VENAME_") + seite, QStringLiteral("VEVERB_") + seite, QStringLiteral("/"));
}

QString wertung(const QSqlRecord& r)
{
    const int sieger = r.value(QStringLiteral("WLSTNR")).toInt();
    const QString punkte = r.value(QStringLiteral("WLWRTG")).toString();
    // The points go to the side whose number equals the winner number WLSTNR: with WLWRTG "10" and
    // a blue winner the text is "10 : 0". A winner of 0, or one matching neither side, leaves the
    // blank score.
    if (sieger > 0 && sieger == r.value(QStringLiteral("WLBLAU")).toInt())
        return punkte + QStringLiteral(" : 0");
    if (sieger > 0 && sieger == r.value(QStringLiteral("WLWEIS")).toInt())
        return QStringLiteral("0 : ") + punkte;
    return QStringLiteral("___ : ___");
}

} // namespace

std::optional<QList<Endkampf>> lies_endkaempfe(Tdm& dm, int wknr, Endkampfart art)
{
    // The subquery gives max_pos per competition, age class and weight class, so the condition
    // appended below can choose fights relative to the last list position of each class.
    Sql sql("select * from V_wkliste_kaempfe v inner join "
            " (select WLWKNR as wknr, WLAKID as ak, WLGEWK as gewk, max(WLLPOS) as max_pos"
            "    from V_wkliste_kaempfe group by WLWKNR, WLAKID, WLGEWK) li"
            "  on WLWKNR = wknr and WLAKID = ak and WLGEWK = gewk"
            " inner join gew_klassen on WLWKNR = GKWKNR and WLAKID = GKAKID and WLGEWK = GKGEWK"
            " inner join listdef on WLLTYP = LDLTYP and WLLPOS = LDLPOS"
            " where WLWKNR = ?",
            {wknr});
    // Finale keeps only the fight at max_pos; otherwise the positions max_pos-2 and max_pos-1 are
    // kept. With max_pos 7 those are the fights at 5 and 6, ordered by position within each class.
    sql += art == Endkampfart::Finale
               ? " and WLLPOS = max_pos order by GKGEWN, GKAKID, GKGEWK"
               : " and WLLPOS < max_pos and WLLPOS >= (max_pos - 2) order by GKGEWN, GKAKID, GKGEWK, WLLPOS";
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<Endkampf> kaempfe;
    while (q->next()) {
        const QSqlRecord r = q->record();
        const QString blau = QStringLiteral("blau"), weiss = QStringLiteral("weiss");
        // The values follow the field order of Endkampf: weight class, LDTEXT, position, blue,
        // blue club, white, white club, time, score.
        kaempfe.append({r.value(QStringLiteral("GKGEWK")).toString(), r.value(QStringLiteral("LDTEXT")).toString(),
                        r.value(QStringLiteral("WLLPOS")).toInt(), kaempfer(r, blau), verein(r, blau),
                        kaempfer(r, weiss), verein(r, weiss), r.value(QStringLiteral("WLZEIT")).toString(),
                        wertung(r)});
    }
    return kaempfe;
}
