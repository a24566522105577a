#pragma once
// The schema upgrade chain from version 5000 on. Each step applies when the
// database is at its start version, runs all its statements and writes its
// target version into the version row in one transaction: a step lands whole
// or not at all, and a failed step stops the chain there.
//
// To add a step: append it to the list in schema_schritte.cpp, raise
// Tdm::db_version and the version row of sql/daten.sql, and change both
// schema scripts the same way.

#include "core/tdm.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct Aktualisierungsschritt {
    int von = 0;
    int nach = 0;
    // The statements of the step for the engine.
    std::function<QList<Sql>(Dialekt)> anweisungen;
};

const QList<Aktualisierungsschritt>& aktualisierungsschritte();

// "5.4.1.0" for 5410.
QString versionstext(int version);

// Receives each log line of the upgrade as it happens.
using Aktualisierungsprotokoll = std::function<void(const QString& zeile)>;

// Applies the chain from `aktuell` up to at most `ziel`; returns the version
// reached. Before a step "Update auf DB-Version " and its target are logged,
// after a failed one "Fehler beim Update auf Version " and the target, then
// the database's error text.
int datenbank_aktualisieren(Tdm& dm, int aktuell, int ziel, const Aktualisierungsprotokoll& protokoll,
                            const QList<Aktualisierungsschritt>& schritte = aktualisierungsschritte());
// The same, collecting the log lines in `protokoll` when given.
int datenbank_aktualisieren(Tdm& dm, int aktuell, int ziel, QStringList* protokoll = nullptr,
                            const QList<Aktualisierungsschritt>& schritte = aktualisierungsschritte());
