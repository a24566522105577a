// The serial scale played through pseudo-terminals: the program opens the
// device as it opens a real port; the replies, the wait, the messages and
// the settings of section waage.
#include "core/einstellungen.h"
#include "tests/weighin/pty_waage.h"
#include "weighin/waage.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A clock the test sets: every query advances it by `schritt` ms; `danach`
// is the time reported from the second query on when set.
struct Testuhr {
    qint64 jetzt = 0;
    qint64 schritt = 10;
    qint64 danach = -1;
    int abfragen = 0;
    Waageuhr uhr()
    {
        return [this] {
            if (danach >= 0 && abfragen++ > 0)
                return danach;
            return jetzt += schritt;
        };
    }
};

Waageeinstellungen fuer(const PtyWaage& waage, int timer = 10)
{
    Waageeinstellungen e;
    e.serial = waage.geraet();
    e.timer = timer;
    return e;
}

// korvalis.ini with the given lines, read by the program while the object lives.
class Ini {
public:
    explicit Ini(const QString& inhalt)
    {
        QFile datei(m_ordner.filePath(QStringLiteral("korvalis.ini")));
        if (datei.open(QIODevice::WriteOnly))
            datei.write(inhalt.toUtf8());
        setze_ini_datei(datei.fileName());
    }
    ~Ini() { setze_ini_datei(QString()); }

private:
    QTemporaryDir m_ordner;
};

} // namespace

class TstWaage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void antwort_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<QList<int>>("meldungen");
        const QList<int> keine;
        QTest::newRow("vier Blanks") << QByteArray("W    72,4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("mit Zeilenende") << QByteArray("W  72,4 kg\r\n") << QStringLiteral("72,4") << keine;
        QTest::newRow("zwei Zahlen") << QByteArray("W 5 72,4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("Müll vor dem W") << QByteArray("\x02" "AB9.,k W   72,4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("zweites W beginnt neu") << QByteArray("W  99,9 W  72,4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("Punkt als Trenner") << QByteArray("W 72.4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("Punkt: 9.8 ist nicht 98") << QByteArray("W 9.8 kg") << QString() << QList<int>{31035};
        QTest::newRow("Plus vor dem Wert") << QByteArray("W +72,4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("ohne Blank vor kg") << QByteArray("W 72,4kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("genau min") << QByteArray("W  15,0 kg") << QStringLiteral("15,0") << keine;
        QTest::newRow("genau max") << QByteArray("W 150 kg") << QStringLiteral("150,0") << keine;
        QTest::newRow("unter min") << QByteArray("W  14,9 kg") << QString() << QList<int>{31035};
        QTest::newRow("über max") << QByteArray("W 150,1 kg") << QString() << QList<int>{31035};
        QTest::newRow("eine Stelle gerundet") << QByteArray("W 72,46 kg") << QStringLiteral("72,5") << keine;
        // what a scale sends instead of a weight is refused with a message
        QTest::newRow("negativ") << QByteArray("W -72,4 kg") << QString() << QList<int>{31090};
        QTest::newRow("Minus als eigenes Wort") << QByteArray("W  - 72,4 kg") << QString() << QList<int>{31090};
        QTest::newRow("negativ mit Punkt") << QByteArray("W -9.8 kg\r\n") << QString() << QList<int>{31090};
        QTest::newRow("minus null") << QByteArray("W -0,0 kg") << QString() << QList<int>{31035};
        QTest::newRow("Überlast") << QByteArray("W    OL kg") << QString() << QList<int>{31091};
        QTest::newRow("Überlast in Strichen") << QByteArray("W  -OL- kg") << QString() << QList<int>{31091};
        QTest::newRow("Striche") << QByteArray("W ----- kg") << QString() << QList<int>{31092};
        QTest::newRow("ohne Zahl") << QByteArray("W  kg") << QString() << QList<int>{31092};
        QTest::newRow("zwei Kommas") << QByteArray("W 7,2,4 kg") << QString() << QList<int>{31092};
        QTest::newRow("Tausenderpunkt") << QByteArray("W 1.072,4 kg") << QString() << QList<int>{31092};
        QTest::newRow("Zeichen im Wert") << QByteArray("W  7X2,4 kg") << QString() << QList<int>{31092};
        QTest::newRow("Steuerzeichen fallen weg") << QByteArray("W 7\x01" "2,4 kg") << QStringLiteral("72,4") << keine;
        QTest::newRow("KG endet nie") << QByteArray("W 72,4 KG") << QString() << QList<int>{31034};
        QTest::newRow("kg vor dem W zählt nicht") << QByteArray("72,4 kg") << QString() << QList<int>{31034};
    }

    void antwort()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, gewicht);
        QFETCH(QList<int>, meldungen);
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.antworte(antwort);
        Testuhr uhr;
        const Waagenergebnis e = waage_auslesen(fuer(waage), uhr.uhr());
        QCOMPARE(e.gewicht, gewicht);
        QCOMPARE(e.meldungen, meldungen);
        QCOMPARE(waage.empfangen(), QByteArray("<A>"));
    }

    // The port is opened and closed for every reading: a port left open
    // would refuse the second opening.
    void jede_ablesung_oeffnet_und_schliesst()
    {
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.antworte("W  72,4 kg");
        Testuhr uhr;
        QCOMPARE(waage_auslesen(fuer(waage), uhr.uhr()).gewicht, QStringLiteral("72,4"));
        waage.antworte("W  81,0 kg");
        QCOMPARE(waage_auslesen(fuer(waage), uhr.uhr()).gewicht, QStringLiteral("81,0"));
        QCOMPARE(waage.anfragen(), 2);
        QCOMPARE(waage.empfangen(), QByteArray("<A><A>"));
    }

    // The wait counts ticks of 100 ms from the clock, not timer events: with
    // the clock standing still a late reply is taken; "more than timer ticks"
    // ends the wait, exactly timer ticks does not.
    void wartegrenze_data()
    {
        QTest::addColumn<qint64>("spaeter");
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::newRow("Uhr steht") << qint64(1) << QStringLiteral("72,4") << QList<int>{};
        QTest::newRow("genau zehn Ticks") << qint64(1000 + 99) << QStringLiteral("72,4") << QList<int>{};
        QTest::newRow("elf Ticks") << qint64(1100 + 1) << QString() << QList<int>{31034};
    }

    void wartegrenze()
    {
        QFETCH(qint64, spaeter);
        QFETCH(QString, gewicht);
        QFETCH(QList<int>, meldungen);
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.antworte_spaeter("W  72,4 kg", 300);
        Testuhr uhr;
        uhr.schritt = 1;   // the first query (the start) reads 1
        uhr.danach = spaeter;
        const Waagenergebnis e = waage_auslesen(fuer(waage, 10), uhr.uhr());
        QCOMPARE(e.gewicht, gewicht);
        QCOMPARE(e.meldungen, meldungen);
    }

    void stille_bis_zur_zeitgrenze()
    {
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.schweige();
        Testuhr uhr;
        const Waagenergebnis e = waage_auslesen(fuer(waage, 3), uhr.uhr());
        QVERIFY(e.gewicht.isEmpty());
        QCOMPARE(e.meldungen, QList<int>{31034});
        QCOMPARE(waage.anfragen(), 1);
        QVERIFY(uhr.jetzt > 300);
    }

    // A timer far beyond reason waits 60 s at most.
    void wartezeit_hat_eine_grenze()
    {
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.schweige();
        Testuhr uhr;
        uhr.schritt = 1000;
        const Waagenergebnis e = waage_auslesen(fuer(waage, 1000000), uhr.uhr());
        QCOMPARE(e.meldungen, QList<int>{31034});
        QVERIFY(!e.abgebrochen);
        QVERIFY2(uhr.jetzt > warte_ticks_hoechstens * 100 && uhr.jetzt <= warte_ticks_hoechstens * 100 + 2000,
                 qPrintable(QString::number(uhr.jetzt)));
    }

    // Cancelled while the scale is silent: no weight and no message; the
    // port is free for the next reading.
    void abbrechen()
    {
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.schweige();
        Testuhr uhr;
        int gefragt = 0;
        const Waagenergebnis e = waage_auslesen(fuer(waage), uhr.uhr(), [&gefragt] { return ++gefragt == 3; });
        QVERIFY(e.abgebrochen);
        QVERIFY(e.gewicht.isEmpty());
        QCOMPARE(e.meldungen, QList<int>{});
        QCOMPARE(gefragt, 3);
        waage.antworte("W  64,8 kg");
        QCOMPARE(waage_auslesen(fuer(waage), uhr.uhr(), [] { return false; }).gewicht, QStringLiteral("64,8"));
    }

    void port_gibt_es_nicht()
    {
        for (const QString& name : {QStringLiteral("/dev/kv_keine_waage"), QString()}) {
            Waageeinstellungen e;
            e.serial = name;
            Testuhr uhr;
            const Waagenergebnis ergebnis = waage_auslesen(e, uhr.uhr());
            QVERIFY(ergebnis.gewicht.isEmpty());
            QCOMPARE(ergebnis.meldungen, QList<int>{31033});
            QCOMPARE(uhr.jetzt, qint64(0));   // nothing was waited for
        }
    }

    void port_verschwindet_waehrend_der_ablesung()
    {
        {
            PtyWaage waage;
            QVERIFY(waage.ok());
            waage.verschwinde();
            Testuhr uhr;
            const Waagenergebnis e = waage_auslesen(fuer(waage), uhr.uhr());
            QVERIFY(e.gewicht.isEmpty());
            QCOMPARE(e.meldungen, QList<int>{31034});
            QCOMPARE(waage.anfragen(), 1);
            // the device going away ended the wait, not the clock
            QVERIFY(uhr.jetzt < 1100);
        }
        // a scale plugged in again is read as before
        PtyWaage neu;
        neu.antworte("W  64,8 kg");
        Testuhr uhr;
        QCOMPARE(waage_auslesen(fuer(neu), uhr.uhr()).gewicht, QStringLiteral("64,8"));
    }

    // min, max, timeout and timer in this order: the first one missing or not
    // an integer gives 19904 and keeps its default and those after it.
    void einstellungen_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<QList<int>>("werte");   // min, max, timeout, timer
        QTest::newRow("alle gesetzt") << QStringLiteral("min=20\nmax=120\ntimeout=50\ntimer=30\n") << false
                                      << QList<int>{20, 120, 50, 30};
        QTest::newRow("Blanks um den Wert") << QStringLiteral("min = 20 \nmax=120\ntimeout=50\ntimer=30\n") << false
                                            << QList<int>{20, 120, 50, 30};
        QTest::newRow("ohne Abschnitt") << QString() << true << QList<int>{15, 150, 100, 10};
        QTest::newRow("min fehlt") << QStringLiteral("max=120\ntimeout=50\ntimer=30\n") << true
                                   << QList<int>{15, 150, 100, 10};
        QTest::newRow("max keine Zahl") << QStringLiteral("min=20\nmax=abc\ntimeout=50\ntimer=30\n") << true
                                        << QList<int>{20, 150, 100, 10};
        QTest::newRow("timeout leer") << QStringLiteral("min=20\nmax=120\ntimeout=\ntimer=30\n") << true
                                      << QList<int>{20, 120, 100, 10};
        QTest::newRow("timer mit Komma") << QStringLiteral("min=20\nmax=120\ntimeout=50\ntimer=1,5\n") << true
                                         << QList<int>{20, 120, 50, 10};
    }

    void einstellungen()
    {
        QFETCH(QString, ini);
        QFETCH(bool, fehler);
        QFETCH(QList<int>, werte);
        Ini datei(ini.isEmpty() ? QStringLiteral("[programm]\n") : QStringLiteral("[waage]\nserial=COM1\n") + ini);
        const Waageeinstellungen e = waage_einstellungen_lesen();
        QCOMPARE(e.ini_fehler, fehler);
        QCOMPARE((QList<int>{e.min, e.max, e.timeout, e.timer}), werte);
    }

    // 19904 is shown, and the reading goes on with the defaults.
    void einstellungsfehler_und_ablesung()
    {
        PtyWaage waage;
        QVERIFY(waage.ok());
        waage.antworte("W 149,0 kg");
        Ini datei(QStringLiteral("[waage]\nserial=%1\nmin=abc\nmax=20\nauto=1\n").arg(waage.geraet()));
        const Waageeinstellungen e = waage_einstellungen_lesen();
        QVERIFY(e.autom);
        Testuhr uhr;
        const Waagenergebnis ergebnis = waage_auslesen(e, uhr.uhr());
        QCOMPARE(ergebnis.gewicht, QStringLiteral("149,0"));
        QCOMPARE(ergebnis.meldungen, QList<int>{19904});
    }

    // The organiser's simulator answers as the scale does, with a weight from
    // the command line and then one typed on its input.
    void simulator()
    {
        QProcess sim;
        sim.start(QStringLiteral("python3"), {QStringLiteral(KV_WAAGE_SIMULATOR), QStringLiteral("81,3")});
        QVERIFY2(sim.waitForStarted(60000), "python3 fehlt");
        QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), 60000);
        const QString geraet = QString::fromLocal8Bit(sim.readLine()).trimmed();
        QVERIFY(geraet.startsWith(QLatin1String("/dev/")));

        Waageeinstellungen e;
        e.serial = geraet;
        e.timer = 600;   // a bound for a machine under load, not a measurement
        Waagenergebnis ergebnis = waage_auslesen(e);
        QCOMPARE(ergebnis.gewicht, QStringLiteral("81,3"));
        QVERIFY(ergebnis.meldungen.isEmpty());

        sim.write("65.2\n");
        QByteArray meldungen;
        QTRY_VERIFY_WITH_TIMEOUT((meldungen += sim.readAllStandardError()).contains("Gewicht 65,2 kg"), 60000);
        ergebnis = waage_auslesen(e);
        QCOMPARE(ergebnis.gewicht, QStringLiteral("65,2"));

        sim.write("q\n");
        QVERIFY(sim.waitForFinished(60000));
        QCOMPARE(sim.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstWaage)
#include "tst_waage.moc"
