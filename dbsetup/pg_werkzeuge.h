#pragma once

// PostgreSQL for the setup window: connections through Qt's driver and the
// server's own clients (psql, pg_dump, pg_restore) as child processes.
// Passwords reach a child only through its environment (PGPASSWORD), never
// its command line.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace dbsetup {

struct PgServer {
    QString host;
    int port = 5432;
};

// A name checked by ist_gueltiger_name as an identifier that keeps its case,
// as psql and the programs use it.
QString pg_bezeichner(const QString& name);

// "host" or "host:port"; false when the port is not a number from 1 to 65535.
bool server_lesen(const QString& text, PgServer& server);

// A connection of its own, closed and removed with the object.
class PgVerbindung {
public:
    PgVerbindung(const PgServer& server, const QString& datenbank, const QString& login, const QString& passwort);
    ~PgVerbindung();
    PgVerbindung(const PgVerbindung&) = delete;
    PgVerbindung& operator=(const PgVerbindung&) = delete;

    bool offen() const { return m_offen; }
    QSqlDatabase db() const;
    // Runs one statement; false on failure (the error text in fehler()).
    bool ausfuehren(const QString& sql, const QVariantList& werte = {});
    // Runs the statements in one transaction; false (and nothing done) when one fails.
    bool in_einer_transaktion(const QStringList& anweisungen);
    // The server's major version (15 for 15.4), 0 when unknown.
    int hauptversion();
    QString fehler() const { return m_fehler; }

private:
    QString m_name;
    bool m_offen = false;
    QString m_fehler;
};

struct Kindergebnis {
    bool ok = false;
    QString fehler;  // the client's own words when it failed
};

// The client program `name` of the server's major version when that is
// installed (/usr/lib/postgresql/<n>/bin), else the one on the PATH.
QString pg_programm(const QString& name, int hauptversion);

// Runs a client and waits for its end, keeping the window painted meanwhile.
Kindergebnis pg_kind(const QString& programm, const QStringList& argumente, const QString& passwort);

// Test hook: called with the process id of every client once it has started.
void setze_kindbeobachter(const std::function<void(qint64 pid)>& beobachter);

}  // namespace dbsetup
