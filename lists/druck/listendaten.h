#pragma once
// What the printing of one weight class's list reads: the sheet header
// values, the list rows with the participants' names, clubs and places, and
// the template of the list type. Read in a few statements, then laid out
// without further database access.

#include "lists/fortschreibung.h"
#include "lists/wettkampfliste.h"

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct Blattkopf {
    QString wkbez, wkort, datum;  // datum as dd.mm.yyyy
    QString akid;
    QString gewk;                 // as printed (a tie-break list shows "-66 (1)")
    int teilnehmer = 0;           // participants of the weight class
};

struct Platzierung {
    int stnr = 0;
    QString platz;
};

class Listendaten {
public:
    Blattkopf kopf;
    Listenvorlage vorlage;
    Wettkampfliste liste;
    bool blau_oben = false;

    const QString& ltyp() const { return vorlage.ltyp; }
    // Occupant of a position, -1 without a row.
    int belegung(int pos) const { return liste.belegung(pos); }
    // Name and club of the occupant of a position (both empty unless above 0).
    NameVerein name_verein(int pos) const;
    NameVerein name_verein_stnr(int stnr) const;
    // Winner, score and time of a fight ("**" and "***" for a walkover).
    NameWertung name_wrtg(int pos) const;
    // The places 1 to 9 of the class's participants, ordered by place text.
    QList<Platzierung> plaetze() const;
    // The fights (positions below 1000) in call order.
    QList<const Listenzeile*> kaempfe() const;
};

// Reads the list of a weight class; nullopt with `meldung` 19902 (database),
// 3004 (no list) or 31045 (rows of several list types).
std::optional<Listendaten> listendaten_lesen(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                             bool blau_oben, int& meldung);
