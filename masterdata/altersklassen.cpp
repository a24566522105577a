/*
 * Builds the SQL for reading, picking, checking, saving and deleting age classes, and reads
 * fight-rule defaults from the settings file. Saving puts the sixteen columns of the spalten table
 * into SqlFelder and chooses insert or update. When a weight-table description is given, it first
 * plans the weight classes and then writes them in the same transaction as the age class.
 */
#include "masterdata/altersklassen.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/tdm.h"
#include "masterdata/gewichtsklassen.h"

namespace {

// The type letter is passed unchanged to SqlFelder::anfuegen with the column's value.
struct Spalte {
    const char* name;
    char typ;
};

// The order of the statements: the first fourteen are updated, the last two are the key.
constexpr Spalte spalten[] = {
    {"AKGEWT", 'T'}, {"AKJGMI", 'N'}, {"AKJGMA", 'N'}, {"AKTEXT", 'T'}, {"AKMW", 'T'},   {"AKKATI", 'N'},
    {"AKGSTI", 'N'}, {"AKWAZA", 'N'}, {"AKYUKO", 'N'}, {"AK2WAZ", 'N'}, {"AKMSHD", 'N'}, {"AKRSTR", 'T'},
    {"AKHGTM", 'N'}, {"AKHTG2", 'N'}, {"AKWKNR", 'N'}, {"AKAKID", 'T'},
};
// This must equal the number of non-key entries at the front of spalten. The update sets that many
// columns and takes the key from klasse_bedingung.
constexpr int geaenderte_spalten = 14;

// Positive values are capped at 9999; zero, negative or unreadable values give no value. Example:
// 12000 gives 9999.
std::optional<int> positiv(const QString& abschnitt, const QString& schluessel)
{
    const qint64 zahl = ziffern_zahl(ini_lesen(abschnitt, schluessel));
    if (zahl > 0)
        return int(qMin<qint64>(zahl, 9999));
    return std::nullopt;
}

// True only when the read number is exactly 1.
bool eins(const QString& abschnitt, const QString& schluessel)
{
    return ziffern_zahl(ini_lesen(abschnitt, schluessel)) == 1;
}

Sql klasse_bedingung(int wknr, const QString& akid)
{
    return Sql(" where AKWKNR = ? and AKAKID = ?", {wknr, sql_text(akid)});
}

} // namespace

Sql altersklassen_abfrage(int wknr)
{
    return Sql("select * from Klassen where AKWKNR = ? order by AKAKID", {wknr});
}

// A prefix match without regard to case: the filter is upper-cased and escaped for LIKE, and then
// % is appended. Example: "u1" matches identifiers starting with "U1".
Sql altersklassen_auswahl(int wknr, const QString& filter)
{
    Sql sql("select * from Klassen where AKWKNR = ?", {wknr});
    if (!filter.isEmpty())
        sql.plus(" and upper(AKAKID) like ? escape '\\'", like_text(sql_text(gross(filter))) + QLatin1Char('%'));
    sql += " order by AKAKID";
    return sql;
}

Sql gewichtsklassen_auswahl(int wknr, const QString& akid, const QString& filter)
{
    Sql sql("select * from Gew_Klassen where GKWKNR = ? and GKAKID = ?", {wknr, sql_text(akid)});
    if (!filter.isEmpty())
        sql.plus(" and upper(GKGEWK) like ? escape '\\'", like_text(sql_text(gross(filter))) + QLatin1Char('%'));
    sql += " order by GKSORT";
    return sql;
}

bool altersklasse_vorhanden(Tdm& dm, int wknr, const QString& akid)
{
    return dm.anzahl_Saetze(Sql("select * from KLASSEN") + klasse_bedingung(wknr, akid)) > 0;
}

bool altersklasse_hat_starter(Tdm& dm, int wknr, const QString& akid)
{
    return dm.anzahl_Saetze(Sql("select * from starter where STWKNR = ? and STAKID = ?", {wknr, sql_text(akid)})) > 0;
}

Altersklassenergebnis altersklasse_speichern(Tdm& dm, int wknr, const Spaltenwerte& werte, bool neu,
                                             const std::optional<QString>& gewichtstabelle)
{
    Altersklassenergebnis ergebnis;
    const QString akid = werte.value(QStringLiteral("AKAKID"));
    SqlFelder f;
    for (const Spalte& s : spalten) {
        const QString name = QString::fromLatin1(s.name);
        // The competition number always comes from the argument, never from the window's values.
        const QString wert = name == QLatin1String("AKWKNR") ? QString::number(wknr) : werte.value(name);
        f.anfuegen(name, QLatin1Char(s.typ), wert);
    }
    const Sql anweisung = neu ? Sql("Insert into Klassen ") + f.sql_insert_liste(f.anzahl())
                              : Sql("Update Klassen set ") + f.sql_set_liste(geaenderte_spalten)
                                    + klasse_bedingung(wknr, akid);

    Gewichtsklassenplan plan;
    // Notice 3001 only warns that the class already has participants; saving still goes ahead.
    if (gewichtstabelle) {
        if (altersklasse_hat_starter(dm, wknr, akid))
            ergebnis.hinweise.append({3001, meldungstext(3001), meldungsart(3001)});
        plan = gewichtsklassen_planen(*gewichtstabelle);
        ergebnis.hinweise += plan.hinweise;
    }
    ergebnis.ok = dm.transaktion([&] {
        int geaendert = 0;
        // An update that matches no row counts as failure and rolls back the transaction.
        if (!dm.Execute_SQL(anweisung, &geaendert) || (!neu && geaendert == 0))
            return false;
        return !gewichtstabelle || gewichtsklassen_schreiben(dm, wknr, akid, plan);
    });
    // On failure the notices are dropped, so the caller sees only ok == false.
    if (!ergebnis.ok)
        ergebnis.hinweise.clear();
    return ergebnis;
}

Loeschergebnis altersklasse_loeschen(Tdm& dm, int wknr, const QString& akid)
{
    // The check runs first; the age class and its weight classes are deleted only when it reports
    // no participants.
    return loeschen_wenn_unbenutzt(dm, [&] { return altersklasse_hat_starter(dm, wknr, akid); },
                                   {Sql("delete from Klassen") + klasse_bedingung(wknr, akid),
                                    Sql("delete from Gew_Klassen where GKWKNR = ? and GKAKID = ?", {wknr, sql_text(akid)})});
}

// Settings that are unset or not positive stay empty and are not applied. The three flags are set
// only when their setting is exactly 1.
Kampfregelvorgaben lesen_params_aus_ini()
{
    Kampfregelvorgaben v;
    v.haltegr_ippon = positiv(QStringLiteral("anzeige"), QStringLiteral("haltegr_ippon"));
    v.haltegr_waza = positiv(QStringLiteral("anzeige"), QStringLiteral("haltegr_waza"));
    v.max_shido = positiv(QStringLiteral("control"), QStringLiteral("Max_Shido"));
    v.strafen = positiv(QStringLiteral("sieger"), QStringLiteral("strafen"));
    v.ohne_waza = eins(QStringLiteral("control"), QStringLiteral("ohne_waza"));
    v.ohne_yuko = eins(QStringLiteral("control"), QStringLiteral("ohne_yuko"));
    v.waza2ippon = eins(QStringLiteral("control"), QStringLiteral("waza2ippon"));
    return v;
}
