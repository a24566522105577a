/*
 * Tests the automatic status rules for weight classes, then how the overview, the field checks,
 * the shortcut keys and saving use them. `regeln` checks the pure rule `status_automatisch` on its
 * own. The other tests build classes and fight rows through the helpers below, call the
 * database-side functions, and read the stored GKSTAT back. The table in `regeln_data` gives the
 * expected result for each case, and `automatik_schreibt_status` expects `status_automatik` to
 * write those same results.
 */
#include "lists/status_uebersicht.h"
#include "tests/support/testdatenbank.h"

#include <QTest>

namespace {

// `offen` undecided fight rows and `entschieden` decided ones for a class.
void liste(TestDatenbank& t, const QString& akid, const QString& gewk, int offen, int entschieden)
{
    // Positions run 1, 2, …, offen+entschieden, and WLSORT equals the position. The first `offen`
    // rows get status 1 and the rest get 5. For example, (3, 2) gives positions 1–3 at status 1
    // and positions 4–5 at status 5.
    int pos = 1;
    for (int i = 0; i < offen + entschieden; ++i, ++pos)
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTAT, WLSORT) "
                         "values (?, ?, ?, 'KODT32', ?, ?, ?)",
                         {t.lw.wknr(), akid, gewk, pos, i < offen ? 1 : 5, pos}));
    // a starting slot is never an open fight
    t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTAT) values (?, ?, ?, 'KODT32', 1001, 9)",
                     {t.lw.wknr(), akid, gewk}));
}

// Creates the class through the test database, then overwrites its status and mat. A null `matte`
// is written as an empty text, so GKMATT always holds a text.
void klasse(TestDatenbank& t, const QString& akid, const QString& gewk, int status, const QString& matte, int sort)
{
    t.gewichtsklasse(akid, gewk, sort);
    t.ausfuehren(Sql("update gew_klassen set GKSTAT = ?, GKMATT = ? where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                     {status, matte.isNull() ? QStringLiteral("") : matte, t.lw.wknr(), akid, gewk}));
}

// Returns -1 when the class has no row, so a missing class cannot pass as status 0.
int status_von(TestDatenbank& t, const QString& akid, const QString& gewk)
{
    return t.dm.wert(Sql("select GKSTAT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                         {t.lw.wknr(), akid, gewk})).value_or(-1).toInt();
}

} // namespace

class TstStatusUebersicht : public QObject {
    Q_OBJECT
private slots:
    // Runs every test once per engine listed by `test_engines`.
    void initTestCase_data() { test_engines(); }

    void regeln_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("matte");
        QTest::addColumn<int>("offen");
        // `erwartet` is compared with `value_or(-1)`, so -1 means the rule returned no value.
        QTest::addColumn<int>("erwartet");  // -1 = unchanged
        // With a mat and more than four open fights, a new class goes to 4. Three open gives 6,
        // and four open still gives 4, so the boundary lies between three and four.
        QTest::newRow("neu, Matte, viele offen") << 0 << true << 10 << 4;
        // Without a mat, a new class with open fights is left alone.
        QTest::newRow("neu, keine Matte, viele offen") << 0 << false << 10 << -1;
        QTest::newRow("neu, Matte, drei offen") << 0 << true << 3 << 6;
        QTest::newRow("neu, Matte, vier offen") << 0 << true << 4 << 4;
        QTest::newRow("neu, nichts offen") << 0 << false << 0 << 8;
        QTest::newRow("auf der Matte, nichts offen") << 4 << true << 0 << 8;
        QTest::newRow("letzte Kaempfe, zwei offen") << 6 << true << 2 << -1;
        // A finished class whose fights are open again goes back to 6, whatever the number of open
        // fights.
        QTest::newRow("beendet, wieder offen") << 8 << true << 2 << 6;
        QTest::newRow("beendet, viele wieder offen") << 8 << true << 20 << 6;
        QTest::newRow("beendet bleibt") << 8 << false << 0 << -1;
        // A finished class set by hand to 9 stays 9. A hand-set 7 with nothing open still moves to
        // 8.
        QTest::newRow("von Hand 9, fertig") << 9 << false << 0 << -1;
        QTest::newRow("von Hand 7, nichts offen") << 7 << false << 0 << 8;
        QTest::newRow("von Hand 5, Matte, viele offen") << 5 << true << 9 << -1;
    }
    void regeln()
    {
        QFETCH_GLOBAL(Dialekt, engine);
        // `status_automatisch` touches no database, so running it on more than one engine would
        // add nothing.
        if (engine != Dialekt::SQLite)
            QSKIP("pure rule, one engine is enough");
        QFETCH(int, status);
        QFETCH(bool, matte);
        QFETCH(int, offen);
        QFETCH(int, erwartet);
        QCOMPARE(status_automatisch(status, matte, offen).value_or(-1), erwartet);
    }

    void automatik_schreibt_status()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        const QString u18 = QStringLiteral("U18"), u15 = QStringLiteral("U15");
        // A new class with a mat and 10 open fights ends at 4, matching the "neu, Matte, viele
        // offen" row.
        klasse(t, u18, QStringLiteral("-60"), 0, QStringLiteral("M1"), 1);  // mat, 10 open -> 4
        liste(t, u18, QStringLiteral("-60"), 10, 5);
        klasse(t, u18, QStringLiteral("-66"), 0, QStringLiteral("M1"), 2);  // mat, 3 open -> 6
        liste(t, u18, QStringLiteral("-66"), 3, 12);
        klasse(t, u18, QStringLiteral("-73"), 4, QStringLiteral("M2"), 3);  // all decided -> 8
        liste(t, u18, QStringLiteral("-73"), 0, 15);
        // This class has no fight rows at all, so it counts as nothing open and ends at 8 even
        // without a mat.
        klasse(t, u18, QStringLiteral("-81"), 0, QString(), 4);             // no list, no mat -> 8
        klasse(t, u18, QStringLiteral("-90"), 8, QStringLiteral("M2"), 5);  // cancelled again -> 6
        liste(t, u18, QStringLiteral("-90"), 1, 14);
        klasse(t, u18, QStringLiteral("+90"), 9, QString(), 6);             // set by hand, finished
        // U15 lies outside the "U18" filter, so the first run must leave it at 0.
        klasse(t, u15, QStringLiteral("-50"), 0, QString(), 1);             // outside the filter

        // Only U18 classes are updated in this call.
        QVERIFY(status_automatik(t.dm, u18));
        QCOMPARE(status_von(t, u18, QStringLiteral("-60")), 4);
        QCOMPARE(status_von(t, u18, QStringLiteral("-66")), 6);
        QCOMPARE(status_von(t, u18, QStringLiteral("-73")), 8);
        QCOMPARE(status_von(t, u18, QStringLiteral("-81")), 8);
        QCOMPARE(status_von(t, u18, QStringLiteral("-90")), 6);
        QCOMPARE(status_von(t, u18, QStringLiteral("+90")), 9);
        QCOMPARE(status_von(t, u15, QStringLiteral("-50")), 0);

        // the rows as the overview shows them, in GKSORT order, with their lookup texts
        const auto zeilen = gewichtsklassen_lesen(t.dm, u18);
        QVERIFY(zeilen);
        // Six U18 classes come back. The U15 class is filtered out.
        QCOMPARE(zeilen->size(), 6);
        QCOMPARE(zeilen->at(0).gewk, QStringLiteral("-60"));
        // `pkey` joins the age class code and the weight class code.
        QCOMPARE(zeilen->at(0).pkey, QStringLiteral("U18-60"));
        // `offen` is a text, and `balken` is 10 for status 4, which is the value the automatic run
        // wrote.
        QCOMPARE(zeilen->at(0).offen, QStringLiteral("10"));
        QCOMPARE(zeilen->at(0).status_text, QStringLiteral("auf der Matte"));
        QCOMPARE(zeilen->at(0).balken, 10);
        // The -73 class has no open fights, so its `offen` text is empty rather than "0".
        QCOMPARE(zeilen->at(2).offen, QString());
        QCOMPARE(zeilen->at(5).gewk, QStringLiteral("+90"));

        // all age classes with an empty filter
        QVERIFY(status_automatik(t.dm, QString()));
        QCOMPARE(status_von(t, u15, QStringLiteral("-50")), 8);
        QCOMPARE(gewichtsklassen_lesen(t.dm, QString())->size(), 7);
    }

    void unbekannter_status()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // Status 5 is stored here even though `felder_pruefen` shows that status 5 has no table
        // row.
        klasse(t, QStringLiteral("U18"), QStringLiteral("-60"), 5, QString(), 1);
        const auto zeilen = gewichtsklassen_lesen(t.dm, QString());
        QVERIFY(zeilen);
        // A status without a lookup text reads "unbekannt" and gets an empty bar.
        QCOMPARE(zeilen->first().status_text, QStringLiteral("unbekannt"));
        QCOMPARE(zeilen->first().balken, 0);
    }

    void felder_pruefen_data()
    {
        QTest::addColumn<bool>("ist_status");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("wert");
        // Non-numeric and empty status input give 31010. A number without a table row gives 31011.
        // In each failing case `wert` stays empty.
        QTest::newRow("Status mit Buchstabe") << true << QStringLiteral("5a") << 31010 << QString();
        QTest::newRow("Status leer") << true << QString() << 31010 << QString();
        QTest::newRow("Status ohne Tabellenzeile") << true << QStringLiteral("5") << 31011 << QString();
        // Trailing blanks are dropped from the status. For the mat, blanks are dropped anywhere
        // and the key is uppercased, so " m 2" becomes "M2".
        QTest::newRow("Status mit Blanks") << true << QStringLiteral("4  ") << 0 << QStringLiteral("4");
        QTest::newRow("Matte klein mit Blanks") << false << QStringLiteral(" m 2") << 0 << QStringLiteral("M2");
        // A blank mat is accepted as an empty value with no message, while an unknown key gives
        // 31066.
        QTest::newRow("Matte leer") << false << QStringLiteral("  ") << 0 << QString();
        QTest::newRow("Matte unbekannt") << false << QStringLiteral("X") << 31066 << QString();
    }
    void felder_pruefen()
    {
        KV_TESTDB(t);
        QFETCH(bool, ist_status);
        QFETCH(QString, eingabe);
        QFETCH(int, meldung);
        QFETCH(QString, wert);
        const FeldPruefung p = ist_status ? pruefe_status(t.dm, eingabe) : pruefe_matte(t.dm, eingabe);
        QCOMPARE(p.meldung, meldung);
        QCOMPARE(p.wert, wert);
        // The label and bar are checked only for the one status case that passes, which is "4".
        if (ist_status && p.ok()) {
            QCOMPARE(p.bezeichnung, QStringLiteral("auf der Matte"));
            QCOMPARE(p.balken, 10);
        }
    }

    void schnelltasten()
    {
        KV_TESTDB(t);
        // a mat whose shortcut is also a status key, and two mats sharing one
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPZUS1) values ('000', 'Matten', 'M9', 'Matte 9', '2')"));
        // M7 and M8 share the shortcut "x", so that key must resolve to no mat at all.
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPZUS1) values ('000', 'Matten', 'M7', 'Matte 7', 'x')"));
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPZUS1) values ('000', 'Matten', 'M8', 'Matte 8', 'x')"));

        // "4" matches only a status.
        Schnelltaste s = schnelltaste_deuten(t.dm, QStringLiteral("4"));
        QCOMPARE(s.status.value_or(QString()), QStringLiteral("4"));
        QVERIFY(!s.matte);
        // "F2" resolves to mat M2 and no status.
        s = schnelltaste_deuten(t.dm, QStringLiteral("F2"));
        QVERIFY(!s.status);
        QCOMPARE(s.matte.value_or(QString()), QStringLiteral("M2"));
        // "2" is both a status key and M9's shortcut, so both parts are set.
        s = schnelltaste_deuten(t.dm, QStringLiteral("2"));
        QCOMPARE(s.status.value_or(QString()), QStringLiteral("2"));
        QCOMPARE(s.matte.value_or(QString()), QStringLiteral("M9"));
        s = schnelltaste_deuten(t.dm, QStringLiteral("x"));
        QVERIFY(!s.status);
        QVERIFY(!s.matte);
        // a quote typed as a key is only a value
        s = schnelltaste_deuten(t.dm, QStringLiteral("'"));
        QVERIFY(!s.status);
        QVERIFY(!s.matte);

        // Giving a class a mat lifts status 2 to 4. Status 6 keeps its value.
        QCOMPARE(status_mit_matte(QStringLiteral("2")), QStringLiteral("4"));
        QCOMPARE(status_mit_matte(QStringLiteral("6")), QStringLiteral("6"));
    }

    void speichern_und_summe()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        klasse(t, QStringLiteral("U18"), QStringLiteral("-60"), 0, QString(), 1);
        klasse(t, QStringLiteral("U18"), QStringLiteral("-66"), 0, QString(), 2);
        t.verein(1, QStringLiteral("JC"), QStringLiteral("NWJV"));
        // Three starters in -60 and one in -66, so `anzahl` is 3 and 1 and the sum is 4.
        for (int i = 0; i < 3; ++i)
            t.starter(QStringLiteral("A%1").arg(i), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.starter(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("U18"), QStringLiteral("-66"), 1);

        // The apostrophe in the remark comes back as an acute accent.
        QVERIFY(status_speichern(t.dm, QStringLiteral("U18"), QStringLiteral("-66"), 3, QStringLiteral("M1"),
                                 QStringLiteral("Trainer's Wunsch")));
        const auto zeilen = gewichtsklassen_lesen(t.dm, QStringLiteral("U18"));
        QVERIFY(zeilen);
        QCOMPARE(zeilen->at(1).status, 3);
        QCOMPARE(zeilen->at(1).matte, QStringLiteral("M1"));
        QCOMPARE(zeilen->at(1).bemerkung, QStringLiteral("Trainer´s Wunsch"));
        QCOMPARE(zeilen->at(0).anzahl, 3);
        QCOMPARE(summe_anzahl(*zeilen), 4);
        QCOMPARE(zeilen->at(0).status, 0);  // the other class untouched
        // empty mat and remark are stored as empty texts
        QVERIFY(status_speichern(t.dm, QStringLiteral("U18"), QStringLiteral("-60"), 2, QString(), QString()));
        QCOMPARE(gewichtsklassen_lesen(t.dm, QStringLiteral("U18"))->at(0).status, 2);

        // The result depends on the 'Infotexte' header row in tabkopf. Deleting that row turns it
        // false.
        QVERIFY(hinweistexte_vorhanden(t.dm));
        t.ausfuehren(Sql("delete from tabkopf where TKTAB = 'Infotexte'"));
        QVERIFY(!hinweistexte_vorhanden(t.dm));
    }
};

QTEST_GUILESS_MAIN(TstStatusUebersicht)
#include "tst_status_uebersicht.moc"
