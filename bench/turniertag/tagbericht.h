#pragma once
// The report of a simulated day, read from the logs of its processes and
// from the database: fights per minute, the spread of the latencies that
// matter at a tournament (a key until its event is stored, a result until
// the list is updated and until every browser has heard of it, a desk's
// save), where the server spent its time, and the consistency check of the
// whole day.

#include "bench/turniertag/tagplan.h"

#include <QTextStream>

struct Tagbericht {
    QStringList fehler;        // inconsistencies and failures: the day did not hold
    int ergebnisse_matten = 0; // results stored by the mats
    int ergebnisse_pulte = 0;
};

// Reads the logs of the plan's processes and checks the database; writes
// the report to `aus`.
Tagbericht bericht_schreiben(Tdm& dm, const Tagplan& plan, QTextStream& aus);

// The values of a latency: p50, p95, p99 and the largest, in ms.
struct Verteilung {
    QList<double> ms;
    void dazu(double wert) { ms << wert; }
    double anteil(double p) const;
    QString text() const;  // "p50 1.2  p95 3.4  p99 5.6  max 7.8 ms (n=9)"
};
