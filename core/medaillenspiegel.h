#pragma once
// The medal table by association: more first places rank higher, then second,
// third, fifth and seventh places, then more participants. Places are read
// with platz_nummer (core/hilfen.h), so "10." is a tenth place, not a first;
// the printed medal table and the results export both count here.

#include "core/tdm.h"

#include <QList>
#include <QString>

#include <optional>

struct Medaillenzeile {
    QString kuerzel;  // VEVERB
    QString verband;  // TPBEZ
    int p1 = 0, p2 = 0, p3 = 0, p5 = 0, p7 = 0;
    int teilnehmer = 0;
};

struct Medaillenspiegel {
    QList<Medaillenzeile> zeilen;
    // Participants of the competition outside tie-break, friendly-fight and
    // "ohne" classes, whether or not their association is listed.
    int teilnehmer = 0;
};

std::optional<Medaillenspiegel> lies_medaillenspiegel(Tdm& dm, int wknr);
