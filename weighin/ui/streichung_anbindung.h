#pragma once
// Wires the withdrawal into the program: the main menu item "Streichung
// (aktueller Starter)" for the participant in the desk's edit panel.

#include "core/kontext.h"

class TfrmMain;

// `k` must outlive the main window (the action captures it).
void streichung_anbinden(Kontext& k, TfrmMain& hauptfenster);
