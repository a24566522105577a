#pragma once

// A PostgreSQL database is never replaced in place. The new one is built
// under a temporary name beside it (<name>_kvneu) and takes the real name only
// when it is complete: one transaction renames the old database aside
// (<name>_kvalt) and the new one into place, so the real name holds the old
// or the new database at every moment, never none and never a half-built one;
// the old one is dropped afterwards. A database that workstations still use is
// not replaced: ending their sessions would pull it from under a running
// tournament, so the caller hears how many connections there are instead.
// The command line and the setup window both build this way.

#include "dbsetup/datenbank_erstellen.h"
#include "dbsetup/pg_werkzeuge.h"

#include <QString>

namespace dbsetup {

// The names beside `datenbank` (itself checked by ist_gueltiger_name).
QString temp_datenbank(const QString& datenbank);
QString alt_datenbank(const QString& datenbank);

class PgNeubau {
public:
    enum class Tausch { Erfolg, InBenutzung, Fehler };

    // `admin` is a connection to the maintenance database that may create,
    // rename and drop databases; it must outlive this object.
    PgNeubau(PgVerbindung& admin, const QString& datenbank, Protokoll log = {});

    const QString& temp() const { return m_temp; }

    // What an interrupted run left: a temporary database is dropped; an old
    // database set aside is dropped when the real name holds one, else it
    // gets its name back. Each is logged. False when one could not be handled.
    bool reste_entfernen();
    // True when the real name holds a database (false also when the query fails).
    bool vorhanden();
    // The client sessions of others on the real database. Sessions that are
    // just ending (a workstation closed a moment ago, a client of this run)
    // are waited for briefly.
    int verbindungen();

    // Creates the empty temporary database, owned by `besitzer` when given.
    bool anlegen(const QString& besitzer = {});
    // Drops the temporary database (ending any session on it).
    bool verwerfen();
    // Puts the complete temporary database in place of the real one; with
    // InBenutzung nothing changed and belegt() tells how many sessions hold
    // the old database.
    Tausch einsetzen();
    int belegt() const { return m_belegt; }

    QString fehler() const { return m_fehler; }

private:
    bool ausfuehren(const QString& sql);
    bool in_einer_transaktion(const QStringList& anweisungen);
    QStringList datenbanken();
    int zaehlen();

    PgVerbindung& m_admin;
    QString m_db;
    QString m_temp;
    QString m_alt;
    Protokoll m_log;
    int m_belegt = 0;
    QString m_fehler;
};

}  // namespace dbsetup
