// What both engines of the setup window share.

#include "dbsetup/einrichtung.h"

#include "dbsetup/protokoll_texte.h"

#include <QFileInfo>

namespace dbsetup {

QString eingebettet()
{
    return QStringLiteral("(eingebettet)");
}

// Trims both ends first, so a blank field or "  (eingebettet) " selects the embedded SQLite
// database; any other text is taken as a PostgreSQL server.
bool ist_eingebettet(const QString& server)
{
    const QString s = server.trimmed();
    return s.isEmpty() || s == eingebettet();
}

bool ist_skript(const QString& datei)
{
    // Only trailing spaces are cut, and the comparison is case-sensitive: "a.sql  " is a script,
    // "a.SQL" is not.
    QString s = datei;
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s.endsWith(QLatin1String(".sql"));
}

Einrichtungsergebnis einrichten(const Eingaben& e, const Dialog& d)
{
    return ist_eingebettet(e.server) ? einrichten_sqlite(e, d) : einrichten_postgres(e, d);
}

void in_benutzung_melden(const Dialog& d, const QString& datenbank, int verbindungen)
{
    // The three log lines depend on the log callback and the warning on its own callback, so
    // either may be left unset.
    if (d.log) {
        d.log(texte::in_benutzung(verbindungen));
        d.log(texte::programme_beenden());
        d.log(texte::existierende_unveraendert());
    }
    if (d.warnung) d.warnung(texte::in_benutzung_meldung(datenbank, verbindungen));
}

QString backup_ziel(const Eingaben& e, const Dialog& d)
{
    const auto log = [&d](const QString& zeile) {
        if (d.log) d.log(zeile);
    };
    QString datei = e.datei;
    while (datei.endsWith(QLatin1Char(' '))) datei.chop(1);
    if (datei.isEmpty()) {
        log(texte::keine_backupdatei());
        return {};
    }
    const QString pfad = QFileInfo(datei).absoluteFilePath();
    // isSymLink catches a link whose target is gone, which exists() reports as absent; with no
    // question callback, an existing target cancels the backup.
    if (QFileInfo::exists(pfad) || QFileInfo(pfad).isSymLink()) {
        // the old backup stays until the new one is complete
        if (!d.frage || !d.frage(texte::datei_ueberschreiben())) {
            log(texte::vorgang_abgebrochen());
            return {};
        }
    }
    return pfad;
}

bool sichern(const Eingaben& e, const Dialog& d)
{
    // The same field that picks the setup engine picks the backup engine, so both flows always act
    // on the same database.
    return ist_eingebettet(e.server) ? sichern_sqlite(e, d) : sichern_postgres(e, d);
}

}  // namespace dbsetup
