/*
 * Creates the demo competition for the windows. While it runs, the wait window is shown if a wait
 * callback is set. Afterwards it either reports the error or makes the new competition current and
 * shows the participant and list counts.
 */
#include "lists/ui/demo_anbindung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "lists/demo_wettkampf.h"

bool demo_anlegen(Kontext& k)
{
    if (k.fenster.warten)
        k.fenster.warten(true);
    const Demowettkampf demo = demo_wettkampf_anlegen(k.dm, k.lw, heute());
    if (k.fenster.warten)
        k.fenster.warten(false);
    // A competition number of 0 or below means failure, and the current competition is then left
    // unchanged.
    if (demo.wknr <= 0) {
        zeige_meldung(QStringLiteral("Das Demo-Turnier konnte nicht angelegt werden: ") + demo.fehler, QStringLiteral("F"));
        return false;
    }
    k.lw.akt_wknr = QString::number(demo.wknr);
    k.lw.akt_wkbez = QStringLiteral("Demo-Turnier");
    zeige_meldung(QStringLiteral("Das Demo-Turnier ist angelegt: %1 Teilnehmer in 8 Vereinen, gewogen und gelost, "
                                 "%2 Wettkampflisten erstellt.\n\n"
                                 "Zum Ausprobieren: \"Wettkampf\" / \"Listenführung\" (Ergebnisse eintragen), "
                                 "\"Drucken\" / \"Wettkampflisten\" (F6), \"Bearbeiten\" / \"Übersicht\" (F5).")
                      .arg(demo.teilnehmer)
                      .arg(demo.listen),
                  QStringLiteral("H"));
    return true;
}
