/*
 * Reads and writes lookup tables: headers in Tabkopf and entries in TabPos, always under the fixed
 * company "000". An entry is addressed by key, company and table through schluessel_bedingung.
 * Saving uses one column list from tabpos_felder for both insert and update. Keys are upper-cased
 * when written but matched as stored when found, changed or deleted.
 */
#include "masterdata/tabellen.h"

#include "core/hilfen.h"
#include "core/tdm.h"

#include <QSqlRecord>

namespace {

const QString firma = QStringLiteral("000");

// The columns in the order of the statements: seven updated, three the key.
SqlFelder tabpos_felder(const QString& tab, const QHash<QString, QString>& werte, const QString& user)
{
    // The order is part of the contract: the first geaenderte_spalten entries form the SET list of
    // an update, and the last three appear only in an insert.
    SqlFelder f;
    f.anfuegen(QStringLiteral("TPBEZ"), QLatin1Char('T'), werte.value(QStringLiteral("TPBEZ")));
    f.anfuegen(QStringLiteral("TPZUS1"), QLatin1Char('T'), werte.value(QStringLiteral("TPZUS1")));
    f.anfuegen(QStringLiteral("TPZUS2"), QLatin1Char('T'), werte.value(QStringLiteral("TPZUS2")));
    f.anfuegen(QStringLiteral("TPWERT"), QLatin1Char('N'), werte.value(QStringLiteral("TPWERT")));
    f.anfuegen(QStringLiteral("TPAEDA"), QLatin1Char('N'), QString::number(heute()));
    f.anfuegen(QStringLiteral("TPAETI"), QLatin1Char('N'), QString::number(jetzt()));
    f.anfuegen(QStringLiteral("TPUSER"), QLatin1Char('T'), user);
    // A new key is upper-cased and loses its trailing blanks. An update does not set TPKEY, so an
    // existing lower-case key stays as it is.
    f.anfuegen(QStringLiteral("TPKEY"), QLatin1Char('T'), rtrim(gross(werte.value(QStringLiteral("TPKEY")))));
    f.anfuegen(QStringLiteral("TPFIRM"), QLatin1Char('T'), firma);
    f.anfuegen(QStringLiteral("TPTAB"), QLatin1Char('T'), tab);
    return f;
}

constexpr int geaenderte_spalten = 7;

// The row as stored: a key written in lower case by an older program or an
// import is still found. Only new keys are upper-cased.
Sql schluessel_bedingung(const QString& tab, const QString& key)
{
    SqlFelder f;
    f.anfuegen(QStringLiteral("TPKEY"), QLatin1Char('T'), rtrim(key));
    f.anfuegen(QStringLiteral("TPFIRM"), QLatin1Char('T'), firma);
    f.anfuegen(QStringLiteral("TPTAB"), QLatin1Char('T'), tab);
    // Matches key, company and table, with the key only right-trimmed and not upper-cased.
    return f.sql_where_liste(1, f.anzahl());
}

} // namespace

Sql tabkopf_abfrage()
{
    return Sql("select * from Tabkopf order by TKTAB");
}

std::optional<Tabkopf> lies_tabkopf(Tdm& dm, const QString& tab)
{
    // A failed query and a missing header both give nullopt.
    auto q = dm.abfrage(Sql("select * from Tabkopf where TKFIRM = ? and TKTAB = ?", {firma, tab}));
    if (!q || !q->next())
        return std::nullopt;
    const QSqlRecord r = q->record();
    Tabkopf k;
    k.tab = r.value(QStringLiteral("TKTAB")).toString();
    k.bez = r.value(QStringLiteral("TKBEZ")).toString();
    k.klen = r.value(QStringLiteral("TKKLEN")).toInt();
    // Trailing blanks are removed, so a blank caption counts as empty, which means the field is
    // disabled.
    k.zus1 = rtrim(r.value(QStringLiteral("TKZUS1")).toString());
    k.zus2 = rtrim(r.value(QStringLiteral("TKZUS2")).toString());
    k.wert = rtrim(r.value(QStringLiteral("TKWERT")).toString());
    return k;
}

Sql tabpos_abfrage(const QString& tab, const QString& filter)
{
    Sql sql("select * from TabPos where TPFIRM = ? and TPTAB = ?", {firma, tab});
    // The filter is trimmed, upper-cased and escaped for LIKE, with "%" appended, and it is
    // compared with upper(TPKEY). So "ab" finds keys starting with "AB", "Ab" or "ab".
    if (!rtrim(filter).isEmpty())
        sql.plus(" and upper(TPKEY) like ? escape '\\'", like_text(sql_text(gross(rtrim(filter)))) + QLatin1Char('%'));
    sql += " order by TPKEY";
    return sql;
}

bool tabpos_vorhanden(Tdm& dm, const QString& tab, const QString& key)
{
    return dm.anzahl_Saetze(Sql("select * from TABPOS where ") + schluessel_bedingung(tab, key)) > 0;
}

bool tabpos_speichern(Tdm& dm, const QString& tab, const QHash<QString, QString>& werte, bool neu,
                      const QString& user)
{
    const SqlFelder f = tabpos_felder(tab, werte, user);
    // An insert of an existing key depends on the database to reject it; only an update checks the
    // number of affected rows.
    if (neu)
        return dm.Execute_SQL(Sql("Insert into TabPos ") + f.sql_insert_liste(f.anzahl()));
    int geaendert = 0;
    const bool ok = dm.Execute_SQL(Sql("Update TabPos set ") + f.sql_set_liste(geaenderte_spalten) + Sql(" where ")
                                       + schluessel_bedingung(tab, werte.value(QStringLiteral("TPKEY"))),
                                   &geaendert);
    // An update that changed no row, for example because the entry was deleted meanwhile, counts
    // as a failure.
    return ok && geaendert > 0;
}

bool tabpos_loeschen(Tdm& dm, const QString& tab, const QString& key)
{
    // nothing deleted (the row was gone already) is no success either
    int geaendert = 0;
    return dm.Execute_SQL(Sql("delete from TabPos where ") + schluessel_bedingung(tab, key), &geaendert)
        && geaendert > 0;
}
