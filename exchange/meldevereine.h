#pragma once
// Clubs of the entries imports: found by name and association, or created
// with "Import aus Meldung" and a new lot number. The universal and
// structured imports give each association a block of lot numbers; the
// championship import starts an association at its `Verband` lookup value.

#include "core/tdm.h"
#include "exchange/lauf.h"

#include <QString>

#include <functional>
#include <optional>

// Block size from the settings (`Import`, `los_abstand`); below 10 means 20.
int los_abstand();

// The block scheme: the association's block while it has room, otherwise the
// first number above the next multiple of `abstand` over all lot numbers.
// 0 when a query fails.
int neue_losnummer_block(Tdm& dm, int wknr, const QString& verband, int abstand);

// The championship scheme: the association's highest plus 1, else the
// association's `TPWERT` in lookup table "Verband", else the competition's
// highest plus 1 (or 1); taken numbers are skipped with a protocol line.
int neue_losnummer_verband(Tdm& dm, int wknr, const QString& verband, const Lauf& lauf);

// The lot number of the club `name`/`verband` of the competition (a row with
// lot number 0 does not count); otherwise the club is created with the lot
// number `neue_los` proposes (asked again after a collision, at most
// `versuche` times). nullopt when nothing could be written.
std::optional<int> verein_fuer_meldung(Tdm& dm, int wknr, const QString& name, const QString& verband,
                                       const std::function<int()>& neue_los, int versuche = 3);
