// The draw on both engines: scope, club rows, automatic draw with a scripted
// random source, manual numbers, reset, and a draw that fails half-way.

#include "lists/losen.h"
#include "tests/support/testdatenbank.h"

#include <QTest>

namespace {

// Draw numbers of the participants, in start-number order.
QList<int> nummern(TestDatenbank& t)
{
    QList<int> n;
    auto q = t.dm.abfrage(Sql("select STSORT from starter where STWKNR = ? order by STSTNR", {t.lw.wknr()}));
    while (q && q->next())
        n << q->value(0).toInt();
    return n;
}

// Two associations: N with clubs 1 and 2, S with club 3; club 2 has
// participants in two weight classes and another age class.
void turnier(TestDatenbank& t)
{
    t.wettkampf(1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("N"));
    t.verein(2, QStringLiteral("TV Nord"), QStringLiteral("N"));
    t.verein(3, QStringLiteral("SV Süd"), QStringLiteral("S"));
    t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U15"), QStringLiteral("-40"), 1);  // 1
    t.starter(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("U15"), QStringLiteral("-40"), 2);  // 2
    t.starter(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("U15"), QStringLiteral("-46"), 2);  // 3
    t.starter(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("U18"), QStringLiteral("-60"), 2);  // 4
    t.starter(QStringLiteral("E"), QStringLiteral("e"), QStringLiteral("U15"), QStringLiteral("-46"), 3);  // 5
}

Zufall skript(QList<int> werte)
{
    return [werte](int) mutable { return werte.isEmpty() ? 1 : werte.takeFirst(); };
}

} // namespace

class TstLosen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void bereich_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QList<int>>("vereine");
        QTest::addColumn<QList<int>>("anzahl");
        QTest::newRow("ganzer Wettkampf") << QString() << QString() << QList<int>{1, 2, 3} << QList<int>{1, 3, 1};
        QTest::newRow("Altersklasse") << QStringLiteral("U15") << QString() << QList<int>{1, 2, 3}
                                      << QList<int>{1, 2, 1};
        QTest::newRow("Gewichtsklasse") << QStringLiteral("U15") << QStringLiteral("-46") << QList<int>{2, 3}
                                        << QList<int>{1, 1};
        // a weight class without an age class does not narrow the scope
        QTest::newRow("Gewichtsklasse allein") << QString() << QStringLiteral("-46") << QList<int>{1, 2, 3}
                                               << QList<int>{1, 3, 1};
        QTest::newRow("leer") << QStringLiteral("U11") << QString() << QList<int>{} << QList<int>{};
    }

    void bereich()
    {
        QFETCH(QString, akid);
        QFETCH(QString, gewk);
        QFETCH(QList<int>, vereine);
        QFETCH(QList<int>, anzahl);
        KV_TESTDB(t);
        turnier(t);
        const auto zeilen = losen_vereine(t.dm, {1, akid, gewk});
        QVERIFY(zeilen);
        QList<int> lose, anzahlen;
        for (const Losverein& v : *zeilen) {
            lose << v.los;
            anzahlen << v.anzahl;
        }
        QCOMPARE(lose, vereine);
        QCOMPARE(anzahlen, anzahl);
    }

    void vereinszeilen_nach_losnummer()
    {
        KV_TESTDB(t);
        turnier(t);
        QVERIFY(losnummer_schreiben(t.dm, {1, QString(), QString()}, 7, 1));
        QVERIFY(losnummer_schreiben(t.dm, {1, QString(), QString()}, 3, 3));
        // club 2: one participant of U15/-46 gets another number
        QVERIFY(losnummer_schreiben(t.dm, {1, QStringLiteral("U15"), QStringLiteral("-46")}, 5, 2));
        QVERIFY(losnummer_schreiben(t.dm, {1, QStringLiteral("U18"), QString()}, 4));
        QCOMPARE(nummern(t), (QList<int>{7, 0, 5, 4, 3}));
        const auto zeilen = losen_vereine(t.dm, {1, QString(), QString()});
        QVERIFY(zeilen);
        QStringList text;
        for (const Losverein& v : *zeilen)
            text << QStringLiteral("%1 %2 %3 %4").arg(v.sort_text()).arg(v.los).arg(v.name, v.verband);
        QCOMPARE(text, (QStringList{QStringLiteral("* 2 TV Nord N"), QStringLiteral("3 3 SV Süd S"),
                                    QStringLiteral("7 1 JC Nord N")}));
        QVERIFY(losnummer_schreiben(t.dm, {1, QStringLiteral("U15"), QString()}, 0));
        QCOMPARE(nummern(t), (QList<int>{0, 0, 0, 4, 0}));
    }

    // Keys: associations first (highest first), then the clubs of each.
    void automatisch_data()
    {
        QTest::addColumn<QList<int>>("schluessel");
        QTest::addColumn<QList<int>>("erwartet");  // per participant 1..5
        // associations read in order N, S; clubs of N read in order 1, 2
        QTest::newRow("S zuerst, dann 2 vor 1") << QList<int>{10, 900, 5, 70, 9000} << QList<int>{3, 2, 2, 2, 1};
        QTest::newRow("N zuerst, 1 vor 2") << QList<int>{900, 10, 80, 7, 1} << QList<int>{1, 2, 2, 2, 3};
        // equal keys keep the order in which they were read
        QTest::newRow("gleiche Schlüssel") << QList<int>{5, 5, 3, 3, 3} << QList<int>{1, 2, 2, 2, 3};
    }

    void automatisch()
    {
        QFETCH(QList<int>, schluessel);
        QFETCH(QList<int>, erwartet);
        KV_TESTDB(t);
        turnier(t);
        QVERIFY(losen_automatisch(t.dm, {1, QString(), QString()}, skript(schluessel)));
        QCOMPARE(nummern(t), erwartet);
    }

    // Clubs with participants in several weight classes of the age class get
    // one number for all of them; other age classes keep theirs.
    void automatisch_altersklasse()
    {
        KV_TESTDB(t);
        turnier(t);
        QVERIFY(losnummer_schreiben(t.dm, {1, QString(), QString()}, 9));
        QVERIFY(losen_automatisch(t.dm, {1, QStringLiteral("U15"), QString()}));
        const QList<int> n = nummern(t);
        QCOMPARE(n[1], n[2]);
        QCOMPARE(n[3], 9);
        QList<int> u15{n[0], n[1], n[4]};
        std::sort(u15.begin(), u15.end());
        QCOMPARE(u15, (QList<int>{1, 2, 3}));
    }

    // A draw that fails half-way leaves the whole scope at 0, never half-drawn
    // and never with the numbers of before.
    void fehlschlag_setzt_bereich_auf_null()
    {
        KV_TESTDB(t);
        turnier(t);
        QVERIFY(losnummer_schreiben(t.dm, {1, QString(), QString()}, 9));
        int aufrufe = 0;
        const Zufall stoerer = [&](int) {
            // after the clubs of the first association are numbered the
            // participants' table goes away
            if (++aufrufe == 5)
                t.dm.Execute_SQL(Sql("alter table starter rename to starter_weg"));
            return 1;
        };
        QVERIFY(!losen_automatisch(t.dm, {1, QStringLiteral("U15"), QString()}, stoerer));
        QCOMPARE(aufrufe, 5);
        QCOMPARE(nummern(t), (QList<int>{0, 0, 0, 9, 0}));
    }
};

QTEST_GUILESS_MAIN(TstLosen)
#include "tst_losen.moc"
