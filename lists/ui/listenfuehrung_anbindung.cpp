/*
 * Connects menu items and the desk's protocol button to the windows that run the fights, and reads
 * or writes the participant desk's line edits by object name. The windows are modal and built on
 * the stack. After the overview picks a class, or after the list window closes, the desk reloads
 * its data.
 */
#include "lists/ui/listenfuehrung_anbindung.h"

#include "core/hilfen.h"
#include "core/ui/modal.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "lists/ui/tfrmkaempfe.h"
#include "lists/ui/tfrmkaempfe_starter.h"
#include "lists/ui/tfrmstatus.h"
#include "lists/ui/tfrmtabelle.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// A field of the participant desk by its control name.
QLineEdit* pultfeld(TfrmMain& hauptfenster, const char* name)
{
    return hauptfenster.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QString feldtext(TfrmMain& hauptfenster, const char* name)
{
    const QLineEdit* feld = pultfeld(hauptfenster, name);
    // A missing control yields an empty text, so callers go on without the desk field.
    return feld ? feld->text() : QString();
}

void setze(TfrmMain& hauptfenster, const char* name, const QString& text)
{
    if (QLineEdit* feld = pultfeld(hauptfenster, name))
        feld->setText(text);
}

void uebersicht(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmStatus fenster(k, &hauptfenster);
    fenster.setze_filter(feldtext(hauptfenster, "edtAuswAKID"));
    // Picking a class in the overview makes it the desk's selection, clears name and lot, and
    // reloads the desk.
    fenster.suche_klasse = [&hauptfenster](const QString& akid, const QString& gewk) {
        setze(hauptfenster, "edtAuswAKID", akid);
        setze(hauptfenster, "edtAuswGEWK", gewk);
        setze(hauptfenster, "edtAuswName", QString());
        setze(hauptfenster, "edtAuswLos", QString());
        hauptfenster.pult().daten_lesen();
    };
    zeige_modal(fenster);
}

void listenfuehrung(Kontext& k, TfrmMain& hauptfenster)
{
    // The selection key is reset to "0" before the list window opens with empty class fields.
    k.lw.auswahl_key = QStringLiteral("0");
    TfrmKaempfe fenster(k, QString(), QString(), &hauptfenster);
    zeige_modal(fenster);
    hauptfenster.pult().daten_lesen();
}

// "Tabelle berechnen": the table window with an empty selection.
void tabelle_berechnen(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmTabelle fenster(k, &hauptfenster);
    zeige_modal(fenster);
}

} // namespace

void listenfuehrung_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuUebersicht"), [&k, h] { uebersicht(k, *h); });
    hauptfenster.verbinde(QStringLiteral("mnuListenfuehrung"), [&k, h] { listenfuehrung(k, *h); });
    hauptfenster.verbinde(QStringLiteral("mnuTabelleBerechnen"), [&k, h] { tabelle_berechnen(k, *h); });
    if (auto* knopf = hauptfenster.findChild<QPushButton*>(QStringLiteral("btnProt"))) {
        knopf->setEnabled(true);
        QObject::connect(knopf, &QPushButton::clicked, h, [&k, h] {
            const QString stnr = rtrim(feldtext(*h, "edtSTNR"));
            // An empty or non-integer start number is passed as 0, e.g. "12 " becomes 12 after
            // trimming, but "1a" becomes 0.
            kaempfe_starter_zeigen(k, ist_ganzzahl(stnr) ? stnr.toInt() : 0, h);
        });
    }
}
