#pragma once
// What the day cost the machine and the database server: processor time of
// the PostgreSQL server (when it runs on this machine), of the whole machine
// (the other programs running meanwhile included), and the statements the
// server spent its time on (pg_stat_statements, when the server has it
// loaded).

#include "core/tdm.h"

#include <QString>
#include <QStringList>

struct Prozessorzeit {
    double server_s = -1;    // the PostgreSQL server on this machine; -1 when there is none
    double maschine_s = 0;   // busy time of all processors
    double last = 0;         // load average over one minute
};

// The postmaster of the connection's server when that runs on this machine, else 0.
qint64 postmaster(Tdm& dm);
Prozessorzeit prozessorzeit_messen(qint64 postmaster);

// Forgets the statements counted so far in this database; false when
// pg_stat_statements is not available (its extension is created if allowed).
bool anweisungen_zuruecksetzen(Tdm& dm);
// The statements of this database that took the most server time, one line each.
QStringList teuerste_anweisungen(Tdm& dm, int anzahl);
