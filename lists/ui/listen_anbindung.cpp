/*
 * Connects the main window's menu items to the windows of the lists part. Each action builds its
 * window on the stack, so the window lives only while it is shown modally. The demo item tells the
 * main window of a competition change only when demo_anlegen succeeded.
 */
#include "lists/ui/listen_anbindung.h"

#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "lists/ui/demo_anbindung.h"
#include "lists/ui/tfrmaufruf_ergliste.h"
#include "lists/ui/tfrmlosen.h"
#include "lists/ui/tfrmwklisten.h"

void losen_oeffnen(Kontext& k, QWidget* eltern)
{
    TfrmLosen fenster(k, eltern);
    zeige_modal(fenster);
}

void wettkampflisten_oeffnen(Kontext& k, QWidget* eltern, const QString& akid, const QString& gewk)
{
    TfrmWKListen fenster(k, eltern);
    // Without an age class the list window keeps its empty fields, and gewk is not used.
    if (!akid.isEmpty())
        fenster.setze_klasse(akid, gewk);
    zeige_modal(fenster);
}

void lists_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* eltern = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuLosen"), [&k, eltern] { losen_oeffnen(k, eltern); });
    hauptfenster.verbinde(QStringLiteral("mnuWettkampflisten"), [&k, eltern] { wettkampflisten_oeffnen(k, eltern); });
    hauptfenster.verbinde(QStringLiteral("mnuErgebnisliste"), [&k, eltern] {
        TfrmAufruf_ErgListe fenster(k, eltern);
        zeige_modal(fenster);
    });
    hauptfenster.verbinde(QStringLiteral("mnuDemoWettkampf"), [&k, eltern] {
        if (demo_anlegen(k))
            eltern->wettkampf_gewechselt();
    });
}
