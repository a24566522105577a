#pragma once
// How the list windows accept a typed age class or weight class: a class
// whose code equals the entry ignoring case; otherwise the only class whose
// code contains the entry. Several candidates leave the choice to a picker.

#include <QString>

class Tdm;

enum class Klassentreffer { Keiner, Eindeutig, Mehrere };

struct Klassensuche {
    Klassentreffer treffer = Klassentreffer::Keiner;
    QString code;   // the stored code when the match is unique
};

Klassensuche altersklasse_suchen(Tdm& dm, int wknr, const QString& eingabe);
Klassensuche gewichtsklasse_suchen(Tdm& dm, int wknr, const QString& akid, const QString& eingabe);

// Participants of one weight class.
int anzahl_teilnehmer(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
