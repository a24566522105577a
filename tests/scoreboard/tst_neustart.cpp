// A scoreboard process killed in the middle of a fight: the next start on
// that mat continues the fight exactly as it stood, with the clock stopped.

#include "scoreboard/kampf_json.h"
#include "tafel_testhilfe.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QThread>

class TestNeustart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void getoeteter_prozess_wird_fortgesetzt();
};

namespace {

// Next line of the child's output, waiting generously on a busy machine.
QByteArray zeile(QProcess& p)
{
    for (int i = 0; i < 600 && !p.canReadLine(); ++i)
        p.waitForReadyRead(100);
    return p.readLine().trimmed();
}

} // namespace

void TestNeustart::getoeteter_prozess_wird_fortgesetzt()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});

    QProcess kind;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Verbindungsdaten& d = t.daten();
    env.insert(QStringLiteral("KV_KIND_TYP"), d.typ == Dialekt::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
    env.insert(QStringLiteral("KV_KIND_SERVER"), d.server);
    env.insert(QStringLiteral("KV_KIND_PORT"), QString::number(d.port));
    env.insert(QStringLiteral("KV_KIND_DATEI"), d.datei);
    env.insert(QStringLiteral("KV_KIND_USER"), d.user);
    env.insert(QStringLiteral("KV_KIND_PW"), d.passwort);
    kind.setProcessEnvironment(env);
    kind.start(QStringLiteral(KV_TAFEL_KIND), {});
    QVERIFY(kind.waitForStarted(30000));
    QCOMPARE(zeile(kind), QByteArray("bereit 1"));

    // Keys and timer readings while real time passes: the clock and the
    // hold-down count seconds in the child.
    QByteArray letzter;
    const auto senden = [&](const char* befehl) {
        kind.write(QByteArray(befehl) + '\n');
        kind.waitForBytesWritten(10000);
        letzter = zeile(kind);
        QVERIFY2(letzter.startsWith('{'), letzter.constData());
    };
    senden("Space");
    senden("2");
    senden("F5");
    senden("191");
    for (int i = 0; i < 25; ++i) {
        QThread::msleep(100);
        senden("takt");
    }
    senden("0");
    QJsonObject vorher = QJsonDocument::fromJson(letzter).object();
    QVERIFY(vorher.value(QStringLiteral("laeuft")).toBool());
    QVERIFY(vorher.value(QStringLiteral("uhr_s")).toInt() < 240);

    kind.kill();  // SIGKILL: nothing of the child runs after this
    QVERIFY(kind.waitForFinished(30000));
    QCOMPARE(kind.exitStatus(), QProcess::CrashExit);

    Anzeigedienst dienst(t.dm, QStringLiteral("M1"));
    const auto u = dienst.unterbrochener_kampf();
    QVERIFY(u);
    HandUhr uhr;
    Regeln basis;
    Tafel tafel(uhr, &dienst, AnzeigeEinstellungen{}, basis);
    QVERIFY(tafel.fortsetzen(*u));
    QJsonObject nachher = kampf_json(tafel.kampf());
    QCOMPARE(nachher.value(QStringLiteral("laeuft")).toBool(), false);
    nachher.remove(QStringLiteral("laeuft"));
    vorher.remove(QStringLiteral("laeuft"));
    QCOMPARE(nachher, vorher);
    QCOMPARE(tafel.daten().lpos, 1);
}

QTEST_GUILESS_MAIN(TestNeustart)
#include "tst_neustart.moc"
