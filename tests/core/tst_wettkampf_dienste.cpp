// Competitions: creation, update and the deletion of a competition with all its data.

#include "core/wettkampf_dienste.h"
#include "tests/support/testdatenbank.h"

#include <QLocale>
#include <QSqlRecord>
#include <QTest>

namespace {

// Every table that carries a competition number.
const QList<QPair<QString, QString>> wettkampftabellen = {
    {QStringLiteral("wettkampf"), QStringLiteral("WKWKNR")},    {QStringLiteral("starter"), QStringLiteral("STWKNR")},
    {QStringLiteral("klassen"), QStringLiteral("AKWKNR")},      {QStringLiteral("gew_klassen"), QStringLiteral("GKWKNR")},
    {QStringLiteral("vereine"), QStringLiteral("VEWKNR")},      {QStringLiteral("wk_protokoll"), QStringLiteral("WPWKNR")},
    {QStringLiteral("wk_liste"), QStringLiteral("WLWKNR")},     {QStringLiteral("matten_belegung"), QStringLiteral("MBWKNR")},
    {QStringLiteral("temp_vereine"), QStringLiteral("TMWKNR")},  {QStringLiteral("kampf_reservierung"), QStringLiteral("KRWKNR")},
    {QStringLiteral("kampf_ereignis"), QStringLiteral("KEWKNR")}, {QStringLiteral("klassen_regelwerk"), QStringLiteral("RWWKNR")},
    {QStringLiteral("tafel_sitzung"), QStringLiteral("TSWKNR")},  {QStringLiteral("kampf_zeiten"), QStringLiteral("KZWKNR")},
};

// A competition with one row in every per-competition table.
void voller_wettkampf(TestDatenbank& t, int nr)
{
    // Only the statements below bind nr directly. The deletion test expects exactly one row per
    // listed table for each of two numbers, so these helper calls must also yield one row under nr
    // each.
    t.wettkampf(nr, QStringLiteral("Turnier %1").arg(nr));
    t.altersklasse(QStringLiteral("U18"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"));
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
    t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS) values (?, 'U18', '-60', 'POOL5', 1)", {nr}));
    t.ausfuehren(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS) values (?, 'U18', '-60', 1)", {nr}));
    t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT) values (?, 'M1')", {nr}));
    // TMLFDN also takes nr, so the two competitions built in one database get different TMLFDN
    // values.
    t.ausfuehren(Sql("insert into temp_vereine (TMLFDN, TMWKNR, TMLOS) values (?, ?, 1)", {nr, nr}));
    t.ausfuehren(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT) values (?, 'U18', '-60', 1, 'M1')", {nr}));
    t.ausfuehren(Sql("insert into kampf_ereignis (KEWKNR, KEAKID, KEGEWK, KELPOS, KELFDN, KEMS) values (?, 'U18', '-60', 1, 1, 0)",
                     {nr}));
    // The TSINST value t1, t2 and so on differs per competition, so two calls never write the same
    // instance name.
    t.ausfuehren(Sql("insert into tafel_sitzung (TSINST, TSWKNR, TSMATT) values (?, ?, 'M1')", {QStringLiteral("t%1").arg(nr), nr}));
    t.ausfuehren(Sql("insert into klassen_regelwerk (RWWKNR, RWAKID, RWJAHR) values (?, 'U18', '2025')", {nr}));
    t.ausfuehren(Sql("insert into kampf_zeiten (KZWKNR, KZAKID, KZGEWK, KZLPOS, KZMATT) values (?, 'U18', '-60', 1, 'M1')", {nr}));
}

// Counts the rows of every listed table for competition nr. Table and column names go into the
// text from the fixed list; only nr is bound as a parameter.
QMap<QString, int> zeilen_je_tabelle(TestDatenbank& t, int nr)
{
    QMap<QString, int> anzahl;
    for (const auto& [tabelle, spalte] : wettkampftabellen)
        anzahl[tabelle] = t.dm.anzahl_Saetze(Sql(QStringLiteral("select * from %1 where %2 = ?").arg(tabelle, spalte), {nr}));
    return anzahl;
}

// Expected result for zeilen_je_tabelle: every listed table mapped to n. A QMap compare checks
// keys and values, so one table off by a row fails the whole compare.
QMap<QString, int> je_tabelle(int n)
{
    QMap<QString, int> anzahl;
    for (const auto& paar : wettkampftabellen)
        anzahl[paar.first] = n;
    return anzahl;
}

} // namespace

class TstWettkampfDienste : public QObject {
    Q_OBJECT
private slots:
    // Expected strings such as 12,50 and 01.01.2024 assume the German locale as default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Rows added by test_engines() become global data, so QtTest runs every test below once per
    // row.
    void initTestCase_data() { test_engines(); }

    void anlegen_und_aendern()
    {
        KV_TESTDB(t);
        WettkampfKopf kopf{QStringLiteral("O'Neil-Pokal"), QStringLiteral("1.1.24"), QStringLiteral("Bonn"),
                           QStringLiteral("Frau Berg"), QStringLiteral("12,5"), QStringLiteral("Hinweis")};
        // Meldung 0 means the header passed. The check also rewrites fields, as the next line
        // shows: the date 1.1.24 becomes 01.01.2024.
        QCOMPARE(pruefe_wettkampf_kopf(kopf).meldung, 0);
        QCOMPARE(kopf.datum, QStringLiteral("01.01.2024"));

        // the first competition of an empty database gets number 1
        QCOMPARE(wettkampf_anlegen(t.dm, kopf, QStringLiteral("anna")), 1);
        auto q = t.dm.abfrage(Sql("select * from wettkampf where WKWKNR = 1"));
        QVERIFY(q && q->next());
        const QSqlRecord r = q->record();
        // The apostrophe of O'Neil comes back as ´, so the stored name holds no plain single
        // quote.
        QCOMPARE(r.value(QStringLiteral("WKBEZ")).toString(), QStringLiteral("O´Neil-Pokal"));
        // Dates are stored as yyyymmdd integers, so 01.01.2024 gives 20240101. WKERDA, the
        // creation date, is checked the same way against 20240000.
        QCOMPARE(r.value(QStringLiteral("WKDATU")).toInt(), 20240101);
        QCOMPARE(r.value(QStringLiteral("WKSGLD")).toDouble(), 12.5);
        // WKERUS and WKUSER both start as the creating user; the change below shows that only
        // WKUSER follows later edits.
        QCOMPARE(r.value(QStringLiteral("WKERUS")).toString(), QStringLiteral("anna"));
        QCOMPARE(r.value(QStringLiteral("WKUSER")).toString(), QStringLiteral("anna"));
        QVERIFY(r.value(QStringLiteral("WKERDA")).toInt() > 20240000);

        const auto gelesen = lies_wettkampf(t.dm, 1);
        QVERIFY(gelesen);
        QCOMPARE(gelesen->datum, QStringLiteral("01.01.2024"));
        // Reading formats the stored 12.5 back with a comma and two decimals.
        QCOMPARE(gelesen->startgeld, QStringLiteral("12,50"));
        QCOMPARE(gelesen->ort, QStringLiteral("Bonn"));
        // A number with no row gives an empty result, not a default header.
        QVERIFY(!lies_wettkampf(t.dm, 7));

        // With competition 1 present, the second creation returns 2.
        QCOMPARE(wettkampf_anlegen(t.dm, kopf, QStringLiteral("anna")), 2);
        // The change starts from the header as read, so every field not overwritten here keeps the
        // values read from competition 1.
        WettkampfKopf neu = *gelesen;
        neu.bez = QStringLiteral("Stadtmeisterschaft");
        neu.datum = QStringLiteral("15.03.2026");
        QVERIFY(wettkampf_aendern(t.dm, 2, neu, QStringLiteral("bernd")));
        const auto zwei = lies_wettkampf(t.dm, 2);
        QCOMPARE(zwei->bez, QStringLiteral("Stadtmeisterschaft"));
        QCOMPARE(zwei->datum, QStringLiteral("15.03.2026"));
        QCOMPARE(t.dm.wert(Sql("select WKERUS from wettkampf where WKWKNR = 2"))->toString(), QStringLiteral("anna"));
        QCOMPARE(t.dm.wert(Sql("select WKUSER from wettkampf where WKWKNR = 2"))->toString(), QStringLiteral("bernd"));
        // the other competition is untouched
        QCOMPARE(lies_wettkampf(t.dm, 1)->bez, QStringLiteral("O´Neil-Pokal"));

        const auto liste = wettkampf_liste(t.dm);
        QVERIFY(liste);
        QCOMPARE(liste->size(), 2);
        // Competition 2 now carries 15.03.2026, later than the 01.01.2024 of competition 1, so it
        // heads the list.
        QCOMPARE(liste->first().nr, 2);  // newest date first
    }

    void startgeld_behaelt_zwei_stellen()
    {
        KV_TESTDB(t);
        WettkampfKopf kopf = neuer_wettkampf_kopf();
        // The amount must stay exact through storage as 12345.67 and come back as 12345,67.
        kopf.startgeld = QStringLiteral("12345,67");
        QCOMPARE(pruefe_wettkampf_kopf(kopf).meldung, 0);
        QCOMPARE(wettkampf_anlegen(t.dm, kopf, QStringLiteral("anna")), 1);
        QCOMPARE(t.dm.wert(Sql("select WKSGLD from wettkampf where WKWKNR = 1"))->toDouble(), 12345.67);
        QCOMPARE(lies_wettkampf(t.dm, 1)->startgeld, QStringLiteral("12345,67"));
        // Each of these gives error 21003: non-finite words, a negative amount, and three digits
        // after either separator, which could be a thousands separator.
        for (const char* falsch : {"inf", "nan", "-5", "1.234", "12,345"}) {
            kopf.startgeld = QString::fromLatin1(falsch);
            QCOMPARE(pruefe_wettkampf_kopf(kopf).meldung, 21003);
        }
        // A dot is accepted as the decimal separator too; 7.5 reads back as 7,50 after the change.
        kopf.startgeld = QStringLiteral("7.5");
        QCOMPARE(pruefe_wettkampf_kopf(kopf).meldung, 0);
        QVERIFY(wettkampf_aendern(t.dm, 1, kopf, QStringLiteral("anna")));
        QCOMPARE(lies_wettkampf(t.dm, 1)->startgeld, QStringLiteral("7,50"));
    }

    void loeschen_leert_jede_wettkampftabelle()
    {
        KV_TESTDB(t);
        // Two full competitions in one database show that the deletion touches only its own
        // number.
        voller_wettkampf(t, 1);
        voller_wettkampf(t, 2);
        QCOMPARE(zeilen_je_tabelle(t, 1), je_tabelle(1));

        QVERIFY(wettkampf_loeschen(t.dm, 1));
        // After deleting 1, no listed table has a row for 1, and each still has one for 2.
        QCOMPARE(zeilen_je_tabelle(t, 1), je_tabelle(0));
        QCOMPARE(zeilen_je_tabelle(t, 2), je_tabelle(1));
    }

    void loeschen_ganz_oder_gar_nicht()
    {
        KV_TESTDB(t);
        voller_wettkampf(t, 1);
        // a table that cannot be reached makes one of the statements fail
        t.ausfuehren(Sql("alter table matten_belegung rename to matten_weg"));
        // The deletion must report failure and must not leave a transaction open.
        QVERIFY(!wettkampf_loeschen(t.dm, 1));
        QVERIFY(!t.dm.in_transaktion());
        t.ausfuehren(Sql("alter table matten_weg rename to matten_belegung"));
        // With the table back under its name every row of competition 1 is still there, so the
        // deletes that ran before the failing one were undone as well.
        QCOMPARE(zeilen_je_tabelle(t, 1), je_tabelle(1));

        // Once every table is reachable, the same deletion succeeds in full.
        QVERIFY(wettkampf_loeschen(t.dm, 1));
        QCOMPARE(zeilen_je_tabelle(t, 1), je_tabelle(0));
    }
};

QTEST_GUILESS_MAIN(TstWettkampfDienste)
#include "tst_wettkampf_dienste.moc"
