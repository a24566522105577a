// Soak test: eight workstations, each a process of its own, on one database
// at the same time - three enter results into the same weight class, others
// enter, cancel and withdraw in other classes, one draws the age class and
// generates a list again and again while results go into it. Afterwards no
// fight is decided twice, no result reported as saved is lost, every list is
// consistent, every refused operation was reported to its caller, and no
// operation failed.

#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "lists/listenpruefung.h"
#include "tests/support/testdatenbank.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString AK = QStringLiteral("U18");
const QString A = QStringLiteral("-60");  // results only, three workstations
const QStringList klassen{A, QStringLiteral("-66"), QStringLiteral("-73"), QStringLiteral("-81")};
constexpr double sekunden = 10;

struct Rolle {
    QString rolle, klasse;
};
const QList<Rolle> rollen{{QStringLiteral("ergebnisse"), A},           {QStringLiteral("ergebnisse"), A},
                          {QStringLiteral("ergebnisse"), A},           {QStringLiteral("ergebnisse"), klassen[1]},
                          {QStringLiteral("storno"), klassen[1]},      {QStringLiteral("ergebnisse"), klassen[2]},
                          {QStringLiteral("losen"), klassen[2]},       {QStringLiteral("storno"), klassen[3]}};

// One line of a workstation's log.
struct Vorgang {
    QString op, klasse;
    int lpos = 0, sieger = 0, verlierer = 0;
    QString ausgang;
    QStringList meldungen;
    QString zeile;
};

void turnier(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(AK);
    for (int i = 0; i < klassen.size(); ++i)
        t.gewichtsklasse(AK, klassen[i], i + 1);
    for (int los = 1; los <= 8; ++los)
        t.verein(los, QStringLiteral("Verein %1").arg(los), los <= 4 ? QStringLiteral("NJV") : QStringLiteral("WJV"));
    const QList<int> anzahl{28, 14, 12, 8};
    const QStringList typen{QStringLiteral("DOPPELKO32"), QStringLiteral("DOPPELKO16"), QStringLiteral("DOPPELKO16"),
                            QStringLiteral("POOL8")};
    for (int k = 0; k < klassen.size(); ++k) {
        for (int i = 0; i < anzahl[k]; ++i)
            t.starter(QStringLiteral("N%1_%2").arg(k).arg(i), QStringLiteral("V"), AK, klassen[k], 1 + (i * 3 + k) % 8);
        QString typ = typen[k];
        QVERIFY(Listenerzeugung(t.dm).schreiben_liste(AK, klassen[k], typ, false));
    }
}

QStringList argumente_der_verbindung(const Verbindungsdaten& d)
{
    if (d.typ == Dialekt::SQLite)
        return {QStringLiteral("sqlite"), d.datei};
    return {QStringLiteral("postgres"), d.server, QString::number(d.port), d.datei, d.user};
}

QList<Vorgang> log_lesen(const QString& pfad, bool& vollstaendig)
{
    QList<Vorgang> vorgaenge;
    QFile f(pfad);
    vollstaendig = false;
    if (!f.open(QIODevice::ReadOnly))
        return vorgaenge;
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh);
        if (zeile == QLatin1String("ENDE"))
            vollstaendig = true;
        const QStringList t = zeile.split(QLatin1Char('|'));
        if (t.size() < 7)
            continue;
        vorgaenge.append({t[0], t[1], t[2].toInt(), t[3].toInt(), t[4].toInt(), t[5],
                          t[6].isEmpty() ? QStringList() : t[6].split(QLatin1Char(',')), zeile});
    }
    return vorgaenge;
}

} // namespace

class TstDauerlast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void acht_arbeitsplaetze()
    {
        KV_TESTDB(t);
        turnier(t);
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir ordner;
        const QString programm = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_dauerlast_arbeitsplatz");
        std::vector<std::unique_ptr<QProcess>> prozesse;
        for (int i = 0; i < rollen.size(); ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(programm, QStringList{rollen[i].rolle, rollen[i].klasse, QString::number(sekunden),
                                           QString::number(1000 + i), ordner.filePath(QStringLiteral("log%1").arg(i))}
                                   + argumente_der_verbindung(t.daten()));
            prozesse.push_back(std::move(p));
        }
        for (auto& p : prozesse) {
            QVERIFY(p->waitForFinished(int(sekunden * 1000) + 180000));
            QCOMPARE(p->exitCode(), 0);
        }

        QMap<int, QList<int>> geschrieben_a;  // position -> winners reported as saved
        QMap<QString, int> zaehler;           // "op outcome" -> how often
        int vorgaenge = 0, neue_listen = 0;
        const QStringList fehlermeldungen{QStringLiteral("3005"),  QStringLiteral("3006"),  QStringLiteral("19902"),
                                          QStringLiteral("19911"), QStringLiteral("19912"), QStringLiteral("19913"),
                                          QStringLiteral("31045")};
        for (int i = 0; i < rollen.size(); ++i) {
            bool vollstaendig = false;
            const QList<Vorgang> log = log_lesen(ordner.filePath(QStringLiteral("log%1").arg(i)), vollstaendig);
            QVERIFY2(vollstaendig, qPrintable(QStringLiteral("Log %1 unvollständig").arg(i)));
            for (const Vorgang& v : log) {
                ++vorgaenge;
                ++zaehler[v.op + QLatin1Char(' ') + v.ausgang];
                // nothing failed: a deadlock or a busy database was tried again
                QVERIFY2(v.ausgang != QLatin1String("fehler"), qPrintable(v.zeile));
                // a refusal was told to the workstation
                if (v.ausgang == QLatin1String("geaendert"))
                    QVERIFY2(v.meldungen == QStringList{QStringLiteral("3018")}, qPrintable(v.zeile));
                for (const QString& m : v.meldungen)
                    QVERIFY2(!fehlermeldungen.contains(m), qPrintable(v.zeile));
                if (v.op == QLatin1String("E") && v.klasse == A && v.ausgang == QLatin1String("geschrieben"))
                    geschrieben_a[v.lpos] << v.sieger;
                if (v.op == QLatin1String("N"))
                    ++neue_listen;
            }
        }
        QStringList uebersicht;
        for (auto it = zaehler.cbegin(); it != zaehler.cend(); ++it)
            uebersicht << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
        qInfo("%s", qPrintable(uebersicht.join(QStringLiteral(", "))));
        QVERIFY(vorgaenge > 50);
        QVERIFY(neue_listen > 0);
        QVERIFY(!geschrieben_a.isEmpty());

        // class A: every fight decided between two participants was saved by
        // exactly one workstation, and every result saved is there
        QMap<int, int> entschieden_a;
        auto q = t.dm.abfrage(Sql("select WLLPOS, WLSTNR from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                  "and WLLPOS < 1000 and WLSTAT = 5 and WLBLAU > 0 and WLWEIS > 0", {AK, A}));
        while (q && q->next())
            entschieden_a[q->value(0).toInt()] = q->value(1).toInt();
        q.reset();
        QCOMPARE(entschieden_a.keys(), geschrieben_a.keys());
        for (auto it = geschrieben_a.cbegin(); it != geschrieben_a.cend(); ++it)
            QCOMPARE(it.value(), QList<int>{entschieden_a.value(it.key())});

        for (const QString& klasse : klassen)
            QCOMPARE(listen_unstimmigkeiten(t.dm, 1, AK, klasse), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstDauerlast)
#include "tst_dauerlast.moc"
