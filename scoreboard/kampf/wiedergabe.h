#pragma once
// Options of the replay program and where its rules and events come from.

#include "scoreboard/ereignis.h"
#include "scoreboard/regeln.h"

#include <QList>

#include <optional>

class QCommandLineParser;

struct Wiedergabequelle {
    Regeln regeln;
    bool aus_datenbank = false;   // events read from the database
    QList<Ereignis> ereignisse;
};

void wiedergabe_optionen(QCommandLineParser& p);
// nullopt and `meldung` when an option or the database does not serve.
std::optional<Wiedergabequelle> wiedergabe_vorbereiten(const QCommandLineParser& p, QString& meldung);
