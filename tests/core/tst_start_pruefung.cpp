// The database check at start: connection, version row, upgrade.

#include "core/start_pruefung.h"
#include "tests/support/testdatenbank.h"

#include <QTest>

// Registers StartStatus so it can serve as a column type in the data table of versionszeile.
Q_DECLARE_METATYPE(StartStatus)

class TstStartPruefung : public QObject {
    Q_OBJECT
private slots:
    // The global rows from test_engines run every test once per database engine.
    void initTestCase_data() { test_engines(); }

    void keine_verbindung_zeigt_den_fehlertext()
    {
        KV_TESTDB(t);
        Verbindungsdaten falsch = t.daten();
        // The extended file name points at a database that does not exist, so connecting fails.
        falsch.datei += QStringLiteral("_gibtsnicht");
        QCOMPARE(check_db(t.dm, falsch), StartStatus::KeineVerbindung);
        // The test expects exactly one message, of kind F with number 0, whose text is not blank,
        // and the manager stays disconnected.
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        const Meldung m = t.meldungen.meldungen.first();
        QCOMPARE(m.art, QStringLiteral("F"));
        QCOMPARE(m.nummer, 0);
        QVERIFY(!m.text.trimmed().isEmpty());
        QVERIFY(!t.dm.verbunden());
    }

    void versionszeile_data()
    {
        QTest::addColumn<QString>("aenderung");        // statement run before the check
        QTest::addColumn<int>("aktualisiert_auf");     // result of the upgrade; -1 = none offered
        QTest::addColumn<StartStatus>("status");
        QTest::addColumn<QStringList>("texte");        // messages shown, in order
        QTest::addColumn<int>("aufgerufen_mit");       // version handed to the upgrade; 0 = not called

        const QString db_ver = QStringLiteral("update tabpos set TPKEY = '%1', TPWERT = %2 where TPTAB = 'DB-VER'");
        QTest::newRow("aktuell") << QString() << -1 << StartStatus::Ok << QStringList() << 0;
        QTest::newRow("keine Versionszeile") << QStringLiteral("delete from tabpos where TPTAB = 'DB-VER'") << -1
                                             << StartStatus::VersionUnlesbar
                                             << QStringList{QStringLiteral("Datenbank-Version konnte nicht ermittelt werden (99980)")}
                                             << 0;
        // A second DB-VER row makes the version ambiguous, and this is reported with the same
        // 99980 message as a missing row.
        QTest::newRow("zwei Versionszeilen")
            << QStringLiteral("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'DB-VER', '5.3.0.1', '', 5301)")
            << -1 << StartStatus::VersionUnlesbar
            << QStringList{QStringLiteral("Datenbank-Version konnte nicht ermittelt werden (99980)")} << 0;
        QTest::newRow("aelter ohne Aktualisierung")
            << db_ver.arg(QStringLiteral("5.3.0.1")).arg(5301) << -1 << StartStatus::VersionAelter
            << QStringList{QStringLiteral("DB-Version: 5.3.0.1"), QStringLiteral("Bitte Datenbank aktualisieren (99981)")} << 0;
        // When the upgrade returns the version the program expects, the status is Ok and only the
        // informational version line is shown.
        QTest::newRow("aelter und aktualisiert")
            << db_ver.arg(QStringLiteral("5.3.0.1")).arg(5301) << Tdm::db_version << StartStatus::Ok
            << QStringList{QStringLiteral("DB-Version: 5.3.0.1")} << 5301;
        // An upgrade that stops short, at 5300 here, leaves the status older and still asks for a
        // database update.
        QTest::newRow("Aktualisierung bleibt stehen")
            << db_ver.arg(QStringLiteral("5.0.0.0")).arg(5000) << 5300 << StartStatus::VersionAelter
            << QStringList{QStringLiteral("DB-Version: 5.0.0.0"), QStringLiteral("Bitte Datenbank aktualisieren (99981)")} << 5000;
        // A newer database is never handed to the upgrade, even when one is offered;
        // aufgerufen_mit 0 checks that it was not called.
        QTest::newRow("neuer") << db_ver.arg(QStringLiteral("5.5.0.0")).arg(5500) << 5400 << StartStatus::VersionNeuer
                               << QStringList{QStringLiteral("DB-Version: 5.5.0.0"), QStringLiteral("Bitte Programm aktualisieren (99982)")}
                               << 0;
    }

    void versionszeile()
    {
        QFETCH(QString, aenderung);
        QFETCH(int, aktualisiert_auf);
        QFETCH(StartStatus, status);
        QFETCH(QStringList, texte);
        QFETCH(int, aufgerufen_mit);
        KV_TESTDB(t);
        if (!aenderung.isEmpty())
            t.ausfuehren(Sql(aenderung));

        int aufgerufen = 0;
        int ziel = 0;
        Datenbankaktualisierung aktualisieren;
        // An empty Datenbankaktualisierung means no upgrade is offered. Only rows with
        // aktualisiert_auf >= 0 install one, which records its arguments in aufgerufen and ziel
        // and returns the row's result.
        if (aktualisiert_auf >= 0) {
            aktualisieren = [&](int aktuell, int zielversion) {
                aufgerufen = aktuell;
                ziel = zielversion;
                return aktualisiert_auf;
            };
        }
        QCOMPARE(check_db(t.dm, t.daten(), aktualisieren), status);
        QStringList gezeigt;
        for (const Meldung& m : std::as_const(t.meldungen.meldungen))
            gezeigt << m.text;
        QCOMPARE(gezeigt, texte);
        // When the version line is shown, it comes first and is of kind H, unlike the error
        // messages.
        if (!texte.isEmpty() && texte.first().startsWith(QLatin1String("DB-Version")))
            QCOMPARE(t.meldungen.meldungen.first().art, QStringLiteral("H"));
        QCOMPARE(aufgerufen, aufgerufen_mit);
        // The target passed to the upgrade must be the version the program expects.
        if (aufgerufen_mit)
            QCOMPARE(ziel, Tdm::db_version);
        // Every version outcome keeps the connection open, unlike the case of the missing file.
        QVERIFY(t.dm.verbunden());
    }
};

QTEST_GUILESS_MAIN(TstStartPruefung)
#include "tst_start_pruefung.moc"
