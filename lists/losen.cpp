/*
 * Builds the SQL scope of a draw, lists the clubs of that scope with their draw numbers, and
 * writes draw numbers. The automatic draw gives each association a random key from 1 to 1000 and
 * sorts by it. Within each association, each club gets a random key from 1 to 10000 and is sorted
 * the same way. Numbers are then counted up across the whole scope inside one competition
 * transaction. A failed draw resets the scope to 0 afterwards.
 */
#include "lists/losen.h"

#include "core/tdm.h"

#include <QRandomGenerator>
#include <QVariant>

#include <algorithm>

Sql Losbereich::bedingung() const
{
    Sql sql(" where STWKNR = ?", {wknr});
    // A weight class is only applied together with an age class; a weight class given alone is
    // ignored.
    if (!akid.isEmpty()) {
        sql.plus(" and STAKID = ?", akid);
        if (!gewk.isEmpty())
            sql.plus(" and STGEWK = ?", gewk);
    }
    return sql;
}

QString Losverein::sort_text() const
{
    // Example: min 3 and max 3 give "3"; min 0 and max 2 give "*".
    return min_sort == max_sort ? QString::number(min_sort) : QStringLiteral("*");
}

std::optional<QList<Losverein>> losen_vereine(Tdm& dm, const Losbereich& bereich)
{
    // The inner query groups the participants of the scope by competition and lot, counting them
    // and taking their lowest and highest STSORT. The inner join keeps only lots that have a club
    // row.
    auto q = dm.abfrage(Sql(" select st.STLOS, st.anzahl, st.min_sort, st.max_sort, VENAME, VEVERB from ("
                            " select STWKNR, STLOS, count(*) as anzahl, max(STSORT) as max_sort,"
                            " min(STSORT) as min_sort from starter")
                        + bereich.bedingung()
                        + Sql(" group by STWKNR, STLOS ) st"
                              " inner join vereine on st.STWKNR = VEWKNR and st.STLOS = VELOS"
                              " order by st.min_sort, st.STLOS"));
    // nullopt marks a failed query, so the caller can tell it from a scope without clubs.
    if (!q)
        return std::nullopt;
    QList<Losverein> vereine;
    while (q->next()) {
        Losverein v;
        v.los = q->value(0).toInt();
        v.anzahl = q->value(1).toInt();
        v.min_sort = q->value(2).toInt();
        v.max_sort = q->value(3).toInt();
        v.name = q->value(4).toString();
        v.verband = q->value(5).toString();
        vereine.append(v);
    }
    return vereine;
}

bool losnummer_schreiben(Tdm& dm, const Losbereich& bereich, int nummer, int los)
{
    Sql sql = Sql("update starter set STSORT = ?", {nummer}) + bereich.bedingung();
    if (los != 0)
        sql.plus(" and STLOS = ?", los);
    // many participants of many classes: after every class operation
    return dm.transaktion_wettkampf(bereich.wknr, [&] { return dm.Execute_SQL(sql); });
}

namespace {

struct Gelost {
    QVariant wert;
    int schluessel = 0;
};

// Highest key first; equal keys keep the order in which they were read.
std::optional<QList<Gelost>> gemischt(Tdm& dm, const Sql& sql, int bis, const Zufall& zufall)
{
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<Gelost> liste;
    while (q->next())
        liste.append({q->value(0), zufall(bis)});
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Gelost& a, const Gelost& b) { return a.schluessel > b.schluessel; });
    return liste;
}

} // namespace

bool losen_automatisch(Tdm& dm, const Losbereich& bereich, const Zufall& zufall)
{
    // bounded(bis) yields 0 to bis-1, so the +1 gives the documented range 1 to bis.
    const Zufall wuerfel = zufall ? zufall : [](int bis) { return int(QRandomGenerator::global()->bounded(bis)) + 1; };
    const Sql verbunden(" from starter inner join vereine on STWKNR = VEWKNR and STLOS = VELOS");
    const bool ok = dm.transaktion_wettkampf(bereich.wknr, [&] {
        const auto verbaende = gemischt(dm, Sql(" select distinct VEVERB") + verbunden + bereich.bedingung()
                                                + Sql(" order by VEVERB"), 1000, wuerfel);
        if (!verbaende)
            return false;
        // The counter runs on across all associations, so the first club of the second association
        // follows the last club of the first.
        int zaehler = 0;
        for (const Gelost& verband : *verbaende) {
            const auto vereine = gemischt(dm, Sql(" select distinct VELOS") + verbunden + bereich.bedingung()
                                                  + Sql(" and VEVERB = ? order by VELOS", {verband.wert}), 10000, wuerfel);
            if (!vereine)
                return false;
            for (const Gelost& verein : *vereine)
                if (!losnummer_schreiben(dm, bereich, ++zaehler, verein.wert.toInt()))
                    return false;
        }
        return true;
    });
    // After a failure the whole scope is set back to 0 in a separate write, whose own result is
    // not checked.
    if (!ok)
        losnummer_schreiben(dm, bereich, 0);
    return ok;
}
