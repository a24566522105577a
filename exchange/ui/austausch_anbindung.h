#pragma once
// Wires imports, exports and the club-list download into the program: the
// main menu items of "&Extras" and "Export Los-Liste" of "Auswertung".

#include "core/kontext.h"

#include <QString>

class QWidget;
class TfrmMain;

// `k` must outlive the main window (the menu actions capture it).
void exchange_anbinden(Kontext& k, TfrmMain& hauptfenster);

// "Export Wettkampf" (akid "*") and "Export Altersklasse" (an age class).
void export_wettkampf(Kontext& k, QWidget* eltern, const QString& akid);
// "Export Los-Liste": counts the participants per club first.
void export_losliste(Kontext& k, QWidget* eltern);
// "Export Judokas (lt. Auswahl)": the participants of the desk's last search.
void export_judokas(Kontext& k, QWidget* eltern);
