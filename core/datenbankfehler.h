#pragma once
// What a failed statement means for the operation that sent it: worth
// another attempt (deadlock, serialisation failure, busy database), a lost
// connection, a database that cannot be written, or anything else.

#include <QSqlError>

enum class Dialekt;

enum class Fehlerart {
    Keiner,
    Sonstiger,         // the statement itself failed; another attempt fails alike
    Wiederholbar,      // deadlock, serialisation failure, busy or locked database
    Schreibschutz,     // the database file or its folder cannot be written
    Verbindung,        // the connection is gone (or the failure carries no code: it may be)
};

Fehlerart fehlerart(Dialekt dialekt, const QSqlError& fehler);

// The graver of two kinds: a lost connection outranks a retry, which
// outranks a read-only database, which outranks any other failure.
Fehlerart schwerer(Fehlerart a, Fehlerart b);
