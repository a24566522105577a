#pragma once
// The weigh list of one club and age class ("Wiegeliste"): the club's
// participants by name, filled up with blank rows to 20 for entries made at
// the scale; and the club x age class pairs of a complete print.

#include "core/tdm.h"

#include <QList>
#include <QString>

#include <optional>

struct Wiegeliste {
    QString altersklasse;
    QString verein;  // VENAME/VEVERB, VENAME alone without association, empty without club
    QString los;     // "Los-Nr.: 7", "Los-Nr.: ______ " for lot number 0
    struct Zeile {
        QString name, vorname;
    };
    QList<Zeile> zeilen;  // participants first, then blank rows up to 20
};

constexpr int wiegeliste_mindestzeilen = 20;

std::optional<Wiegeliste> lies_wiegeliste(Tdm& dm, int wknr, int los, const QString& akid);

struct Wiegelistenpaar {
    int los = 0;
    QString akid;
};
// Every club with every age class of the competition, by lot number and age
// class; `akid` (ignoring case) and `los` narrow the pairs (empty, or for
// `los` not a whole number: all).
std::optional<QList<Wiegelistenpaar>> wiegelisten_paare(Tdm& dm, int wknr, const QString& akid, const QString& los);
