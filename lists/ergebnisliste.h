#pragma once
// Results of one age class: the placed participants up to a place limit,
// ordered by weight class and place, for the printed results list and the
// "&Export" file, and the "&Auswertung" file with every participant's place
// and wins. Text files are written in the Windows code page with CR LF
// (UTF-8 when the settings ask for it), complete before they replace a file.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Tdm;

struct Ergebniszeile {
    QString akid;
    QString gewk;
    QString platz;      // STPLTZ as stored ("3.1")
    QString name, vorname;
    QString verein, verband;
    int jahrgang = 0;
    int gksort = 0;

    QString platz_kurz() const { return platz.left(2); }  // "3." for "3.1" and "3.2"
    QString name_text() const;                              // "Vorname Name"
    QString verein_text() const;                            // "Verein/Verband" or "Verein"
};

// The results selection: places that sort as text between "0" and the limit
// followed by "zz", leaving out tie-break ("#") and friendly-fight ("$")
// classes. nullopt on a database error.
std::optional<QList<Ergebniszeile>> ergebnisse_lesen(Tdm& dm, int wknr, const QString& akid, const QString& grenze);

// Title lines of the results list: the competition, "Am <date> in <place>",
// the age class.
QStringList ergebnis_titel(Tdm& dm, int wknr, const QString& akid);

// The rows of the printed list: weight class on the first row of each class
// only, "Platz", "Name", "Verein", "Jahrgang".
QList<QStringList> ergebnis_berichtszeilen(const QList<Ergebniszeile>& zeilen);

// The lines of the "&Export" file, head line first.
QStringList export_zeilen(const QList<Ergebniszeile>& zeilen);

// The lines of the "&Auswertung" file, head line first: every participant of
// the age class outside "ohne" with place and wins against real opponents.
std::optional<QStringList> auswertung_zeilen(Tdm& dm, int wknr, const QString& akid);
