/*
 * auf_version undoes upgrade steps newest first, each guarded by its own version bound, so a lower
 * target runs every step above it; spalten_entfernen and tafeltabellen_5410 are pieces of it.
 * katalog, with zeilen, turns a database into a sorted list of strings, so two databases compare
 * equal when their tables, views, columns and lookup rows match, whatever the order of columns or
 * rows. Every function works through SQL on the connection that TestDatenbank or Tdm holds.
 */
#pragma once
// Databases of older schema versions, made from a fresh one by taking away
// what the later upgrade steps add, and a catalogue that tells two databases
// apart: tables and views with their columns, lookup rows and list templates.

#include "core/schema_aktualisierung.h"
#include "tests/support/testdatenbank.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

// Drops each named column with its own ALTER TABLE statement, in the order given; the names go
// into the SQL as they are.
inline void spalten_entfernen(TestDatenbank& t, const char* tabelle, const QStringList& spalten)
{
    for (const QString& spalte : spalten)
        t.ausfuehren(Sql(QStringLiteral("alter table %1 drop column %2").arg(QLatin1String(tabelle), spalte)));
}

// The claim and event tables as version 5410 made them (one claim per mat,
// the events of a mat).
inline void tafeltabellen_5410(TestDatenbank& t)
{
    // The current tables go first, tafel_sitzung included, which the 5410 form does not have; then
    // the two older tables are made anew.
    for (const char* tabelle : {"tafel_sitzung", "kampf_reservierung", "kampf_ereignis"})
        t.ausfuehren(Sql(QStringLiteral("drop table ") + QLatin1String(tabelle)));
    // The unique constraint on KRWKNR and KRMATT allows one row per mat for each KRWKNR value,
    // besides the primary key on the list position.
    t.ausfuehren(Sql("CREATE TABLE kampf_reservierung ("
                     " KRWKNR integer NOT NULL, KRAKID varchar(20) NOT NULL, KRGEWK varchar(10) NOT NULL,"
                     " KRLPOS integer NOT NULL, KRMATT varchar(60) NOT NULL, KRBLAU integer NOT NULL DEFAULT 0,"
                     " KRWEIS integer NOT NULL DEFAULT 0, KRREGL varchar(1000) NOT NULL DEFAULT '',"
                     " KRDATU integer NOT NULL DEFAULT 0, KRZEIT integer NOT NULL DEFAULT 0,"
                     " CONSTRAINT pk_kampf_reservierung PRIMARY KEY (KRWKNR, KRAKID, KRGEWK, KRLPOS),"
                     " CONSTRAINT uq_kampf_reservierung_matte UNIQUE (KRWKNR, KRMATT))"));
    t.ausfuehren(Sql("CREATE TABLE kampf_ereignis ("
                     " KEWKNR integer NOT NULL, KEMATT varchar(60) NOT NULL, KELFDN integer NOT NULL,"
                     " KEMS bigint NOT NULL, KETAST varchar(20) NOT NULL DEFAULT '',"
                     " CONSTRAINT pk_kampf_ereignis PRIMARY KEY (KEWKNR, KEMATT, KELFDN))"));
}

// Turns a fresh database into one of `version` (5000 ... 5430).
inline void auf_version(TestDatenbank& t, int version)
{
    // Each bound is a strict less-than, so a version keeps what its own step added. Example: 5300
    // runs the blocks for 5430, 5420, 5410, 5400 and 5301, but not those for 5300, 5050 or 5030.
    if (version < 5430)
        t.ausfuehren(Sql("drop table kampf_zeiten"));
    // Below 5420 the tables take their 5410 form; at 5420 and 5430 only KRVORM is dropped. Below
    // 5410 they are rebuilt here and then dropped by the next block.
    if (version < 5420)
        tafeltabellen_5410(t);
    else if (version < 5440)
        spalten_entfernen(t, "kampf_reservierung", {QStringLiteral("KRVORM")});
    if (version < 5410) {
        // Below 5410 the tables made just above go again, together with klassen_regelwerk.
        for (const char* tabelle : {"kampf_reservierung", "kampf_ereignis", "klassen_regelwerk"})
            t.ausfuehren(Sql(QStringLiteral("drop table ") + QLatin1String(tabelle)));
    }
    if (version < 5400) {
        // List templates of the types STICHUP, STICHDOWN and BESTOF3 leave both template tables,
        // and the POOL8 template gets its text back.
        t.ausfuehren(Sql("delete from listdef where LDLTYP in ('STICHUP', 'STICHDOWN', 'BESTOF3')"));
        t.ausfuehren(Sql("delete from listkopf where LKLTYP in ('STICHUP', 'STICHDOWN', 'BESTOF3')"));
        t.ausfuehren(Sql("update listdef set LDTEXT = 'Pool' where LDLTYP = 'POOL8'"));
        // an older form of the medal view, with other columns
        t.ausfuehren(Sql("drop view v_medaillen_verband"));
        // The view is made again with only VEVERB and a count, so katalog sees those two columns.
        t.ausfuehren(Sql("create view v_medaillen_verband as select VEVERB, count(*) as ANZAHL from vereine group by VEVERB"));
    }
    if (version < 5301) {
        // The Infotexte lookup goes with both its head and its rows.
        t.ausfuehren(Sql("delete from tabkopf where TKTAB = 'Infotexte'"));
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Infotexte'"));
        // mats an organiser had entered already: the step replaces them
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Matten' and TPKEY <> 'M1'"));
        // The one remaining row, M1, gets the text Alte Matte and an empty TPZUS1.
        t.ausfuehren(Sql("update tabpos set TPBEZ = 'Alte Matte', TPZUS1 = '' where TPTAB = 'Matten'"));
    }
    if (version < 5300) {
        // The Strafen lookup goes, and the klassen columns below are dropped one by one.
        t.ausfuehren(Sql("delete from tabkopf where TKTAB = 'Strafen'"));
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Strafen'"));
        spalten_entfernen(t, "klassen",
                          {QStringLiteral("AKWAZA"), QStringLiteral("AKYUKO"), QStringLiteral("AK2WAZ"),
                           QStringLiteral("AKMSHD"), QStringLiteral("AKHGTM"), QStringLiteral("AKHTG2"),
                           QStringLiteral("AKRSTR")});
    }
    if (version < 5050) {
        // The Streichungen lookup goes with both its head and its rows.
        t.ausfuehren(Sql("delete from tabkopf where TKTAB = 'Streichungen'"));
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Streichungen'"));
    }
    if (version < 5030)
        spalten_entfernen(t, "starter", {QStringLiteral("STSORT")});
    // Last, the version row takes the target version twice: as text from versionstext and as a
    // number.
    t.ausfuehren(Sql("update tabpos set TPKEY = ?, TPWERT = ? where TPTAB = 'DB-VER'", {versionstext(version), version}));
}

// Each row becomes "table col=value|…" with lower-cased column names and the pairs sorted, and the
// rows are sorted too, so neither column order nor row order matters. A failed query yields one
// line with the error text instead.
inline QStringList zeilen(Tdm& dm, const char* tabelle)
{
    QStringList ergebnis;
    auto q = dm.abfrage(Sql(QStringLiteral("select * from ") + QLatin1String(tabelle)));
    if (!q)
        return {QStringLiteral("Fehler: ") + dm.letzter_fehler()};
    while (q->next()) {
        QStringList werte;
        const QSqlRecord r = q->record();
        for (int i = 0; i < r.count(); ++i)
            werte << r.fieldName(i).toLower() + QLatin1Char('=') + r.value(i).toString();
        std::sort(werte.begin(), werte.end());
        ergebnis << QLatin1String(tabelle) + QLatin1Char(' ') + werte.join(QLatin1Char('|'));
    }
    std::sort(ergebnis.begin(), ergebnis.end());
    return ergebnis;
}

// Tables and views with their columns (in any order: an added column comes
// last), then every row of the lookup tables and list templates.
inline QStringList katalog(Tdm& dm)
{
    QStringList ergebnis;
    const QSqlDatabase db = dm.db();
    for (const QSql::TableType art : {QSql::Tables, QSql::Views}) {
        QStringList namen;
        // Names starting with sqlite_ are left out; the rest are lower-cased before sorting.
        for (const QString& name : db.tables(art))
            if (!name.startsWith(QLatin1String("sqlite_")))
                namen << name.toLower();
        std::sort(namen.begin(), namen.end());
        for (const QString& name : std::as_const(namen)) {
            const QSqlRecord r = db.record(name);
            QStringList spalten;
            for (int i = 0; i < r.count(); ++i) {
                const QSqlField f = r.field(i);
                // A column is described by name, type name, length and required status, so a
                // change to any of these makes the catalogue differ; sorting keeps a column added
                // at the end from shifting the others.
                spalten << QStringLiteral("%1 %2 %3 %4")
                               .arg(f.name().toLower(), QLatin1String(f.metaType().name()))
                               .arg(f.length())
                               .arg(f.requiredStatus());
            }
            std::sort(spalten.begin(), spalten.end());
            // Tables and views carry different prefixes, so a view replaced by a table of the same
            // name shows as a difference.
            ergebnis << (art == QSql::Views ? QStringLiteral("Sicht ") : QStringLiteral("Tabelle ")) + name + QLatin1String(": ")
                    + spalten.join(QStringLiteral(", "));
        }
    }
    // Rows of the lookup and list template tables follow, each table's rows sorted by zeilen.
    for (const char* tabelle : {"tabkopf", "tabpos", "listkopf", "listdef"})
        ergebnis << zeilen(dm, tabelle);
    return ergebnis;
}
