#pragma once
// Deleting a master-data row that other data may still reference: the
// service deletes in one transaction unless a reference exists; the flow
// around it checks first, asks, and reports the outcome.

#include "core/sql.h"

#include <QList>

#include <functional>

class Tdm;

enum class Loeschergebnis { Geloescht, Verwendet, Fehler };

// Runs the statements in one transaction unless `verwendet` finds a reference
// (checked inside the transaction, so that a reference made meanwhile counts).
Loeschergebnis loeschen_wenn_unbenutzt(Tdm& dm, const std::function<bool()>& verwendet, const QList<Sql>& anweisungen);

// Message 18002 when referenced; otherwise the question "Diesen Datensatz
// löschen ?" naming the row (`was`) and the deletion (18002 or 19902 when it
// fails). True when deleted.
bool loeschen_nach_rueckfrage(const QString& was, const std::function<bool()>& verwendet,
                              const std::function<Loeschergebnis()>& loeschen);
