#pragma once
// Wires the evaluations and printed documents into the program: the items of
// the main menus "Drucken" and "Auswertung" and the clubs window's receipt
// and weigh-list buttons (through Fensteraufrufe).

#include "core/kontext.h"

class QWidget;
class TfrmMain;

// `k` must outlive the main window (the menu actions capture it).
void reports_anbinden(Kontext& k, TfrmMain& hauptfenster);

// "Medaillenspiegel LV": the medal table as a preview.
void medaillenspiegel_zeigen(Kontext& k, QWidget* eltern);
