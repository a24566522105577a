// Scoreboards as processes of their own, on both engines: a board killed in
// the middle of a fight is continued by the next start on its mat exactly as
// it stood; a second board on a mat in use is refused; closing a board ends
// its claims; a board that fell silent loses its fight to another board,
// which continues it from its events; and the boards, the hall overview and
// the web search name the same next fight.

#include "scoreboard/kampfplatz.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/web/webdaten.h"
#include "tafel_testhilfe.h"
#include "tafelprozess.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <signal.h>

class TestNeustart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void getoeteter_prozess_wird_fortgesetzt_data();
    void getoeteter_prozess_wird_fortgesetzt();
    void zweite_tafel_auf_belegter_matte();
    void verstummte_tafel_verliert_ihren_kampf();
    void naechster_kampf_fuer_tafel_halle_und_web();
};

namespace {

// A board on `matte` with its journal in `ordner`.
class Kind : public Tafelprozess {
public:
    Kind(const TestDatenbank& t, const QString& matte, const QTemporaryDir& ordner,
         const QString& antwort = QStringLiteral("ja"))
        : Tafelprozess(t, Kindoptionen{matte, antwort, ordner.path()})
    {
    }
    void anhalten(int nummer) { signal(nummer); }
};

int anzahl(TestDatenbank& t, const char* sql)
{
    return t.dm.wert(Sql(sql))->toInt();
}

QString halter(TestDatenbank& t, int lpos)
{
    return t.dm.wert(Sql("select KRINST from kampf_reservierung where KRLPOS = ?", {lpos})).value_or(QVariant()).toString();
}

QString instanz_der_matte(TestDatenbank& t, const QString& matte)
{
    return t.dm.wert(Sql("select TSINST from tafel_sitzung where TSMATT = ?", {matte})).value_or(QVariant()).toString();
}

// A fight started on the board: a hold-down runs, the clock counts in real time.
QJsonObject anfangen(Kind& k)
{
    for (const char* taste : {"Space", "2", "F5", "191"})
        k.senden(taste);
    for (int i = 0; i < 25; ++i) {
        QThread::msleep(100);
        k.senden("takt");
    }
    const QJsonObject stand = QJsonDocument::fromJson(k.senden("0")).object();
    return stand;
}

QJsonObject ohne_lauf(QJsonObject o)
{
    o.remove(QStringLiteral("laeuft"));
    return o;
}

} // namespace

void TestNeustart::getoeteter_prozess_wird_fortgesetzt_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::newRow("Fortsetzen") << QStringLiteral("ja");
    // "Abbrechen" deletes nothing: the fight goes on with the next load
    QTest::newRow("Abbrechen") << QStringLiteral("nein");
}

void TestNeustart::getoeteter_prozess_wird_fortgesetzt()
{
    QFETCH(QString, antwort);
    KV_TESTDB(t);
    QTemporaryDir ordner;
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});

    auto erste = std::make_unique<Kind>(t, QStringLiteral("M1"), ordner);
    QCOMPARE(erste->zeile(), QByteArray("bereit 0"));
    QCOMPARE(erste->senden("laden"), QByteArray("geladen 1"));
    const QJsonObject vorher = anfangen(*erste);
    QVERIFY(vorher.value(QStringLiteral("laeuft")).toBool());
    QVERIFY(vorher.value(QStringLiteral("uhr_s")).toInt() < 240);

    erste->p.kill();  // SIGKILL: nothing of the child runs after this
    QVERIFY(erste->p.waitForFinished(30000));
    QCOMPARE(erste->p.exitStatus(), QProcess::CrashExit);
    const QString alte_instanz = halter(t, 1);
    const int ereignisse = anzahl(t, "select count(*) from kampf_ereignis");
    QVERIFY(ereignisse > 5);

    // The next start on the mat, at once: the killed board's process is gone.
    Kind zweite(t, QStringLiteral("M1"), ordner, antwort);
    if (antwort == QLatin1String("ja")) {
        QCOMPARE(zweite.zeile(), QByteArray("bereit 1"));
    } else {
        QCOMPARE(zweite.zeile(), QByteArray("bereit 0"));
        QCOMPARE(halter(t, 1), alte_instanz);
        QCOMPARE(anzahl(t, "select count(*) from kampf_ereignis"), ereignisse);
        // the automatic load takes the fight the gone board held, as it stood
        QCOMPARE(zweite.senden("laden"), QByteArray("geladen 1"));
    }
    QCOMPARE(zweite.meldungen.size(), 1);
    QVERIFY2(zweite.meldungen.first().contains(QLatin1String("Kampf 1 ")), qPrintable(zweite.meldungen.first()));
    const QJsonObject nachher = zweite.zustand();
    QCOMPARE(nachher.value(QStringLiteral("laeuft")).toBool(), false);
    QCOMPARE(ohne_lauf(nachher), ohne_lauf(vorher));
    QCOMPARE(halter(t, 1), instanz_der_matte(t, QStringLiteral("M1")));
    QVERIFY(halter(t, 1) != alte_instanz);
    // the new board's events go on after the old ones: the clock it stopped, then a key
    QCOMPARE(anzahl(t, "select count(*) from kampf_ereignis"), ereignisse + 1);
    QVERIFY(zweite.senden("Space").startsWith('{'));
    QCOMPARE(anzahl(t, "select count(*) from kampf_ereignis"), ereignisse + 2);
}

void TestNeustart::zweite_tafel_auf_belegter_matte()
{
    KV_TESTDB(t);
    QTemporaryDir ordner;
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});

    Kind erste(t, QStringLiteral("M1"), ordner);
    QCOMPARE(erste.zeile(), QByteArray("bereit 0"));
    QCOMPARE(erste.senden("laden"), QByteArray("geladen 1"));
    const QString instanz = halter(t, 1);

    Kind zweite(t, QStringLiteral("M1"), ordner);
    QCOMPARE(zweite.zeile(), QByteArray("abgewiesen"));
    QVERIFY(zweite.beendet(2));
    QCOMPARE(zweite.meldungen,
             QStringList{QStringLiteral("meldung Matte M1 wird bereits von der Anzeigetafel auf dem Rechner %1 benutzt")
                             .arg(QSysInfo::machineHostName())});
    QCOMPARE(halter(t, 1), instanz);
    QCOMPARE(anzahl(t, "select count(*) from tafel_sitzung"), 1);

    // Closing the display ends the board and its claim: the mat and the fight are free.
    QCOMPARE(erste.senden("ende"), QByteArray("ende"));
    QVERIFY(erste.beendet(0));
    QCOMPARE(anzahl(t, "select count(*) from kampf_reservierung"), 0);
    QCOMPARE(anzahl(t, "select count(*) from tafel_sitzung"), 0);
    Kind dritte(t, QStringLiteral("M1"), ordner);
    QCOMPARE(dritte.zeile(), QByteArray("bereit 0"));
    QCOMPARE(dritte.senden("laden"), QByteArray("geladen 1"));
    QVERIFY(dritte.meldungen.isEmpty());

    // Boards without a mat name share no mat: two on one machine run side by side.
    Kind ohne1(t, QString(), ordner), ohne2(t, QString(), ordner);
    QCOMPARE(ohne1.zeile(), QByteArray("bereit 0"));
    QCOMPARE(ohne2.zeile(), QByteArray("bereit 0"));
    QCOMPARE(ohne1.senden("laden"), QByteArray("geladen 2"));
    QCOMPARE(ohne2.senden("laden"), QByteArray("geladen 3"));
    QCOMPARE(anzahl(t, "select count(*) from kampf_reservierung"), 3);
}

void TestNeustart::verstummte_tafel_verliert_ihren_kampf()
{
    KV_TESTDB(t);
    QTemporaryDir ordner;
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});

    Kind a(t, QStringLiteral("M1"), ordner);
    Kind b(t, QStringLiteral("M2"), ordner);
    QCOMPARE(a.zeile(), QByteArray("bereit 0"));
    QCOMPARE(b.zeile(), QByteArray("bereit 0"));
    QCOMPARE(a.senden("laden"), QByteArray("geladen 1"));
    // the fight a living board holds is skipped
    QCOMPARE(b.senden("laden"), QByteArray("geladen 2"));
    const QJsonObject stand_a = anfangen(a);

    // Board A falls silent (its machine hangs, its cable is out) for longer than a board may.
    a.anhalten(SIGSTOP);
    t.ausfuehren(Sql("update tafel_sitzung set TSLEBT = TSLEBT - ? where TSMATT = 'M1'", {10 * lebensfrist_s}));

    // Board B ends its fight by ippon and loads the next: fight 1, as it stood on A.
    b.senden("Space");
    b.senden("1");
    QCOMPARE(b.senden("laden"), QByteArray("geladen 1"));
    QCOMPARE(t.dm.wert(Sql("select WLSTAT from wk_liste where WLWKNR = 1 and WLLPOS = 2"))->toInt(), 5);
    const QJsonObject stand_b = b.zustand();
    QCOMPARE(stand_b.value(QStringLiteral("laeuft")).toBool(), false);
    QCOMPARE(ohne_lauf(stand_b), ohne_lauf(stand_a));
    const QString instanz_b = instanz_der_matte(t, QStringLiteral("M2"));
    QCOMPARE(halter(t, 1), instanz_b);
    QCOMPARE(t.dm.wert(Sql("select KRMATT from kampf_reservierung where KRLPOS = 1"))->toString(), QStringLiteral("M2"));

    // A wakes up: what it does to the fight is no longer stored, and it says so.
    a.anhalten(SIGCONT);
    const int ereignisse = anzahl(t, "select count(*) from kampf_ereignis");
    QVERIFY(a.senden("Space").startsWith('{'));
    QCOMPARE(a.meldungen.size(), 1);
    QVERIFY2(a.meldungen.first().contains(QLatin1String("anderen Anzeigetafel")), qPrintable(a.meldungen.first()));
    QCOMPARE(anzahl(t, "select count(*) from kampf_ereignis"), ereignisse);
    // Closing A leaves B's fight alone.
    QCOMPARE(a.senden("ende"), QByteArray("ende"));
    QVERIFY(a.beendet(0));
    QCOMPARE(halter(t, 1), instanz_b);
    QCOMPARE(anzahl(t, "select count(*) from kampf_ereignis"), ereignisse);
}

// Two mats on one weight class, a board on each: the call order is 4, 5, 3,
// 6, 2, 1 (WLSORT), the fight number order 1 ... 6.
void TestNeustart::naechster_kampf_fuer_tafel_halle_und_web()
{
    KV_TESTDB(t);
    QTemporaryDir ordner;
    klasse_mit_liste(t);
    aufruf_setzen(t, {60, 50, 30, 10, 20, 40});
    for (const char* matte : {"M1", "M2"})
        t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) values (1, ?, ?, ?, '', 1)",
                         {QString::fromLatin1(matte), AK, GK}));
    Kind m1(t, QStringLiteral("M1"), ordner);
    Kind m2(t, QStringLiteral("M2"), ordner);
    QCOMPARE(m1.zeile(), QByteArray("bereit 0"));
    QCOMPARE(m2.zeile(), QByteArray("bereit 0"));
    QCOMPARE(m1.senden("laden"), QByteArray("geladen 4"));
    QCOMPARE(m2.senden("laden"), QByteArray("geladen 5"));

    const auto name_b = [&](int lpos) {
        return t.dm.wert(Sql("select STNAME_blau from v_wkliste_kaempfe where WLWKNR = 1 and WLLPOS = ?", {lpos}))->toString();
    };
    // The hall overview: each mat its board's fight, then what it calls next.
    const auto matten = vorschau_matten(t.dm, 1);
    QVERIFY(matten && matten->size() == 2);
    const QList<QList<int>> erwartet = {{4, 3, 6}, {5, 3, 6}};
    for (int m = 0; m < 2; ++m) {
        QCOMPARE(matten->at(m).kommende.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(matten->at(m).kommende.at(i).name_b.startsWith(name_b(erwartet[m][i]) + QStringLiteral(", ")),
                     qPrintable(QStringLiteral("Matte %1, Zeile %2").arg(m + 1).arg(i)));
    }
    const auto uebersicht = uebersicht_daten(t.dm, 1);
    QVERIFY(uebersicht);
    QCOMPARE(uebersicht->value(QStringLiteral("matten")).toArray().at(1).toObject().value(QStringLiteral("kommende"))
                 .toArray().at(0).toObject().value(QStringLiteral("name_b")).toString(),
             matten->at(1).kommende.at(0).name_b);

    // The web search: the mat of each pending fight and the fights before it there.
    QHash<int, QPair<QString, int>> platz;
    for (int lpos = 1; lpos <= 6; ++lpos) {
        Kampfplaetze lage(t.dm, 1, QDateTime::currentSecsSinceEpoch());
        const auto suche = suche_daten(t.dm, 1, name_b(lpos), lage);
        QVERIFY(suche);
        for (const QJsonValue& treffer : suche->value(QStringLiteral("treffer")).toArray())
            for (const QJsonValue& k : treffer.toObject().value(QStringLiteral("kaempfe")).toArray()) {
                const QJsonObject o = k.toObject();
                platz[o.value(QStringLiteral("nr")).toInt()] = {o.value(QStringLiteral("matte")).toString(),
                                                               o.value(QStringLiteral("kaempfe_davor")).toInt()};
            }
    }
    const QHash<int, QPair<QString, int>> soll = {{4, {QStringLiteral("M1"), 0}}, {5, {QStringLiteral("M2"), 0}},
                                                  {3, {QStringLiteral("M1"), 1}}, {6, {QStringLiteral("M1"), 2}},
                                                  {2, {QStringLiteral("M1"), 3}}, {1, {QStringLiteral("M1"), 4}}};
    QCOMPARE(platz, soll);

    // And the board of M2, once its fight is decided, calls what the hall showed next for it.
    m2.senden("Space");
    m2.senden("1");
    QCOMPARE(m2.senden("laden"), QByteArray("geladen 3"));
}

QTEST_GUILESS_MAIN(TestNeustart)
#include "tst_neustart.moc"
