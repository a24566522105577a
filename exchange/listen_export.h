#pragma once
// Outgoing lists: the results export (.kvw: sections of associations,
// participants, competition lists, fight protocol and medal table), the
// lot-number list and the participant list of the current selection. Fields
// are joined with ";"; a ";" inside a value becomes "," so that it cannot
// break its line.

#include "core/sql.h"
#include "core/tdm.h"
#include "exchange/lauf.h"

#include <QStringList>

#include <optional>

struct Exportauswahl {
    bool verband = false;   // "Tabelle (Verband)"
    bool starter = false;   // "Starter"
    bool liste = true;      // "Wettkampfliste": lists, protocol, medal table
};

// The lines of the results export for the chosen sections; the protocol
// names each section and its record count. nullopt when a query fails.
std::optional<QStringList> ergebnis_export(Tdm& dm, int wknr, const Exportauswahl& auswahl, int datum,
                                           const Lauf& lauf = {});

// "Los;Verein;Verband;gemeldet;anwesend" and one line per club by lot number.
std::optional<QStringList> losliste_zeilen(Tdm& dm, int wknr);

// "AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg." and one line per
// participant of the search `auswahl` (the desk's select text), in its order.
std::optional<QStringList> judoka_zeilen(Tdm& dm, const Sql& auswahl);
