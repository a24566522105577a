#pragma once
// Wires the character table of the label barcodes into the program: the
// main menu item "Umsetzung Sonderzeichen".

#include "core/kontext.h"

class TfrmMain;

// `k` must outlive the main window (the action captures it).
void sonderzeichen_anbinden(Kontext& k, TfrmMain& hauptfenster);
