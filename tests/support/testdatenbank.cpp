/*
 * Gives each test a fresh database built from a template that is made once per program run. For
 * SQLite it copies a template file into a shared temporary folder. For PostgreSQL it clones a
 * template database through one admin connection, using the PG environment variables.
 * Function-static caches keep the template path or name, or the failure, so every later test gets
 * the same answer without another attempt. A counter shared by all instances keeps the names of
 * files and databases apart, and the destructor removes what the constructor made.
 */
#include "tests/support/testdatenbank.h"

#include "dbsetup/datenbank_erstellen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

bool postgres_verfuegbar()
{
    // Only PGHOST decides whether the PostgreSQL engine is offered; the other variables are not
    // checked.
    return !qEnvironmentVariable("PGHOST").isEmpty();
}

QTemporaryDir& arbeitsordner()
{
    // One folder for the whole program, holding the template and every test copy; it is deleted
    // when static objects are destroyed at exit.
    static QTemporaryDir ordner;
    return ordner;
}

// The shipped database is built once per test program and copied per test.
QString sqlite_vorlage(QString& fehler)
{
    static QString pfad;
    static QString vorlage_fehler;
    // Both strings empty means the template was never attempted. After a failure vorlage_fehler
    // stays set, so the build is not tried again and every caller gets the same error.
    if (pfad.isEmpty() && vorlage_fehler.isEmpty()) {
        const QString ziel = arbeitsordner().filePath(QStringLiteral("vorlage.db"));
        const auto ergebnis = dbsetup::erstelle_sqlite(ziel, true);
        if (ergebnis.ok)
            pfad = ziel;
        else
            vorlage_fehler = ergebnis.fehler;
    }
    fehler = vorlage_fehler;
    return pfad;
}

int pg_port()
{
    const int port = qEnvironmentVariableIntValue("PGPORT");
    // An unset, non-numeric or zero PGPORT falls back to the standard port 5432.
    return port > 0 ? port : 5432;
}

// Admin connection to the server's maintenance database.
QSqlDatabase pg_admin()
{
    const QString name = QStringLiteral("kv_test_admin");
    // The named connection is shared by every call. A cheap query tells whether it still works,
    // for instance after PrivaterPgServer::neu_starten.
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase d = QSqlDatabase::database(name);
        // a test that restarts its server leaves this connection broken
        if (QSqlQuery(d).exec(QStringLiteral("select 1")))
            return d;
        d.close();
        d.open();
        return d;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    d.setHostName(qEnvironmentVariable("PGHOST"));
    d.setPort(pg_port());
    d.setUserName(qEnvironmentVariable("PGUSER"));
    d.setPassword(qEnvironmentVariable("PGPASSWORD"));
    const QString db = qEnvironmentVariable("PGDATABASE");
    // Without PGDATABASE the maintenance database "postgres" is used.
    d.setDatabaseName(db.isEmpty() ? QStringLiteral("postgres") : db);
    d.open();
    return d;
}

// The test command creates the template database once (KV_PG_VORLAGE); a
// developer's own server gets one per test program.
QString pg_vorlage(QString& fehler)
{
    static QString name;
    static QString vorlage_fehler;
    if (name.isEmpty() && vorlage_fehler.isEmpty()) {
        const QString vorgabe = qEnvironmentVariable("KV_PG_VORLAGE");
        // The preset name is used as it is; nothing is created, and nothing is dropped at exit.
        if (!vorgabe.isEmpty()) {
            name = vorgabe;
        } else {
            dbsetup::PgZiel ziel;
            ziel.host = qEnvironmentVariable("PGHOST");
            ziel.port = pg_port();
            // The process id keeps the templates of test programs running at the same time on one
            // server apart, e.g. kv_vorlage_4711.
            ziel.datenbank = QStringLiteral("kv_vorlage_%1").arg(QCoreApplication::applicationPid());
            ziel.admin_user = qEnvironmentVariable("PGUSER");
            ziel.admin_pw = qEnvironmentVariable("PGPASSWORD");
            ziel.login = ziel.admin_user;
            ziel.login_pw = ziel.admin_pw;
            const auto ergebnis = dbsetup::erstelle_postgres(ziel, true);
            if (ergebnis.ok) {
                name = ziel.datenbank;
                const QString zu_loeschen = name;
                // The template is dropped as the application shuts down. "with (force)" ends any
                // connections still open to it, and the name is rebuilt from the process id.
                qAddPostRoutine([] {
                    QSqlQuery q(pg_admin());
                    q.exec(QStringLiteral("drop database if exists kv_vorlage_%1 with (force)")
                               .arg(QCoreApplication::applicationPid()));
                });
            } else {
                vorlage_fehler = ergebnis.fehler;
            }
        }
    }
    fehler = vorlage_fehler;
    return name;
}

} // namespace

void test_engines()
{
    // SQLite is always a row; PostgreSQL only when PGHOST is set, so every test runs once or
    // twice.
    QTest::addColumn<Dialekt>("engine");
    QTest::newRow("sqlite") << Dialekt::SQLite;
    if (postgres_verfuegbar())
        QTest::newRow("postgres") << Dialekt::PostgreSQL;
}

TestDatenbank::TestDatenbank(Dialekt engine)
{
    // Counts across all instances in the program, e.g. the third database in process 4711 becomes
    // test_3.db or kvt_4711_3.
    static int zaehler = 0;
    ++zaehler;
    m_daten.typ = engine;
    if (engine == Dialekt::SQLite) {
        const QString vorlage = sqlite_vorlage(m_fehler);
        if (vorlage.isEmpty())
            return;
        m_daten.datei = arbeitsordner().filePath(QStringLiteral("test_%1.db").arg(zaehler));
        // QFile::copy does not overwrite an existing file, so a leftover of the same name is
        // removed first.
        QFile::remove(m_daten.datei);
        if (!QFile::copy(vorlage, m_daten.datei)) {
            m_fehler = QStringLiteral("Kopie der Vorlage fehlgeschlagen");
            return;
        }
    } else {
        const QString vorlage = pg_vorlage(m_fehler);
        if (vorlage.isEmpty())
            return;
        m_pg_name = QStringLiteral("kvt_%1_%2").arg(QCoreApplication::applicationPid()).arg(zaehler);
        QSqlQuery q(pg_admin());
        // The new database is a copy of the template, which is much faster than building the
        // shipped content again for each test.
        if (!q.exec(QStringLiteral("create database %1 template %2").arg(m_pg_name, vorlage))) {
            m_fehler = q.lastError().text();
            // Cleared so that the destructor does not drop a database this instance never created.
            m_pg_name.clear();
            return;
        }
        m_daten.server = qEnvironmentVariable("PGHOST");
        m_daten.port = pg_port();
        // For PostgreSQL the file field carries the database name.
        m_daten.datei = m_pg_name;
        m_daten.user = qEnvironmentVariable("PGUSER");
        m_daten.passwort = qEnvironmentVariable("PGPASSWORD");
    }
    // Both engines end here; a failed connection leaves m_ok false with the error of dm.
    m_ok = dm.verbinden(m_daten);
    if (!m_ok)
        m_fehler = dm.letzter_fehler();
}

TestDatenbank::~TestDatenbank()
{
    // The connection is ended first, so that the file can be deleted and the database dropped.
    dm.trennen();
    if (!m_pg_name.isEmpty()) {
        QSqlQuery q(pg_admin());
        q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(m_pg_name));
    } else if (m_daten.typ == Dialekt::SQLite && !m_daten.datei.isEmpty()) {
        QFile::remove(m_daten.datei);
        // SQLite's write-ahead log and shared-memory side files go as well.
        QFile::remove(m_daten.datei + QStringLiteral("-wal"));
        QFile::remove(m_daten.datei + QStringLiteral("-shm"));
    }
}

void TestDatenbank::ausfuehren(const Sql& sql)
{
    // QTest::qFail records the failure but does not leave the calling test function, so a builder
    // carries on after a failed statement.
    if (!dm.Execute_SQL(sql))
        QTest::qFail(qPrintable(sql.text + QStringLiteral(": ") + dm.letzter_fehler()), __FILE__, __LINE__);
}

void TestDatenbank::wettkampf(int nr, const QString& bez, int datum)
{
    ausfuehren(Sql("insert into wettkampf (WKWKNR, WKBEZ, WKDATU) values (?, ?, ?)", {nr, bez, datum}));
    // The later builders take the competition number from lw.wknr(), so wettkampf must be called
    // before them.
    lw.akt_wknr = QString::number(nr);
    lw.akt_wkbez = bez;
}

void TestDatenbank::verein(int los, const QString& name, const QString& verband)
{
    ausfuehren(Sql("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB) values (?, ?, ?, ?, ?)",
                   {lw.wknr(), los, name, name.toUpper(), verband}));
}

void TestDatenbank::altersklasse(const QString& akid, int jg_min, int jg_max, const QString& mw)
{
    ausfuehren(Sql("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW, AKKATI, AKGSTI) "
                   "values (?, ?, ?, ?, ?, 240, 0)",
                   {lw.wknr(), akid, jg_min, jg_max, mw}));
}

void TestDatenbank::gewichtsklasse(const QString& akid, const QString& gewk, int sort)
{
    QString ziffern;
    for (QChar c : gewk)
        if (c.isDigit())
            ziffern += c;
    // The weight is the digits of the name, or 999 for a "+" class: "-66" gives 66, "+81" gives
    // 999, and "alle" has no digits and gives 0.
    const int gewicht = gewk.contains(QLatin1Char('+')) ? 999 : ziffern.toInt();
    ausfuehren(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN, GKSTAT) values (?, ?, ?, ?, ?, 0)",
                   {lw.wknr(), akid, gewk, sort, gewicht}));
}

int TestDatenbank::starter(const QString& name, const QString& vorname, const QString& akid, const QString& gewk,
                           int los, int jahrgang)
{
    // dm picks the number for STSTNR within the competition and passes it to the lambda, which
    // builds the insert with it; that number is returned.
    const int nr = dm.einfuegen_mit_lfdn(QStringLiteral("starter"), QStringLiteral("STSTNR"), QStringLiteral("STWKNR"),
                                         [&](int stnr) {
        return Sql("insert into starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, STLOS, STJG) "
                   "values (?, ?, ?, ?, ?, ?, ?, ?)",
                   {lw.wknr(), stnr, name, vorname, akid, gewk, los, jahrgang});
    });
    // A number of zero or less means nothing was inserted.
    if (nr <= 0)
        QTest::qFail(qPrintable(QStringLiteral("Starter: ") + dm.letzter_fehler()), __FILE__, __LINE__);
    return nr;
}
