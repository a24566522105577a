#pragma once
// A competition list checked against its template, for soak tests and the
// tournament-day simulation: after any mix of results, cancellations,
// withdrawals and regenerations by several workstations, every fight must
// hold what its sources hold now (nothing stale), a decided fight must have
// been won by one of its fighters, winners and losers must stand where the
// template sends them, and no pending fight may wait on a withdrawn
// participant.

#include <QString>
#include <QStringList>

class Tdm;

// What is wrong with the list of the weight class, one line each
// ("-60 12: Sieger 7 ist keiner der Kämpfer"); empty when nothing is.
QStringList listen_unstimmigkeiten(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
