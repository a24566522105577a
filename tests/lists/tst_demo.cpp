// The demo competition: complete and ready to try, the same for the same
// seed, and nothing left behind when it cannot be created.

#include "lists/demo_wettkampf.h"
#include "tests/support/testdatenbank.h"

#include <QLocale>

namespace {

QStringList teilnehmer(TestDatenbank& t, int wknr)
{
    QStringList l;
    auto q = t.dm.abfrage(Sql("select STNAME, STVNAM, STGEWK, STGEWN, STLOS from starter where STWKNR = ? order by STSTNR", {wknr}));
    while (q && q->next())
        l << QStringList{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                         q->value(3).toString(), q->value(4).toString()}.join(QLatin1Char(';'));
    return l;
}

} // namespace

class TstDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void demo_ist_bereit_zum_ausprobieren()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        const Demowettkampf demo = demo_wettkampf_anlegen(t.dm, t.lw, 20260314);
        QVERIFY2(demo.wknr > 0, qPrintable(demo.fehler));
        QCOMPARE(demo.wknr, 2);
        QCOMPARE(demo.teilnehmer, 60);
        QCOMPARE(demo.listen, 9);
        QCOMPARE(t.dm.get_WKName(QStringLiteral("2")), QStringLiteral("Demo-Turnier"));

        auto zahl = [&](const char* sql) { return t.dm.anzahl_Saetze(Sql(sql)); };
        QCOMPARE(zahl("select * from vereine where VEWKNR = 2"), 8);
        QCOMPARE(zahl("select * from klassen where AKWKNR = 2"), 3);
        // every participant weighed into the class of his weight, in a club, drawn
        QCOMPARE(zahl("select * from starter s, gew_klassen g where s.STWKNR = 2 and g.GKWKNR = 2 and g.GKAKID = s.STAKID "
                      "and g.GKGEWK = s.STGEWK and s.STGEWN > 0 and s.STGEWN <= g.GKGEWN and s.STSORT > 0"), 60);
        QCOMPARE(zahl("select * from starter s, vereine v where s.STWKNR = 2 and v.VEWKNR = 2 and v.VELOS = s.STLOS"), 60);
        QCOMPARE(zahl("select * from starter s where STWKNR = 2 and exists (select 1 from gew_klassen g where g.GKWKNR = 2 "
                      "and g.GKAKID = s.STAKID and g.GKGEWN < s.STGEWN and g.GKGEWN < 999 and g.GKSORT + 1 = "
                      "(select k.GKSORT from gew_klassen k where k.GKWKNR = 2 and k.GKAKID = s.STAKID and k.GKGEWK = s.STGEWK))"), 60);
        // a list for every class with participants, with fights waiting to be entered
        QCOMPARE(zahl("select distinct WLAKID, WLGEWK from wk_liste where WLWKNR = 2"), 9);
        QVERIFY(zahl("select * from wk_liste where WLWKNR = 2 and WLSTAT = 1") >= 9);
        QCOMPARE(zahl("select * from starter where STWKNR = 1"), 0);

        // the same seed, the same participants
        const Demowettkampf zweite = demo_wettkampf_anlegen(t.dm, t.lw, 20260314);
        QCOMPARE(zweite.wknr, 3);
        QCOMPARE(teilnehmer(t, 3), teilnehmer(t, 2));
    }

    void scheitert_ganz()
    {
        KV_TESTDB(t);
        // without the U18 weight table the age class U18m cannot be created
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Gewichtsklassen' and TPKEY = 'M-U18'"));
        const QString vorher = t.lw.akt_wknr;
        const Demowettkampf demo = demo_wettkampf_anlegen(t.dm, t.lw, 20260314);
        QCOMPARE(demo.wknr, 0);
        QCOMPARE(demo.fehler, QStringLiteral("die Altersklassen"));
        QCOMPARE(t.lw.akt_wknr, vorher);
        for (const char* tabelle : {"wettkampf", "klassen", "gew_klassen", "vereine", "starter", "wk_liste"})
            QCOMPARE(t.dm.anzahl_Saetze(Sql(QStringLiteral("select * from %1").arg(QLatin1String(tabelle)))), 0);
    }
};

QTEST_GUILESS_MAIN(TstDemo)
#include "tst_demo.moc"
