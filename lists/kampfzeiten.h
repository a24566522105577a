#pragma once
// When and on which mat each fought result was entered (table kampf_zeiten),
// from which the hall pages estimate how long a fight takes on a mat today.
// A result entered at a scoreboard is filed under the board's mat with the
// time the board held the fight; one typed in at a desk (or at a board
// without a mat name) under the mat whose assignment holds the fight, else
// the class's mat, without that time. Fights decided without a fight (byes,
// withdrawals) are no fights on a mat and leave no row; a result cancelled
// and entered again replaces its row.

#include <QString>

#include <functional>
#include <optional>

class Tdm;

// Files fight `lpos` as ended now; inside the transaction that writes the
// result (Listenlauf::kampfzeit_festhalten). false on a database error.
bool kampfzeit_festhalten(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos);

// The clock of these rows: the database's, in seconds since 1970, so that
// workstations whose clocks differ file comparable times. nullopt on a
// database error.
std::optional<qint64> kampfzeit_jetzt(Tdm& dm);
// Tests run a day of their own; an empty function restores the database's clock.
void setze_kampfzeit_uhr(std::function<qint64()> uhr);
