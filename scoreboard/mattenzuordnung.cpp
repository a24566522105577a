/*
 * Reads, inserts, updates and deletes rows of matten_belegung, each keyed by the competition
 * number and the mat name. Saving and deleting each run their statement inside one dm.transaktion,
 * together with aenderung_melden. The lambda's combined true or false is what the transaction
 * receives.
 */
#include "scoreboard/mattenzuordnung.h"

#include "core/aenderungen.h"
#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

// True when at least one row exists for the pair (wknr, matte). The mat name is used as given
// here, without the trimming that saving applies.
bool matte_vorhanden(Tdm& dm, int wknr, const QString& matte)
{
    return dm.anzahl_Saetze(Sql("select * from matten_belegung where MBWKNR = ? and MBMATT = ?", {wknr, matte})) > 0;
}

bool matte_speichern(Tdm& dm, int wknr, const QHash<QString, QString>& werte, bool neu)
{
    // The order of the fields matters. The five value columns come first and the two key columns
    // MBWKNR and MBMATT last. An update therefore uses sql_set_liste(5) for the values and
    // sql_where_liste(6, f.anzahl()) for the key.
    SqlFelder f;
    f.anfuegen(QStringLiteral("MBTXT2"), QLatin1Char('T'), werte.value(QStringLiteral("MBTXT2")));
    f.anfuegen(QStringLiteral("MBAKID"), QLatin1Char('T'), werte.value(QStringLiteral("MBAKID")));
    f.anfuegen(QStringLiteral("MBGEWK"), QLatin1Char('T'), werte.value(QStringLiteral("MBGEWK")));
    // Only exactly "1" stores 1. Any other text, such as "true" or " 1", stores 0.
    f.anfuegen(QStringLiteral("MBAKTV"), QLatin1Char('I'), werte.value(QStringLiteral("MBAKTV")) == QLatin1String("1")
                                                               ? QStringLiteral("1") : QStringLiteral("0"));
    f.anfuegen(QStringLiteral("MBKMPF"), QLatin1Char('T'), werte.value(QStringLiteral("MBKMPF")));
    f.anfuegen(QStringLiteral("MBWKNR"), QLatin1Char('I'), QString::number(wknr));
    // Trailing blanks of the mat name are removed before it is inserted or matched.
    f.anfuegen(QStringLiteral("MBMATT"), QLatin1Char('T'), rtrim(werte.value(QStringLiteral("MBMATT"))));
    return dm.transaktion([&] {
        int geaendert = 0;
        const bool ok = neu ? dm.Execute_SQL(Sql("Insert into matten_belegung ") + f.sql_insert_liste(f.anzahl()))
                            : dm.Execute_SQL(Sql("Update matten_belegung set ") + f.sql_set_liste(5) + Sql(" where ")
                                                 + f.sql_where_liste(6, f.anzahl()),
                                             &geaendert);
        // An update that changed no row counts as failure, so saving under a key that no longer
        // exists returns false. Because of the short circuit, aenderung_melden runs only after a
        // successful write.
        return ok && (neu || geaendert > 0) && aenderung_melden(dm);
    });
}

bool matte_loeschen(Tdm& dm, int wknr, const QString& matte)
{
    return dm.transaktion([&] {
        return dm.Execute_SQL(Sql("delete from matten_belegung where MBWKNR = ? and MBMATT = ?", {wknr, matte}))
               && aenderung_melden(dm);
    });
}
