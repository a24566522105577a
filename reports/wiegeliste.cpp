/*
 * Reads the weigh list of one club and age class, and the club-by-class pairs that a complete
 * print goes through. lies_wiegeliste takes the club line from vereine and the participants from
 * starter, then pads the list to wiegeliste_mindestzeilen rows. wiegelisten_paare builds the cross
 * product of clubs and classes, narrowed by the given filters. Both return nullopt when a query
 * fails.
 */
#include "reports/wiegeliste.h"

#include "core/hilfen.h"

std::optional<Wiegeliste> lies_wiegeliste(Tdm& dm, int wknr, int los, const QString& akid)
{
    Wiegeliste w;
    w.altersklasse = akid;
    w.los = los == 0 ? QStringLiteral("Los-Nr.: ______ ") : QStringLiteral("Los-Nr.: ") + QString::number(los);
    auto verein = dm.abfrage(Sql("select VENAME, VEVERB from vereine where VEWKNR = ? and VELOS = ?", {wknr, los}));
    if (!verein)
        return std::nullopt;
    // If no club has this lot number, verein stays empty, but the participants are still read.
    if (verein->next()) {
        const QString verband = verein->value(1).toString();
        w.verein = verein->value(0).toString();
        if (!rtrim(verband).isEmpty())
            w.verein += QLatin1Char('/') + verband;
    }
    auto q = dm.abfrage(Sql("select STNAME, STVNAM from starter where STWKNR = ? and STLOS = ? and STAKID = ?"
                            " order by STNAME, STVNAM",
                            {wknr, los, akid}));
    if (!q)
        return std::nullopt;
    while (q->next())
        w.zeilen.append({q->value(0).toString(), q->value(1).toString()});
    // With 3 participants this adds 17 blank rows. With 25 participants there are 25 rows and none
    // is blank.
    while (w.zeilen.size() < wiegeliste_mindestzeilen)
        w.zeilen.append({QString(), QString()});
    return w;
}

std::optional<QList<Wiegelistenpaar>> wiegelisten_paare(Tdm& dm, int wknr, const QString& akid, const QString& los)
{
    Sql sql("select VELOS, AKAKID from vereine cross join klassen  where VEWKNR = ? and AKWKNR = ?", {wknr, wknr});
    if (!rtrim(akid).isEmpty())
        sql.plus(" and upper(AKAKID) = ?", gross(rtrim(akid)));
    bool zahl = false;
    const int nummer = los.trimmed().toInt(&zahl);
    if (zahl)
        sql.plus(" and VELOS = ?", nummer);
    sql += " order by VELOS, AKAKID";
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<Wiegelistenpaar> paare;
    while (q->next())
        paare.append({q->value(0).toInt(), q->value(1).toString()});
    return paare;
}
