/*
 * Builds and runs the SQL for the clubs of one competition. It covers filtered lists, existence
 * checks, saving through the column table spalten, deleting guarded by a participant check,
 * proposing lot numbers, converting the fee between text and cents, and reading the entry list.
 * Name filters are upper-cased and matched against upper-cased columns or expressions.
 */
#include "masterdata/vereine.h"

#include "core/hilfen.h"
#include "core/sortierung.h"
#include "core/tdm.h"

#include <QSqlRecord>

#include <cmath>

namespace {

struct Spalte {
    const char* name;
    char typ;
};

// The order of the statements: eight updated, then the key.
constexpr Spalte spalten[] = {
    {"VENAME", 'T'}, {"VEVERB", 'T'}, {"VEMLDG", 'N'}, {"VEANZA", 'N'}, {"VESGLD", 'N'},
    {"VEPKTE", 'N'}, {"VETEXT", 'T'}, {"VENAME_UPC", 'T'}, {"VEWKNR", 'N'}, {"VELOS", 'N'},
};
// verein_speichern sets the first eight columns and puts the ones after them, VEWKNR and VELOS, in
// the where clause. Any further updatable column must therefore go before those two.
constexpr int geaenderte_spalten = 8;

QString enthaelt(const QString& filter)
{
    // The filter is trimmed, upper-cased and wrapped in wildcards for a contains match, so " tsv "
    // becomes %TSV%. The like clauses declare backslash as the escape character.
    return QLatin1Char('%') + like_text(sql_text(gross(rtrim(filter)))) + QLatin1Char('%');
}

} // namespace

Sql vereine_abfrage(int wknr, const QString& name, const QString& verband)
{
    Sql sql("select * from Vereine where VEWKNR = ?", {wknr});
    if (!rtrim(name).isEmpty())
        sql.plus(" and upper(VENAME) like ? escape '\\'", enthaelt(name));
    if (!rtrim(verband).isEmpty())
        sql.plus(" and upper(VEVERB) like ? escape '\\'", enthaelt(verband));
    sql += " order by VELOS";
    return sql;
}

Sql vereinsliste_abfrage(const Tdm& dm, const QString& filter)
{
    Sql sql("select * from vereinsliste ");
    if (!rtrim(filter).isEmpty())
        sql.plus(" where VLNAME_UPC like ? escape '\\'", enthaelt(filter));
    sql += QStringLiteral(" order by ") + deutsch_sortiert(dm, QStringLiteral("VLNAME"));
    return sql;
}

bool los_vorhanden(Tdm& dm, int wknr, int los)
{
    return dm.anzahl_Saetze(Sql("select * from VEREINE where VEWKNR = ? and VELOS = ?", {wknr, los})) > 0;
}

bool verein_hat_starter(Tdm& dm, int wknr, int los)
{
    return dm.anzahl_Saetze(Sql("select * from starter where STWKNR = ? and STLOS = ?", {wknr, los})) > 0;
}

bool verein_speichern(Tdm& dm, int wknr, const QHash<QString, QString>& werte, bool neu)
{
    QHash<QString, QString> w = werte;
    // VENAME_UPC and VEWKNR are always taken from the name and the argument, whatever werte holds.
    // Columns missing from werte are passed as empty strings.
    w.insert(QStringLiteral("VENAME_UPC"), gross(w.value(QStringLiteral("VENAME"))));
    w.insert(QStringLiteral("VEWKNR"), QString::number(wknr));
    SqlFelder f;
    for (const Spalte& s : spalten) {
        const QString name = QString::fromLatin1(s.name);
        f.anfuegen(name, QLatin1Char(s.typ), w.value(name));
    }
    if (neu)
        return dm.Execute_SQL(Sql("Insert into Vereine ") + f.sql_insert_liste(f.anzahl()));
    int geaendert = 0;
    const bool ok = dm.Execute_SQL(Sql("Update Vereine set ") + f.sql_set_liste(geaenderte_spalten)
                                       + Sql(" where ") + f.sql_where_liste(geaenderte_spalten + 1, f.anzahl()),
                                   &geaendert);
    // An update that hits no row counts as failure, because no club has that competition and lot
    // number.
    return ok && geaendert > 0;
}

Loeschergebnis verein_loeschen(Tdm& dm, int wknr, int los)
{
    return loeschen_wenn_unbenutzt(dm, [&] { return verein_hat_starter(dm, wknr, los); },
                                   {Sql("delete from Vereine where VEWKNR = ? and VELOS = ?", {wknr, los})});
}

int neues_los(Tdm& dm, int wknr, const QString& verband)
{
    Sql sql("select max(VELOS) as max_los from vereine where VEWKNR = ?", {wknr});
    if (!rtrim(verband).isEmpty())
        sql.plus(" and VEVERB = ?", sql_text(rtrim(verband)));
    // max over no rows gives a null value, which toInt turns into 0, so the first club gets 1. If
    // the association's highest is 12 and another association already has 13, the loop goes on to
    // 14.
    int los = dm.wert(sql).value_or(QVariant(0)).toInt() + 1;
    while (los_vorhanden(dm, wknr, los))
        ++los;
    return los;
}

std::optional<int> startgeld_cent(const QString& text)
{
    bool ok = false;
    const double euro = zahl_lesen(rtrim(text), &ok);
    // The bound of 20 million euros keeps the result, at most 2 000 000 000 cents, inside int.
    // lround rounds to the nearest cent, so "12,5" gives 1250.
    if (!ok || !std::isfinite(euro) || std::fabs(euro) > 2.0e7)
        return std::nullopt;
    return int(std::lround(euro * 100));
}

QString startgeld_text(int cent)
{
    return reell_text(cent / 100.0, 2);
}

std::optional<Meldeliste> meldeliste_vereine(Tdm& dm, int wknr)
{
    Meldeliste liste;
    auto kopf = dm.abfrage(Sql("select WKBEZ, WKDATU, WKORT from wettkampf where WKWKNR = ?", {wknr}));
    if (!kopf)
        return std::nullopt;
    // A competition without a header row still yields a list, with empty texts and date 0.
    if (kopf->next()) {
        liste.bezeichnung = kopf->value(0).toString();
        liste.datum = kopf->value(1).toInt();
        liste.ort = kopf->value(2).toString();
    }
    auto q = dm.abfrage(Sql("select * from vereine where VEWKNR = ?", {wknr})
                        + Sql(QStringLiteral(" order by ") + deutsch_sortiert(dm, QStringLiteral("VENAME"))));
    if (!q)
        return std::nullopt;
    while (q->next()) {
        const QSqlRecord r = q->record();
        Meldelistenzeile z;
        z.los = r.value(QStringLiteral("VELOS")).toInt();
        z.name = r.value(QStringLiteral("VENAME")).toString();
        z.verband = r.value(QStringLiteral("VEVERB")).toString();
        z.gemeldet = r.value(QStringLiteral("VEMLDG")).toInt();
        z.anwesend = r.value(QStringLiteral("VEANZA")).toInt();
        liste.gemeldet += z.gemeldet;
        liste.anwesend += z.anwesend;
        liste.vereine.append(z);
    }
    return liste;
}
