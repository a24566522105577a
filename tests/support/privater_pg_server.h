#pragma once
// A PostgreSQL server of a test's own, for tests that stop and restart the
// server under a running workstation (the server of the test command is
// shared by every other test). Loopback only, a password login, fsync off.
// Its connection data go into PGHOST, PGPORT, PGUSER and PGPASSWORD, so that
// TestDatenbank makes its databases there.

#include <QString>
#include <QTemporaryDir>

class PrivaterPgServer {
public:
    PrivaterPgServer();
    ~PrivaterPgServer();
    PrivaterPgServer(const PrivaterPgServer&) = delete;
    PrivaterPgServer& operator=(const PrivaterPgServer&) = delete;

    bool ok() const { return m_ok; }
    QString fehler() const { return m_fehler; }
    int port() const { return m_port; }

    bool stoppen();
    bool starten();
    // Stops it ("fast": every connection is ended) and starts it again.
    bool neu_starten();

private:
    bool pg_ctl(const QStringList& argumente);
    bool ausfuehren(const QString& programm, const QStringList& argumente);

    QTemporaryDir m_ordner;
    QString m_bin;
    int m_port = 0;
    bool m_ok = false;
    bool m_laeuft = false;
    QString m_fehler;
};
