#pragma once
// Certificates ("Urkunden"): the values of the bookmarks a certificate
// document carries, and the participants a print run selects.

#include "core/tdm.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Bookmark name and the text it receives, in the order they are filled.
using Textmarken = QList<QPair<QString, QString>>;

struct Urkundendaten {
    QString name, vorname;
    QString verein, verband;
    QString gewichtsklasse;
    QString altersklasse_text, altersklasse;
    QString platz;  // STPLTZ
};

// The place number of a place text: the digits before its first "."
// ("3.2" -> 3, "10." -> 10); 0 for no place.
int urkunde_platz(const QString& platz);

// NAME, NACHNAME, VORNAME, VEREIN, VEREIN_VERBAND, GEWKLASSE, GEWICHT,
// ALTERSKLASSE, PLATZ, PLATZP with their values.
Textmarken urkunde_textmarken(const Urkundendaten& d);

// The participant with age class and club; nullopt when the query fails, an
// empty list when there is no such participant.
std::optional<QList<Urkundendaten>> lies_urkundendaten(Tdm& dm, int wknr, int stnr);

struct Urkundenauswahl {
    QString altersklasse;
    QString gewichtsklasse;  // "*" = every weight class of the age class
    int bis_platz = 0;
    bool alle = false;       // every participant, placed or not
};

struct Urkundenteilnehmer {
    int stnr = 0;
    QString name;            // "Vorname Name", for messages
};

// The participants of the selection by weight class and place. Without
// `alle` only places 1 up to `bis_platz` count, compared as numbers.
std::optional<QList<Urkundenteilnehmer>> urkunden_auswahl(Tdm& dm, int wknr, const Urkundenauswahl& auswahl);
