// Texts are checked against their column before any SQL runs: both engines
// refuse the same over-long texts and control characters with the same clear
// message, and the widths are the schema's own.

#include "core/teilnehmer_dienste.h"
#include "core/textpruefung.h"
#include "tests/support/testdatenbank.h"

#include <QLocale>
#include <QTest>

// Checks the two pure functions without a database: which column each `?` of a statement fills,
// and which message a text gets against a given width.
class TstTextpruefung : public QObject {
    Q_OBJECT
private slots:
    // An empty QString in the expected list marks a placeholder that fills no plain column. An
    // empty list with an empty table marks a statement that cannot be mapped. The table is
    // expected in lower case even where the statement writes "Starter".
    void platzhalter_spalten_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QStringList>("spalten");
        QTest::newRow("insert") << QStringLiteral("Insert into Starter  (STNAME, STWKNR) values (?, ?) ")
                                << QStringLiteral("starter") << QStringList{QStringLiteral("STNAME"), QStringLiteral("STWKNR")};
        // The `?` inside coalesce(...) is part of an expression and yields an empty entry. The `?`
        // inside the literal 'a,?' is not a placeholder at all, so only two entries stand against
        // three columns.
        QTest::newRow("insert mit Ausdruck")
            << QStringLiteral("insert into vereine (VENAME, VESGLD, VETEXT) values (?, coalesce(?, 0), 'a,?')")
            << QStringLiteral("vereine") << QStringList{QStringLiteral("VENAME"), QString()};
        // Each row of values maps anew onto the same column list, so the columns repeat per row.
        // The `?` inside upper(...) gives an empty entry like any other expression.
        QTest::newRow("insert mehrerer Zeilen")
            << QStringLiteral("insert into wk_liste (WLTEXT, WLLPOS) values (?, ?), (upper(?), ?) ,(?, ?)")
            << QStringLiteral("wk_liste")
            << QStringList{QStringLiteral("WLTEXT"), QStringLiteral("WLLPOS"), QString(), QStringLiteral("WLLPOS"),
                           QStringLiteral("WLTEXT"), QStringLiteral("WLLPOS")};
        // The second row has one value for two columns, so nothing is mapped and no table is
        // reported, rather than a partial list.
        QTest::newRow("insert, Zeilen ungleich lang")
            << QStringLiteral("insert into wk_liste (WLTEXT, WLLPOS) values (?, ?), (?)") << QString() << QStringList{};
        // Only the set part is mapped. The two placeholders of the where clause get no entries, so
        // the list is shorter than the number of `?`.
        QTest::newRow("update, where nicht zugeordnet")
            << QStringLiteral("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ?") << QStringLiteral("starter")
            << QStringList{QStringLiteral("STPLTZ")};
        // The word "where" inside the string literal must not end the set part. WLSORT + ? is an
        // expression and gives an empty entry, while WLWRTG = ? maps directly.
        QTest::newRow("update mit where im Text und Ausdruck")
            << QStringLiteral("update wk_liste set WLTEXT = 'x where, y', WLSORT = WLSORT + ?, WLWRTG = ? where WLLPOS = ?")
            << QStringLiteral("wk_liste") << QStringList{QString(), QStringLiteral("WLWRTG")};
        // The placeholder of the subquery gives an empty entry, and the subquery's own where does
        // not end the set list, so STTEXT is still found.
        QTest::newRow("update mit Unterabfrage")
            << QStringLiteral("update starter set STSTAT = (select max(x) from t where y = ?), STTEXT = ?")
            << QStringLiteral("starter") << QStringList{QString(), QStringLiteral("STTEXT")};
        // A select, and an insert fed by a select, have no value list to map, so no table and no
        // columns come back.
        QTest::newRow("select") << QStringLiteral("select * from starter where STNAME = ?") << QString() << QStringList{};
        QTest::newRow("insert aus select") << QStringLiteral("insert into wk_liste (WLTEXT) select ? from starter")
                                           << QString() << QStringList{};
    }

    // The function returns the column list and writes the table it found into its second argument,
    // so both are compared.
    void platzhalter_spalten()
    {
        QFETCH(QString, sql);
        QFETCH(QString, tabelle);
        QFETCH(QStringList, spalten);
        QString gefunden;
        QCOMPARE(::platzhalter_spalten(sql, gefunden), spalten);
        QCOMPARE(gefunden, tabelle);
    }

    // An empty expected message means the text is accepted. A width of 0 means no length limit,
    // but control characters are still refused.
    void text_fehler_data()
    {
        QTest::addColumn<QString>("wert");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("fehler");
        // A text exactly at the width passes. One character more is refused with the column, the
        // actual count (6) and the maximum (5).
        QTest::newRow("genau die Breite") << QString(5, QLatin1Char('x')) << 5 << QString();
        QTest::newRow("ein Zeichen zu viel") << QString(6, QLatin1Char('x')) << 5
                                             << QStringLiteral("Eingabe zu lang (STNAME): 6 Zeichen, erlaubt sind höchstens 5");
        // Umlauts, ß and the acute accent each count as one character, so these five characters
        // fit a width of 5.
        QTest::newRow("Umlaute und Akzent zählen einfach") << QStringLiteral("Müß´e") << 5 << QString();
        // The last character lies outside the BMP and takes two UTF-16 units, so the QString has
        // size 6. It is still counted once, so 4 + 1 = 5 passes.
        QTest::newRow("Zeichen außerhalb der BMP zählt einfach") << QStringLiteral("abcd\U0001F94B") << 5 << QString();
        // NUL is refused even with width 0, so the control-character check does not depend on a
        // width being set.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << 0
                             << QStringLiteral("Eingabe enthält ein unzulässiges Steuerzeichen (STNAME)");
        // Tab and line feed count as control characters too, even though both rows are far below
        // the width of 30.
        QTest::newRow("Tabulator") << QStringLiteral("a\tb") << 30
                                   << QStringLiteral("Eingabe enthält ein unzulässiges Steuerzeichen (STNAME)");
        QTest::newRow("Zeilenumbruch") << QStringLiteral("a\nb") << 30
                                       << QStringLiteral("Eingabe enthält ein unzulässiges Steuerzeichen (STNAME)");
        // 500 characters against width 0 pass, confirming that 0 turns off the length check.
        QTest::newRow("ohne Breite nur Steuerzeichen") << QString(500, QLatin1Char('x')) << 0 << QString();
    }

    void text_fehler()
    {
        QFETCH(QString, wert);
        QFETCH(int, breite);
        QFETCH(QString, fehler);
        // The column name given here appears in parentheses in every expected message.
        QCOMPARE(::text_fehler(QStringLiteral("STNAME"), wert, breite), fehler);
    }
};

// The same checks on a real database of each engine.
class TstTextpruefungDb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Each test of this class runs once for every engine row that test_engines adds.
    void initTestCase_data() { test_engines(); }

    // Widths come from each engine's catalog. Table and column names match regardless of case, and
    // an empty table name finds WLWRTG by its column alone. An integer column (STSTNR) and a field
    // the table lacks both give 0, meaning no text width.
    void breiten_aus_dem_katalog()
    {
        KV_TESTDB(t);
        QCOMPARE(t.dm.spaltenbreite(QStringLiteral("starter"), QStringLiteral("STNAME")), 30);
        QCOMPARE(t.dm.spaltenbreite(QStringLiteral("Starter"), QStringLiteral("stname")), 30);
        QCOMPARE(t.dm.spaltenbreite(QString(), QStringLiteral("WLWRTG")), 20);
        QCOMPARE(t.dm.spaltenbreite(QStringLiteral("tabpos"), QStringLiteral("TPBEZ")), 255);
        QCOMPARE(t.dm.spaltenbreite(QStringLiteral("starter"), QStringLiteral("STSTNR")), 0);
        QCOMPARE(t.dm.feldbreite(QStringLiteral("wk_liste"), QStringLiteral("TEXT")), 255);
        QCOMPARE(t.dm.feldbreite(QStringLiteral("gew_klassen"), QStringLiteral("TEXT")), 80);
        QCOMPARE(t.dm.feldbreite(QStringLiteral("wk_liste"), QStringLiteral("NAME")), 0);
    }

    // The expected message is matched as a substring, so some rows give only part of it. 30 × ü
    // fits the 30-wide STNAME, which shows characters are counted, not bytes.
    void vor_dem_sql_abgelehnt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("wertung");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("passt") << QString(30, QChar(0xfc)) << QString(20, QLatin1Char('9')) << QString();
        QTest::newRow("Name zu lang") << QString(31, QLatin1Char('x')) << QString()
                                      << QStringLiteral("Eingabe zu lang (STNAME): 31 Zeichen, erlaubt sind höchstens 30");
        QTest::newRow("Name sehr lang") << QString(5000, QLatin1Char('x')) << QString()
                                        << QStringLiteral("Eingabe zu lang (STNAME): 5000 Zeichen");
        // 29 characters plus one double quote are reported as 31. The checked text is one longer
        // than the input, so the quote is counted twice.
        QTest::newRow("Apostrophe machen den Namen länger")
            << QString(29, QLatin1Char('x')) + QLatin1Char('"') << QString() << QStringLiteral("(STNAME): 31 Zeichen");
        QTest::newRow("NUL im Namen") << QStringLiteral("Ab") + QChar(0) << QString()
                                      << QStringLiteral("unzulässiges Steuerzeichen (STNAME)");
        // The name fits here, so only the second statement is refused, through the 20-wide WLWRTG.
        QTest::newRow("Wertung zu lang") << QStringLiteral("Meier") << QString(21, QLatin1Char('9'))
                                         << QStringLiteral("Eingabe zu lang (WLWRTG): 21 Zeichen");
    }

    // Through the desk's service and a plain statement: a refused text sends
    // no statement at all, an accepted one is stored as it is on both engines.
    void vor_dem_sql_abgelehnt()
    {
        QFETCH(QString, name);
        QFETCH(QString, wertung);
        QFETCH(QString, fehler);
        KV_TESTDB(t);
        t.wettkampf(1);
        const int stnr = t.starter(QStringLiteral("Alt"), QStringLiteral("Eva"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        // This is the wk_liste row, with WLLPOS 1, that the update below writes WLWRTG into.
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLPOS) values (1, 'U18', '-60', 1)"));

        Teilnehmer p;
        p.stnr = stnr;
        p.akid = QStringLiteral("U18");
        p.name = name;
        p.gewk = QStringLiteral("-60");
        // each refusal is checked right after its statement: the next one clears it
        QStringList abgelehnt;
        // The service returns the starter number on success, so a match with stnr means the name
        // was stored.
        const bool gespeichert = teilnehmer_speichern(t.dm, 1, p, false) == stnr;
        abgelehnt << t.dm.eingabefehler();
        // The wertung travels as a placeholder value and is checked against WLWRTG. The two where
        // values are not checked.
        const bool gewertet = t.dm.Execute_SQL(Sql("update wk_liste set WLWRTG = ? where WLWKNR = ? and WLLPOS = ?",
                                                   {wertung, 1, 1}));
        abgelehnt << t.dm.eingabefehler();
        // Read right after the second statement, before the select below can replace it.
        const QString letzter = t.dm.letzter_fehler();
        // If the save was refused, the starter still has the name "Alt" given when it was created.
        const QString stname = t.dm.wert(Sql("select STNAME from starter where STSTNR = ?", {stnr}))->toString();
        if (fehler.isEmpty()) {
            QVERIFY2(gespeichert && gewertet, qPrintable(t.dm.letzter_fehler()));
            QCOMPARE(stname, name);
            QCOMPARE(t.dm.wert(Sql("select WLWRTG from wk_liste where WLLPOS = 1"))->toString(), wertung);
            // Both statements were accepted, so neither left an input error.
            QCOMPARE(abgelehnt, (QStringList{QString(), QString()}));
            return;
        }
        // Every failing row is bad in exactly one of name or wertung, so exactly one statement
        // must be refused.
        QCOMPARE(int(gespeichert) + int(gewertet), 1);
        // The message must come from the refused statement, and the other one's must be empty.
        const QString meldung = abgelehnt.at(gespeichert ? 1 : 0);
        QVERIFY2(meldung.contains(fehler), qPrintable(meldung));
        QCOMPARE(abgelehnt.at(gespeichert ? 0 : 1), QString());
        // the last failure is the check's, not one of the database
        if (!gewertet)
            QCOMPARE(letzter, meldung);
        // An unchanged "Alt" after a refused save shows that no update of the name reached the
        // database.
        QCOMPARE(stname, gespeichert ? name : QStringLiteral("Alt"));
    }

    // A number too large for its integer column is refused before any SQL
    // on both engines (SQLite would keep it and read back something else,
    // PostgreSQL would answer with a raw 22003); where clauses stay free.
    void zahl_vor_dem_sql_abgelehnt_data()
    {
        // Both values are bounds of a signed 32-bit column: the first row stores both extremes,
        // and the other rows go one step past them.
        QTest::addColumn<QString>("jahrgang");
        QTest::addColumn<QString>("setzplatz");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("größte Zahl der Spalte") << "2147483647" << "-2147483648" << QString();
        QTest::newRow("Jahrgang zu groß") << "99999999999" << "0"
                                          << "Zahl zu groß (STJG): 99999999999, erlaubt sind höchstens 2147483647";
        QTest::newRow("Setzplatz zu klein") << "0" << "-2147483649"
                                            << "Zahl zu klein (STSETZ): -2147483649, erlaubt sind mindestens -2147483648";
    }
    void zahl_vor_dem_sql_abgelehnt()
    {
        QFETCH(QString, jahrgang);
        QFETCH(QString, setzplatz);
        QFETCH(QString, fehler);
        KV_TESTDB(t);
        t.wettkampf(1);
        const int stnr = t.starter(QStringLiteral("Alt"), QStringLiteral("Eva"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        Teilnehmer p;
        p.stnr = stnr;
        p.akid = QStringLiteral("U18");
        p.name = QStringLiteral("Alt");
        p.gewk = QStringLiteral("-60");
        // Year and seed place are given as text, and the save converts and checks them.
        p.jahrgang = jahrgang;
        p.setzplatz = setzplatz;
        const bool gespeichert = teilnehmer_speichern(t.dm, 1, p, false) == stnr;
        // Compared exactly here, since every row gives its full expected message.
        QCOMPARE(t.dm.eingabefehler(), fehler);
        QCOMPARE(gespeichert, fehler.isEmpty());
        if (!gespeichert)
            QCOMPARE(t.dm.letzter_fehler(), fehler);
        auto q = t.dm.abfrage(Sql("select STJG, STSETZ from starter where STSTNR = ?", {stnr}));
        QVERIFY(q && q->next());
        // After a refused save, both columns still hold 0 from the row as t.starter created it.
        QCOMPARE(q->value(0).toLongLong(), gespeichert ? jahrgang.toLongLong() : 0);
        QCOMPARE(q->value(1).toLongLong(), gespeichert ? setzplatz.toLongLong() : 0);
        // a large number compared in a where clause is no column value
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STSTNR = ?", {qint64(99999999999)})), 0);
        QCOMPARE(t.dm.eingabefehler(), QString());
    }

    // A search text with a control character is refused as well, instead of
    // breaking the statement on PostgreSQL only.
    void suche_mit_steuerzeichen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Suchfelder f;
        f.name = QStringLiteral("Me") + QChar(0);
        // The query is refused before it runs, so abfrage returns an empty optional and the input
        // error names the control character.
        QVERIFY(!t.dm.abfrage(teilnehmer_suche(1, f)).has_value());
        QVERIFY2(t.dm.eingabefehler().contains(QStringLiteral("Steuerzeichen")), qPrintable(t.dm.letzter_fehler()));
        f.name = QStringLiteral("Me");
        // The same search without NUL runs, and its success clears the earlier input error.
        QVERIFY(t.dm.abfrage(teilnehmer_suche(1, f)).has_value());
        QCOMPARE(t.dm.eingabefehler(), QString());
    }
};

int main(int argc, char* argv[])
{
    // A core application must exist before the QObject-based tests run.
    QCoreApplication app(argc, argv);
    TstTextpruefung ohne_db;
    TstTextpruefungDb mit_db;
    // qExec returns the number of failed tests, so the OR is nonzero whenever either class has a
    // failure.
    return QTest::qExec(&ohne_db, argc, argv) | QTest::qExec(&mit_db, argc, argv);
}

#include "tst_textpruefung.moc"
