#pragma once
// The database check at program start: connect with the settings, read the
// version row and decide whether the program may continue. Messages go
// through the message sink; the result tells the shell what happened.

#include "core/tdm.h"

#include <functional>

enum class StartStatus { Ok, KeineVerbindung, VersionUnlesbar, VersionAelter, VersionNeuer };

// The schema upgrade: receives the version found and the target version and
// returns the version reached. Empty when no upgrade is offered.
using Datenbankaktualisierung = std::function<int(int aktuell, int ziel)>;

// Connects `dm` with `daten`; on failure shows the database's error text
// (19909 when it brought none). Then checks the version row: none or several
// rows -> 99980; another version shows "DB-Version: " and the version text,
// an older one goes through `aktualisieren`; what is then still older -> 99981,
// newer -> 99982.
StartStatus check_db(Tdm& dm, const Verbindungsdaten& daten, const Datenbankaktualisierung& aktualisieren = {});
