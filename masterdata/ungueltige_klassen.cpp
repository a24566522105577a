/*
 * Runs queries over the Starter and Gew_Klassen tables for one age class of a competition. They
 * find the weight classes its participants carry that no longer exist, count and move the
 * participants of one class, and match typed text to the classes that do exist. Counting and
 * moving build their where clause with starter_der_klasse, so both select exactly the same rows.
 */
#include "masterdata/ungueltige_klassen.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

namespace {

Sql starter_der_klasse(int wknr, const QString& akid, const QString& gewk)
{
    return Sql(" where STWKNR = ? and STAKID = ? and STGEWK = ?", {wknr, sql_text(akid), sql_text(gewk)});
}

} // namespace

QStringList ungueltige_gewichtsklassen(Tdm& dm, int wknr, const QString& akid)
{
    QStringList klassen;
    // The subquery takes the weight classes of every age class of the competition. A class that
    // another age class still has is therefore not reported.
    auto q = dm.abfrage(Sql("select distinct STGEWK from Starter where STWKNR = ? and STAKID = ? and STGEWK not in "
                            " (select GKGEWK from Gew_Klassen where GKWKNR = ?) order by STGEWK",
                            {wknr, sql_text(akid), wknr}));
    while (q && q->next())
        klassen.append(q->value(0).toString());
    return klassen;
}

int starter_in_gewichtsklasse(Tdm& dm, int wknr, const QString& akid, const QString& gewk)
{
    return dm.anzahl_Saetze(Sql("select * from Starter") + starter_der_klasse(wknr, akid, gewk));
}

std::optional<int> gewichtsklasse_umsetzen(Tdm& dm, int wknr, const QString& akid, const QString& alt,
                                           const QString& neu)
{
    int anzahl = 0;
    if (!dm.Execute_SQL(Sql("update Starter set STGEWK = ?", {sql_text(neu)}) + starter_der_klasse(wknr, akid, alt),
                        &anzahl))
        return std::nullopt;
    return anzahl;
}

QStringList gewichtsklassen_passend(Tdm& dm, int wknr, const QString& akid, const QString& text)
{
    const QString gesucht = gross(rtrim(text));
    QStringList gleich, enthalten;
    auto q = dm.abfrage(Sql("select GKGEWK from Gew_Klassen where GKWKNR = ? and GKAKID = ? order by GKSORT",
                            {wknr, sql_text(akid)}));
    while (q && q->next()) {
        const QString gewk = q->value(0).toString();
        if (gross(gewk) == gesucht)
            gleich.append(gewk);
        if (gross(gewk).contains(gesucht))
            enthalten.append(gewk);
    }
    // An exact match wins only when it is unique; otherwise every containing class is returned,
    // the equal ones included. With classes -60 and -66, text "-60" gives [-60] and text "6" gives
    // both. An empty text is contained in every class, so it returns them all.
    return gleich.size() == 1 ? gleich : enthalten;
}
