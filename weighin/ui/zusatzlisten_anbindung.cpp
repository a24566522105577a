/*
 * Binds the two menu items and the table window's opener to zusatzlisten_oeffnen in their modes;
 * only the opener passes a class, participants and direction, so only it opens the window
 * prefilled.
 */
#include "weighin/ui/zusatzlisten_anbindung.h"

#include "core/ui/tfrmmain.h"
#include "weighin/ui/tfrmzusatzlisteneinteilung.h"

void zusatzlisten_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuStichkaempfe"), [&k, h] { zusatzlisten_oeffnen(k, Zusatzart::Stichkampf, h); });
    hauptfenster.verbinde(QStringLiteral("mnuFreundschaftskaempfe"),
                          [&k, h] { zusatzlisten_oeffnen(k, Zusatzart::Freundschaft, h); });
    k.fenster.stichkaempfe = [&k, h](const QString& akid, const QString& gewk, const QList<int>& stnr, bool down) {
        zusatzlisten_oeffnen(k, Zusatzart::Stichkampf, h, akid, gewk, stnr, down);
    };
}
