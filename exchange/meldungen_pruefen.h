#pragma once
// Checking and saving the rows of an entries import grid ("Daten prüfen",
// "Daten speichern"): age class and weight class are resolved in the rows,
// row errors go to the protocol, and saving writes every valid row as a
// participant (clubs found or created) in one transaction. The rows with
// errors stay, moved to the top, for the user to correct.

#include "core/tdm.h"
#include "exchange/lauf.h"
#include "exchange/meldungen_lesen.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

enum class Meldeformat { Universell, Struktur };

struct Meldekopf {
    int wknr = 0;
    int los = 0;          // header lot number: every row belongs to that club; 0 = none
    QString akid;         // header age class (structured import only)
    int los_abstand = 20; // block size for new clubs
};

// Errors of one row (" Altersklasse,", " Name," ...), empty when it is valid;
// resolved age and weight classes are written into the row. A value of a
// column the hidden mark doubts (a cut last line) that only begins a known
// value gives " Gewichtsklasse unvollständig," and the like; a structured
// row's "*****" (a source the file does not hold) gives " Verein nicht in
// der Datei," and the like.
QString meldezeile_pruefen(Tdm& dm, const Meldekopf& kopf, Meldeformat format, Meldezeile& zeile);

// The values (upper-cased) of each column in the rows without hidden mark:
// a doubted value that begins one of them is cut.
using Spaltenwerte = QHash<int, QSet<QString>>;
Spaltenwerte spaltenwerte(const QList<Meldezeile>& zeilen);

// "Zeile 3: Fehler bei Altersklasse, Name" from the row number and the errors.
QString fehlerzeile(int nummer, const QString& fehler);

struct Verarbeitung {
    bool ok = true;             // false: nothing written (see protocol), the rows are as before
    bool abgebrochen = false;
    int geschrieben = 0;
    int fehlerhaft = 0;         // rows kept: with errors, and participants left out as already there
    int doppelt = 0;            // valid rows whose participant was there before the run
};

// A participant that was there before: same name, first name, birth year
// and club. A repeated import of the same file would double them: checking
// names them in the protocol, saving writes them or leaves them in the grid.
enum class Doppelte { Speichern, Auslassen };

// Checks every row (speichern false) or checks and saves (speichern true).
// Saving keeps only the rows with errors (and with Doppelte::Auslassen the
// participants already there), at the top of `zeilen`.
Verarbeitung meldungen_verarbeiten(Tdm& dm, const Meldekopf& kopf, Meldeformat format, QList<Meldezeile>& zeilen,
                                   bool speichern, const Lauf& lauf = {},
                                   Doppelte doppelte = Doppelte::Speichern);

// A birth year written as a date (structured files): "14.03.05" gives 2005.
QString jahrgang_aus_datum(const QString& wert);
