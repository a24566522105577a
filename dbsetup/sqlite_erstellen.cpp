// Creating an SQLite database file from the scripts.

#include "dbsetup/datenbank_erstellen.h"
#include "dbsetup/protokoll_texte.h"
#include "dbsetup/sqlite_datei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <optional>

namespace dbsetup {

namespace {

// Runs the scripts and reads the version back; the connection is closed on return.
Ergebnis skripte_in_datei(const QString& pfad, const Skripte& skripttexte, const Ablauf& log)
{
    Ergebnis erg;
    // A unique connection name keeps this run apart from every other Qt SQL connection, the
    // SqliteSperre ones included.
    const QString verbindung = QStringLiteral("kv_dbsetup_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
        db.setDatabaseName(pfad);
        if (!db.open()) {
            erg.fehler = QStringLiteral("Datenbankdatei konnte nicht angelegt werden: ") + db.lastError().text();
        } else {
            log.zeile(texte::datenbank_erstellt());
            log.zeile(texte::leer());
            log.zeile(texte::installation_gestartet());
            // ok starts true and is replaced by the first failing script's Ergebnis; the scripts
            // after it are not run.
            erg.ok = true;
            for (const QString& skript : skripttexte.texte) {
                const Ergebnis teil = skript_ausfuehren_sqlite(db, skript);
                if (!teil.ok) {
                    erg = teil;
                    break;
                }
            }
            if (erg.ok) {
                log.zeile(texte::installation_erfolgreich());
                QSqlQuery q(db);
                // The version is read from the table row keyed 'DB-VER'; when the query fails or
                // finds no row, version stays empty, which erstelle_sqlite treats as a faulty
                // database.
                if (q.exec(QStringLiteral("select TPKEY from tabpos where TPTAB = 'DB-VER'")) && q.next()) {
                    erg.version = q.value(0).toString().trimmed();
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(verbindung);
    return erg;
}

QString in_benutzung(const QString& pfad)
{
    return QStringLiteral("Datenbank wird noch benutzt (von einer anderen Verbindung geöffnet): ") + pfad;
}

}  // namespace

// Order of work: check the inputs, load the scripts, clear leftovers, refuse an existing file
// unless overwriting is allowed and it is not in use, build the new database in a temporary file,
// then lock the old file, remove its companions and rename the new one into place.
Ergebnis erstelle_sqlite(const QString& datei, bool ueberschreiben, const Protokoll& log_aufruf)
{
    const Ablauf log(log_aufruf);
    const auto fehlschlag = [&log](const QString& text) { return log.fehlschlag(text); };
    // A name made only of whitespace counts as no name.
    if (datei.trimmed().isEmpty()) return fehlschlag(QStringLiteral("Keine Datenbankdatei angegeben"));

    const QFileInfo ziel(datei);
    const QDir ordner = ziel.absoluteDir();
    if (!ordner.exists()) return fehlschlag(QStringLiteral("Verzeichnis existiert nicht: ") + ordner.path());
    if (ziel.isDir()) return fehlschlag(QStringLiteral("Pfad ist ein Verzeichnis: ") + ziel.absoluteFilePath());
    const Skripte skripttexte = skripte(Engine::SQLite);
    // Scripts are loaded before any file is touched, so a missing script leaves the folder
    // unchanged.
    if (!skripttexte.fehler.isEmpty()) return fehlschlag(skripttexte.fehler);
    const QString zielpfad = ziel.absoluteFilePath();
    // Leftovers of interrupted runs are cleared even when the run is refused further down.
    for (const QString& rest : reste_entfernen(zielpfad)) log.zeile(texte::rest_entfernt(rest));

    // A dangling symlink also counts as an existing database.
    const bool vorhanden = ziel.exists() || ziel.isSymLink();
    if (vorhanden) {
        log.zeile(texte::existierende_gefunden());
        if (!ueberschreiben) {
            log.zeile(texte::existierende_nicht_geloescht());
            return fehlschlag(QStringLiteral("Datenbankdatei existiert bereits: %1 (zum Ersetzen --ueberschreiben angeben)")
                                  .arg(zielpfad));
        }
        // refused before any work; checked again when the file is replaced
        SqliteSperre probe(zielpfad);
        if (probe.zustand() == SqliteSperre::Zustand::InBenutzung) {
            log.zeile(texte::existierende_nicht_geloescht());
            return fehlschlag(in_benutzung(zielpfad));
        }
    }

    log.zeile(texte::leer());
    log.zeile(texte::erstellen_leere());
    // From here on every early return removes the temporary file and its companions through
    // TempDatei's destructor.
    TempDatei temp(temp_pfad(zielpfad));
    // The file exists with owner-only mode before SQLite opens it, so SQLite's companions take the
    // same mode.
    if (!leere_datei_anlegen(temp.pfad())) {
        return fehlschlag(QStringLiteral("Datenbankdatei konnte nicht angelegt werden: ") + temp.pfad());
    }
    const Ergebnis lauf = skripte_in_datei(temp.pfad(), skripttexte, log);
    if (!lauf.ok) {
        log.zeile(texte::fehler_beim_laden());
        return fehlschlag(lauf.fehler);
    }
    if (lauf.version.isEmpty()) return fehlschlag(texte::fehlerhafte_datenbank());

    // The old file stays locked until the new one is in its place, and its
    // companions go first: a -wal or -journal left beside the new file would
    // be replayed into it.
    std::optional<SqliteSperre> sperre;
    // QFileInfo::exists is false for a dangling symlink, so such a target is replaced without a
    // lock.
    if (QFileInfo::exists(zielpfad)) {
        sperre.emplace(zielpfad);
        if (sperre->zustand() == SqliteSperre::Zustand::InBenutzung) {
            log.zeile(texte::existierende_nicht_geloescht());
            return fehlschlag(in_benutzung(zielpfad));
        }
        // KeineDatenbank passes: a file SQLite cannot read as a database is replaced while
        // unlocked.
        if (sperre->zustand() == SqliteSperre::Zustand::Fehler) {
            log.zeile(texte::loeschen_fehlgeschlagen());
            return fehlschlag(QStringLiteral("Datenbankdatei kann nicht ersetzt werden: ") + sperre->fehler());
        }
    }
    // Companions are removed while the lock is still held, so no other connection can create new
    // ones in between.
    if (!begleitdateien_entfernen(zielpfad)) {
        log.zeile(texte::loeschen_fehlgeschlagen());
        return fehlschlag(QStringLiteral("Begleitdateien der Datenbank konnten nicht entfernt werden: ") + zielpfad);
    }
    // Without overwriting, QFile::rename is used, which fails when the target exists, so a file
    // that appeared during the run is not replaced.
    const bool umbenannt = ueberschreiben ? datei_ersetzen(temp.pfad(), zielpfad) : QFile::rename(temp.pfad(), zielpfad);
    if (!umbenannt) {
        return fehlschlag(QStringLiteral("Datenbankdatei konnte nicht an ihren Platz gebracht werden: ") + zielpfad);
    }
    // The temporary file now sits at zielpfad, so its destructor must not remove anything.
    temp.freigeben();
    if (sperre) {
        // The old file's lock is released only after the new file has taken its place, and the
        // success line is logged only when an old file was replaced.
        sperre->freigeben();
        log.zeile(texte::loeschen_erfolgreich());
    }
    log.zeile(texte::leer());
    return log.erfolg(lauf.version);
}

}  // namespace dbsetup
