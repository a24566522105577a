// The setup window driven through its controls, offscreen: on SQLite files
// and on the test command's throwaway PostgreSQL server (which this test may
// fill with the logins kv_user02 ... kv_user09 and drop them again).

#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"
#include "dbsetup/pg_werkzeuge.h"
#include "dbsetup/ui/tfrmdbsetup.h"
#include "tests/core/fenster_hilfen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Collects the lines of the window's log list memProt in display order. The tests compare these
// lines with the expected progress messages, often only the first or last few.
QStringList protokoll(QWidget& w)
{
    QStringList zeilen;
    const QListWidget* liste = kind<QListWidget>(w, "memProt");
    for (int i = 0; i < liste->count(); ++i)
        zeilen << liste->item(i)->text();
    return zeilen;
}

// Every PostgreSQL case here is gated by this check. PGHOST alone is not enough, because
// pg_aufraeumen drops every role matching kv_user0_ on the server it reaches.
bool postgres_wegwerf()
{
    // only the test command's own server: this test creates and drops logins
    return !qEnvironmentVariable("PGHOST").isEmpty() && !qEnvironmentVariable("KV_PG_SERVERLOG").isEmpty();
}

// qEnvironmentVariableIntValue gives 0 when PGPORT is unset or not a number, so 5432 is used then.
// For example, PGPORT=5433 gives port 5433.
dbsetup::PgServer pg_server()
{
    const int port = qEnvironmentVariableIntValue("PGPORT");
    return {qEnvironmentVariable("PGHOST"), port > 0 ? port : 5432};
}

// PGPASSWORD is typed into the window's edtPW field by aufbau. kein_passwort_im_prozesslisting
// also searches the process listings for this same value.
QString pg_admin_pw()
{
    return qEnvironmentVariable("PGPASSWORD");
}

// Runs `sql` on the maintenance database as the administrator.
bool pg_admin(const QString& sql)
{
    // Each call opens its own connection to the maintenance database "postgres" as PGUSER. The
    // PgVerbindung is local, so it goes out of scope as soon as the statement's result is
    // returned.
    dbsetup::PgVerbindung v(pg_server(), QStringLiteral("postgres"), qEnvironmentVariable("PGUSER"), pg_admin_pw());
    return v.ausfuehren(sql);
}

QStringList pg_logins()
{
    // The backslash escapes the first underscore in the LIKE pattern, and the last underscore
    // matches exactly one character. So kv_user02 and kv_user09 match, but kv_user10 does not.
    // Sorting by name lets callers compare the result with a fixed list such as kv_user02,
    // kv_user03.
    dbsetup::PgVerbindung v(pg_server(), QStringLiteral("postgres"), qEnvironmentVariable("PGUSER"), pg_admin_pw());
    QSqlQuery q(v.db());
    q.exec(QStringLiteral("select rolname from pg_roles where rolname like 'kv\\_user0_' order by 1"));
    QStringList namen;
    while (q.next())
        namen << q.value(0).toString();
    return namen;
}

// Binding the name as a parameter compares it exactly with datname, so a name with capitals such
// as kv_Fenster_Ziel is found as written. A query that fails also gives false.
bool pg_datenbank_da(const QString& name)
{
    dbsetup::PgVerbindung v(pg_server(), QStringLiteral("postgres"), qEnvironmentVariable("PGUSER"), pg_admin_pw());
    QSqlQuery q(v.db());
    q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

// The rows of wettkampf, as text, read with the given login.
QStringList wettkaempfe(const QString& treiber, const QString& datenbank, const QString& login = QString(),
                        const QString& pw = QString())
{
    // A fresh UUID as the connection name keeps this connection apart from the window's
    // connections and from other helpers. It also lets removeDatabase drop exactly this one
    // afterwards.
    const QString name = QUuid::createUuid().toString();
    QStringList zeilen;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(treiber, name);
        db.setDatabaseName(datenbank);
        // Only PostgreSQL needs host, port and credentials. For QSQLITE the database name is the
        // file path itself.
        if (treiber == QLatin1String("QPSQL")) {
            db.setHostName(pg_server().host);
            db.setPort(pg_server().port);
            db.setUserName(login);
            db.setPassword(pw);
        }
        // A failed open does not return early: it adds a "Fehler: " line, the query then fails as
        // well, and any comparison with expected rows fails and shows the error text.
        if (!db.open())
            zeilen << QStringLiteral("Fehler: ") + db.lastError().text();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select WKWKNR, WKBEZ from wettkampf order by WKWKNR")))
            zeilen << QStringLiteral("Fehler: ") + q.lastError().text();
        // Each row becomes number, blank, name. For example, the row written by wk_einfuegen reads
        // "7 Stadtpokal".
        while (q.next())
            zeilen << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return zeilen;
}

// Same connection pattern as wettkaempfe, for a single statement. Tests use it to prove what a
// login may do, such as insert, alter or create.
bool ausfuehren(const QString& treiber, const QString& datenbank, const QString& sql, const QString& login = QString(),
                const QString& pw = QString())
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(treiber, name);
        db.setDatabaseName(datenbank);
        if (treiber == QLatin1String("QPSQL")) {
            db.setHostName(pg_server().host);
            db.setPort(pg_server().port);
            db.setUserName(login);
            db.setPassword(pw);
        }
        // The && short-circuits: the statement is only run when open succeeded, and either failure
        // gives false.
        ok = db.open() && QSqlQuery(db).exec(sql);
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Row value of the data-driven tests. engines() adds the PostgreSQL row only when the throwaway
// server is available.
enum class Engine { SQLite, PostgreSQL };

// Inserts competition 7, which the tests later expect back as "7 Stadtpokal".
const QString wk_einfuegen = QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (7, 'Stadtpokal')");

} // namespace

// Registering the enum as a metatype is what lets QTest::addColumn<Engine> and QFETCH carry it
// through the test data.
Q_DECLARE_METATYPE(Engine)

class TstSetupfenster : public QObject {
    Q_OBJECT

    QTemporaryDir m_ordner;
    // Names of the PostgreSQL databases that aufbau created in the current test function.
    // pg_aufraeumen drops them, and cleanup empties the list after each function.
    QStringList m_pg_datenbanken;

    // Settings and window for one engine; the window's fields filled as the
    // administrator would.
    struct Aufbau {
        // Declared before fenster, so by the language's reverse order of destruction the window is
        // destroyed before the settings it was built from.
        std::unique_ptr<TestEinstellungen> ini;
        std::unique_ptr<TfrmDBSetup> fenster;
        QString ziel;  // SQLite file or PostgreSQL database
        QString treiber;
        // The password the tests use to sign in as each kv_user login created by the setup.
        QString login_pw = QStringLiteral("rin46");

        QStringList zeilen() const { return protokoll(*fenster); }
        // With no login this reads the SQLite file. With a login it reads the PostgreSQL database
        // as that login, using login_pw.
        QStringList wk(const QString& login = QString()) const
        {
            return wettkaempfe(treiber, ziel, login, login.isEmpty() ? QString() : login_pw);
        }
    };

    // The settings are created before the window, since the window's fields show what these
    // settings hold, as felder_aus_den_einstellungen checks. For SQLite the target is name.db in
    // the temporary folder. For PostgreSQL it is a database called name on the test server,
    // recorded in m_pg_datenbanken so cleanup drops it.
    Aufbau aufbau(Engine e, const QString& name)
    {
        Aufbau a;
        Verbindungsdaten d;
        if (e == Engine::SQLite) {
            d.typ = Dialekt::SQLite;
            d.datei = m_ordner.filePath(name + QStringLiteral(".db"));
            a.treiber = QStringLiteral("QSQLITE");
            a.ziel = d.datei;
            a.ini = std::make_unique<TestEinstellungen>(d);
        } else {
            d.typ = Dialekt::PostgreSQL;
            d.server = pg_server().host;
            d.port = pg_server().port;
            d.datei = name;
            a.treiber = QStringLiteral("QPSQL");
            a.ziel = name;
            m_pg_datenbanken << name;
            a.ini = std::make_unique<TestEinstellungen>(
                d, QStringLiteral("db_admin=%1\n").arg(qEnvironmentVariable("PGUSER")));
        }
        a.fenster = std::make_unique<TfrmDBSetup>();
        a.fenster->show();
        // The settings carry only db_admin. The administrator password is typed into edtPW as a
        // user would type it.
        if (e == Engine::PostgreSQL)
            setze_text(*a.fenster, "edtPW", pg_admin_pw());
        return a;
    }

    // The "sqlite" row is always there. On machines without the throwaway server the data-driven
    // tests therefore still run on SQLite.
    void engines()
    {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("sqlite") << Engine::SQLite;
        if (postgres_wegwerf())
            QTest::newRow("postgres") << Engine::PostgreSQL;
    }

    // Databases are dropped before roles, since PostgreSQL refuses to drop a role that still owns
    // objects or holds privileges on an existing database. WITH (FORCE) ends sessions still
    // connected to a database, such as a workstation connection left open by a failed check.
    void pg_aufraeumen()
    {
        if (!postgres_wegwerf())
            return;
        for (const QString& db : std::as_const(m_pg_datenbanken))
            pg_admin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(db));
        for (const QString& login : pg_logins())
            pg_admin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
    }

private slots:
    // Cleaning up at the start removes logins and databases left by a run that stopped before its
    // cleanup. The tests expect the first login a setup creates to be kv_user02, and a leftover
    // login would shift that number.
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        pg_aufraeumen();
    }
    // Qt Test calls this after every test function. Both hooks are replaced by empty ones, so no
    // lambda that captured a finished test's locals by reference stays installed for the next
    // test.
    void cleanup()
    {
        pg_aufraeumen();
        m_pg_datenbanken.clear();
        dbsetup::setze_kindbeobachter({});
        setze_dateiantwort({});
    }

    // SQLite settings show the server as "(eingebettet)" and the default user postgres. PostgreSQL
    // settings join server and port in the server field, for example turnier-server and 5433 as
    // "turnier-server:5433".
    void felder_aus_den_einstellungen()
    {
        Aufbau a = aufbau(Engine::SQLite, QStringLiteral("felder"));
        TfrmDBSetup& f = *a.fenster;
        QCOMPARE(f.windowTitle(), QStringLiteral("Korvalis5 - DB-Setup 1.20"));
        QCOMPARE(text_von(f, "edtSVR"), QStringLiteral("(eingebettet)"));
        QCOMPARE(text_von(f, "edtUser"), QStringLiteral("postgres"));
        QCOMPARE(kind<QLineEdit>(f, "edtPW")->echoMode(), QLineEdit::Password);
        QCOMPARE(f.eingaben().sqlite_datei, a.ziel);

        Verbindungsdaten pg;
        pg.typ = Dialekt::PostgreSQL;
        pg.server = QStringLiteral("turnier-server");
        pg.port = 5433;
        pg.datei = QStringLiteral("kv_halle");
        TestEinstellungen ini(pg, QStringLiteral("db_admin=turnieradmin\n"));
        TfrmDBSetup g;
        QCOMPARE(text_von(g, "edtSVR"), QStringLiteral("turnier-server:5433"));
        QCOMPARE(text_von(g, "edtUser"), QStringLiteral("turnieradmin"));
        QCOMPARE(g.eingaben().datenbank, QStringLiteral("kv_halle"));

        // F4 in the file field asks for a file
        QStringList gefragt;
        // The file answer hook stands in for the file dialog. It records each title it is asked
        // with and returns a fixed path, so one F4 press must lead to exactly one question and
        // fill edtBUFN.
        setze_dateiantwort([&](const QString& titel, const QString&) {
            gefragt << titel;
            return QStringLiteral("/daten/sicherung.bak");
        });
        QTest::keyClick(kind<QLineEdit>(g, "edtBUFN"), Qt::Key_F4);
        QCOMPARE(gefragt.size(), 1);
        QCOMPARE(text_von(g, "edtBUFN"), QStringLiteral("/daten/sicherung.bak"));
    }

    // Expected verdicts of ist_skript. Trailing blanks are ignored, the ending must be ".sql" in
    // lower case and at the very end, and ".sql" alone already counts as a script.
    void skript_oder_sicherung_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("skript");
        QTest::newRow("Skript") << "/a/korvalis5.sql" << true;
        QTest::newRow("Leerzeichen danach") << "/a/korvalis5.sql   " << true;
        QTest::newRow("grosse Endung") << "/a/korvalis5.SQL" << false;
        QTest::newRow("Sicherung") << "/a/korvalis5.bak" << false;
        QTest::newRow("sql in der Mitte") << "/a/korvalis5.sql.bak" << false;
        QTest::newRow("nur Endung") << ".sql" << true;
    }
    void skript_oder_sicherung()
    {
        QFETCH(QString, datei);
        QFETCH(bool, skript);
        QCOMPARE(dbsetup::ist_skript(datei), skript);
    }

    void zweimal_einrichten_data() { engines(); }
    // A fresh setup, then three more runs on the same target: answered "no", answered "OK" while a
    // workstation is connected, and answered "OK" after it has closed.
    void zweimal_einrichten()
    {
        QFETCH(Engine, engine);
        const bool pg = engine == Engine::PostgreSQL;
        Aufbau a = aufbau(engine, QStringLiteral("kv_fenster_zweimal"));
        MeldungsRekorder meldungen;

        // A new target asks nothing, so no questions or messages may be recorded for this first
        // run.
        klick(*a.fenster, "btnSetup");
        QStringList zeilen = a.zeilen();
        QCOMPARE(zeilen.mid(0, 5), (QStringList{QStringLiteral("Setup der Datenbank gestartet"),
                                               QStringLiteral("Verbindung zur Datenbank aufbauen..."), QStringLiteral(" "),
                                               QStringLiteral("Server gefunden"), QStringLiteral("AB-Admin angemeldet")}));
        QCOMPARE(zeilen.last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
        QVERIFY(zeilen.contains(QStringLiteral("Datenbank-Version: 5.4.4.0")));
        QVERIFY(meldungen.fragen.isEmpty());
        QVERIFY(meldungen.meldungen.isEmpty());
        // On PostgreSQL the run creates kv_user02. That login must be able to insert rows, alter
        // tables and create tables in the new database.
        if (pg) {
            QVERIFY(zeilen.contains(QStringLiteral("User erstellt: kv_user02")));
            QVERIFY(zeilen.contains(QStringLiteral("... erteilt ! ")));
            QVERIFY(zeilen.contains(QStringLiteral("Anmeldung Satndard-User erfolgreich")));
            // the login reads and writes, and may change the schema as the upgrade does
            QVERIFY(ausfuehren(a.treiber, a.ziel, wk_einfuegen, QStringLiteral("kv_user02"), a.login_pw));
            QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("alter table starter add KVTEST integer"),
                               QStringLiteral("kv_user02"), a.login_pw));
            QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("create table kv_neu (x integer)"),
                               QStringLiteral("kv_user02"), a.login_pw));
        } else {
            QVERIFY(ausfuehren(a.treiber, a.ziel, wk_einfuegen));
        }
        QCOMPARE(a.wk(pg ? QStringLiteral("kv_user02") : QString()), QStringList{QStringLiteral("7 Stadtpokal")});

        // A workstation still on the old database, as the program works on it.
        const QString offen = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(a.treiber, offen);
            db.setDatabaseName(a.ziel);
            if (pg) {
                db.setHostName(pg_server().host);
                db.setPort(pg_server().port);
                db.setUserName(QStringLiteral("kv_user02"));
                db.setPassword(a.login_pw);
            }
            QVERIFY(db.open());
            if (!pg)
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("select count(*) from wettkampf")));
        }

        // The second run asks; "no" keeps the database as it is.
        meldungen.antworten = {false};
        klick(*a.fenster, "btnSetup");
        zeilen = a.zeilen();
        QCOMPARE(meldungen.fragen, QStringList{QStringLiteral("Alte Datenbank löschen ?")});
        QVERIFY(zeilen.contains(QStringLiteral("Existierende Datenbank gefunden")));
        QCOMPARE(zeilen.mid(zeilen.size() - 2), (QStringList{QStringLiteral("Existierende Datenbank nicht gelöscht"),
                                                             QStringLiteral("Datenbanksetup ist fehlgeschlagen")}));
        QCOMPARE(a.wk(pg ? QStringLiteral("kv_user02") : QString()), QStringList{QStringLiteral("7 Stadtpokal")});

        // "OK" while the workstation is on it: refused with the reason and
        // what to do; nothing is made or changed
        meldungen.antworten = {true};
        klick(*a.fenster, "btnSetup");
        zeilen = a.zeilen();
        QCOMPARE(zeilen.mid(zeilen.size() - 4),
                 (QStringList{pg ? QStringLiteral("Datenbank wird noch benutzt (1 Verbindung)")
                                 : QStringLiteral("Datenbank wird noch benutzt"),
                              QStringLiteral("Bitte Korvalis auf allen Arbeitsplätzen und Anzeigetafeln beenden und "
                                             "dann erneut versuchen"),
                              QStringLiteral("Existierende Datenbank unverändert"),
                              QStringLiteral("Datenbanksetup ist fehlgeschlagen")}));
        QVERIFY(!zeilen.contains(QStringLiteral("Löschen der existierenden Datenbank fehlgeschlagen")));
        // Exactly one message of kind "W" names the target and who uses it. On PostgreSQL that is
        // "1 Verbindung"; for SQLite it is the file name and "einem anderen Programm".
        QCOMPARE(meldungen.meldungen.size(), 1);
        QCOMPARE(meldungen.meldungen.first().art, QStringLiteral("W"));
        QCOMPARE(meldungen.meldungen.first().text,
                 QStringLiteral("Die Datenbank %1 wird noch von %2 benutzt und bleibt unverändert. Bitte Korvalis auf "
                                "allen Arbeitsplätzen und Anzeigetafeln beenden und dann erneut versuchen.")
                     .arg(pg ? a.ziel : QStringLiteral("kv_fenster_zweimal.db"),
                          pg ? QStringLiteral("1 Verbindung") : QStringLiteral("einem anderen Programm")));
        QCOMPARE(a.wk(pg ? QStringLiteral("kv_user02") : QString()), QStringList{QStringLiteral("7 Stadtpokal")});
        // A refused run leaves nothing behind: no kv_user03 login and no database named like the
        // target with "_kvneu" appended.
        if (pg) {
            QCOMPARE(pg_logins(), QStringList{QStringLiteral("kv_user02")});
            QVERIFY(!pg_datenbank_da(a.ziel + QStringLiteral("_kvneu")));
        }
        // Emptying the recorder means the final check on meldungen only sees what the last run
        // reports.
        meldungen.leeren();

        // the workstation is closed: "OK" replaces the database
        QSqlDatabase::removeDatabase(offen);
        meldungen.antworten = {true};
        klick(*a.fenster, "btnSetup");
        zeilen = a.zeilen();
        QVERIFY(zeilen.contains(QStringLiteral("Löschen der existierenden Datenbank erfolgreich")));
        QCOMPARE(zeilen.last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
        // The replacing run adds kv_user03 and keeps kv_user02, and both get access. The new
        // database is empty for both logins, so row 7 has gone with the old one.
        if (pg) {
            QVERIFY(zeilen.contains(QStringLiteral("User erstellt: kv_user03")));
            QVERIFY(zeilen.contains(QStringLiteral("Zugriff auf die Datenbank haben: kv_user02, kv_user03")));
            QCOMPARE(pg_logins(), (QStringList{QStringLiteral("kv_user02"), QStringLiteral("kv_user03")}));
            QCOMPARE(a.wk(QStringLiteral("kv_user03")), QStringList());
            QCOMPARE(a.wk(QStringLiteral("kv_user02")), QStringList());
        } else {
            QCOMPARE(a.wk(), QStringList());
        }
        QVERIFY(meldungen.meldungen.isEmpty());
    }

    // Two unreachable servers are tried in turn. Each run must record exactly the one numbered
    // message 19909, and must create no database.
    void falscher_server()
    {
        if (!postgres_wegwerf())
            QSKIP("kein PostgreSQL-Server des Testbefehls");
        Aufbau a = aufbau(Engine::PostgreSQL, QStringLiteral("kv_fenster_falsch"));
        MeldungsRekorder meldungen;
        // A name ending in the reserved top-level domain .invalid never resolves, so the run stops
        // before "Server gefunden".
        setze_text(*a.fenster, "edtSVR", QStringLiteral("gibtsnicht.invalid"));
        klick(*a.fenster, "btnSetup");
        QCOMPARE(meldungen.nummern(), QList<int>{19909});
        QCOMPARE(a.zeilen().last(), QStringLiteral("Datenbanksetup ist fehlgeschlagen"));
        QVERIFY(!a.zeilen().contains(QStringLiteral("Server gefunden")));
        QVERIFY(!pg_datenbank_da(a.ziel));

        // a server that does not answer at all: the connection gives up on its own
        meldungen.leeren();
        // This address is expected to give no answer at all rather than a refusal. The
        // elapsed-time check below then proves that the connection attempt ends by itself.
        setze_text(*a.fenster, "edtSVR", QStringLiteral("10.255.255.1"));
        QElapsedTimer uhr;
        uhr.start();
        klick(*a.fenster, "btnSetup");
        QCOMPARE(meldungen.nummern(), QList<int>{19909});
        // without the time-out the system's own waits for minutes
        QVERIFY2(uhr.elapsed() < 60000, qPrintable(QString::number(uhr.elapsed())));
    }

    void skript_mit_fehler_data() { engines(); }
    // The script creates and fills wettkampf, then fails on its third statement. The path is
    // entered with two trailing blanks, which must still count as a script.
    void skript_mit_fehler()
    {
        QFETCH(Engine, engine);
        Aufbau a = aufbau(engine, QStringLiteral("kv_fenster_skript"));
        MeldungsRekorder meldungen;
        const QString skript = m_ordner.filePath(QStringLiteral("kaputt.sql"));
        {
            QFile f(skript);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("create table wettkampf (WKWKNR integer, WKBEZ varchar(60));\n"
                    "insert into wettkampf values (1, 'halb');\n"
                    "create table kaputt (;\n");
        }
        setze_text(*a.fenster, "edtBUFN", skript + QStringLiteral("  "));
        klick(*a.fenster, "btnSetup");
        const QStringList zeilen = a.zeilen();
        QVERIFY(zeilen.contains(QStringLiteral("Datenbank erstellt")));
        QVERIFY(zeilen.contains(QStringLiteral("Fehler beim Laden der Datenbank")));
        QCOMPARE(zeilen.last(), QStringLiteral("Datenbanksetup ist fehlgeschlagen"));
        // After the load fails, the new database is dropped on PostgreSQL. For SQLite neither the
        // file nor any file, hidden ones included, with the target's name may remain.
        if (engine == Engine::PostgreSQL) {
            QVERIFY(zeilen.contains(QStringLiteral("Angelegte Datenbank wieder gelöscht")));
            QVERIFY(!pg_datenbank_da(a.ziel));
        } else {
            QVERIFY(!QFile::exists(a.ziel));
            QCOMPARE(QDir(m_ordner.path()).entryList({QStringLiteral("*kv_fenster_skript*")},
                                                     QDir::Files | QDir::Hidden),
                     QStringList());
        }
    }

    // First a fresh SQLite setup holding row 7. Then a "backup" of 4096 'x' bytes is restored over
    // it with the deletion question answered "OK".
    void unlesbare_sicherung_laesst_die_alte_datei()
    {
        Aufbau a = aufbau(Engine::SQLite, QStringLiteral("kv_fenster_alt"));
        MeldungsRekorder meldungen;
        klick(*a.fenster, "btnSetup");
        QVERIFY(ausfuehren(a.treiber, a.ziel, wk_einfuegen));
        const QString kaputt = m_ordner.filePath(QStringLiteral("kaputt.bak"));
        {
            QFile f(kaputt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        meldungen.antworten = {true};
        setze_text(*a.fenster, "edtBUFN", kaputt);
        klick(*a.fenster, "btnSetup");
        QVERIFY(a.zeilen().contains(QStringLiteral("Fehler beim Laden der Datenbank")));
        QCOMPARE(a.zeilen().last(), QStringLiteral("Datenbanksetup ist fehlgeschlagen"));
        // Even though deletion was confirmed, the old file still holds row 7, and no hidden file
        // starting with ".kv_fenster_alt" is left in the folder.
        QCOMPARE(a.wk(), QStringList{QStringLiteral("7 Stadtpokal")});
        QCOMPARE(QDir(m_ordner.path()).entryList({QStringLiteral(".kv_fenster_alt*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    void sichern_und_zuruecksichern_data() { engines(); }
    // A backup made from a source database is restored into a new target, and the target must then
    // read exactly like the source.
    void sichern_und_zuruecksichern()
    {
        QFETCH(Engine, engine);
        const bool pg = engine == Engine::PostgreSQL;
        MeldungsRekorder meldungen;
        const QString sicherung = m_ordner.filePath(pg ? QStringLiteral("pg.bak") : QStringLiteral("lite.bak"));
        QFile::remove(sicherung);
        QStringList vorher;
        {
            Aufbau a = aufbau(engine, QStringLiteral("kv_fenster_quelle"));
            klick(*a.fenster, "btnSetup");
            QCOMPARE(a.zeilen().last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
            const QString login = pg ? QStringLiteral("kv_user02") : QString();
            QVERIFY(ausfuehren(a.treiber, a.ziel, wk_einfuegen, login, a.login_pw));
            QVERIFY(ausfuehren(a.treiber, a.ziel,
                               QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (8, 'Bezirks\u00adliga ä')"),
                               login, a.login_pw));
            vorher = a.wk(login);

            // no file named
            klick(*a.fenster, "btnBackup");
            // Without a file name the backup only writes these three lines, compared in full.
            QCOMPARE(a.zeilen(), (QStringList{QStringLiteral("Backup der Datenbank gestartet"), QStringLiteral(" "),
                                              QStringLiteral("Keine Backup-Datei angegeben")}));

            // a workstation in the middle of a write while the backup runs:
            // the backup holds what was committed
            const QString arbeitsplatz = QUuid::createUuid().toString();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(a.treiber, arbeitsplatz);
                db.setDatabaseName(a.ziel);
                if (pg) {
                    db.setHostName(pg_server().host);
                    db.setPort(pg_server().port);
                    db.setUserName(login);
                    db.setPassword(a.login_pw);
                }
                QVERIFY(db.open());
                if (!pg)
                    QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = WAL")));
                // Row 9 is inserted but not committed while the backup runs. Since vorher has no
                // row 9, the final comparison proves the backup left it out.
                QVERIFY(db.transaction());
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (9, 'offen')")));
            }
            setze_text(*a.fenster, "edtBUFN", sicherung);
            klick(*a.fenster, "btnBackup");
            QCOMPARE(a.zeilen().last(), QStringLiteral("Backup erfolgreich ausgeführt"));
            QVERIFY(QFile::exists(sicherung));
            // database(name, false) returns the registered connection without trying to open it
            // again. The rollback then discards row 9 before the connection is removed.
            QSqlDatabase::database(arbeitsplatz, false).rollback();
            QSqlDatabase::removeDatabase(arbeitsplatz);
            // The backup file must be readable neither by its group nor by others.
            QCOMPARE(QFile::permissions(sicherung) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

            // an existing backup file: "no" leaves it as it is
            QFile f(sicherung);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray inhalt = f.readAll();
            f.close();
            // The queued "no" answers the overwrite question. The file must then stay byte for
            // byte as it was. The "OK" that follows rewrites it.
            meldungen.antworten = {false};
            klick(*a.fenster, "btnBackup");
            QCOMPARE(meldungen.fragen, QStringList{QStringLiteral("Datei existiert - überschreiben ?")});
            QCOMPARE(a.zeilen().last(), QStringLiteral("Vorgang abgebrochen"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), inhalt);
            f.close();
            meldungen.antworten = {true};
            klick(*a.fenster, "btnBackup");
            QCOMPARE(a.zeilen().last(), QStringLiteral("Backup erfolgreich ausgeführt"));
        }
        // into a new database (whose name keeps its capitals)
        Aufbau b = aufbau(engine, QStringLiteral("kv_Fenster_Ziel"));
        setze_text(*b.fenster, "edtBUFN", sicherung);
        klick(*b.fenster, "btnSetup");
        const QStringList zeilen = b.zeilen();
        QVERIFY(zeilen.contains(QStringLiteral("Zurücksichern Datenbank ... ")));
        QVERIFY(zeilen.contains(QStringLiteral("Installation der Datenbank erfolgreich")));
        QCOMPARE(zeilen.last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
        QCOMPARE(b.wk(pg ? QStringLiteral("kv_user03") : QString()), vorher);
        QVERIFY(meldungen.meldungen.isEmpty());
    }

    // A setup from the shipped scripts whose login kv_user02 wrote one
    // competition, and its backup in `sicherung`.
    Aufbau eingerichtet(const QString& name, const QString& sicherung)
    {
        // Removing any old backup first means btnBackup meets no existing file and asks no
        // question. Callers check the results of these steps themselves.
        QFile::remove(sicherung);
        Aufbau a = aufbau(Engine::PostgreSQL, name);
        klick(*a.fenster, "btnSetup");
        ausfuehren(a.treiber, a.ziel, wk_einfuegen, QStringLiteral("kv_user02"), a.login_pw);
        setze_text(*a.fenster, "edtBUFN", sicherung);
        klick(*a.fenster, "btnBackup");
        // written after the backup: only the old database has it
        ausfuehren(a.treiber, a.ziel, QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (8, 'Danach')"),
                   QStringLiteral("kv_user02"), a.login_pw);
        return a;
    }

    // Three files that do not make a complete database: half of a real backup, 4096 bytes of 'x',
    // and a script without a version row. The last one must also raise the numbered message 99980.
    void kaputte_datei_laesst_die_alte_datenbank_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QString>("fehlerzeile");
        QTest::addColumn<QList<int>>("nummern");
        QTest::newRow("halbe Sicherung") << "halb" << "Fehler beim Laden der Datenbank" << QList<int>();
        QTest::newRow("keine Sicherung") << "muell" << "Fehler beim Laden der Datenbank" << QList<int>();
        QTest::newRow("Skript ohne Versionszeile") << "skript" << "Fehlerhafte Datenbank" << QList<int>{99980};
    }
    // Restoring over a database in use at the tournament: a file that does
    // not make a complete database leaves the old one as it was, for the
    // login that used it, and no login or database of the run behind.
    void kaputte_datei_laesst_die_alte_datenbank()
    {
        if (!postgres_wegwerf())
            QSKIP("kein PostgreSQL-Server des Testbefehls");
        QFETCH(QString, art);
        QFETCH(QString, fehlerzeile);
        QFETCH(QList<int>, nummern);
        const QString sicherung = m_ordner.filePath(QStringLiteral("ganz.bak"));
        Aufbau a = eingerichtet(QStringLiteral("kv_fenster_kaputt"), sicherung);
        const QStringList vorher = a.wk(QStringLiteral("kv_user02"));
        QCOMPARE(vorher, (QStringList{QStringLiteral("7 Stadtpokal"), QStringLiteral("8 Danach")}));

        QByteArray inhalt;
        if (art == QLatin1String("halb")) {
            QFile f(sicherung);
            QVERIFY(f.open(QIODevice::ReadOnly));
            inhalt = f.readAll();
            // A real backup of more than 1000 bytes ensures its truncated half still begins like a
            // backup instead of being nearly empty.
            QVERIFY(inhalt.size() > 1000);
            inhalt.truncate(inhalt.size() / 2);
        } else if (art == QLatin1String("muell")) {
            inhalt = QByteArray(4096, 'x');
        } else {
            inhalt = "create table kv_irgendwas (x integer);\n";
        }
        const QString datei = m_ordner.filePath(QStringLiteral("kaputt_") + art
                                                + (art == QLatin1String("skript") ? QStringLiteral(".sql")
                                                                                  : QStringLiteral(".bak")));
        {
            QFile f(datei);
            // Truncate makes the file hold only this content, even when a file with the same name
            // is already there.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(inhalt);
        }
        MeldungsRekorder meldungen;
        meldungen.antworten = {true};
        setze_text(*a.fenster, "edtBUFN", datei);
        klick(*a.fenster, "btnSetup");
        const QStringList zeilen = a.zeilen();
        QVERIFY2(zeilen.contains(fehlerzeile), qPrintable(zeilen.join(QLatin1Char('\n'))));
        // The last three lines must appear in this order: the new database dropped, the old one
        // unchanged, then failure.
        QCOMPARE(zeilen.mid(zeilen.size() - 3), (QStringList{QStringLiteral("Angelegte Datenbank wieder gelöscht"),
                                                             QStringLiteral("Existierende Datenbank unverändert"),
                                                             QStringLiteral("Datenbanksetup ist fehlgeschlagen")}));
        QCOMPARE(meldungen.nummern(), nummern);
        QCOMPARE(a.wk(QStringLiteral("kv_user02")), vorher);
        // No kv_user03 login and no "_kvneu" database may remain after the failed run.
        QCOMPARE(pg_logins(), QStringList{QStringLiteral("kv_user02")});
        QVERIFY(!pg_datenbank_da(a.ziel + QStringLiteral("_kvneu")));
    }

    // After a restore over the old database every workstation signs in
    // with the login it always used, and all logins share what the schema
    // upgrade adds.
    void zuruecksichern_behaelt_alle_logins()
    {
        if (!postgres_wegwerf())
            QSKIP("kein PostgreSQL-Server des Testbefehls");
        const QString sicherung = m_ordner.filePath(QStringLiteral("logins.bak"));
        Aufbau a = eingerichtet(QStringLiteral("kv_fenster_logins"), sicherung);
        MeldungsRekorder meldungen;
        meldungen.antworten = {true};
        klick(*a.fenster, "btnSetup");
        const QStringList zeilen = a.zeilen();
        for (const QString& z : {QStringLiteral("Zurücksichern Datenbank ... "), QStringLiteral("User erstellt: kv_user03"),
                                 QStringLiteral("Zugriff auf die Datenbank haben: kv_user02, kv_user03"),
                                 QStringLiteral("Löschen der existierenden Datenbank erfolgreich"),
                                 QStringLiteral("Datenbank-Version: 5.4.4.0")})
            QVERIFY2(zeilen.contains(z), qPrintable(z + QStringLiteral(" fehlt in:\n") + zeilen.join(QLatin1Char('\n'))));
        QCOMPARE(zeilen.last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
        QVERIFY(meldungen.meldungen.isEmpty());

        const QString u2 = QStringLiteral("kv_user02");
        const QString u3 = QStringLiteral("kv_user03");
        QCOMPARE(a.wk(u2), QStringList{QStringLiteral("7 Stadtpokal")});
        QCOMPARE(a.wk(u3), QStringList{QStringLiteral("7 Stadtpokal")});
        QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("update wettkampf set WKBEZ = 'Pokal' where WKWKNR = 7"), u2,
                           a.login_pw));
        // kv_user02 alters a table and creates kv_neu. kv_user03 then fills and drops that table,
        // so both logins share rights on objects the other made.
        QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("alter table starter add KVTEST integer"), u2, a.login_pw));
        QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("create table kv_neu (x integer)"), u2, a.login_pw));
        QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("insert into kv_neu values (1)"), u3, a.login_pw));
        QVERIFY(ausfuehren(a.treiber, a.ziel, QStringLiteral("drop table kv_neu"), u3, a.login_pw));
        // After the swap, no database named like the target with "_kvneu" or "_kvalt" appended
        // remains.
        QVERIFY(!pg_datenbank_da(a.ziel + QStringLiteral("_kvneu")));
        QVERIFY(!pg_datenbank_da(a.ziel + QStringLiteral("_kvalt")));
    }

    // A workstation that signs in while the backup is loaded keeps the old
    // database: the swap is refused with the reason, the run's login and
    // database are taken back.
    void arbeitsplatz_meldet_sich_waehrend_des_ladens_an()
    {
        if (!postgres_wegwerf())
            QSKIP("kein PostgreSQL-Server des Testbefehls");
        const QString sicherung = m_ordner.filePath(QStringLiteral("spaet.bak"));
        Aufbau a = eingerichtet(QStringLiteral("kv_fenster_spaet"), sicherung);
        const QStringList vorher = a.wk(QStringLiteral("kv_user02"));
        const QString spaet = QUuid::createUuid().toString();
        // The child observer hook signs in once as kv_user02 on its first call. The contains check
        // skips every later call, so exactly one connection is open while the backup loads.
        dbsetup::setze_kindbeobachter([&](qint64) {
            if (QSqlDatabase::contains(spaet))
                return;
            QSqlDatabase db = QSqlDatabase::addDatabase(a.treiber, spaet);
            db.setHostName(pg_server().host);
            db.setPort(pg_server().port);
            db.setDatabaseName(a.ziel);
            db.setUserName(QStringLiteral("kv_user02"));
            db.setPassword(a.login_pw);
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral("select count(*) from wettkampf"));
        });
        MeldungsRekorder meldungen;
        meldungen.antworten = {true};
        klick(*a.fenster, "btnSetup");
        // The late connection must still be open after the run, so the refusal below is caused by
        // it.
        QVERIFY(QSqlDatabase::database(spaet, false).isOpen());
        const QStringList zeilen = a.zeilen();
        QVERIFY(zeilen.contains(QStringLiteral("User erstellt: kv_user03")));
        // The last five lines must appear in order: in use by one connection, what to do, the old
        // database unchanged, the new one dropped, then failure.
        QCOMPARE(zeilen.mid(zeilen.size() - 5),
                 (QStringList{QStringLiteral("Datenbank wird noch benutzt (1 Verbindung)"),
                              QStringLiteral("Bitte Korvalis auf allen Arbeitsplätzen und Anzeigetafeln beenden und "
                                             "dann erneut versuchen"),
                              QStringLiteral("Existierende Datenbank unverändert"),
                              QStringLiteral("Angelegte Datenbank wieder gelöscht"),
                              QStringLiteral("Datenbanksetup ist fehlgeschlagen")}));
        QCOMPARE(meldungen.meldungen.size(), 1);
        QVERIFY(meldungen.meldungen.first().text.contains(QStringLiteral("noch von 1 Verbindung benutzt")));
        // The late connection is removed before reading. Otherwise the refusal check and the login
        // list would run while it still holds the database.
        QSqlDatabase::removeDatabase(spaet);
        QCOMPARE(a.wk(QStringLiteral("kv_user02")), vorher);
        QCOMPARE(pg_logins(), QStringList{QStringLiteral("kv_user02")});
        QVERIFY(!pg_datenbank_da(a.ziel + QStringLiteral("_kvneu")));
    }

    // Each child process started during setup and backup is checked: the process list taken
    // meanwhile must show neither the administrator password nor the login password.
    void kein_passwort_im_prozesslisting()
    {
        if (!postgres_wegwerf())
            QSKIP("kein PostgreSQL-Server des Testbefehls");
        Aufbau a = aufbau(Engine::PostgreSQL, QStringLiteral("kv_fenster_ps"));
        MeldungsRekorder meldungen;
        QStringList listings;
        dbsetup::setze_kindbeobachter([&](qint64) {
            QProcess ps;
            // Lists the full command line of every process, with -ww so long argument lists are
            // not cut off.
            ps.start(QStringLiteral("ps"), {QStringLiteral("-ww"), QStringLiteral("-eo"), QStringLiteral("args")});
            ps.waitForFinished(30000);
            listings << QString::fromLocal8Bit(ps.readAllStandardOutput());
        });
        const QString skript = m_ordner.filePath(QStringLiteral("klein.sql"));
        {
            QFile f(skript);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // keeps psql running while ps looks
            f.write("select pg_sleep(1);\ncreate table tabpos (TPTAB varchar(20), TPKEY varchar(20));\n"
                    "insert into tabpos values ('DB-VER', '5.4.1.0');\n");
        }
        // The script's one-second sleep keeps psql alive long enough for the hook's ps call to see
        // it. The table and version row it writes let the setup finish successfully.
        setze_text(*a.fenster, "edtBUFN", skript);
        klick(*a.fenster, "btnSetup");
        QCOMPARE(a.zeilen().last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
        setze_text(*a.fenster, "edtBUFN", m_ordner.filePath(QStringLiteral("ps.bak")));
        klick(*a.fenster, "btnBackup");
        QCOMPARE(a.zeilen().last(), QStringLiteral("Backup erfolgreich ausgeführt"));

        // The hook runs once per child process, so exactly two listings are expected: one while
        // psql runs the script and one while pg_dump writes the backup.
        QCOMPARE(listings.size(), 2);  // psql and pg_dump
        QVERIFY(listings.first().contains(QLatin1String("psql")));
        for (const QString& l : std::as_const(listings)) {
            QVERIFY(!l.contains(pg_admin_pw()));
            QVERIFY(!l.contains(a.login_pw));
        }
    }
};


// QTEST_MAIN is used here instead of a GUI-less main, because the tests create and show widgets,
// which need a QApplication.
QTEST_MAIN(TstSetupfenster)
#include "tst_setupfenster.moc"
