#pragma once
// Printing certificates from the window and the main menu: the document
// chooser, the run with its progress, the message when a run stops, and the
// print or the preview of the certificates made.

#include "core/kontext.h"
#include "reports/urkunde.h"

class QWidget;
class TfrmMain;

// The open dialog for the certificate document; a confirmed choice becomes
// the program's certificate document. True when one was chosen.
bool get_DocUrkunde(Kontext& k, QWidget* eltern);

// The certificates of `teilnehmer` from `dokument`, printed on the printer
// chosen for the program or, with `vorschau`, shown as one document first.
void urkunden_drucken(Kontext& k, QWidget* eltern, const QString& dokument,
                      const QList<Urkundenteilnehmer>& teilnehmer, bool vorschau);

// "Urkunde (einzeln)": the participant of the main window's edit panel.
void Urkundeeinzeln1Click(Kontext& k, TfrmMain& haupt);
