#pragma once
// Clubs of a competition (table vereine, keyed by lot number): queries,
// saving, deleting, the proposed lot number, the data of the club entry list,
// and the association's club list (vereinsliste). Counting the participants
// per club is teilnehmer_zaehlen of the participant services.

#include "core/sql.h"
#include "masterdata/loeschen.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Tdm;

// Clubs whose upper-cased name and association contain the filters.
Sql vereine_abfrage(int wknr, const QString& name, const QString& verband);
// The association's club list, names containing the filter.
Sql vereinsliste_abfrage(const Tdm& dm, const QString& filter);

bool los_vorhanden(Tdm& dm, int wknr, int los);
bool verein_hat_starter(Tdm& dm, int wknr, int los);

// Saves a club from VELOS, VENAME, VEVERB, VEMLDG, VEANZA, VESGLD (cents),
// VEPKTE, VETEXT; VENAME_UPC follows from the name.
bool verein_speichern(Tdm& dm, int wknr, const QHash<QString, QString>& werte, bool neu);

Loeschergebnis verein_loeschen(Tdm& dm, int wknr, int los);

// The lot number proposed for a new club of the association: the first free
// number above the association's highest (the competition's highest when the
// association is empty).
int neues_los(Tdm& dm, int wknr, const QString& verband);

// Fee in cents from the text typed (decimal comma); nullopt when not a number.
std::optional<int> startgeld_cent(const QString& text);
QString startgeld_text(int cent);

struct Meldelistenzeile {
    int los = 0;
    QString name, verband;
    int gemeldet = 0, anwesend = 0;
};
struct Meldeliste {
    QString bezeichnung, ort;
    int datum = 0;
    QList<Meldelistenzeile> vereine;   // by name
    int gemeldet = 0, anwesend = 0;    // sums
};
// The clubs by name with the competition's header; nullopt on a database error.
std::optional<Meldeliste> meldeliste_vereine(Tdm& dm, int wknr);
