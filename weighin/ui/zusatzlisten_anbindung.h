#pragma once
// Wires the additional-lists window into the program: the main menu items
// "Stichkämpfe" and "Freundschaftskämpfe", and the opener the table window's
// "&Stichkämpfe" uses.

#include "core/kontext.h"

class TfrmMain;

// `k` must outlive the main window (the actions capture it).
void zusatzlisten_anbinden(Kontext& k, TfrmMain& hauptfenster);
