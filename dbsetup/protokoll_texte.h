#pragma once

// Log lines of the setup, shared by both engines.

#include "dbsetup/datenbank_erstellen.h"

#include <QString>

namespace dbsetup::texte {

inline QString leer() { return QStringLiteral(" "); }
inline QString setup_gestartet() { return QStringLiteral("Setup der Datenbank gestartet"); }
inline QString verbindung_aufbauen() { return QStringLiteral("Verbindung zur Datenbank aufbauen..."); }
inline QString server_gefunden() { return QStringLiteral("Server gefunden"); }
inline QString admin_angemeldet() { return QStringLiteral("AB-Admin angemeldet"); }
inline QString existierende_gefunden() { return QStringLiteral("Existierende Datenbank gefunden"); }
inline QString existierende_nicht_geloescht() { return QStringLiteral("Existierende Datenbank nicht gelöscht"); }
inline QString loeschen_erfolgreich() { return QStringLiteral("Löschen der existierenden Datenbank erfolgreich"); }
inline QString loeschen_fehlgeschlagen() { return QStringLiteral("Löschen der existierenden Datenbank fehlgeschlagen"); }
inline QString erstellen_leere() { return QStringLiteral("Erstellen leere Datenbank ... "); }
inline QString datenbank_erstellt() { return QStringLiteral("Datenbank erstellt"); }
inline QString fehler_beim_erstellen() { return QStringLiteral("Fehler beim Erstellen der Datenbank"); }
inline QString installation_gestartet() { return QStringLiteral("Installation der Datenbank aus den Skripten ... "); }
inline QString installation_erfolgreich() { return QStringLiteral("Installation der Datenbank erfolgreich"); }
inline QString fehler_beim_laden() { return QStringLiteral("Fehler beim Laden der Datenbank"); }
inline QString benutzer_anlegen() { return QStringLiteral("Anlegen neuer Benutzer ... "); }
inline QString user_erstellt(const QString& name) { return QStringLiteral("User erstellt: ") + name; }
inline QString user_vorhanden(const QString& name)
{
    return QStringLiteral("Benutzer existiert bereits (Passwort unverändert): ") + name;
}
inline QString rest_entfernt(const QString& name)
{
    return QStringLiteral("Rest eines abgebrochenen Laufs entfernt: ") + name;
}
inline QString standard_user_angemeldet() { return QStringLiteral("Anmeldung Satndard-User erfolgreich"); }
inline QString version(const QString& v) { return QStringLiteral("Datenbank-Version: ") + v; }
inline QString fehlerhafte_datenbank() { return QStringLiteral("Fehlerhafte Datenbank"); }
inline QString setup_erfolgreich() { return QStringLiteral("Setup erfolgreich abgeschlossen"); }
inline QString setup_fehlgeschlagen() { return QStringLiteral("Datenbanksetup ist fehlgeschlagen"); }

}  // namespace dbsetup::texte

namespace dbsetup {

// One setup run: logs its start, and its end as success or failure.
class Ablauf {
public:
    explicit Ablauf(const Protokoll& log) : m_log(log)
    {
        zeile(texte::setup_gestartet());
    }
    void zeile(const QString& text) const
    {
        if (m_log) m_log(text);
    }
    Ergebnis fehlschlag(const QString& text) const
    {
        zeile(text);
        zeile(texte::leer());
        zeile(texte::setup_fehlgeschlagen());
        return Ergebnis{false, text, {}};
    }
    Ergebnis erfolg(const QString& version) const
    {
        zeile(texte::version(version));
        zeile(texte::leer());
        zeile(texte::setup_erfolgreich());
        return Ergebnis{true, {}, version};
    }

private:
    Protokoll m_log;
};

}  // namespace dbsetup
