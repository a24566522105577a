#pragma once
// What the hall pages show of one participant and of one club: name, club,
// class, every fight so far with its result, the next fight with its mat,
// the fights before it there, the estimated begin and the opponent once
// known, and where he stands (fighting, waiting, placed, eliminated,
// withdrawn). Only what the printed lists show: no year of birth, no weight,
// no reason of a withdrawal.

#include "scoreboard/kampfplatz.h"

#include <QList>
#include <QString>

#include <optional>

class Tdm;

enum class Teilnehmerstand {
    OhneListe,      // his class has no list yet
    Kaempft,        // a fight of his is pending
    Wartet,         // no fight pending now, but one can still come
    Platziert,      // his place is written
    Ausgeschieden,  // no place and nothing can bring him to a fight
    Gestrichen,     // withdrawn
};

struct Judokakampf {
    QString akid, gewk;
    int nr = 0;                     // fight number (list position)
    QString bezeichnung;            // the template's label ("Halbfinale")
    int sort = 0;                   // call order
    QString gegner, gegner_verein;  // empty while not known
    bool entschieden = false;
    bool gewonnen = false;
    QString wertung, zeit;          // decided: as printed ("**" and "***" for a walkover)
    Kampfplatz platz;               // pending only
};

struct Teilnehmerseite {
    bool gefunden = false;
    int stnr = 0;
    QString startnummer;  // as printed: "123.9"
    QString name;         // "Surname, first name"
    QString verein;       // club name
    QString verband;
    int los = 0;
    QString akid, gewk;   // as stored (keys)
    QString platz;        // the place text ("3.1"); empty while none
    Teilnehmerstand stand = Teilnehmerstand::OhneListe;
    QList<Judokakampf> kaempfe;    // decided, in call order
    QList<Judokakampf> anstehend;  // pending, the next first
};

// nullopt on a database error; gefunden false when there is no such participant.
std::optional<Teilnehmerseite> teilnehmerseite_lesen(Tdm& dm, int wknr, int stnr, Kampfplaetze& plaetze);

struct Vereinsseite {
    bool gefunden = false;
    int los = 0;
    QString name, verband;
    QList<Teilnehmerseite> teilnehmer;  // the next fight first, by estimated begin
};

// The club of lot number `los`: its participants sorted by when they fight
// next, then those waiting, then those done; each by name.
std::optional<Vereinsseite> vereinsseite_lesen(Tdm& dm, int wknr, int los, Kampfplaetze& plaetze);
