// The setup window's flows on the embedded database: the new file is built
// beside the old one and takes its place only when complete; logins and
// rights have no meaning for a file.

#include "dbsetup/einrichtung.h"
#include "dbsetup/protokoll_texte.h"
#include "dbsetup/sqlite_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <optional>

namespace dbsetup {

namespace {

// Holds the run's inputs and dialog by reference, so it must not outlive them; log and melden do
// nothing when their callback is unset.
struct Lauf {
    const Eingaben& e;
    const Dialog& d;

    void log(const QString& zeile) const
    {
        if (d.log) d.log(zeile);
    }
    void melden(int nummer) const
    {
        if (d.meldung) d.meldung(nummer);
    }
    // Another program holds the file; how many cannot be told.
    void in_benutzung() const { in_benutzung_melden(d, QFileInfo(e.sqlite_datei).fileName(), -1); }
};

// Opens `pfad` for the length of `arbeit`.
template <typename F>
auto mit_verbindung(const QString& pfad, F arbeit)
{
    // A fresh UUID name keeps each call's connection apart in Qt's process-wide list. The inner
    // block destroys db before removeDatabase, so no QSqlDatabase handle is left on the connection
    // being removed.
    const QString name = QStringLiteral("kv_dbsetup_sqlite_") + QUuid::createUuid().toString(QUuid::Id128);
    std::optional<decltype(arbeit(std::declval<QSqlDatabase&>()))> ergebnis;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(pfad);
        if (db.open()) ergebnis = arbeit(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ergebnis;
}

bool skripte_laden(const QString& pfad, const QStringList& texte)
{
    // Runs the texts in order and stops at the first one that fails; statements already run stay
    // in the file. A file that cannot be opened yields false.
    return mit_verbindung(pfad, [&texte](QSqlDatabase& db) {
               for (const QString& text : texte)
                   if (!skript_ausfuehren_sqlite(db, text).ok) return false;
               return true;
           })
        .value_or(false);
}

// The TPKEY of the one version row; nullopt when it cannot be read.
std::optional<QString> version_lesen(const QString& pfad)
{
    // value_or(std::nullopt) flattens the nested optional: an unopenable file, a failed query and
    // zero or several version rows all give nullopt.
    return mit_verbindung(pfad, [](QSqlDatabase& db) -> std::optional<QString> {
               QSqlQuery q(db);
               if (!q.exec(QStringLiteral("select TPKEY from tabpos where TPTAB = 'DB-VER'"))) return std::nullopt;
               QStringList zeilen;
               while (q.next()) zeilen << q.value(0).toString().trimmed();
               if (zeilen.size() != 1) return std::nullopt;
               return zeilen.first();
           })
        .value_or(std::nullopt);
}

QString rtrim_blanks(QString s)
{
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

bool laden(const Lauf& l, const QString& ziel)
{
    // The emptiness test trims both ends, but the path below cuts only trailing blanks, so leading
    // spaces stay part of the file name.
    const QString feld = l.e.datei.trimmed();
    if (feld.isEmpty()) {
        l.log(texte::installation_gestartet());
        const Skripte mitgeliefert = skripte(Engine::SQLite);
        if (!mitgeliefert.fehler.isEmpty()) {
            l.log(mitgeliefert.fehler);
            return false;
        }
        return skripte_laden(ziel, mitgeliefert.texte);
    }
    const QString quelle = QFileInfo(rtrim_blanks(l.e.datei)).absoluteFilePath();
    // A .sql file is read whole as UTF-8 and run as a single script; any other file is taken as a
    // SQLite database and copied.
    if (ist_skript(l.e.datei)) {
        QFile f(quelle);
        if (!f.open(QIODevice::ReadOnly)) return false;
        return skripte_laden(ziel, {QString::fromUtf8(f.readAll())});
    }
    l.log(texte::zuruecksichern());
    return sqlite_kopieren(quelle, ziel).isEmpty();
}

}  // namespace

QString sqlite_kopieren(const QString& von, const QString& nach)
{
    // Both handles start null so schliessen can run on every exit; sqlite3_close ignores a null
    // handle, and a failed open still yields a handle to read the message from.
    sqlite3* quelle = nullptr;
    sqlite3* ziel = nullptr;
    QString fehler;
    const auto schliessen = [&]() {
        sqlite3_close(quelle);
        sqlite3_close(ziel);
    };
    if (sqlite3_open_v2(QFile::encodeName(von).constData(), &quelle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fehler = QString::fromUtf8(sqlite3_errmsg(quelle));
        schliessen();
        return fehler;
    }
    // a workstation writing meanwhile holds the source only briefly
    sqlite3_busy_timeout(quelle, 5000);
    if (sqlite3_open_v2(QFile::encodeName(nach).constData(), &ziel, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        fehler = QString::fromUtf8(sqlite3_errmsg(ziel));
        schliessen();
        return fehler;
    }
    sqlite3_backup* kopie = sqlite3_backup_init(ziel, "main", quelle, "main");
    if (!kopie) {
        fehler = QString::fromUtf8(sqlite3_errmsg(ziel));
        schliessen();
        return fehler;
    }
    int rc = SQLITE_OK;
    int wartezeit = 0;
    do {
        // Copies 256 pages per step, releasing the source in between. Only busy or locked steps
        // add 50 ms to wartezeit, so the loop gives up after 1200 such retries (60000 ms);
        // SQLITE_DONE or any other error ends it at once.
        rc = sqlite3_backup_step(kopie, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            sqlite3_sleep(50);
            wartezeit += 50;
        }
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && wartezeit < 60000);
    // Finishing releases the backup object on every path; an error it meets is set on ziel and
    // caught by the errcode check below.
    sqlite3_backup_finish(kopie);
    // After a timeout rc is still SQLITE_BUSY or SQLITE_LOCKED and is reported through
    // sqlite3_errstr.
    if (rc != SQLITE_DONE) {
        fehler = QString::fromUtf8(sqlite3_errstr(rc));
    } else if (sqlite3_errcode(ziel) != SQLITE_OK) {
        fehler = QString::fromUtf8(sqlite3_errmsg(ziel));
    }
    schliessen();
    return fehler;
}

Einrichtungsergebnis einrichten_sqlite(const Eingaben& e, const Dialog& d)
{
    const Lauf l{e, d};
    const auto fehlgeschlagen = [&l]() {
        l.log(texte::setup_fehlgeschlagen());
        return Einrichtungsergebnis::Fehlgeschlagen;
    };
    l.log(texte::setup_gestartet());
    l.log(texte::verbindung_aufbauen());
    l.log(texte::leer());
    const QFileInfo info(e.sqlite_datei);
    // An empty name, a missing parent directory or a directory at the path is reported as message
    // 19909 before anything is touched.
    if (e.sqlite_datei.trimmed().isEmpty() || !info.absoluteDir().exists() || info.isDir()) {
        l.melden(19909);
        return fehlgeschlagen();
    }
    const QString ziel = info.absoluteFilePath();
    l.log(texte::server_gefunden());
    l.log(texte::admin_angemeldet());

    l.log(texte::leer());
    reste_entfernen(ziel);
    // A dangling link alone also counts as present.
    const bool vorhanden = info.exists() || info.isSymLink();
    if (vorhanden) {
        l.log(texte::existierende_gefunden());
        if (!d.frage || !d.frage(texte::alte_loeschen())) {
            l.log(texte::existierende_nicht_geloescht());
            return fehlgeschlagen();
        }
        // An early check reports a file in use before any building; it is checked again below
        // because another program may open it meanwhile.
        if (SqliteSperre(ziel).zustand() == SqliteSperre::Zustand::InBenutzung) {
            l.in_benutzung();
            return fehlgeschlagen();
        }
    }

    l.log(texte::leer());
    l.log(texte::erstellen_leere());
    // freigeben is called only after datei_ersetzen has succeeded; every earlier return skips it.
    TempDatei temp(temp_pfad(ziel));
    if (!leere_datei_anlegen(temp.pfad())) {
        l.log(texte::fehler_beim_erstellen());
        return fehlgeschlagen();
    }
    l.log(texte::datenbank_erstellt());

    l.log(texte::leer());
    if (!laden(l, temp.pfad())) {
        l.log(texte::fehler_beim_laden());
        return fehlgeschlagen();
    }
    l.log(texte::installation_erfolgreich());

    l.log(texte::leer());
    l.log(texte::benutzer_anlegen());
    l.log(texte::keine_benutzer());

    // A file without a readable version row does not replace a database.
    l.log(texte::leer());
    // The version is read from the temporary file, so a failed load never reaches the old
    // database.
    const std::optional<QString> version = version_lesen(temp.pfad());
    if (!version) {
        l.log(texte::fehlerhafte_datenbank());
        l.melden(99980);
        return fehlgeschlagen();
    }
    l.log(texte::version(*version));

    // The old file stays locked until the new one is in its place; its
    // companions go first, or SQLite would replay them into the new file.
    std::optional<SqliteSperre> sperre;
    if (vorhanden) {
        sperre.emplace(ziel);
        if (sperre->zustand() == SqliteSperre::Zustand::InBenutzung) {
            l.in_benutzung();
            return fehlgeschlagen();
        }
        if (!begleitdateien_entfernen(ziel)) {
            l.log(texte::loeschen_fehlgeschlagen());
            return fehlgeschlagen();
        }
    }
    if (!datei_ersetzen(temp.pfad(), ziel)) {
        l.log(texte::fehler_beim_erstellen());
        return fehlgeschlagen();
    }
    temp.freigeben();
    if (sperre) {
        sperre->freigeben();
        l.log(texte::loeschen_erfolgreich());
    }
    l.log(texte::leer());
    l.log(texte::setup_erfolgreich());
    return Einrichtungsergebnis::Erfolgreich;
}

bool sichern_sqlite(const Eingaben& e, const Dialog& d)
{
    const Lauf l{e, d};
    l.log(texte::backup_gestartet());
    l.log(texte::leer());
    const QString pfad = backup_ziel(e, d);
    if (pfad.isEmpty())
        return false;
    const QFileInfo quelle(e.sqlite_datei);
    bool ok = false;
    // The source must be an existing regular file; otherwise message 19909.
    if (!quelle.isFile()) {
        // canonicalFilePath resolves links, so a link to the database itself is refused; a target
        // that does not exist yet gives an empty path and never matches. ok stays false.
        l.melden(19909);
    } else if (QFileInfo(pfad).canonicalFilePath() == quelle.canonicalFilePath()) {
        // the database cannot be its own backup
    } else {
        l.log(texte::zuruecksichern());
        TempDatei temp(temp_pfad(pfad));
        // Each step runs only after the previous one succeeded: an empty file, the online copy
        // into it, then replacing the target.
        ok = leere_datei_anlegen(temp.pfad()) && sqlite_kopieren(quelle.absoluteFilePath(), temp.pfad()).isEmpty()
            && datei_ersetzen(temp.pfad(), pfad);
        if (ok) temp.freigeben();
    }
    l.log(texte::leer());
    l.log(ok ? texte::backup_erfolgreich() : texte::backup_fehlgeschlagen());
    return ok;
}

}  // namespace dbsetup
