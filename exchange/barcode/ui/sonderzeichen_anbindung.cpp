/*
 * Each choice of the menu item builds a fresh character table window on the stack and shows it
 * modally until it is closed.
 */
#include "exchange/barcode/ui/sonderzeichen_anbindung.h"

#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "exchange/barcode/ui/tfrmsonderzeichen.h"

void sonderzeichen_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuUmsetzungSonderzeichen"), [&k, h] {
        TfrmSonderzeichen fenster(k, h);
        zeige_modal(fenster);
    });
}
