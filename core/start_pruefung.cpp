/*
 * Connects, reads the version row and turns each outcome into one StartStatus, showing the message
 * that belongs to it.
 */
#include "core/start_pruefung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"

StartStatus check_db(Tdm& dm, const Verbindungsdaten& daten, const Datenbankaktualisierung& aktualisieren)
{
    if (!dm.verbinden(daten)) {
        const QString fehler = rtrim(dm.letzter_fehler());
        if (fehler.isEmpty())
            meldung(19909);
        else
            zeige_meldung(fehler, QStringLiteral("F"));
        return StartStatus::KeineVerbindung;
    }

    const Version version = dm.pruefe_version();
    if (version.status == VersionsStatus::NichtLesbar) {
        meldung(99980);
        return StartStatus::VersionUnlesbar;
    }
    if (version.status == VersionsStatus::Ok)
        return StartStatus::Ok;

    zeige_meldung(QStringLiteral("DB-Version: ") + version.text, QStringLiteral("H"));
    int erreicht = version.nummer;
    // Only an older version is offered to the upgrade; a newer one goes straight to 99982.
    if (erreicht < Tdm::db_version && aktualisieren)
        erreicht = aktualisieren(erreicht, Tdm::db_version);

    // The number the upgrade returns decides: an upgrade that stops at 5430 still ends as
    // VersionAelter.
    if (erreicht == Tdm::db_version)
        return StartStatus::Ok;
    if (erreicht > Tdm::db_version) {
        meldung(99982);
        return StartStatus::VersionNeuer;
    }
    meldung(99981);
    return StartStatus::VersionAelter;
}
