#pragma once
// The demo competition from the main menu ("Demo-Wettkampf anlegen") and at
// the start (tools/run.sh --demo).

#include "core/kontext.h"

// Creates the demo competition (showing the wait window meanwhile), makes it
// current and tells the user what to try; false when it could not be created.
bool demo_anlegen(Kontext& k);
