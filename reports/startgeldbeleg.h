#pragma once
// The entry-fee receipt of one club ("Startgeldbeleg"), its texts from the
// lookup table "Startgeldbeleg" (KOPF1..KOPF4, BETRAG, TEXT...).

#include "core/tdm.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Startgeldbeleg {
    QString bezeichnung;   // the competition
    QStringList kopf;      // KOPF1..KOPF4, empty lines for missing keys
    QString ort_datum;     // "Bonn, den 15.03.2026"
    bool verein_gefunden = false;
    QString verein;        // the name, or a line to write it on
    QString los;           // "LosNr. 7", empty without club
    QString anzahl;        // "Anzahl Teilnehmer: 12", empty without count
    QString betrag;        // "Betrag:  25,00 EUR" or " __________,- EUR"
    QStringList texte;     // the TEXT... lines by key
};

// The receipt for a lot number typed as text (not a whole number: 0, the blank receipt).
std::optional<Startgeldbeleg> lies_startgeldbeleg(Tdm& dm, int wknr, const QString& los);

// The lot numbers of all clubs, in order.
std::optional<QList<int>> losnummern(Tdm& dm, int wknr);

// The most blank receipts printed at once.
constexpr int startgeldbelege_hoechstens = 50;
