#pragma once

// The file side of an SQLite database: whether another connection holds it,
// its companions (-wal, -shm, -journal), the temporary files of a setup run
// and the owner-only file mode.

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace dbsetup {

// Holds an existing database file locked against every other connection
// while it is replaced. A WAL database is left for an in-memory journal,
// which SQLite allows only when no other connection has the file open, so an
// idle workstation counts as well as one in the middle of a transaction.
class SqliteSperre {
public:
    enum class Zustand { Gesperrt, InBenutzung, KeineDatenbank, Fehler };

    explicit SqliteSperre(const QString& pfad);
    ~SqliteSperre();
    SqliteSperre(const SqliteSperre&) = delete;
    SqliteSperre& operator=(const SqliteSperre&) = delete;

    Zustand zustand() const { return m_zustand; }
    QString fehler() const { return m_fehler; }
    // Lets go of the lock (at the latest in the destructor).
    void freigeben();

private:
    QString m_verbindung;
    Zustand m_zustand = Zustand::Fehler;
    QString m_fehler;
};

// The companion files SQLite keeps beside a database.
QStringList begleitdateien(const QString& pfad);
// Removes them; false when one exists and cannot be removed.
bool begleitdateien_entfernen(const QString& pfad);

// Name of a new temporary database beside `ziel`, and the pattern that finds
// those an interrupted run left behind.
QString temp_pfad(const QString& ziel);
// Removes what interrupted runs for `ziel` left behind (files and their
// companions) unless another connection still holds them; returns the names removed.
QStringList reste_entfernen(const QString& ziel);

// Creates an empty file readable and writable by its owner only; false when
// it exists already or cannot be created. SQLite gives its companions the
// same mode.
bool leere_datei_anlegen(const QString& pfad);

// Moves `von` onto `nach` in one step, replacing it: readers see the old or
// the new file.
bool datei_ersetzen(const QString& von, const QString& nach);

// A half-built database file: removed with its companions unless released.
class TempDatei {
public:
    explicit TempDatei(QString pfad) : m_pfad(std::move(pfad)) {}
    ~TempDatei();
    TempDatei(const TempDatei&) = delete;
    TempDatei& operator=(const TempDatei&) = delete;
    const QString& pfad() const { return m_pfad; }
    void freigeben() { m_pfad.clear(); }

private:
    QString m_pfad;
};

}  // namespace dbsetup
