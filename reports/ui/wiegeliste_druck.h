#pragma once
// The weigh list of a club and age class as a print (A4 portrait): head with
// the organiser's box, the participants with columns to fill at the scale.

#include "core/ui/bericht.h"
#include "reports/kopf.h"
#include "reports/wiegeliste.h"

Druckauftrag wiegeliste_druck(const Listenkopf& kopf, const Wiegeliste& liste);
