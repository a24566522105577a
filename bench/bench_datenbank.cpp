/*
 * Creates and removes the throwaway databases of the benchmarks and fills one with a small
 * competition. `bench_sqlite` and `bench_postgres` each build a fresh database through dbsetup and
 * return the connection data that `Tdm::verbinden` takes. For PostgreSQL, the admin account from
 * PGUSER/PGPASSWORD also becomes the login. `bench_postgres_entfernen` drops that database through
 * a separate admin connection. `bench_klasse` writes a competition, its classes and participants
 * in one transaction, then generates their list.
 */
#include "bench/bench_datenbank.h"

#include "dbsetup/datenbank_erstellen.h"
#include "lists/listenerzeugung.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// `qEnvironmentVariableIntValue` yields 0 when PGPORT is unset or not a number, so PGPORT=abc
// falls back to 5432.
int pg_port()
{
    const int port = qEnvironmentVariableIntValue("PGPORT");
    return port > 0 ? port : 5432;
}

} // namespace

std::optional<Verbindungsdaten> bench_sqlite(const QString& datei, QString& fehler)
{
    const auto erstellt = dbsetup::erstelle_sqlite(datei, true);
    if (!erstellt.ok) {
        fehler = erstellt.fehler;
        return std::nullopt;
    }
    Verbindungsdaten daten;
    daten.typ = Dialekt::SQLite;
    daten.datei = datei;
    return daten;
}

std::optional<Verbindungsdaten> bench_postgres(const QString& name, QString& fehler)
{
    // Cleared first, so that nullopt with an empty `fehler` reliably means "no server named" and
    // callers can tell it apart from a failed creation.
    fehler.clear();
    if (qEnvironmentVariable("PGHOST").isEmpty())
        return std::nullopt;
    dbsetup::PgZiel ziel;
    ziel.host = qEnvironmentVariable("PGHOST");
    ziel.port = pg_port();
    ziel.datenbank = name;
    ziel.admin_user = qEnvironmentVariable("PGUSER");
    ziel.admin_pw = qEnvironmentVariable("PGPASSWORD");
    ziel.login = ziel.admin_user;
    ziel.login_pw = ziel.admin_pw;
    const auto pg = dbsetup::erstelle_postgres(ziel, true);
    if (!pg.ok) {
        fehler = pg.fehler;
        return std::nullopt;
    }
    Verbindungsdaten daten;
    daten.typ = Dialekt::PostgreSQL;
    daten.server = ziel.host;
    daten.port = ziel.port;
    // For PostgreSQL the `datei` field carries the database name.
    daten.datei = ziel.datenbank;
    daten.user = ziel.login;
    daten.passwort = ziel.login_pw;
    return daten;
}

void bench_postgres_entfernen(const QString& name)
{
    {
        // The handle lives in an inner scope because QSqlDatabase::removeDatabase expects every
        // handle to the connection to be gone first.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench_admin"));
        admin.setHostName(qEnvironmentVariable("PGHOST"));
        admin.setPort(pg_port());
        admin.setUserName(qEnvironmentVariable("PGUSER"));
        admin.setPassword(qEnvironmentVariable("PGPASSWORD"));
        // Connects to another database (PGDATABASE, default `postgres`), since PostgreSQL cannot
        // drop the database a session is connected to. If `open` fails, nothing is dropped and no
        // error is reported.
        admin.setDatabaseName(qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres")));
        if (admin.open())
            QSqlQuery(admin).exec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_admin"));
}

bool bench_klasse(Tdm& dm, int anzahl, const QString& ltyp)
{
    const bool ok = dm.transaktion([&] {
        // The `&&` chain stops at the first failing insert, and `alle` also ends the loop, so the
        // lambda returns false after any failure.
        bool alle = dm.Execute_SQL(Sql("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Benchmark')"))
                 && dm.Execute_SQL(Sql("insert into klassen (AKWKNR, AKAKID, AKKATI) values (1, 'U18', 240)"))
                 && dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK) values (1, 'U18', '-60')"));
        for (int i = 1; alle && i <= anzahl; ++i) {
            // Participant `i` gets club lot `i`, start number `i` and sort `i`. With anzahl = 2
            // there are two clubs of one participant each.
            alle = dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME) values (1, ?, 'Verein')", {i}))
                && dm.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME, STAKID, STGEWK, STLOS, STSORT) "
                                      "values (1, ?, 'N', 'U18', '-60', ?, ?)",
                                      {i, i, i}));
        }
        return alle;
    });
    // `schreiben_liste` takes the list type by non-const reference, so a local copy is passed
    // instead of the const parameter.
    QString typ = ltyp;
    // The list is generated only when the transaction succeeded.
    return ok && Listenerzeugung(dm).schreiben_liste(QStringLiteral("U18"), QStringLiteral("-60"), typ, false);
}
