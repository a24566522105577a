#pragma once
// Moving a competition, or one age class of it, between databases and
// installations: the transfer file (.kv4) with its header lines, the records
// WK, AK, GK, VE, ST (fields separated by ";", quotes written as acute
// accents), the separator lines and the end line beginning with "Co".
//
// Import "neu" creates a new competition from the file; "Mischen" merges the
// file into the loaded competition and maps the file's lot numbers onto its
// clubs (VEALOS keeps the lot number a club had in the file). Either runs in
// one transaction: a damaged record or a failing statement leaves the
// database as it was and the protocol names the line. A file without its end
// line was cut short (its last record may be cut as well) and is refused
// before anything changes; so is a file without WK record for "Mischen".

#include "core/laufzeitwerte.h"
#include "core/tdm.h"
#include "exchange/lauf.h"

#include <QString>
#include <QStringList>

#include <optional>

// The lines of the file for competition `wknr`; `akid` "*" writes the whole
// competition, an age class only that class's classes and participants (all
// clubs). `datum` is the date of the header (yyyymmdd). `ohne_wk` tells that
// the competition row was missing (the file is written without it). nullopt
// when a query fails.
std::optional<QStringList> wettkampf_zeilen(Tdm& dm, int wknr, const QString& akid, int datum, bool* ohne_wk = nullptr);

// The import of a file's lines. With `mischen` and a loaded competition the
// records go into that competition; otherwise a new competition is created
// from the WK record and becomes the loaded one (lw.akt_wknr, akt_wkbez).
// Messages: 104 imported, 303 nothing imported (no WK record), 19905 damaged
// or incomplete file or failing statement (see the protocol), 2002 stopped
// by the user.
Importergebnis import_wettkampf(Tdm& dm, Laufzeitwerte& lw, bool mischen, const QStringList& zeilen,
                                const Lauf& lauf = {});
