/*
 * Competition data access through Tdm: the list for the selection, reading and checking the header
 * as typed text, insert and update from one shared column set, and deletion across all
 * per-competition tables inside one Tdm transaction. Texts are converted at the edges, dates
 * through datum_zahl and zahl_datum and the fee through betrag_lesen and betrag_sql, so what
 * pruefe_wettkampf_kopf accepts is what kopf_felder writes.
 */
#include "core/wettkampf_dienste.h"

#include "core/hilfen.h"
#include "core/zahleingaben.h"

#include <QSqlRecord>

std::optional<QList<WettkampfZeile>> wettkampf_liste(Tdm& dm)
{
    // WKBEZ descending orders competitions that share a date.
    auto q = dm.abfrage(Sql("select WKWKNR, WKBEZ, WKDATU, WKORT, WKLTG from wettkampf "
                            "order by WKDATU desc, WKBEZ desc"));
    if (!q)
        return std::nullopt;
    QList<WettkampfZeile> zeilen;
    while (q->next()) {
        WettkampfZeile z;
        // Columns are read by position, so this order must match the select list.
        z.nr = q->value(0).toInt();
        z.bez = q->value(1).toString();
        z.datum = q->value(2).toInt();
        z.ort = q->value(3).toString();
        z.leitung = q->value(4).toString();
        zeilen.append(z);
    }
    return zeilen;
}

KopfPruefung pruefe_wettkampf_kopf(WettkampfKopf& kopf)
{
    // Checks stop at the first failure and return the message number with its field, so the window
    // can point at that field.
    if (rtrim(kopf.bez).isEmpty())
        return {21001, KopfFeld::Bezeichnung};
    if (rtrim(kopf.datum).isEmpty())
        return {21001, KopfFeld::Datum};
    const int datum = datum_zahl(rtrim(kopf.datum));
    // A datum_zahl result below 1000 counts as an invalid date.
    if (datum < 1000)
        return {21002, KopfFeld::Datum};
    // kopf is taken by reference, so the normalised date replaces the caller's typed text.
    kopf.datum = zahl_datum(datum);
    if (!betrag_lesen(kopf.startgeld))
        return {21003, KopfFeld::Startgeld};
    return {};
}

std::optional<WettkampfKopf> lies_wettkampf(Tdm& dm, int nr)
{
    // select * is read by column name below, so the table's column order does not matter; a failed
    // query or a missing row gives nullopt.
    auto q = dm.abfrage(Sql("select * from wettkampf where WKWKNR = ?", {nr}));
    if (!q || !q->next())
        return std::nullopt;
    const QSqlRecord r = q->record();
    WettkampfKopf k;
    k.bez = r.value(QStringLiteral("WKBEZ")).toString();
    k.datum = zahl_datum(r.value(QStringLiteral("WKDATU")).toInt());
    k.ort = r.value(QStringLiteral("WKORT")).toString();
    k.leitung = r.value(QStringLiteral("WKLTG")).toString();
    k.startgeld = reell_text(r.value(QStringLiteral("WKSGLD")).toDouble(), 2);
    k.text = r.value(QStringLiteral("WKTEXT")).toString();
    return k;
}

WettkampfKopf neuer_wettkampf_kopf()
{
    WettkampfKopf k;
    k.bez = QStringLiteral("neuer Wettkampf");
    k.datum = zahl_datum(heute());
    k.startgeld = reell_text(0, 2);
    return k;
}

namespace {

// The nine columns both update and insert write, WKBEZ to WKAETI.
SqlFelder kopf_felder(const WettkampfKopf& kopf, const QString& user)
{
    SqlFelder f;
    f.anfuegen(QStringLiteral("WKBEZ"), QLatin1Char('T'), kopf.bez);
    f.anfuegen(QStringLiteral("WKDATU"), QLatin1Char('D'), kopf.datum);
    f.anfuegen(QStringLiteral("WKORT"), QLatin1Char('T'), kopf.ort);
    f.anfuegen(QStringLiteral("WKLTG"), QLatin1Char('T'), kopf.leitung);
    // The fee is parsed again here; an unreadable fee would be passed as an empty string, which is
    // why the header must pass the check first.
    const auto startgeld = betrag_lesen(kopf.startgeld);
    f.anfuegen(QStringLiteral("WKSGLD"), QLatin1Char('N'), startgeld ? betrag_sql(*startgeld) : QString());
    f.anfuegen(QStringLiteral("WKTEXT"), QLatin1Char('T'), kopf.text);
    f.anfuegen(QStringLiteral("WKUSER"), QLatin1Char('T'), user);
    // Change user, date and time are stamped on every insert and update.
    f.anfuegen(QStringLiteral("WKAEDA"), QLatin1Char('I'), QString::number(heute()));
    f.anfuegen(QStringLiteral("WKAETI"), QLatin1Char('I'), QString::number(jetzt()));
    return f;
}

} // namespace

int wettkampf_anlegen(Tdm& dm, const WettkampfKopf& kopf, const QString& user)
{
    // einfuegen_mit_lfdn supplies the number to the lambda and returns what it yields; the lambda
    // builds the insert with that number.
    return dm.einfuegen_mit_lfdn(QStringLiteral("wettkampf"), QStringLiteral("WKWKNR"), QStringLiteral("*"),
                                 [&](int nr) {
        SqlFelder f = kopf_felder(kopf, user);
        // The creation columns are added only on insert, so an update leaves the creation stamp
        // untouched.
        f.anfuegen(QStringLiteral("WKWKNR"), QLatin1Char('I'), QString::number(nr));
        f.anfuegen(QStringLiteral("WKERUS"), QLatin1Char('T'), user);
        f.anfuegen(QStringLiteral("WKERDA"), QLatin1Char('I'), QString::number(heute()));
        f.anfuegen(QStringLiteral("WKERTI"), QLatin1Char('I'), QString::number(jetzt()));
        return Sql("insert into wettkampf") + f.sql_insert_liste(f.anzahl());
    });
}

bool wettkampf_aendern(Tdm& dm, int nr, const WettkampfKopf& kopf, const QString& user)
{
    const SqlFelder f = kopf_felder(kopf, user);
    Sql sql = Sql("update wettkampf set ") + f.sql_set_liste(f.anzahl());
    // The key parameter follows the SET list's parameters.
    sql.plus(" where WKWKNR = ?", nr);
    return dm.Execute_SQL(sql);
}

bool wettkampf_loeschen(Tdm& dm, int nr)
{
    // Every table that carries a competition number, with that column.
    static const char* const tabellen[][2] = {
        {"starter", "STWKNR"},       {"klassen", "AKWKNR"},      {"gew_klassen", "GKWKNR"},
        {"vereine", "VEWKNR"},       {"wk_protokoll", "WPWKNR"}, {"wk_liste", "WLWKNR"},
        {"matten_belegung", "MBWKNR"}, {"temp_vereine", "TMWKNR"}, {"kampf_ereignis", "KEWKNR"},
        {"kampf_reservierung", "KRWKNR"}, {"tafel_sitzung", "TSWKNR"}, {"klassen_regelwerk", "RWWKNR"},
        {"kampf_zeiten", "KZWKNR"},
        {"wettkampf", "WKWKNR"},
    };
    // The first failing delete stops the loop and returns false to transaktion_wettkampf; the
    // wettkampf row itself is deleted last, after every table that refers to it.
    return dm.transaktion_wettkampf(nr, [&] {
        for (const auto& t : tabellen) {
            const Sql sql(QStringLiteral("delete from %1 where %2 = ?")
                              .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1])),
                          {nr});
            if (!dm.Execute_SQL(sql))
                return false;
        }
        return true;
    });
}
