#pragma once
// Wires the windows of running the fights into the program: the main menu
// items "&Übersicht" (F5), "Listenführung" and "Tabelle berechnen", and the desk's button
// "btnProt" (fights of the participant in the edit panel).

#include "core/kontext.h"

class TfrmMain;

// `k` must outlive the main window (the actions capture it).
void listenfuehrung_anbinden(Kontext& k, TfrmMain& hauptfenster);
