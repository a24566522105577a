#pragma once
// A weight class as the list prints see it in the hall: participants with
// real-looking (and some very long) names and clubs, a generated list and
// part of its fights decided, a walkover among them.

#include "tests/support/testdatenbank.h"

#include <QList>
#include <QString>

// Competition 1 ("Bezirksmeisterschaft" in "Musterstadt"), age class `akid`
// and weight class `gewk` with `anzahl` participants, every third one a club
// mate of the one before; returns the start numbers.
QList<int> turnierklasse(TestDatenbank& t, const QString& akid, const QString& gewk, int anzahl);

// Generates the list of the class with the type `ltyp`; false on failure.
bool liste_erzeugen(Tdm& dm, const QString& akid, const QString& gewk, const QString& ltyp);

// Decides pending fights in call order until `anteil` of all fights of the
// list are decided (or none is pending): the blue fighter wins mostly, the
// third decision is a walkover. Returns the number decided here.
int kaempfe_entscheiden(Tdm& dm, const QString& akid, const QString& gewk, double anteil);

// "Nachname, Vorname" of participant i (0-based) as turnierklasse writes it.
QString turniername(int i);
QString turnierverein(int i);
