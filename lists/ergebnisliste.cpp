/*
 * Reads the results of one age class from the starter, club and weight-class tables and shapes
 * them into rows. ergebnisse_lesen yields sorted result rows, which ergebnis_berichtszeilen and
 * export_zeilen turn into printed rows and export lines. auswertung_zeilen runs its own query
 * covering every participant. The database readers return nullopt when the query fails.
 */
#include "lists/ergebnisliste.h"

#include "core/hilfen.h"
#include "core/tdm.h"

#include <QVariant>

#include <algorithm>

QString Ergebniszeile::name_text() const
{
    // rtrim drops trailing blanks from the stored values before they are joined.
    return rtrim(vorname) + QLatin1Char(' ') + rtrim(name);
}

QString Ergebniszeile::verein_text() const
{
    // Without a Verband the club stands alone, with no slash.
    return verband.isEmpty() ? rtrim(verein) : rtrim(verein) + QLatin1Char('/') + verband;
}

std::optional<QList<Ergebniszeile>> ergebnisse_lesen(Tdm& dm, int wknr, const QString& akid, const QString& grenze)
{
    // The places are compared and sorted as text here rather than in SQL, so
    // that every engine and collation gives the same list.
    auto q = dm.abfrage(Sql("select s.STAKID, s.STGEWK, s.STPLTZ, s.STNAME, s.STVNAM, v.VENAME, v.VEVERB, s.STJG, "
                            "g.GKSORT from starter s, vereine v, gew_klassen g "
                            "where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS and s.STWKNR = g.GKWKNR "
                            "and s.STGEWK = g.GKGEWK and s.STAKID = g.GKAKID and s.STWKNR = ? and s.STAKID = ? "
                            "and g.GKGEWK not like '%#%' and g.GKGEWK not like '%$%'",
                            {wknr, akid}));
    if (!q)
        return std::nullopt;
    // The upper bound is the limit plus "zz": a limit of "3." gives "3.zz", so "3.1" and "3.2"
    // pass while "5.1" does not.
    const QString bis = rtrim(grenze) + QStringLiteral("zz");
    QList<Ergebniszeile> zeilen;
    while (q->next()) {
        Ergebniszeile z;
        z.akid = q->value(0).toString();
        z.gewk = q->value(1).toString();
        z.platz = q->value(2).toString();
        // Places that sort below "0", an empty place among them, are dropped along with those
        // above the bound.
        if (z.platz.compare(bis) > 0 || z.platz.compare(QLatin1String("0")) < 0)
            continue;
        z.name = q->value(3).toString();
        z.vorname = q->value(4).toString();
        z.verein = q->value(5).toString();
        z.verband = q->value(6).toString();
        z.jahrgang = q->value(7).toInt();
        z.gksort = q->value(8).toInt();
        zeilen.append(z);
    }
    // Rows are ordered by the weight-class sort key, then weight class text, then place text. The
    // sort is stable, so equal rows keep the order the query returned them in.
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const Ergebniszeile& a, const Ergebniszeile& b) {
        if (a.gksort != b.gksort)
            return a.gksort < b.gksort;
        if (const int c = a.gewk.compare(b.gewk))
            return c < 0;
        return a.platz.compare(b.platz) < 0;
    });
    return zeilen;
}

QStringList ergebnis_titel(Tdm& dm, int wknr, const QString& akid)
{
    auto q = dm.abfrage(Sql("select WKBEZ, WKDATU, WKORT from wettkampf where WKWKNR = ?", {wknr}));
    // Without a competition row, only the age-class line carries text.
    if (!q || !q->next())
        return {QString(), QString(), akid};
    return {rtrim(q->value(0).toString()),
            QStringLiteral("Am ") + zahl_datum(q->value(1).toInt()) + QStringLiteral(" in ") + rtrim(q->value(2).toString()),
            akid};
}

QList<QStringList> ergebnis_berichtszeilen(const QList<Ergebniszeile>& zeilen)
{
    QList<QStringList> bericht;
    QString letzte;
    bool erste = true;
    for (const Ergebniszeile& z : zeilen) {
        // The weight class is printed only when it differs from the row before.
        const bool neu = erste || z.gewk != letzte;
        erste = false;
        letzte = z.gewk;
        // platz_kurz prints "3.1" and "3.2" alike as "3.".
        bericht.append({neu ? z.gewk : QString(), z.platz_kurz(), z.name_text(), z.verein_text(),
                        QString::number(z.jahrgang)});
    }
    return bericht;
}

QStringList export_zeilen(const QList<Ergebniszeile>& zeilen)
{
    QStringList text{QStringLiteral("Gew.;Pl.;Name des Judoka;Verein/Verb.")};
    QString letzte;
    bool erste = true;
    for (const Ergebniszeile& z : zeilen) {
        const QString gewk = rtrim(z.gewk);
        // Repeated classes get " ;", so the later columns stay in place.
        const QString klasse = erste || gewk != letzte ? gewk + QLatin1Char(';') : QStringLiteral(" ;");
        erste = false;
        letzte = gewk;
        text << klasse + z.platz_kurz() + QLatin1Char(';') + z.name_text() + QLatin1Char(';') + z.verein_text();
    }
    return text;
}

std::optional<QStringList> auswertung_zeilen(Tdm& dm, int wknr, const QString& akid)
{
    // The subquery counts, per winner start number, the rows with both sides filled, which gives
    // that participant's wins. The outer join keeps participants without wins, whose null count
    // becomes 0.
    auto q = dm.abfrage(Sql("select STNAME, STVNAM, STAKID, STGEWK, STPLTZ, VENAME, VEVERB, "
                            "case when gewonnen > 0 then gewonnen else 0 end as Siege "
                            "from (select * from starter where STWKNR = ?) starter left outer join "
                            "(select WLSTNR, count(*) as gewonnen from wk_liste where WLWKNR = ? "
                            "and WLBLAU > 0 and WLWEIS > 0 group by WLSTNR) kaempfe on STSTNR = WLSTNR "
                            "inner join vereine on STWKNR = VEWKNR and STLOS = VELOS "
                            "where STAKID = ? and STGEWK <> 'ohne'",
                            {wknr, wknr, akid}));
    if (!q)
        return std::nullopt;
    QList<QStringList> zeilen;
    while (q->next()) {
        QStringList z;
        // Columns are reordered to match the head line: age class, weight class, surname, first
        // name, club, Verband, then the place cut by bis_punkt and the wins.
        for (int i : {2, 3, 0, 1, 5, 6})
            z << q->value(i).toString();
        z << bis_punkt(q->value(4).toString()) << QString::number(q->value(7).toInt());
        zeilen.append(z);
    }
    // age class, weight class, surname, first name
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const QStringList& a, const QStringList& b) {
        // The first four fields are compared as text; full ties keep the query order.
        for (int i = 0; i < 4; ++i)
            if (const int c = a.at(i).compare(b.at(i)))
                return c < 0;
        return false;
    });
    QStringList text{QStringLiteral("Altersklasse; Gewicht; Name; Vorname; Verein; Verband; Platz; Siege")};
    for (const QStringList& z : zeilen)
        text << z.join(QLatin1Char(';'));
    return text;
}
