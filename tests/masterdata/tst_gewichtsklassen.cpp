// Weight-class generation from a weight table and saving/deleting age classes
// (services, both engines).

#include "masterdata/altersklassen.h"
#include "masterdata/gewichtsklassen.h"
#include "tests/support/testdatenbank.h"

#include <QTest>

namespace {

// "gewk@sort:grenze" per class, joined by " | "
QString klassen_text(const QList<Gewichtsklasse>& klassen)
{
    QStringList teile;
    for (const Gewichtsklasse& k : klassen)
        teile.append(QStringLiteral("%1@%2:%3").arg(k.gewk).arg(k.sort).arg(k.grenze));
    return teile.join(QStringLiteral(" | "));
}

// Reads the stored weight classes of one age class in the current competition, in sort order and
// in klassen_text form. Any row whose GKSTAT is not 0 returns a marker text instead, which makes
// the comparison fail visibly.
QString gespeicherte_klassen(TestDatenbank& t, const QString& akid)
{
    QList<Gewichtsklasse> klassen;
    auto q = t.dm.abfrage(Sql("select GKGEWK, GKSORT, GKGEWN, GKSTAT from gew_klassen where GKWKNR = ? and GKAKID = ? "
                              "order by GKSORT", {t.lw.wknr(), akid}));
    // A failed query skips the loop and yields the empty string.
    while (q && q->next()) {
        if (q->value(3).toInt() != 0)
            return QStringLiteral("Status ungleich 0");
        klassen.append({q->value(0).toString(), q->value(1).toInt(), q->value(2).toInt()});
    }
    return klassen_text(klassen);
}

// Gives a full klassen row for the given id and weight table; the fixed values are read back in
// the insert test.
Spaltenwerte klasse(const QString& akid, const QString& gewt)
{
    return {{QStringLiteral("AKAKID"), akid},   {QStringLiteral("AKGEWT"), gewt},  {QStringLiteral("AKJGMI"), QStringLiteral("2012")},
            {QStringLiteral("AKJGMA"), QStringLiteral("2014")}, {QStringLiteral("AKTEXT"), QStringLiteral("Jugend")},
            {QStringLiteral("AKMW"), QStringLiteral("W")},      {QStringLiteral("AKKATI"), QStringLiteral("180")},
            {QStringLiteral("AKGSTI"), QStringLiteral("0")},    {QStringLiteral("AKWAZA"), QStringLiteral("0")},
            {QStringLiteral("AKYUKO"), QStringLiteral("1")},    {QStringLiteral("AK2WAZ"), QStringLiteral("1")},
            {QStringLiteral("AKMSHD"), QStringLiteral("3")},    {QStringLiteral("AKRSTR"), QStringLiteral("X")},
            {QStringLiteral("AKHGTM"), QStringLiteral("20")},   {QStringLiteral("AKHTG2"), QStringLiteral("10")}};
}

} // namespace

class TstGewichtsklassen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // According to these rows, a leading '+' with at least one digit gives 999. Otherwise all
    // digits are joined into one number ("-40.5" gives 405), and text without digits gives 0.
    void grenze_aus_den_ziffern_data()
    {
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<int>("grenze");
        QTest::newRow("minus") << "-60" << 60;
        QTest::newRow("plus") << "+100" << 999;
        QTest::newRow("mit Einheit") << "-34Kg" << 34;
        QTest::newRow("alle Ziffern als eine Zahl") << "-40.5" << 405;
        QTest::newRow("ohne Ziffer") << "offen" << 0;
        QTest::newRow("plus ohne Ziffer") << "+" << 0;
    }
    void grenze_aus_den_ziffern()
    {
        QFETCH(QString, gewk);
        QFETCH(int, grenze);
        QCOMPARE(gewichtsgrenze(gewk), grenze);
    }

    void plan_aus_der_beschreibung_data()
    {
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<QString>("klassen");
        QTest::addColumn<QStringList>("hinweise");   // "art:text"
        // Pieces are split at ';'. Empty pieces take no sort number. A leading blank is kept ("
        // +45"), while a trailing blank is dropped ("-50 " in a later row).
        QTest::newRow("leere Stuecke zaehlen nicht, fuehrendes Blank bleibt")
            << "-40;;-45; +45" << "-40@1:40 | -45@2:45 |  +45@3:999" << QStringList();
        // A piece containing '#' or '$' is rejected with an "F" notice but still uses its sort
        // number, so "-50" gets 3.
        QTest::newRow("abgelehntes Stueck behaelt seine Position")
            << "-40;-4#5;-50" << "-40@1:40 | -50@3:50"
            << QStringList{QStringLiteral("F:Gewichtsklasse: -4#5 ist nicht erlaubt")};
        QTest::newRow("Dollar wird abgelehnt") << "$1;-50" << "-50@2:50"
                                               << QStringList{QStringLiteral("F:Gewichtsklasse: $1 ist nicht erlaubt")};
        // A piece without digits is kept with limit 0 and produces a "W" notice.
        QTest::newRow("ohne Ziffer mit Warnung und Grenze 0")
            << "offen;-50 " << "offen@1:0 | -50@2:50" << QStringList{QStringLiteral("W:Fehler bei Umsetzung: offen")};
        // Notices follow the order of the pieces, mixing W and F as they occur.
        QTest::newRow("Hinweise in Listenreihenfolge")
            << "a;#;b" << "a@1:0 | b@3:0"
            << QStringList{QStringLiteral("W:Fehler bei Umsetzung: a"), QStringLiteral("F:Gewichtsklasse: # ist nicht erlaubt"),
                           QStringLiteral("W:Fehler bei Umsetzung: b")};
        // A duplicate and an over-long name are dropped without a notice, yet each still uses a
        // sort number, so "-50" gets 4.
        QTest::newRow("doppelt und zu lang wie ein fehlgeschlagenes Einfuegen")
            << "-40;-40;-12345678901;-50" << "-40@1:40 | -50@4:50" << QStringList();
        // Blanks alone yield neither classes nor notices.
        QTest::newRow("leer") << " ; " << "" << QStringList();
    }
    void plan_aus_der_beschreibung()
    {
        QFETCH(QString, beschreibung);
        QFETCH(QString, klassen);
        QFETCH(QStringList, hinweise);
        // Planning works on the text alone, so this test needs no database.
        const Gewichtsklassenplan plan = gewichtsklassen_planen(beschreibung);
        QCOMPARE(klassen_text(plan.klassen), klassen);
        QStringList gemeldet;
        for (const Meldung& m : plan.hinweise)
            gemeldet.append(m.art + QLatin1Char(':') + m.text);
        QCOMPARE(gemeldet, hinweise);
    }

    void neue_altersklasse_mit_ihren_gewichtsklassen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // true selects an insert; the last argument is the weight table text that is turned into
        // weight classes.
        const auto r = altersklasse_speichern(t.dm, 1, klasse(QStringLiteral("U15w"), QStringLiteral("W-U15")), true,
                                              QStringLiteral("-33;-36;+36"));
        QVERIFY2(r.ok, qPrintable(t.dm.letzter_fehler()));
        QCOMPARE(r.hinweise.size(), 0);
        QCOMPARE(gespeicherte_klassen(t, QStringLiteral("U15w")), QStringLiteral("-33@1:33 | -36@2:36 | +36@3:999"));
        // All twelve columns are read back in order to confirm that the insert stored each value
        // from klasse().
        auto q = t.dm.abfrage(Sql("select AKGEWT, AKJGMI, AKJGMA, AKTEXT, AKMW, AKKATI, AKYUKO, AK2WAZ, AKMSHD, AKRSTR, "
                                  "AKHGTM, AKHTG2 from klassen where AKWKNR = 1 and AKAKID = 'U15w'"));
        QVERIFY(q && q->next());
        QStringList werte;
        for (int i = 0; i < 12; ++i)
            werte.append(q->value(i).toString());
        QCOMPARE(werte.join(QLatin1Char(',')), QStringLiteral("W-U15,2012,2014,Jugend,W,180,1,1,3,X,20,10"));
    }

    void aenderung_der_tabelle_ersetzt_die_gewichtsklassen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-50"), 1);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("P1"), 101);
        t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-50"), 1);
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-50"), 1);

        // without a table the weight classes stay
        auto r = altersklasse_speichern(t.dm, 1, klasse(QStringLiteral("U18"), QStringLiteral("M-U18")), false, std::nullopt);
        QVERIFY(r.ok);
        QCOMPARE(gespeicherte_klassen(t, QStringLiteral("U18")), QStringLiteral("-50@1:50 | P1@101:1"));

        // With a table, the U18 classes are replaced by the plan. The starter A on U18 "-50"
        // causes the first notice, and "#" causes the "F" notice.
        r = altersklasse_speichern(t.dm, 1, klasse(QStringLiteral("U18"), QStringLiteral("M-U18")), false,
                                   QStringLiteral("-46;#;+46"));
        QVERIFY(r.ok);
        QCOMPARE(r.hinweise.size(), 2);
        QCOMPARE(r.hinweise.at(0).nummer, 3001);   // participants use the class: a notice first
        QCOMPARE(r.hinweise.at(1).art, QStringLiteral("F"));
        QCOMPARE(gespeicherte_klassen(t, QStringLiteral("U18")), QStringLiteral("-46@1:46 | +46@3:999"));
        QCOMPARE(gespeicherte_klassen(t, QStringLiteral("U15")), QStringLiteral("-50@1:50"));
    }

    void fehlgeschlagenes_speichern_laesst_alles_unveraendert()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-50"), 1);
        // inserting an existing class fails and must not touch its weight classes
        auto r = altersklasse_speichern(t.dm, 1, klasse(QStringLiteral("U18"), QStringLiteral("M-U18")), true,
                                        QStringLiteral("-60;+60"));
        // Inserting an id that already exists fails, gives no notices and keeps the old weight
        // classes.
        QVERIFY(!r.ok);
        QCOMPARE(r.hinweise.size(), 0);
        QCOMPARE(gespeicherte_klassen(t, QStringLiteral("U18")), QStringLiteral("-50@1:50"));
        // updating a class that another workstation deleted is a failure, not a silent success
        r = altersklasse_speichern(t.dm, 1, klasse(QStringLiteral("U21"), QStringLiteral("M-U21")), false,
                                   QStringLiteral("-60;+60"));
        QVERIFY(!r.ok);
        // No weight classes are created for U21 even though a table was passed.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from gew_klassen where GKAKID = 'U21'")), 0);
    }

    void loeschen_nur_ohne_teilnehmer()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        for (const char* ak : {"U15", "U18"}) {
            t.altersklasse(QString::fromLatin1(ak));
            t.gewichtsklasse(QString::fromLatin1(ak), QStringLiteral("-50"), 1);
        }
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-50"), 1);
        // A starter refers to U18, so deleting it is refused and its weight class remains.
        QCOMPARE(altersklasse_loeschen(t.dm, 1, QStringLiteral("U18")), Loeschergebnis::Verwendet);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from gew_klassen where GKAKID = 'U18'")), 1);
        // U15 has no starter, so both its klassen row and its gew_klassen rows are removed.
        QCOMPARE(altersklasse_loeschen(t.dm, 1, QStringLiteral("U15")), Loeschergebnis::Geloescht);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from klassen where AKAKID = 'U15'")), 0);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from gew_klassen where GKAKID = 'U15'")), 0);
    }
};

// No window is shown, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TstGewichtsklassen)
#include "tst_gewichtsklassen.moc"
