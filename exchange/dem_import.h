#pragma once
// The championship entries list: nine fields per line (weight class in field
// 2, list position in 4, family name, first name, birth year, association,
// club in 5 to 9) imported into one age class without grid, optionally after
// deleting the participants of a range of lot numbers. Deletion and inserts
// land in one transaction.

#include "core/teilnehmer_dienste.h"
#include "core/tdm.h"
#include "exchange/lauf.h"

#include <QString>
#include <QStringList>

struct Losbereich {
    qint64 von = 0;
    qint64 bis = 0;   // excluded
};

// Participants in the range and in the whole competition.
struct Loeschzahlen {
    int bereich = 0;
    int gesamt = 0;
};
Loeschzahlen dem_loeschen_zaehlen(Tdm& dm, int wknr, const Losbereich& bereich);

// Imports the lines into age class `akid` (already checked). With `loeschen`
// the range is deleted first in the same transaction. `wahl` picks a weight
// class when several contain the text (empty: no picker). Fields are read as
// spreadsheets quote them; with `offenes_ende` (no line end after the last
// line) a last line whose club only begins a known club is skipped as cut.
// Messages: 0 when imported (protocol), 19905 with the reason in `grund` when
// no line is a participant (nothing written, nothing deleted), 19902 when a
// statement failed (nothing written), 2002 when stopped.
Importergebnis dem_import(Tdm& dm, int wknr, const QString& akid, const QStringList& zeilen,
                          const Losbereich* loeschen, const Gewichtsklassenwahl& wahl, const Lauf& lauf = {},
                          bool offenes_ende = false);
