/*
 * Hooks the withdrawal dialog onto the menu action and, after it reports success, reloads the desk
 * with the same start number selected.
 */
#include "weighin/ui/streichung_anbindung.h"

#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "weighin/ui/tfrmstreichung.h"

#include <QLineEdit>

void streichung_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuStreichung"), [&k, h] {
        const QLineEdit* feld = h->findChild<QLineEdit*>(QStringLiteral("edtSTNR"));
        // Without the field, the dialog gets an empty start number.
        const QString stnr = feld ? feld->text() : QString();
        if (!streichung_oeffnen(k, stnr, h))
            return;
        // the participant shown stays selected after the search
        h->pult().steuerung().merken(stnr);
        h->pult().daten_lesen();
    });
}
