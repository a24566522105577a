// The setup tool never leaves a broken or wrong database: a run killed at
// any step leaves no database under the real name (or the old one intact),
// the next run clears what the killed one left; SQLite files are replaced
// with their companions, never while another connection holds them, and are
// readable by their owner only. PostgreSQL cases need a server (PGHOST, PGPORT,
// PGUSER as a superuser, PGPASSWORD) and are skipped without one.
//
// The same program doubles as the child processes the tests kill or keep
// waiting: see main() at the end.

#include "core/schema_aktualisierung.h"
#include "core/tdm.h"
#include "dbsetup/datenbank_erstellen.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <memory>

using dbsetup::Engine;
// Lets the Engine enum serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(dbsetup::Engine)

namespace {

// A creating child prints this when it reaches its halt line, just before it blocks; the parent's
// warte_auf looks for it.
const QString halt_zeile = QStringLiteral("KV-HALT");
// The workstation child prints this once its connection is open and has read a table.
const QString bereit_zeile = QStringLiteral("KV-BEREIT");

// Only PGHOST decides whether the PostgreSQL rows run; the other variables are read in pg_ziel.
bool pg_verfuegbar()
{
    return !qEnvironmentVariable("PGHOST").isEmpty();
}

dbsetup::PgZiel pg_ziel(const QString& datenbank)
{
    dbsetup::PgZiel z;
    z.host = qEnvironmentVariable("PGHOST");
    // qEnvironmentVariableIntValue gives 0 when PGPORT is unset or not a number, so the port then
    // falls back to 5432.
    const int port = qEnvironmentVariableIntValue("PGPORT");
    z.port = port > 0 ? port : 5432;
    z.datenbank = datenbank;
    z.admin_user = qEnvironmentVariable("PGUSER");
    z.admin_pw = qEnvironmentVariable("PGPASSWORD");
    // The same superuser account serves for administration and for the login.
    z.login = z.admin_user;
    z.login_pw = z.admin_pw;
    return z;
}

// Registers a Qt connection under name with the engine's driver. The caller opens it and must
// remove it by that name.
QSqlDatabase verbindung(Engine e, const QString& name, const QString& datenbank)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(e == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                               name);
    d.setDatabaseName(datenbank);
    if (e == Engine::PostgreSQL) {
        const dbsetup::PgZiel z = pg_ziel(datenbank);
        d.setHostName(z.host);
        d.setPort(z.port);
        d.setUserName(z.admin_user);
        d.setPassword(z.admin_pw);
    }
    return d;
}

// Runs one statement on a fresh connection; the first column of every row, or "FEHLER: ...".
QStringList abfrage(Engine e, const QString& datenbank, const QString& sql)
{
    // The counter gives each call its own connection name, so no call reuses a registered
    // connection.
    static int zaehler = 0;
    const QString name = QStringLiteral("tst_ersetzen_%1").arg(++zaehler);
    QStringList zeilen;
    {
        // The handle lives in this inner block, so it is destroyed before removeDatabase, as Qt
        // expects when a connection is removed.
        QSqlDatabase d = verbindung(e, name, datenbank);
        if (!d.open()) {
            zeilen << QStringLiteral("FEHLER: ") + d.lastError().text();
        } else {
            QSqlQuery q(d);
            // A statement without result rows, such as a successful insert, gives an empty list.
            // The tests compare with an empty list to check that an insert went through.
            if (!q.exec(sql)) zeilen << QStringLiteral("FEHLER: ") + q.lastError().text();
            while (q.next()) zeilen << q.value(0).toString();
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return zeilen;
}

// Lists the server's database names matching praefix followed by anything, sorted. The query runs
// through the postgres database.
QStringList pg_datenbanken(const QString& praefix)
{
    return abfrage(Engine::PostgreSQL, QStringLiteral("postgres"),
                   QStringLiteral("select datname from pg_database where datname like '%1%' order by datname").arg(praefix));
}

// Runs the setup for either engine. For SQLite ziel is the file path; for PostgreSQL it is the
// database name.
dbsetup::Ergebnis erstellen(Engine e, const QString& ziel, bool ueberschreiben, const dbsetup::Protokoll& log = {})
{
    return e == Engine::SQLite ? dbsetup::erstelle_sqlite(ziel, ueberschreiben, log)
                               : dbsetup::erstelle_postgres(pg_ziel(ziel), ueberschreiben, log);
}

// The child: creates the database and stops for good at the log line `halt`.
int kind_erstellen(Engine e, const QString& ziel, bool ueberschreiben, const QString& halt)
{
    QTextStream out(stdout);
    // Lines other than halt are ignored. On halt the marker goes to stdout and the loop never
    // returns, so the parent's SIGKILL hits the run at exactly that step.
    const auto log = [&](const QString& zeile) {
        if (zeile != halt) return;
        // Qt::endl flushes, so the marker reaches the parent through the pipe before the child
        // blocks.
        out << halt_zeile << Qt::endl;
        for (;;) QThread::sleep(60);
    };
    // Exit code 0 only when the setup reports success; reached only if halt is never logged.
    return erstellen(e, ziel, ueberschreiben, log).ok ? 0 : 1;
}

// The child: a workstation that keeps the SQLite file open (WAL, as the
// program does) until its input ends.
int kind_arbeitsplatz(const QString& pfad)
{
    {
        QSqlDatabase d = verbindung(Engine::SQLite, QStringLiteral("arbeitsplatz"), pfad);
        if (!d.open()) return 1;
        QSqlQuery q(d);
        // WAL mode puts -wal and -shm files beside the database; the in-use test later filters
        // these out of reste.
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        // A read makes the connection actually use the file before the parent is told it is ready.
        q.exec(QStringLiteral("select count(*) from wettkampf"));
        QTextStream(stdout) << bereit_zeile << Qt::endl;
        QFile eingabe;
        eingabe.open(stdin, QIODevice::ReadOnly);
        // Blocks until the parent closes the child's input, keeping the connection open the whole
        // time.
        eingabe.readAll();
    }
    return 0;
}

// The child: writes a competition in WAL mode without a checkpoint and dies,
// leaving the -wal file as a crashed workstation does.
int kind_absturz(const QString& pfad)
{
    QSqlDatabase d = verbindung(Engine::SQLite, QStringLiteral("absturz"), pfad);
    if (!d.open()) return 1;
    QSqlQuery q(d);
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // With automatic checkpoints off, the inserted row stays only in the -wal file.
    q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    if (!q.exec(QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Alt')"))) return 1;
    // SIGKILL cannot be caught, so the connection is never closed and no final checkpoint moves
    // the row into the database file.
    std::raise(SIGKILL);
    return 1;
}

// Runs this same executable as a child in one of the modes main() dispatches on. The parent reads
// its stdout; its stderr passes straight through.
class Kind {
public:
    explicit Kind(const QStringList& args)
    {
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(QCoreApplication::applicationFilePath(), args);
    }
    // A child still running, for example after a failed check returned early, is killed so that no
    // process outlives the test.
    ~Kind()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(30000);
        }
    }
    // Waits (generously) until the child printed `zeile`.
    bool warte_auf(const QString& zeile)
    {
        QElapsedTimer uhr;
        uhr.start();
        // Up to 120 seconds in all. Complete lines are checked first; the loop gives up once the
        // child has ended, or else waits up to a second for more output.
        while (uhr.elapsed() < 120000) {
            while (m_p.canReadLine()) {
                if (QString::fromUtf8(m_p.readLine()).trimmed() == zeile) return true;
            }
            if (m_p.state() == QProcess::NotRunning) return false;
            m_p.waitForReadyRead(1000);
        }
        return false;
    }
    // Kills without warning and waits for the end, so the child's files and databases are left as
    // they were at that moment.
    void kill9()
    {
        m_p.kill();  // SIGKILL
        m_p.waitForFinished(30000);
    }
    void eingabe_schliessen()
    {
        // The child's readAll on stdin returns once this channel closes, and the child then ends.
        // The wait lets its connection go before the caller continues.
        m_p.closeWriteChannel();
        m_p.waitForFinished(30000);
    }
    // True only if the child ended by a signal within 120 seconds, which is how kind_absturz ends.
    bool abgestuerzt() { return m_p.waitForFinished(120000) && m_p.exitStatus() == QProcess::CrashExit; }

private:
    QProcess m_p;
};

// main() maps these strings back to Engine: sqlite, and anything else means PostgreSQL.
QString engine_name(Engine e)
{
    return e == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

}  // namespace

class TstDatenbankErsetzen : public QObject {
    Q_OBJECT

private:
    // Holds one subfolder per SQLite target; it and its contents go away with the test object.
    QTemporaryDir m_ordner;
    // PostgreSQL names handed out or created by the tests, dropped in cleanupTestCase.
    QStringList m_pg_datenbanken;

    // Names are unique through the pid and a counter. A SQLite target gets its own folder, so
    // reste sees only that target's files. A PostgreSQL name is recorded together with its _kvneu
    // form for cleanup.
    QString neues_ziel(Engine e)
    {
        static int zaehler = 0;
        const QString name = QStringLiteral("kvt_ers_%1_%2").arg(QCoreApplication::applicationPid()).arg(++zaehler);
        if (e == Engine::SQLite) {
            QDir(m_ordner.path()).mkdir(name);
            return m_ordner.filePath(name + QStringLiteral("/korvalis5.db"));
        }
        m_pg_datenbanken << name << name + QStringLiteral("_kvneu");
        return name;
    }

    // What the target's folder (SQLite) or the server (PostgreSQL) holds for it besides the target.
    QStringList reste(Engine e, const QString& ziel)
    {
        // PostgreSQL: the databases whose names start with ziel and an underscore, such as the
        // setup's _kvneu or _kvalt forms.
        if (e == Engine::PostgreSQL) return pg_datenbanken(ziel + QStringLiteral("_"));
        const QFileInfo info(ziel);
        // Hidden and system files are listed too, so no companion file escapes the check.
        QStringList namen = info.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
        namen.removeAll(info.fileName());
        return namen;
    }

    bool vorhanden(Engine e, const QString& ziel)
    {
        // For PostgreSQL, the names starting with ziel must be exactly ziel itself.
        return e == Engine::SQLite ? QFileInfo::exists(ziel) : pg_datenbanken(ziel) == QStringList{ziel};
    }

private slots:
    void initTestCase() { QVERIFY(m_ordner.isValid()); }

    void cleanupTestCase()
    {
        if (!pg_verfuegbar()) return;
        for (const QString& db : std::as_const(m_pg_datenbanken)) {
            // IF EXISTS because not every recorded name was created. FORCE ends sessions still
            // connected to the database.
            abfrage(Engine::PostgreSQL, QStringLiteral("postgres"),
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
        }
    }

    // halt is the setup's log line at which the child stops: leer after the empty database is
    // made, gefuellt at the success line. The test requires something left beside the target at
    // that point.
    void abbruch_hinterlaesst_nichts_falsches_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("ueberschreiben");
        QTest::addColumn<QString>("halt");
        const QString leer = QStringLiteral("Datenbank erstellt");
        const QString gefuellt = QStringLiteral("Installation der Datenbank erfolgreich");
        QTest::newRow("sqlite neu, gefüllt") << Engine::SQLite << false << gefuellt;
        QTest::newRow("sqlite ersetzen, gefüllt") << Engine::SQLite << true << gefuellt;
        QTest::newRow("postgres neu, leer") << Engine::PostgreSQL << false << leer;
        QTest::newRow("postgres neu, gefüllt") << Engine::PostgreSQL << false << gefuellt;
        QTest::newRow("postgres ersetzen, gefüllt") << Engine::PostgreSQL << true << gefuellt;
    }

    // kill -9 of the tool in the middle of its work: the real name holds no
    // database or the old one untouched; the next run removes the rest.
    void abbruch_hinterlaesst_nichts_falsches()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, ueberschreiben);
        QFETCH(QString, halt);
        if (engine == Engine::PostgreSQL && !pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
        const QString ziel = neues_ziel(engine);
        const QString markierung = QStringLiteral("select WKBEZ from wettkampf");
        if (ueberschreiben) {
            // The replacing rows first need an existing database with marker row 7, Alt, to see
            // whether it survives the killed run.
            const dbsetup::Ergebnis alt = erstellen(engine, ziel, false);
            QVERIFY2(alt.ok, qPrintable(alt.fehler));
            // An empty list means the insert succeeded.
            QCOMPARE(abfrage(engine, ziel, QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (7, 'Alt')")),
                     QStringList{});
        }

        {
            // The child lives in this block, so its destructor ends any process left after a
            // failed check.
            Kind kind({QStringLiteral("--kind-erstellen"), engine_name(engine), ziel,
                       ueberschreiben ? QStringLiteral("1") : QStringLiteral("0"), halt});
            QVERIFY(kind.warte_auf(halt_zeile));
            kind.kill9();
        }
        QVERIFY2(!reste(engine, ziel).isEmpty(), "the kill came too late to leave anything behind");
        // A killed replacing run keeps the old database and its marker; a killed new run leaves
        // nothing under the real name.
        if (ueberschreiben) {
            QCOMPARE(abfrage(engine, ziel, markierung), QStringList{QStringLiteral("Alt")});
        } else {
            QVERIFY(!vorhanden(engine, ziel));
        }

        // without --ueberschreiben the killed run's database does not count as existing
        QStringList log;
        // The follow-up run collects its log to show it removed the rest exactly once.
        const dbsetup::Ergebnis neu = erstellen(engine, ziel, ueberschreiben, [&](const QString& z) { log << z; });
        QVERIFY2(neu.ok, qPrintable(neu.fehler));
        QVERIFY2(log.filter(QStringLiteral("Rest eines abgebrochenen Laufs entfernt")).size() == 1,
                 qPrintable(log.join(QLatin1Char('\n'))));
        // After the rerun: nothing beside the target, no marker row, the current schema version in
        // tabpos and a filled listkopf, so the database is a complete new one.
        QCOMPARE(reste(engine, ziel), QStringList{});
        QCOMPARE(abfrage(engine, ziel, markierung), QStringList{});
        QCOMPARE(abfrage(engine, ziel, QStringLiteral("select TPKEY from tabpos where TPTAB = 'DB-VER'")),
                 QStringList{versionstext(Tdm::db_version)});
        // count(*) gives one row, and its value must be above zero.
        QCOMPARE(abfrage(engine, ziel, QStringLiteral("select count(*) from listkopf")).size(), 1);
        QVERIFY(abfrage(engine, ziel, QStringLiteral("select count(*) from listkopf")).first().toInt() > 0);
    }

    // A crashed workstation left its -wal beside the file: the new database
    // must not take it over (old rows back, a broken file).
    void sqlite_ersetzt_mit_begleitdateien()
    {
        const QString ziel = neues_ziel(Engine::SQLite);
        // A fresh database comes first, since the crashing child inserts into its wettkampf table.
        QVERIFY(dbsetup::erstelle_sqlite(ziel, false).ok);
        {
            Kind absturz({QStringLiteral("--kind-absturz"), ziel});
            QVERIFY(absturz.abgestuerzt());
        }
        // The crash must have left a non-empty -wal, or the replacement would not be tested
        // against one.
        QVERIFY(QFileInfo::exists(ziel + QStringLiteral("-wal")));
        QVERIFY(QFileInfo(ziel + QStringLiteral("-wal")).size() > 0);

        const dbsetup::Ergebnis neu = dbsetup::erstelle_sqlite(ziel, true);
        QVERIFY2(neu.ok, qPrintable(neu.fehler));
        QCOMPARE(reste(Engine::SQLite, ziel), QStringList{});
        // A count of 0 shows the old row in the -wal was not taken over; integrity_check then
        // confirms the file reads as ok.
        QCOMPARE(abfrage(Engine::SQLite, ziel, QStringLiteral("select count(*) from wettkampf")), QStringList{QStringLiteral("0")});
        QCOMPARE(abfrage(Engine::SQLite, ziel, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    }

    // grund is the part of the refusal text expected in each case; the PostgreSQL text counts the
    // one connection held here.
    void in_benutzung_wird_nicht_ersetzt_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("anderer_prozess");
        QTest::addColumn<QString>("grund");
        QTest::newRow("sqlite, Arbeitsplatz in einem anderen Prozess")
            << Engine::SQLite << true << QStringLiteral("Datenbank wird noch benutzt");
        QTest::newRow("sqlite, Verbindung im selben Prozess")
            << Engine::SQLite << false << QStringLiteral("Datenbank wird noch benutzt");
        QTest::newRow("postgres, Verbindung im selben Prozess")
            << Engine::PostgreSQL << false << QStringLiteral("wird noch von 1 Verbindung benutzt und bleibt unverändert");
    }

    // A database a workstation holds is not replaced: the run says why, and
    // neither the database nor anything beside it changes.
    void in_benutzung_wird_nicht_ersetzt()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, anderer_prozess);
        QFETCH(QString, grund);
        if (engine == Engine::PostgreSQL && !pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
        const QString ziel = neues_ziel(engine);
        QVERIFY(erstellen(engine, ziel, false).ok);
        // A marker row shows whether the database changes after the refused replacement.
        QCOMPARE(abfrage(engine, ziel, QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (3, 'Laufend')")),
                 QStringList{});

        std::unique_ptr<Kind> arbeitsplatz;
        const QString eigene = QStringLiteral("tst_eigener_arbeitsplatz");
        // Either a separate workstation process or a connection named eigene in this process holds
        // the database. That connection stays open after d goes out of scope, because Qt keeps it
        // registered by name.
        if (anderer_prozess) {
            arbeitsplatz = std::make_unique<Kind>(QStringList{QStringLiteral("--kind-arbeitsplatz"), ziel});
            QVERIFY(arbeitsplatz->warte_auf(bereit_zeile));
        } else {
            QSqlDatabase d = verbindung(engine, eigene, ziel);
            QVERIFY(d.open());
            QSqlQuery q(d);
            // WAL on SQLite matches the workstation child, so this case also creates the -wal and
            // -shm files later filtered from reste.
            if (engine == Engine::SQLite) QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            QVERIFY(q.exec(QStringLiteral("select count(*) from wettkampf")));
        }

        QStringList log;
        const dbsetup::Ergebnis abgelehnt = erstellen(engine, ziel, true, [&](const QString& z) { log << z; });
        QVERIFY(!abgelehnt.ok);
        QVERIFY2(abgelehnt.fehler.contains(grund), qPrintable(abgelehnt.fehler));
        // The run's last log line must be the failure line.
        QCOMPARE(log.last(), QStringLiteral("Datenbanksetup ist fehlgeschlagen"));
        QCOMPARE(abfrage(engine, ziel, QStringLiteral("select WKBEZ from wettkampf")),
                 QStringList{QStringLiteral("Laufend")});
        // nothing of the run; the workstation's own companions stay
        QStringList uebrig = reste(engine, ziel);
        // Only -wal and -shm may remain, as those belong to the holding connection.
        uebrig.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")); });
        QCOMPARE(uebrig, QStringList{});

        // Releases the holder: closing the child's input ends it, while the own connection is
        // closed and then unregistered.
        if (arbeitsplatz) {
            arbeitsplatz->eingabe_schliessen();
        } else {
            QSqlDatabase::database(eigene).close();
            QSqlDatabase::removeDatabase(eigene);
        }
        // With nobody holding it, replacement now succeeds and leaves an empty wettkampf table and
        // nothing beside it.
        const dbsetup::Ergebnis ersetzt = erstellen(engine, ziel, true);
        QVERIFY2(ersetzt.ok, qPrintable(ersetzt.fehler));
        QCOMPARE(abfrage(engine, ziel, QStringLiteral("select count(*) from wettkampf")), QStringList{QStringLiteral("0")});
        QCOMPARE(reste(engine, ziel), QStringList{});
    }

    // neue_da says whether a new database already sits under the real name. logzeile is the log
    // text expected before the affected name. unter_dem_namen is the marker found under the real
    // name afterwards.
    void beiseite_gelegte_datenbank_data()
    {
        QTest::addColumn<bool>("neue_da");
        QTest::addColumn<QString>("logzeile");
        QTest::addColumn<QString>("unter_dem_namen");
        QTest::newRow("neben der neuen: entfernt") << true << QStringLiteral("Rest eines abgebrochenen Laufs entfernt: ")
                                                   << QStringLiteral("Neu");
        QTest::newRow("allein: bekommt ihren Namen zurück")
            << false << QStringLiteral("Beiseite gelegte Datenbank eines abgebrochenen Laufs zurückbenannt: ")
            << QStringLiteral("Alt");
    }

    // An old database set aside (<name>_kvalt) is dropped only when the real
    // name holds a database; alone it is the only copy and gets its name back.
    void beiseite_gelegte_datenbank()
    {
        if (!pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
        QFETCH(bool, neue_da);
        QFETCH(QString, logzeile);
        QFETCH(QString, unter_dem_namen);
        const QString ziel = neues_ziel(Engine::PostgreSQL);
        // A second tracked name, for the database that plays the new one.
        const QString neu = neues_ziel(Engine::PostgreSQL);
        const QString alt = ziel + QStringLiteral("_kvalt");
        // The _kvalt name is recorded too, so cleanup drops it if it is left.
        m_pg_datenbanken << alt;
        // Both databases get a marker row, Alt under ziel and Neu under neu, to tell them apart
        // after the renames.
        for (const auto& [name, markierung] : {std::pair{ziel, QStringLiteral("Alt")}, std::pair{neu, QStringLiteral("Neu")}}) {
            QVERIFY(erstellen(Engine::PostgreSQL, name, false).ok);
            abfrage(Engine::PostgreSQL, name,
                    QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (1, '%1')").arg(markierung));
        }
        // as a run stopped between the renames would leave them
        const auto umbenennen = [](const QString& von, const QString& nach) {
            abfrage(Engine::PostgreSQL, QStringLiteral("postgres"), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(von, nach));
        };
        // ziel moves aside to _kvalt. With neue_da the new one takes the real name; otherwise the
        // real name stays free.
        umbenennen(ziel, alt);
        if (neue_da) umbenennen(neu, ziel);
        // Before the run, the only rest beside the real name is the set-aside database.
        QCOMPARE(reste(Engine::PostgreSQL, ziel), QStringList{alt});

        // a run that refuses to replace still clears the rest first
        QStringList log;
        // With ueberschreiben false the run refuses in both cases, yet its log must show the rest
        // handled and the existing database kept.
        QVERIFY(!erstellen(Engine::PostgreSQL, ziel, false, [&](const QString& z) { log << z; }).ok);
        // The rest line names either the dropped _kvalt or the real name it was renamed back to.
        QVERIFY2(log.contains(logzeile + alt) || log.contains(logzeile + ziel), qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY(log.contains(QStringLiteral("Existierende Datenbank nicht gelöscht")));
        QCOMPARE(reste(Engine::PostgreSQL, ziel), QStringList{});
        // Neu stays when it held the real name; otherwise the old database is back under it with
        // Alt.
        QCOMPARE(abfrage(Engine::PostgreSQL, ziel, QStringLiteral("select WKBEZ from wettkampf")),
                 QStringList{unter_dem_namen});
    }

    // The file holds personal data: neither group nor others may read it.
    void sqlite_datei_nur_fuer_besitzer()
    {
        const QString ziel = neues_ziel(Engine::SQLite);
        QVERIFY(dbsetup::erstelle_sqlite(ziel, false).ok);
        // Every group and other bit; none may be set on the new file, while the owner must be able
        // to read and write it.
        const QFileDevice::Permissions fremde = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFileInfo(ziel).permissions() & fremde, QFileDevice::Permissions());
        QVERIFY(QFileInfo(ziel).permissions().testFlag(QFileDevice::ReadOwner));
        QVERIFY(QFileInfo(ziel).permissions().testFlag(QFileDevice::WriteOwner));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child modes are chosen by exact argument count and flag, and argument 4 equal to 1 means
    // replace. Any other command line runs the tests.
    if (args.size() == 6 && args.at(1) == QLatin1String("--kind-erstellen")) {
        const Engine e = args.at(2) == QLatin1String("sqlite") ? Engine::SQLite : Engine::PostgreSQL;
        return kind_erstellen(e, args.at(3), args.at(4) == QLatin1String("1"), args.at(5));
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("--kind-arbeitsplatz")) return kind_arbeitsplatz(args.at(2));
    if (args.size() == 3 && args.at(1) == QLatin1String("--kind-absturz")) return kind_absturz(args.at(2));
    TstDatenbankErsetzen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datenbank_ersetzen.moc"
