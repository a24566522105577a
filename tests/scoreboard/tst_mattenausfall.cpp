// The database of a mat goes away in the middle of a fight, on a PostgreSQL
// server of the test's own that the test stops and starts again: the board
// finishes the fight from its journal and goes on with the fights it holds;
// once the server is back everything is delivered exactly once, also after
// the board was killed while offline; and a fight the desk changed
// meanwhile ends in the operator's choice, not in an overwrite.

#include "lists/kampfliste.h"
#include "lists/listenfuehrung.h"
#include "scoreboard/mattenverbindung.h"
#include "tafel_testhilfe.h"
#include "tafelprozess.h"
#include "tests/lists/listen_testhilfe.h"
#include "tests/support/privater_pg_server.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

class TestMattenausfall : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivaterPgServer> m_server;
    bool m_aus = false;

    bool stoppen()
    {
        m_aus = m_server->stoppen() || m_aus;
        return m_aus;
    }
    bool starten()
    {
        m_aus = !m_server->starten();
        return !m_aus;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrivaterPgServer>();
        QVERIFY2(m_server->ok(), qPrintable(m_server->fehler()));
    }
    void cleanupTestCase() { m_server.reset(); }
    // a test that failed with the server stopped leaves it running for the next
    void init()
    {
        if (m_aus)
            QVERIFY2(starten(), qPrintable(m_server->fehler()));
    }

    void kampf_endet_offline_und_kommt_einmal_an_data();
    void kampf_endet_offline_und_kommt_einmal_an();
    void am_pult_geaendert_data();
    void am_pult_geaendert();
};

namespace {

int zahl(TestDatenbank& t, const Sql& sql)
{
    return t.dm.wert(sql).value_or(-1).toInt();
}

// Waits (bounded) until the list has fight `lpos` decided: the board's watch delivers on its own.
bool entschieden_abwarten(TestDatenbank& t, int lpos)
{
    for (int i = 0; i < 600; ++i) {
        if (zahl(t, Sql("select WLSTAT from wk_liste where WLWKNR = 1 and WLLPOS = ?", {lpos})) == 5)
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

void TestMattenausfall::kampf_endet_offline_und_kommt_einmal_an_data()
{
    QTest::addColumn<bool>("getoetet");
    QTest::newRow("die Tafel läuft weiter") << false;
    QTest::newRow("die Tafel wird offline beendet") << true;
}

// A board process: fight 1 begins online, the server stops; the board ends
// fight 1 by waza-ari and ippon, goes on with fight 2 from what it held, and
// its watch delivers when the server is back; or it is killed, started again
// while the server is still down (fight 2 from the journal), and that start
// delivers.
void TestMattenausfall::kampf_endet_offline_und_kommt_einmal_an()
{
    QFETCH(bool, getoetet);
    TestDatenbank t(Dialekt::PostgreSQL);
    QVERIFY2(t.ok(), qPrintable(t.fehler()));
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    QTemporaryDir ordner;
    const Kindoptionen optionen{QStringLiteral("M1"), QStringLiteral("ja"), ordner.path(), 3, 200};

    auto tafel = std::make_unique<Tafelprozess>(t, optionen);
    QCOMPARE(tafel->zeile(), QByteArray("bereit 0"));
    QCOMPARE(tafel->senden("laden"), QByteArray("geladen 1"));
    // fights 2, 3 and 4 held in advance
    QCOMPARE(zahl(t, Sql("select count(*) from kampf_reservierung where KRVORM = 1")), 3);
    QVERIFY(tafel->senden("Space").startsWith('{'));
    QVERIFY(tafel->senden("2").startsWith('{'));  // waza-ari, online
    const int online_ereignisse = zahl(t, Sql("select count(*) from kampf_ereignis"));
    QVERIFY(online_ereignisse >= 2);

    QVERIFY2(stoppen(), qPrintable(m_server->fehler()));
    QThread::msleep(300);
    tafel->senden("takt");
    QVERIFY(tafel->senden("2").startsWith('{'));  // second waza-ari: offline
    QCOMPARE(tafel->senden("lage"), QByteArray("offline 0"));
    QVERIFY(tafel->senden("1").startsWith('{'));  // ippon
    const QJsonObject stand = tafel->zustand();
    QCOMPARE(stand.value(QStringLiteral("sieger")).toString(), QStringLiteral("B"));
    QCOMPARE(tafel->senden("laden"), QByteArray("geladen 2"));
    QCOMPARE(tafel->senden("lage"), QByteArray("offline 1"));
    QVERIFY(tafel->senden("Space").startsWith('{'));
    QVERIFY(tafel->meldungen.isEmpty());  // the control panel shows the outage, no box

    if (getoetet) {
        tafel->p.kill();
        QVERIFY(tafel->p.waitForFinished(30000));
        // the next start on the mat, still without its database, offers fight 2 from the journal
        tafel = std::make_unique<Tafelprozess>(t, optionen);
        QCOMPARE(tafel->zeile(), QByteArray("bereit 2"));
        QCOMPARE(tafel->meldungen.size(), 1);
        QCOMPARE(tafel->senden("lage"), QByteArray("offline 1"));
    }
    QVERIFY2(starten(), qPrintable(m_server->fehler()));
    QVERIFY(entschieden_abwarten(t, 1));
    QCOMPARE(tafel->senden("lage"), QByteArray("online"));
    // fight 2 is this board's now
    QCOMPARE(t.dm.wert(Sql("select KRINST from kampf_reservierung where KRLPOS = 2"))->toString(),
             t.dm.wert(Sql("select TSINST from tafel_sitzung where TSMATT = 'M1'"))->toString());

    // Fight 1 once, as the board decided it: ippon of B, its protocol rows once each.
    const Zeilenwerte eins = zeile_lesen(t.dm, AK, GK, 1);
    QCOMPARE(eins.wrtg, QStringLiteral("10"));
    QCOMPARE(eins.stnr, zahl(t, Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLLPOS = 1")));
    QCOMPARE(zahl(t, Sql("select count(*) from wk_protokoll where WPLPOS = 1")), 3);
    QCOMPARE(zahl(t, Sql("select count(*) from kampf_reservierung where KRLPOS = 1")), 0);
    // Fight 2 runs on the board, with its event delivered; 3, 4 and 5 held in advance.
    QCOMPARE(zahl(t, Sql("select KRVORM from kampf_reservierung where KRLPOS = 2")), 0);
    // (after a restart the clock that ran was stopped: one event more)
    QCOMPARE(zahl(t, Sql("select count(*) from kampf_ereignis where KELPOS = 2")), getoetet ? 2 : 1);
    QCOMPARE(zahl(t, Sql("select count(*) from kampf_reservierung where KRVORM = 1")), 3);

    // The board goes on online.
    QVERIFY(tafel->senden("7").startsWith('{'));  // ippon of W
    QCOMPARE(tafel->senden("laden"), QByteArray("geladen 3"));
    QCOMPARE(zeile_lesen(t.dm, AK, GK, 2).wrtg, QStringLiteral("10"));
    QCOMPARE(tafel->meldungen.size(), getoetet ? 1 : 0);  // no "another board" on the way
    QCOMPARE(tafel->senden("ende"), QByteArray("ende"));
    QVERIFY(tafel->beendet(0));
    QCOMPARE(zahl(t, Sql("select count(*) from kampf_reservierung")), 0);
    QCOMPARE(zahl(t, Sql("select count(*) from wk_protokoll where WPLPOS = 1")), 3);
}

void TestMattenausfall::am_pult_geaendert_data()
{
    QTest::addColumn<QString>("pult");     // what the desk entered for fight 1 meanwhile
    QTest::addColumn<bool>("antwort");     // the operator: the board's result?
    QTest::addColumn<QString>("wertung");  // fight 1 at the end
    QTest::addColumn<int>("fragen");
    QTest::newRow("Matte gewählt") << QStringLiteral("W 07") << true << QStringLiteral("10") << 1;
    QTest::newRow("Pult gewählt") << QStringLiteral("W 07") << false << QStringLiteral("07") << 1;
    QTest::newRow("dasselbe Ergebnis") << QStringLiteral("B 10") << false << QStringLiteral("10") << 0;
}

// An in-process board whose database goes away: while it is offline the
// desk enters fight 1 differently; the board's result meets it on delivery.
void TestMattenausfall::am_pult_geaendert()
{
    QFETCH(QString, pult);
    QFETCH(bool, antwort);
    QFETCH(QString, wertung);
    QFETCH(int, fragen);
    TestDatenbank t(Dialekt::PostgreSQL);
    QVERIFY2(t.ok(), qPrintable(t.fehler()));
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm tafel_dm(lw);
    tafel_dm.setze_wiederverbindungspause(0);
    QVERIFY(tafel_dm.verbinden(t.daten()));
    QTemporaryDir ordner;
    Mattenjournal journal(ordner.filePath(QStringLiteral("M1.journal")));
    QVERIFY(journal.ok());
    Mattenverbindung verbindung(t.daten());
    Brett brett(tafel_dm, QStringLiteral("M1"));
    brett.dienst.setze_vorrat(2);
    brett.sitzung.ohne_datenbank_weiter(brett.tafel, verbindung, journal);
    QVERIFY(brett.naechster());
    QCOMPARE(brett.tafel.daten().lpos, 1);
    brett.spielen(QStringLiteral("0 Space;T 0..3000;3000 2"));

    QVERIFY2(stoppen(), qPrintable(m_server->fehler()));
    brett.spielen(QStringLiteral("T 3000..4000;4000 1"));  // ippon of B, offline
    QVERIFY(brett.tafel.offline());
    QVERIFY(brett.naechster());
    QCOMPARE(brett.tafel.daten().lpos, 2);
    QCOMPARE(brett.tafel.wartende_ergebnisse(), 1);

    // Meanwhile at the desk, with the server back but the board not yet.
    QVERIFY2(starten(), qPrintable(m_server->fehler()));
    const auto kampf = kampf_lesen(t.dm, AK, GK, 1);
    QVERIFY(kampf);
    Ergebnis erg;
    erg.sieger_seite = pult.startsWith(QLatin1Char('B')) ? 1 : 2;
    erg.wertung = pult.mid(2);
    erg.zeit = pult.startsWith(QLatin1Char('B')) ? QStringLiteral("0:04") : QStringLiteral("3:00");
    erg.bemerkung = QStringLiteral(" ");
    QCOMPARE(ergebnis_eintragen(t.dm, *kampf, erg), Schreibergebnis::Geschrieben);
    const QString zeit_pult = zeile_lesen(t.dm, AK, GK, 1).zeit;

    t.meldungen.leeren();
    t.meldungen.antworten = {antwort};
    QVERIFY(verbindung.pruefen());
    QVERIFY(!brett.tafel.offline());
    QCOMPARE(t.meldungen.fragen.size(), fragen);
    if (fragen) {
        const QString f = t.meldungen.fragen.first();
        QVERIFY2(f.contains(QLatin1String("Liste: Sieger ")) && f.contains(QLatin1String("Wertung 07"))
                     && f.contains(QLatin1String("Matte: Sieger ")) && f.contains(QLatin1String("Wertung 10")),
                 qPrintable(f));
    }
    const Zeilenwerte eins = zeile_lesen(t.dm, AK, GK, 1);
    QCOMPARE(eins.wrtg, wertung);
    QCOMPARE(eins.zeit, wertung == QLatin1String("10") && fragen ? QStringLiteral("0:04") : zeit_pult);
    QCOMPARE(brett.tafel.wartende_ergebnisse(), 0);
    QCOMPARE(journal.kaempfe(1).size(), 3);  // fight 2 on the board, two held
    // a second delivery finds nothing left to do
    QVERIFY(brett.tafel.wieder_online());
    QCOMPARE(zeile_lesen(t.dm, AK, GK, 1).wrtg, wertung);
    QCOMPARE(t.meldungen.fragen.size(), fragen);
}

QTEST_GUILESS_MAIN(TestMattenausfall)
#include "tst_mattenausfall.moc"
