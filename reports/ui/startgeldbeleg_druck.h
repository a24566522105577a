#pragma once
// Entry-fee receipts as a print: one receipt per A4 page.

#include "core/ui/bericht.h"
#include "reports/startgeldbeleg.h"

Druckauftrag startgeldbelege_druck(const QList<Startgeldbeleg>& belege);
