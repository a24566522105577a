// The file side of an SQLite database for the setup tool.

#include "dbsetup/sqlite_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>

namespace dbsetup {

namespace {

// SQLite's primary result codes as the Qt driver reports them.
const QString sqlite_busy = QStringLiteral("5");
const QString sqlite_locked = QStringLiteral("6");
const QString sqlite_corrupt = QStringLiteral("11");
const QString sqlite_notadb = QStringLiteral("26");

// Ending shared by temp_pfad and reste_entfernen; the two must stay in step so leftovers are
// found.
const QString temp_endung = QStringLiteral(".neu");

SqliteSperre::Zustand zustand_aus_fehler(const QSqlError& fehler)
{
    const QString code = fehler.nativeErrorCode();
    // Busy and locked both mean another connection holds the file.
    if (code == sqlite_busy || code == sqlite_locked) return SqliteSperre::Zustand::InBenutzung;
    // a file SQLite cannot read as a database has no SQLite user either
    if (code == sqlite_notadb || code == sqlite_corrupt) return SqliteSperre::Zustand::KeineDatenbank;
    return SqliteSperre::Zustand::Fehler;
}

}  // namespace

// Each lock gets its own connection name, so several SqliteSperre objects can exist at once.
SqliteSperre::SqliteSperre(const QString& pfad)
    : m_verbindung(QStringLiteral("kv_dbsetup_sperre_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_verbindung);
    db.setDatabaseName(pfad);
    // no waiting: a connection that holds the file is the answer, not an obstacle
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    // When opening fails, m_zustand keeps its default Fehler and m_fehler holds the driver's text.
    if (!db.open()) {
        m_fehler = db.lastError().text();
        return;
    }
    QSqlQuery q(db);
    // With EXCLUSIVE locking mode the connection keeps any lock it takes until it is closed.
    if (!q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"))) {
        m_zustand = zustand_aus_fehler(q.lastError());
        m_fehler = q.lastError().text();
        return;
    }
    // Leaving WAL needs the file to itself; the in-memory journal also leaves
    // no journal file of the old database beside the new one.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"))) {
        m_zustand = zustand_aus_fehler(q.lastError());
        m_fehler = q.lastError().text();
        return;
    }
    if (!q.next() || q.value(0).toString().compare(QLatin1String("memory"), Qt::CaseInsensitive) != 0) {
        m_zustand = Zustand::InBenutzung;
        return;
    }
    q.finish();
    // BEGIN EXCLUSIVE takes the write lock at once; with a busy timeout of zero a competing reader
    // or writer makes it fail immediately with a busy code.
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        m_zustand = zustand_aus_fehler(q.lastError());
        m_fehler = q.lastError().text();
        return;
    }
    m_zustand = Zustand::Gesperrt;
}

SqliteSperre::~SqliteSperre()
{
    freigeben();
}

void SqliteSperre::freigeben()
{
    // An empty connection name means the lock was already released, so calling freigeben again, or
    // from the destructor, does nothing.
    if (m_verbindung.isEmpty()) return;
    {
        // The inner scope drops this handle before removeDatabase, which Qt requires for a
        // connection that is no longer in use.
        QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
        if (db.isOpen()) {
            // The rollback ends the exclusive transaction; this connection never changed anything.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_verbindung);
    m_verbindung.clear();
}

QStringList begleitdateien(const QString& pfad)
{
    return {pfad + QStringLiteral("-wal"), pfad + QStringLiteral("-shm"), pfad + QStringLiteral("-journal")};
}

bool begleitdateien_entfernen(const QString& pfad)
{
    bool ok = true;
    for (const QString& datei : begleitdateien(pfad)) {
        // A dangling symlink has exists() false, hence the isSymLink test. remove runs before "&&
        // ok", so every companion is tried even after an earlier failure.
        if (QFileInfo(datei).exists() || QFileInfo(datei).isSymLink()) ok = QFile::remove(datei) && ok;
    }
    return ok;
}

QString temp_pfad(const QString& ziel)
{
    const QFileInfo info(ziel);
    // The leading dot hides the file, and the 32 hex digits of Id128 keep names unique, e.g.
    // "/data/k.db" gives "/data/.k.db.<32 hex digits>.neu" in the target's own folder.
    return info.absoluteDir().filePath(QStringLiteral(".") + info.fileName() + QLatin1Char('.') +
                                       QUuid::createUuid().toString(QUuid::Id128) + temp_endung);
}

QStringList reste_entfernen(const QString& ziel)
{
    const QFileInfo info(ziel);
    const QDir ordner = info.absoluteDir();
    const QString muster = QStringLiteral(".") + info.fileName() + QStringLiteral(".*") + temp_endung;
    QStringList entfernt;
    // Hidden is needed because every candidate name starts with a dot.
    const QStringList kandidaten = ordner.entryList({muster}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : kandidaten) {
        const QString pfad = ordner.filePath(name);
        {
            // a run that is still writing holds its file
            SqliteSperre sperre(pfad);
            // The lock lives only in this block, so it is released before the file is removed;
            // every state except InBenutzung, including KeineDatenbank and Fehler, lets removal go
            // ahead.
            if (sperre.zustand() == SqliteSperre::Zustand::InBenutzung) continue;
        }
        if (QFile::remove(pfad)) {
            // Companions are removed only when the file itself is gone, and their result is not
            // checked.
            begleitdateien_entfernen(pfad);
            entfernt << name;
        }
    }
    return entfernt;
}

bool leere_datei_anlegen(const QString& pfad)
{
    QFile datei(pfad);
    // NewOnly makes the open fail when the path already exists, so an existing file is never
    // truncated; the new file gets owner read and write only.
    return datei.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool datei_ersetzen(const QString& von, const QString& nach)
{
    // Success means std::rename returned 0.
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

TempDatei::~TempDatei()
{
    // An empty path means freigeben was called and the file is kept.
    if (m_pfad.isEmpty()) return;
    QFile::remove(m_pfad);
    begleitdateien_entfernen(m_pfad);
}

}  // namespace dbsetup
