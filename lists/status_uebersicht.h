#pragma once
// Processing status of the weight classes: the automatic rules that follow the
// mat assignment and the open fights, the checks of a status or mat typed by
// hand, saving, the one-key assignment and the data of the printed overview.

#include "core/tdm.h"

#include <QList>
#include <QString>

#include <optional>

// Statuses the program itself sets.
namespace gkstatus {
constexpr int neu = 0;
constexpr int auf_der_matte = 4;
constexpr int letzte_kaempfe = 6;
constexpr int beendet = 8;
}

// One weight class as the overview shows it.
struct GkZeile {
    QString pkey;         // age class followed by weight class
    QString akid, gewk;
    int status = 0;
    QString status_text;  // "unbekannt" without a lookup row
    int balken = 0;       // progress 0..20
    QString matte;
    QString bemerkung;
    int anzahl = 0;       // participants
    QString offen;        // open fights as text, empty when none
};

// The status a weight class moves to, or nullopt when it keeps its status.
// All tests look at the status it had before; the last test that fires wins.
std::optional<int> status_automatisch(int status, bool hat_matte, int offene_kaempfe);

// Weight classes of the current competition, of one age class when `akid`
// is not empty, ordered by age class and GKSORT. nullopt on a database error.
std::optional<QList<GkZeile>> gewichtsklassen_lesen(Tdm& dm, const QString& akid);

// Writes the automatic status of every weight class that `akid` selects (one
// transaction). False on a database error.
bool status_automatik(Tdm& dm, const QString& akid);

// Result of a field check: the message number (0 = valid) and, when valid,
// the stored key with its lookup description and progress value.
struct FeldPruefung {
    int meldung = 0;
    QString wert;
    QString bezeichnung;
    int balken = 0;
    bool ok() const { return meldung == 0; }
};

// Status typed by hand: whole number (31010) and key of "Status" (31011).
FeldPruefung pruefe_status(Tdm& dm, const QString& text);
// Mat typed by hand: blanks removed; empty is valid, else a key of "Matten" (31066).
FeldPruefung pruefe_matte(Tdm& dm, const QString& text);

// Stores status, mat and remark of one weight class.
bool status_speichern(Tdm& dm, const QString& akid, const QString& gewk, int status, const QString& matte,
                      const QString& bemerkung);

// One key pressed in the overview ("4", "a", "F1" ...): the status key it
// names and the mat whose shortcut it is.
struct Schnelltaste {
    std::optional<QString> status;  // stored key of "Status"
    std::optional<QString> matte;   // TPKEY of the only mat with this shortcut
};
Schnelltaste schnelltaste_deuten(Tdm& dm, const QString& taste);

// Status after a mat was assigned by its shortcut: at least "on the mat".
QString status_mit_matte(const QString& status);

// Sum of the participants over the rows of the printed overview.
int summe_anzahl(const QList<GkZeile>& zeilen);

// True when the lookup table of the mat preview's hint texts exists once.
bool hinweistexte_vorhanden(Tdm& dm);
