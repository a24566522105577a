#pragma once
// What a cancellation takes with it: the later fights whose results are
// reset when the result of one fight is cancelled (its winner fought on), so
// that the operator is told before confirming.

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct Folgekampf {
    int lpos = 0;
    int sort = 0;      // call order
    QString blau;      // "Name, Vorname"
    QString weis;
    QString sieger;
    QString wertung;

    // "Kampf 12: Müller, Ben - Schmidt, Paul (Sieger Müller, Ben, 10)"
    QString text() const;
};

// The decided fights other than `lpos` of the weight class that cancelling
// `lpos` would reset, in call order. Runs the cancellation with the automatic
// fill on a copy of the list and writes nothing; fights against byes, which
// the fill decides again, do not count. nullopt when the list cannot be read.
std::optional<QList<Folgekampf>> storno_folgen(Tdm& dm, int wknr, const QString& akid, const QString& gewk, int lpos);
