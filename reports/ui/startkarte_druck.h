#pragma once
// The weigh card as a print: one card of 148.5 x 104.8 mm, or four cards on
// an A4 sheet in landscape (two side by side, two rows).

#include "core/ui/bericht.h"
#include "reports/startkarte.h"

Druckauftrag startkarte_druck(const Startkarte& karte);
Druckauftrag startkarten_a4_druck(const QList<Startkarte>& karten);
