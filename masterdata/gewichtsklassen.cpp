/*
 * Turns the ";"-separated description of a weight table into numbered weight classes with numeric
 * limits, and writes them for one age class. Planning touches no database and collects notices in
 * list order. Writing first deletes the age class's rows in Gew_Klassen and then inserts one row
 * per planned class, all inside one transaction.
 */
#include "masterdata/gewichtsklassen.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

#include <QSet>

#include <limits>

namespace {
// The width of GKGEWK; a longer piece is dropped from the plan.
constexpr int gewk_laenge = 10;
}

int gewichtsgrenze(const QString& gewk)
{
    // A piece with no digit at all gets limit 0 before "+" is looked at. So "+" alone gives 0,
    // "+100" gives 999 and "-60" goes to ziffern_zahl.
    bool ziffer = false;
    for (QChar c : gewk)
        ziffer = ziffer || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (!ziffer)
        return 0;
    if (gewk.contains(QLatin1Char('+')))
        return 999;
    // The 64-bit result is capped at the int maximum, so a very long run of digits cannot
    // overflow.
    return int(qMin<qint64>(ziffern_zahl(gewk), std::numeric_limits<int>::max()));
}

Gewichtsklassenplan gewichtsklassen_planen(const QString& beschreibung)
{
    Gewichtsklassenplan plan;
    QSet<QString> gesehen;
    int position = 0;
    const QStringList stuecke = beschreibung.split(QLatin1Char(';'));
    for (const QString& stueck : stuecke) {
        // Only trailing blanks are removed, so " -60" and "-60" are different pieces to the
        // duplicate check.
        const QString gewk = rtrim(stueck);
        if (gewk.isEmpty())
            continue;
        // Counted before a piece is refused, so "-60;#a;-66" gives sort numbers 1 and 3.
        ++position;
        if (gewk.contains(QLatin1Char('#')) || gewk.contains(QLatin1Char('$'))) {
            plan.hinweise.append({0, QStringLiteral("Gewichtsklasse: ") + gewk + QStringLiteral(" ist nicht erlaubt"),
                                  QStringLiteral("F")});
            continue;
        }
        const int grenze = gewichtsgrenze(gewk);
        // A limit of 0 only warns; the piece is still planned below unless it is too long or a
        // repeat.
        if (grenze == 0)
            plan.hinweise.append({0, QStringLiteral("Fehler bei Umsetzung: ") + gewk, QStringLiteral("W")});
        // The first occurrence wins and later repeats are dropped without a notice. A repeated
        // piece without a digit still adds its warning again.
        if (gewk.size() > gewk_laenge || gesehen.contains(gewk))
            continue;
        gesehen.insert(gewk);
        plan.klassen.append({gewk, position, grenze});
    }
    return plan;
}

bool gewichtsklassen_schreiben(Tdm& dm, int wknr, const QString& akid, const Gewichtsklassenplan& plan)
{
    return dm.transaktion([&] {
        // Deleting first makes the plan replace the old rows, so an empty plan leaves the age
        // class with no weight classes.
        if (!dm.Execute_SQL(Sql("delete from Gew_Klassen  where GKWKNR = ? and GKAKID = ?", {wknr, sql_text(akid)})))
            return false;
        for (const Gewichtsklasse& k : plan.klassen) {
            SqlFelder f;
            f.anfuegen(QStringLiteral("GKWKNR"), QLatin1Char('N'), QString::number(wknr));
            f.anfuegen(QStringLiteral("GKAKID"), QLatin1Char('T'), akid);
            f.anfuegen(QStringLiteral("GKGEWK"), QLatin1Char('T'), k.gewk);
            f.anfuegen(QStringLiteral("GKSTAT"), QLatin1Char('N'), QStringLiteral("0"));
            f.anfuegen(QStringLiteral("GKSORT"), QLatin1Char('N'), QString::number(k.sort));
            f.anfuegen(QStringLiteral("GKGEWN"), QLatin1Char('N'), QString::number(k.grenze));
            if (!dm.Execute_SQL(Sql("insert into gew_klassen ") + f.sql_insert_liste(f.anzahl())))
                return false;
        }
        return true;
    });
}
