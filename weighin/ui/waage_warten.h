#pragma once
// Reading the scale from a window: a wait of more than a moment shows a
// modal "Gewicht wird von der Waage gelesen ..." that Esc or "Abbrechen"
// ends. Until it shows, mouse and keys are not taken either (a scanner
// typing into the weight field, a second click on the scale button), and
// afterwards the focus is back where it was.

#include "weighin/waage.h"

class QWidget;

// The reading as waage_auslesen gives it, its messages not yet shown.
Waagenergebnis waage_mit_warteanzeige(const Waageeinstellungen& e, const Waageuhr& uhr, QWidget* eltern);
