#pragma once

// The flows of the setup window: "Datenbank einrichten" and "Datenbank
// sichern" on PostgreSQL or on the embedded SQLite database, with their log
// lines, questions and messages handed to the caller. No widgets here.

#include "dbsetup/datenbank_erstellen.h"

#include <QString>

#include <functional>

namespace dbsetup {

// What the window's fields and the settings hold.
struct Eingaben {
    QString server;        // "host" or "host:port"; empty or "(eingebettet)" = SQLite
    QString admin;         // administrator login (PostgreSQL)
    QString admin_pw;
    QString datei;         // backup or script to set up from, backup to write; empty = the shipped scripts
    QString datenbank = QStringLiteral("korvalis5");  // PostgreSQL database name
    QString sqlite_datei;  // the embedded database file
    QString login_pw;      // standard password of the kv_user logins
};

// How a flow talks to its user.
struct Dialog {
    Protokoll log;
    std::function<bool(const QString& frage)> frage;  // true = OK
    std::function<void(int nummer)> meldung;          // catalogue number
    std::function<void(const QString& text)> warnung;  // a message of its own words
};

enum class Einrichtungsergebnis { Erfolgreich, OhneBerechtigung, Fehlgeschlagen };

// The text shown for the embedded database in the server field.
QString eingebettet();
bool ist_eingebettet(const QString& server);

// True when the file field names a script: its last four characters, after
// trailing blanks are removed, are exactly ".sql".
bool ist_skript(const QString& datei);

Einrichtungsergebnis einrichten(const Eingaben& e, const Dialog& d);
// Tells the user that `datenbank` is still in use (by `verbindungen`
// sessions, below 0 when unknown), what to do, and that it stays as it is.
void in_benutzung_melden(const Dialog& d, const QString& datenbank, int verbindungen);
// true when the backup was written.
bool sichern(const Eingaben& e, const Dialog& d);

// The two engines (einrichtung_postgres.cpp, einrichtung_sqlite.cpp).
Einrichtungsergebnis einrichten_postgres(const Eingaben& e, const Dialog& d);
bool sichern_postgres(const Eingaben& e, const Dialog& d);
Einrichtungsergebnis einrichten_sqlite(const Eingaben& e, const Dialog& d);
bool sichern_sqlite(const Eingaben& e, const Dialog& d);
// The absolute path a backup goes to, asked before an existing file is
// overwritten; empty (and logged) when there is none or the user declines.
QString backup_ziel(const Eingaben& e, const Dialog& d);

// Copies the SQLite database `von` into a new file `nach` through SQLite's
// online backup API (the source may be in use meanwhile). `nach` must not
// exist; on failure nothing is left there. Empty on success, else the error.
QString sqlite_kopieren(const QString& von, const QString& nach);

}  // namespace dbsetup

namespace dbsetup::texte {

inline QString backup_gestartet() { return QStringLiteral("Backup der Datenbank gestartet"); }
inline QString keine_backupdatei() { return QStringLiteral("Keine Backup-Datei angegeben"); }
inline QString datei_ueberschreiben() { return QStringLiteral("Datei existiert - überschreiben ?"); }
inline QString vorgang_abgebrochen() { return QStringLiteral("Vorgang abgebrochen"); }
inline QString zuruecksichern() { return QStringLiteral("Zurücksichern Datenbank ... "); }
inline QString backup_erfolgreich() { return QStringLiteral("Backup erfolgreich ausgeführt"); }
inline QString backup_fehlgeschlagen() { return QStringLiteral("Datenbank konnte nicht gesichert werden"); }
inline QString alte_loeschen() { return QStringLiteral("Alte Datenbank löschen ?"); }
inline QString berechtigung() { return QStringLiteral("Berechtigung für neuen Benutzer ... "); }
inline QString erteilt() { return QStringLiteral("... erteilt ! "); }
inline QString nicht_erteilt() { return QStringLiteral(" ... konnte nicht erteilt werden"); }
inline QString keine_verbindung_korvalis() { return QStringLiteral("Keine Verbindung zur Korvalis-Datenbank gefunden"); }
inline QString ohne_berechtigung() { return QStringLiteral("Setup abgeschlossen - Benutzerberechtigung nicht erteilt"); }
inline QString angelegte_entfernt() { return QStringLiteral("Angelegte Datenbank wieder gelöscht"); }
inline QString keine_benutzer() { return QStringLiteral("Eingebettete Datenbank: keine Benutzer und Rechte nötig"); }

}  // namespace dbsetup::texte
