#pragma once
// Wires the master-data windows into the program: the openers of
// Fensteraufrufe that other windows use (age-class and weight-class pickers,
// the clubs window), the lookup selection behind Tdm::get_matchcode, and the
// actions of the main menu items.

#include "core/kontext.h"

#include <functional>

class TfrmMain;

struct Stammdatenmenue {
    std::function<void()> vereine;              // "&Vereine"
    std::function<void()> altersklassen;        // "Altersklassen"
    std::function<void()> tabellen;             // "&Tabellen"
    std::function<void()> meldeliste_vereine;   // "Meldeliste Vereine"
};

// Fills the openers and the lookup selection; returns the menu actions.
// `k` must outlive the program's windows (it is captured by the openers).
Stammdatenmenue masterdata_anbinden(Kontext& k);
// The same, with the menu items of the main window connected.
void masterdata_anbinden(Kontext& k, TfrmMain& hauptfenster);

// The clubs window in the call mode given in auswahl_key (see TfrmVereine).
void vereine_oeffnen(Kontext& k);
// The association's club list; name and association in auswahl_zus1/auswahl_zus2.
void vereinsliste_oeffnen(Kontext& k, const QString& filter);
