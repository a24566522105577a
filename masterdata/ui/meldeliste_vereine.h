#pragma once
// The printed club entry list ("Meldeliste Vereine").

#include "core/kontext.h"
#include "core/ui/bericht.h"
#include "masterdata/vereine.h"

class QWidget;

// The layout of the list from its data.
Bericht meldeliste_bericht(const Meldeliste& liste);

// Counts the participants per club (silently), then previews the list.
void meldeliste_vereine_drucken(Kontext& k, QWidget* eltern = nullptr);
