/*
 * Connects the master-data windows to the rest of the program. It fills the openers and the lookup
 * selection in the shared context and builds the main-menu actions. Every lambda captures the
 * context by reference, so the context must stay alive as long as any opener or menu item can
 * still be called. The two-argument overload only connects the four actions to named items of the
 * main window.
 */
#include "masterdata/ui/anbindung.h"

#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "core/ui/tfrmwettkampf.h"
#include "masterdata/ui/akvorlage_fenster.h"
#include "masterdata/ui/altersklassen_fenster.h"
#include "masterdata/ui/klassen_auswahl.h"
#include "masterdata/ui/meldeliste_vereine.h"
#include "masterdata/ui/tabellen_fenster.h"
#include "masterdata/ui/vereine_fenster.h"

#include <QApplication>

namespace {

// Opens any window class that takes a context and a parent, with the active window as parent, and
// shows it modally. The window lives on the stack, so it is gone once this function returns.
template <class Fenster>
void oeffnen(Kontext& k)
{
    Fenster fenster(k, QApplication::activeWindow());
    zeige_modal(fenster);
}

} // namespace

void vereine_oeffnen(Kontext& k)
{
    oeffnen<TfrmVereine>(k);
}

void vereinsliste_oeffnen(Kontext& k, const QString& filter)
{
    TfrmMatchcode_Vereinsliste dialog(k, filter, QApplication::activeWindow());
    zeige_modal(dialog);
}

Stammdatenmenue masterdata_anbinden(Kontext& k)
{
    k.fenster.matchcode_altersklassen = [&k](const QString& filter) { return matchcode_altersklassen(k, filter); };
    k.fenster.matchcode_gewichtsklassen = [&k](const QString& akid, const QString& filter) {
        return matchcode_gewichtsklassen(k, akid, filter);
    };
    k.fenster.vereine = [&k] { vereine_oeffnen(k); };
    // Unlike the other entries, this registration receives the context as a parameter instead of
    // capturing k.
    setze_wettkampfangebot([](Kontext& kontext, QWidget* eltern) { altersklassen_anbieten(kontext, eltern); });
    k.dm.matchcode_dialog = [&k](const QString& tabelle) { return tabellen_matchcode(k, tabelle); };

    Stammdatenmenue menue;
    // Both selection fields are cleared first, so that no "W" or number is left in auswahl_key for
    // the clubs window to read as its call mode.
    menue.vereine = [&k] {
        k.lw.auswahl_key.clear();
        k.lw.auswahl_text.clear();
        vereine_oeffnen(k);
    };
    menue.altersklassen = [&k] { oeffnen<TfrmAltersklassen>(k); };
    menue.tabellen = [&k] { oeffnen<TfrmTabAuswahl>(k); };
    menue.meldeliste_vereine = [&k] { meldeliste_vereine_drucken(k, QApplication::activeWindow()); };
    return menue;
}

void masterdata_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    const Stammdatenmenue menue = masterdata_anbinden(k);
    hauptfenster.verbinde(QStringLiteral("mnuVereine"), menue.vereine);
    hauptfenster.verbinde(QStringLiteral("mnuAltersklassen"), menue.altersklassen);
    hauptfenster.verbinde(QStringLiteral("mnuTabellen"), menue.tabellen);
    hauptfenster.verbinde(QStringLiteral("mnuMeldelisteVereine"), menue.meldeliste_vereine);
}
