#pragma once
// The head every printed list of the evaluations carries: the competition's
// name and the line "Am dd.mm.yyyy in Ort".

#include "core/tdm.h"

#include <QString>

#include <optional>

struct Listenkopf {
    QString bezeichnung;
    QString datum;  // dd.mm.yyyy
    QString ort;

    QString datum_ort() const { return QStringLiteral("Am ") + datum + QStringLiteral(" in ") + ort; }
};

// nullopt when the competition cannot be read.
std::optional<Listenkopf> lies_listenkopf(Tdm& dm, int wknr);
