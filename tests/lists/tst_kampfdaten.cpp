// Fight rows of the list windows and the fight protocol.
#include "lists/kampfliste.h"
#include "lists/protokoll.h"
#include "tests/lists/listenzeilen.h"

#include <QTest>


class TstKampfdaten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // Anna is in club 1 and Bea, Cleo and Dana in club 2, all in U18. Dana alone weighs in at -57,
    // so her fight shows that the class list below keeps to one weight class.
    void kaempfe_eines_starters()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
        t.verein(2, QStringLiteral("TSV Süd"), QStringLiteral("WJV"));
        const int a = t.starter(QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-52"), 1);
        const int b = t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U18"), QStringLiteral("-52"), 2);
        const int c = t.starter(QStringLiteral("Color"), QStringLiteral("Cleo"), QStringLiteral("U18"), QStringLiteral("-52"), 2);
        const int d = t.starter(QStringLiteral("Dorn"), QStringLiteral("Dana"), QStringLiteral("U18"), QStringLiteral("-57"), 2);
        // Position 3 is inserted as the fight called first, while Anna's won fight sits at
        // position 1. This lets the checks below tell position order from call order.
        kampf_einfuegen(t, QStringLiteral("-52"), 3, c, a, -1, 1, 1);  // open, called first
        kampf_einfuegen(t, QStringLiteral("-52"), 1, a, b, a, 5, 2);   // won
        kampf_einfuegen(t, QStringLiteral("-52"), 2, b, 0, b, 5, 3);   // bye
        // Position 4 has -1 on both sides and as winner, so its fighters are not known yet. It
        // still counts in the full class list but not among the pending fights.
        kampf_einfuegen(t, QStringLiteral("-52"), 4, -1, -1, -1, 0, 4);
        kampf_einfuegen(t, QStringLiteral("-57"), 1, d, 0, d, 5, 1);

        // starter_mit_kaempfen gives an empty optional for a participant without fights, as
        // checked at the end, so this header relies on Anna having two.
        const auto kopf = starter_mit_kaempfen(t.dm, a);
        QVERIFY(kopf);
        QCOMPARE(kopf->name, QStringLiteral("Adler, Anna"));
        QCOMPARE(kopf->verein, QStringLiteral("JC Nord/NJV"));
        QCOMPARE(kopf->gewk, QStringLiteral("-52"));

        // Anna's list holds positions 1 and 3 only. They come in position order even though
        // position 3 is called first, and the fighterless position 4 and the -57 fight are left
        // out.
        const auto kaempfe_a = kaempfe_des_starters(t.dm, a);
        QVERIFY(kaempfe_a);
        QCOMPARE(kaempfe_a->size(), 2);
        QCOMPARE(kaempfe_a->at(0).lpos, 1);
        QCOMPARE(kaempfe_a->at(0).sieger_name(), QStringLiteral("Adler, Anna"));
        QCOMPARE(kaempfe_a->at(0).k_weis.verein_text(), QStringLiteral("TSV Süd/WJV"));
        // ausgang_fuer judges the same row from either side. Anna won position 1, so that row is a
        // loss for Bea, and an undecided row gives 'noch offen' and an empty winner name.
        QCOMPARE(ausgang_text(ausgang_fuer(kaempfe_a->at(0), a)), QStringLiteral("Sieg"));
        QCOMPARE(ausgang_text(ausgang_fuer(kaempfe_a->at(0), b)), QStringLiteral("Niederlage"));
        QCOMPARE(ausgang_text(ausgang_fuer(kaempfe_a->at(1), a)), QStringLiteral("noch offen"));
        QCOMPARE(kaempfe_a->at(1).sieger_name(), QString());

        // a fight won against a bye is a bye, not a win
        const auto kaempfe_b = kaempfe_des_starters(t.dm, b);
        QCOMPARE(kaempfe_b->size(), 2);
        // Bea's second row is position 2, with 0 on the white side. Although she is entered as its
        // winner, the outcome is Freilos, not a win, and name_text for side 0 prints ' - kampflos
        // - ' where side -1 prints nothing.
        QCOMPARE(ausgang_fuer(kaempfe_b->at(1), b), Ausgang::Freilos);
        QCOMPARE(kaempfe_b->at(1).k_weis.name_text(kaempfe_b->at(1).weis), QStringLiteral(" - kampflos - "));

        // call order of one class, and only the pending ones
        const auto liste = kaempfe_der_klasse(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), false);
        QCOMPARE(liste->size(), 4);
        QCOMPARE(liste->at(0).lpos, 3);
        QCOMPARE(liste->at(3).blau, -1);
        QCOMPARE(liste->at(3).k_blau.name_text(-1), QString());
        // With true only position 3 remains. The won fight, the bye and the row without fighters
        // all drop out.
        const auto anstehend = kaempfe_der_klasse(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), true);
        QCOMPARE(anstehend->size(), 1);
        QCOMPARE(anstehend->at(0).lpos, 3);

        // a participant without any fight and one that does not exist
        const int e = t.starter(QStringLiteral("Eck"), QStringLiteral("Ela"), QStringLiteral("U18"), QStringLiteral("-52"), 1);
        QVERIFY(!starter_mit_kaempfen(t.dm, e));
        QVERIFY(!starter_mit_kaempfen(t.dm, 999));
    }

    // Each row feeds one entry of time, action and withdrawal mark, and states whether it survives
    // plus its cleaned time and mark. 12:30 is capped at 9:59 and a bare 75 is read as seconds,
    // giving 1:15. An empty time becomes 0:00, the mark ' x' is trimmed and upper-cased to 'X',
    // and a blank action drops the entry.
    void bereinigen_data()
    {
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("rueckn");
        QTest::addColumn<bool>("bleibt");
        QTest::addColumn<QString>("zeit_neu");
        QTest::addColumn<QString>("rueckn_neu");
        QTest::newRow("zwoelfeinhalb Minuten") << QStringLiteral("12:30") << QStringLiteral("Ippon") << QString()
                                               << true << QStringLiteral("9:59") << QString();
        QTest::newRow("Sekunden ohne Minuten") << QStringLiteral("75") << QStringLiteral("Yuko") << QString()
                                               << true << QStringLiteral("1:15") << QString();
        QTest::newRow("leere Zeit") << QString() << QStringLiteral("Shido") << QStringLiteral(" x")
                                    << true << QStringLiteral("0:00") << QStringLiteral("X");
        QTest::newRow("leere Aktion") << QStringLiteral("1:00") << QStringLiteral("   ") << QStringLiteral("X")
                                      << false << QString() << QString();
    }
    // protokoll_bereinigen works on the given list alone, so it runs only for the SQLite row
    // instead of once per engine. The action text must come back unchanged.
    void bereinigen()
    {
        QFETCH_GLOBAL(Dialekt, engine);
        if (engine != Dialekt::SQLite)
            QSKIP("no database involved");
        QFETCH(QString, zeit);
        QFETCH(QString, aktion);
        QFETCH(QString, rueckn);
        QFETCH(bool, bleibt);
        QFETCH(QString, zeit_neu);
        QFETCH(QString, rueckn_neu);
        const auto ergebnis = protokoll_bereinigen({{zeit, aktion, rueckn}});
        QCOMPARE(ergebnis.size(), bleibt ? 1 : 0);
        if (bleibt) {
            QCOMPARE(ergebnis.first().zeit, zeit_neu);
            QCOMPARE(ergebnis.first().aktion, aktion);
            QCOMPARE(ergebnis.first().rueckn, rueckn_neu);
        }
    }

    // Of the four entries only two belong to U18 -52 fight 1. The -57 entry sits on the same
    // position in another class and the last one on fight 2, so saving and deleting can be shown
    // to reach only the one fight.
    void speichern_ersetzt_nur_diesen_kampf()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        protokoll_einfuegen(t, QStringLiteral("-52"), 1, 30, QStringLiteral("Wazaari für blau "), QStringLiteral("3"));
        protokoll_einfuegen(t, QStringLiteral("-52"), 1, 10, QStringLiteral("Rücknahme: Yuko weiss "), QStringLiteral("-2"));
        protokoll_einfuegen(t, QStringLiteral("-57"), 1, 5, QStringLiteral("andere Klasse"), QStringLiteral("1"));
        protokoll_einfuegen(t, QStringLiteral("-52"), 2, 5, QStringLiteral("anderer Kampf"), QStringLiteral("1"));

        // The two entries come back sorted by seconds rather than insertion order. The withdrawal
        // flag is set on the 'Rücknahme' entry with code -2 and clear on the one with code 3.
        auto gelesen = protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 1);
        QVERIFY(gelesen);
        QCOMPARE(gelesen->size(), 2);
        QCOMPARE(gelesen->at(0).sekunden, 10);  // time order
        QVERIFY(gelesen->at(0).ruecknahme());
        QVERIFY(!gelesen->at(1).ruecknahme());

        // Saving replaces both old entries and cleans the new ones as protokoll_bereinigen does.
        // The blank action is dropped and 1:05 becomes 65 seconds. 12:30 is capped at 599 seconds,
        // and the mark 'x' turns into code -1, a withdrawal.
        QVERIFY(protokoll_speichern(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 1,
                                    {{QStringLiteral("1:05"), QStringLiteral("Ippon für blau "), QString()},
                                     {QStringLiteral("0:20"), QString(), QString()},
                                     {QStringLiteral("12:30"), QStringLiteral("Trainer's Rüge"), QStringLiteral("x")}}));
        gelesen = protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 1);
        QCOMPARE(gelesen->size(), 2);
        QCOMPARE(gelesen->at(0).sekunden, 65);
        // Codes are compared after trimming, so padding in the stored column does not matter. The
        // straight apostrophe in the action comes back as ´.
        QCOMPARE(gelesen->at(0).code.trimmed(), QStringLiteral("1"));
        QCOMPARE(gelesen->at(1).sekunden, 599);
        QCOMPARE(gelesen->at(1).aktion, QStringLiteral("Trainer´s Rüge"));
        QCOMPARE(gelesen->at(1).code.trimmed(), QStringLiteral("-1"));
        QVERIFY(gelesen->at(1).ruecknahme());

        // deleting one fight's protocol keeps the same position of other classes
        QVERIFY(protokoll_loeschen(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 1));
        QCOMPARE(protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 1)->size(), 0);
        QCOMPARE(protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-57"), 1)->size(), 1);
        QCOMPARE(protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 2)->size(), 1);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication; nothing in these tests paints.
QTEST_GUILESS_MAIN(TstKampfdaten)
#include "tst_kampfdaten.moc"
