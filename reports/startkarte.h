#pragma once
// The weigh card ("Wiegekarte") a participant carries to the scale.

#include "core/tdm.h"

#include <QList>
#include <QString>

#include <optional>

struct Startkarte {
    QString altersklasse;
    QString name;        // family name right-trimmed, ", ", given name
    QString jahrgang;    // empty when 0 or less
    QString verein, verband;
    QString los;
    QString startnummer; // start number, ".", check digit: 123 -> "123.9"
    QString seite;       // address of the participant's page for the QR code; empty: none printed
};

// The start number as printed and scanned back.
QString gedruckte_startnummer(int stnr);

// The card of one participant; an empty list when there is none.
std::optional<QList<Startkarte>> startkarte_lesen(Tdm& dm, int wknr, int stnr);
// The cards of a participant search (the desk's selection: its statement
// without order clause), by lot number and age class.
std::optional<QList<Startkarte>> startkarten_auswahl(Tdm& dm, const Sql& auswahl);
