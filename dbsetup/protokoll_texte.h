/*
 * Supplies the setup's fixed log lines as inline functions and wraps a caller's Protokoll in
 * Ablauf, which frames one run. The Ablauf constructor logs the start, zeile forwards single
 * lines, and fehlschlag or erfolg closes the run with a blank line and a final line;
 * erstelle_postgres ends each of its paths with one of the two. Texts that take a name or a count
 * build it in, and a negative count means unknown. An empty Protokoll turns every line into a
 * no-op, while results are still returned.
 */
#pragma once

// Log lines of the setup, shared by both engines.

#include "dbsetup/datenbank_erstellen.h"

#include <QString>
#include <QStringList>

namespace dbsetup::texte {

// A line of one space, logged between the steps as a separator.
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
inline QString alte_zurueck(const QString& name)
{
    return QStringLiteral("Beiseite gelegte Datenbank eines abgebrochenen Laufs zurückbenannt: ") + name;
}
inline QString alte_nicht_entfernt(const QString& name)
{
    return QStringLiteral("Alte Datenbank nicht entfernt (der nächste Lauf entfernt sie): ") + name;
}
// A database that other connections hold is not replaced; `verbindungen`
// below 0 when their number cannot be known (an SQLite file).
inline QString in_benutzung(int verbindungen)
{
    // Worked values: -1 gives the text without a count, 1 gives "(1 Verbindung)", 3 gives "(3
    // Verbindungen)".
    if (verbindungen < 0) return QStringLiteral("Datenbank wird noch benutzt");
    return QStringLiteral("Datenbank wird noch benutzt (%1 %2)")
        .arg(verbindungen)
        .arg(verbindungen == 1 ? QStringLiteral("Verbindung") : QStringLiteral("Verbindungen"));
}
inline QString programme_beenden()
{
    return QStringLiteral("Bitte Korvalis auf allen Arbeitsplätzen und Anzeigetafeln beenden und dann erneut versuchen");
}
// The whole story in one message: what holds the database and what to do.
inline QString in_benutzung_meldung(const QString& datenbank, int verbindungen)
{
    // For datenbank "turnier" and 2 the message reads "Die Datenbank turnier wird noch von 2
    // Verbindungen benutzt und bleibt unverändert." followed by the hint from programme_beenden
    // and a full stop.
    const QString wer = verbindungen < 0 ? QStringLiteral("einem anderen Programm")
                                         : QStringLiteral("%1 %2").arg(verbindungen).arg(
                                               verbindungen == 1 ? QStringLiteral("Verbindung")
                                                                 : QStringLiteral("Verbindungen"));
    // The three-argument arg fills %1 to %3 in one pass, so a percent sign inside a filled-in text
    // is not substituted again.
    return QStringLiteral("Die Datenbank %1 wird noch von %2 benutzt und bleibt unverändert. %3.")
        .arg(datenbank, wer, programme_beenden());
}
inline QString zugriff(const QStringList& logins)
{
    // Logins are joined with a comma and a space, for example "a, b".
    return QStringLiteral("Zugriff auf die Datenbank haben: ") + logins.join(QStringLiteral(", "));
}
inline QString existierende_unveraendert() { return QStringLiteral("Existierende Datenbank unverändert"); }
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
    // Building an Ablauf already logs the start, so it belongs at the very beginning of a run.
    explicit Ablauf(const Protokoll& log) : m_log(log)
    {
        zeile(texte::setup_gestartet());
    }
    void zeile(const QString& text) const
    {
        if (m_log) m_log(text);
    }
    // The text is logged and also returned as the result's error, so the caller and the log show
    // the same words.
    Ergebnis fehlschlag(const QString& text) const
    {
        zeile(text);
        zeile(texte::leer());
        zeile(texte::setup_fehlgeschlagen());
        return Ergebnis{false, text, {}};
    }
    // The version string is logged and returned in the result, with no error text.
    Ergebnis erfolg(const QString& version) const
    {
        zeile(texte::version(version));
        zeile(texte::leer());
        zeile(texte::setup_erfolgreich());
        return Ergebnis{true, {}, version};
    }

private:
    // A copy of the caller's Protokoll; zeile tests it before each call.
    Protokoll m_log;
};

}  // namespace dbsetup
