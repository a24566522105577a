// Age classes for a new competition: the standard age groups and the copy of
// another competition's classes, created under the age-class rules.

#include "masterdata/altersklassen_vorlagen.h"
#include "tests/support/testdatenbank.h"

#include <QLocale>
#include <QSqlRecord>

namespace {

QString zeile(TestDatenbank& t, int wknr, const QString& akid)
{
    auto q = t.dm.abfrage(Sql("select AKMW, AKGEWT, AKJGMI, AKJGMA, AKKATI, AKGSTI, AKMSHD, AKRSTR, AKHGTM, AKHTG2, "
                              "AKYUKO, AK2WAZ from klassen where AKWKNR = ? and AKAKID = ?",
                              {wknr, akid}));
    if (!q || !q->next())
        return QStringLiteral("(keine Zeile)");
    QStringList werte;
    for (int i = 0; i < q->record().count(); ++i)
        werte << q->value(i).toString().trimmed();
    return werte.join(QLatin1Char(','));
}

QStringList gewichtsklassen(TestDatenbank& t, int wknr, const QString& akid)
{
    QStringList l;
    auto q = t.dm.abfrage(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? order by GKSORT", {wknr, akid}));
    while (q && q->next())
        l << q->value(0).toString().trimmed();
    return l;
}

} // namespace

class TstAKVorlagen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void standard_altersgruppen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        const Klassenanlage a = altersklassen_anlegen(t.dm, 1, standard_altersklassen(2026));
        QVERIFY(a.ok);
        QCOMPARE(a.abgelehnt.size(), 0);
        QCOMPARE(a.angelegt, (QStringList{"U11m", "U11w", "U13m", "U13w", "U15m", "U15w", "U18m", "U18w", "U21m", "U21w",
                                          QStringLiteral("Männer"), "Frauen"}));
        // birth years by the competition year; the seniors are open towards the older ones
        QCOMPARE(zeile(t, 1, "U11w"), QStringLiteral("W,W-U11,2016,2018,120,0,3,0,20,10,0,1"));
        QCOMPARE(zeile(t, 1, "U15m"), QStringLiteral("M,M-U15,2012,2014,180,180,3,0,20,10,0,1"));
        QCOMPARE(zeile(t, 1, "U21w"), QStringLiteral("W,W-U21,2006,2009,240,0,3,0,20,10,0,1"));
        QCOMPARE(zeile(t, 1, QStringLiteral("Männer")), QStringLiteral("M,M-SEN,0,2009,240,0,3,0,20,10,0,1"));
        QCOMPARE(gewichtsklassen(t, 1, "U18w"), (QStringList{"-40", "-44", "-48", "-52", "-57", "-63", "-70", "-78", "+78"}));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from gew_klassen where GKWKNR = 1")), 107);
    }

    // What another competition holds is checked again: a class that breaks a
    // rule or exists already is left out and named; the rest is created.
    void kopie_eines_anderen_wettkampfs()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        QVERIFY(altersklassen_anlegen(t.dm, 1, standard_altersklassen(2025)).ok);
        t.ausfuehren(Sql("update klassen set AKHGTM = 0 where AKWKNR = 1 and AKAKID = 'U13w'"));
        t.ausfuehren(Sql("update klassen set AKMSHD = 4, AKTEXT = 'Bezirk', AKHTG2 = 0 where AKWKNR = 1 and AKAKID = 'U15m'"));
        t.wettkampf(2);
        t.altersklasse(QStringLiteral("U11m"));

        const auto quelle = altersklassen_von(t.dm, 1);
        QVERIFY(quelle);
        QCOMPARE(quelle->size(), 12);
        const Klassenanlage a = altersklassen_anlegen(t.dm, 2, *quelle);
        QVERIFY(a.ok);
        QCOMPARE(a.abgelehnt, (QList<QPair<QString, int>>{{"U11m", 18001}, {"U13w", 31065}}));
        QCOMPARE(a.angelegt.size(), 10);
        // the waza-ari hold time follows the ippon time as in the window
        QCOMPARE(zeile(t, 2, "U15m"), QStringLiteral("M,M-U15,2011,2013,180,180,4,0,20,20,0,1"));
        QCOMPARE(t.dm.wert(Sql("select AKTEXT from klassen where AKWKNR = 2 and AKAKID = 'U15m'"))->toString(),
                 QStringLiteral("Bezirk"));
        QCOMPARE(gewichtsklassen(t, 2, "U15m").size(), 10);
        QCOMPARE(zeile(t, 2, "U13w"), QStringLiteral("(keine Zeile)"));
        QCOMPARE(gewichtsklassen(t, 2, "U13w"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstAKVorlagen)
#include "tst_akvorlagen.moc"
