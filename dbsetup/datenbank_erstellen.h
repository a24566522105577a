#pragma once

// Creating a Korvalis 5 database from the scripts of sql/ (read from the data
// folder, see core/datenorte.h): SQLite through the own script runner,
// PostgreSQL through psql.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbsetup {

enum class Engine { SQLite, PostgreSQL };

// Where a PostgreSQL database is created. The admin login creates the login
// role (when missing) and the database owned by it; the scripts then run as
// that login. An existing login keeps its password. An empty host leaves the
// choice to psql (PGHOST or the local socket); an empty password leaves it to
// psql (PGPASSWORD, ~/.pgpass), which for login_pw works only when the login
// exists already.
struct PgZiel {
    QString host;
    int port = 5432;
    QString datenbank = QStringLiteral("korvalis5");
    QString admin_user = QStringLiteral("postgres");
    QString admin_pw;
    QString login = QStringLiteral("kv_user02");
    QString login_pw;
};

struct Ergebnis {
    bool ok = false;
    QString fehler;   // German message when !ok
    QString version;  // TPKEY of the "DB-VER" row read back after creation, e.g. "5.4.4.0"
};

// Receives each log line (German) as it happens.
using Protokoll = std::function<void(const QString&)>;

// The documented standard password of the "kv_user.." logins.
QString standard_passwort();

// Script texts in running order: schema of the engine, initial data, list
// templates; each runs as it stands in the engine's own client. They are read
// from sql/ in the data folder; when one is missing, `texte` is empty and
// `fehler` names it and the folders searched.
struct Skripte {
    QStringList texte;
    QString fehler;
};
Skripte skripte(Engine e);

// Splits a script into statements: skips lines that begin with "." at the
// start of a statement (sqlite3 commands) and comments, and splits at ";"
// outside quotes ('...', "...") and comments. Statements come trimmed.
QStringList anweisungen_zerlegen(const QString& skripttext);

// Runs a script on an open connection in one transaction; the script's own
// BEGIN/COMMIT (END) statements are left out. On the first failing statement
// everything is rolled back and the message names the statement.
Ergebnis skript_ausfuehren_sqlite(QSqlDatabase& db, const QString& skripttext);

// Creates the SQLite database file `datei` (readable by its owner only),
// written under a temporary name beside it and renamed into place, so a
// failure leaves no file behind; what an interrupted run left is removed
// first. An existing file is refused unless `ueberschreiben` is set, and
// then also while another connection holds it; it is replaced together with
// its -wal/-shm/-journal companions.
Ergebnis erstelle_sqlite(const QString& datei, bool ueberschreiben, const Protokoll& log = {});

// Creates the PostgreSQL database of `ziel` through psql, under a temporary
// name that takes the real one only when the database is complete (see
// pg_neubau.h; what an interrupted run left is cleared first). An existing
// database is refused unless `ueberschreiben` is set, and also while other
// sessions use it; it stays until the new one is in its place. A new login's
// password is sent as its SCRAM-SHA-256 verifier; passwords go to psql through
// its environment only.
Ergebnis erstelle_postgres(const PgZiel& ziel, bool ueberschreiben, const Protokoll& log = {});

// True when `name` may be used as a PostgreSQL role or database name here:
// 1 to 63 characters of [A-Za-z0-9_].
bool ist_gueltiger_name(const QString& name);

}  // namespace dbsetup
