#pragma once
// Participants of the current competition: the checks of age class, weight
// class, year of birth and lot number that the participant desk and other
// windows use, the search, saving, deleting and counting per club.

#include "core/tdm.h"

#include <QString>

#include <functional>
#include <optional>

// --- checks ---

// A picker that offers the classes matching `filter` ("%" and the typed code)
// and returns the code chosen, empty when cancelled.
using Altersklassenwahl = std::function<QString(const QString& filter)>;
using Gewichtsklassenwahl = std::function<QString(const QString& akid, const QString& filter)>;

// True when `akid` names exactly one age class of the competition: first the
// exact code (upper case), else every code containing it. The code is replaced
// by the stored one. Several matches open `wahl` with "%" and the code; without
// `wahl` (unattended imports) several matches fail.
bool pruefen_altersklasse(Tdm& dm, int wknr, QString& akid, const Altersklassenwahl& wahl = {});
// The same for a weight class of the age class `akid`.
bool pruefen_gewichtsklasse(Tdm& dm, int wknr, const QString& akid, QString& gewk,
                            const Gewichtsklassenwahl& wahl = {});
// True when the age class admits the year: both limits 0 admit every year;
// with only one limit set no year is admitted; otherwise oldest <= year <= youngest.
// False when the age class does not exist.
bool pruefen_jahrgang(Tdm& dm, int wknr, const QString& akid, int jahrgang);

struct Verein {
    int los = 0;
    QString name;
    QString verband;
};
// The club of a lot number typed as text: a whole number and exactly one club.
std::optional<Verein> verein_zur_losnummer(Tdm& dm, int wknr, const QString& los);

// A year of birth as typed: 1..40 -> 2000 + n, 41..99 -> 1900 + n, "00" -> 2000;
// 0 (not known) and four-digit years stay. Checked like the other numbers:
// 21003 when the text is not a whole number, 31039 when the year is neither
// 0 nor from 1930 to 2060 (the years the weigh-in admits).
struct Jahrgang {
    int meldung = 0;  // 0: accepted
    int jahr = 0;
};
Jahrgang jahrgang_lesen(const QString& text);
// A place typed as a bare number gets its point: "3" -> "3."; a text with a
// point or without a number above 0 stays as it is.
QString platz_formatieren(const QString& platz);

// --- search ---

struct Suchfelder {
    QString akid;   // prefix of the age class
    QString name;   // part of the family name
    QString gewk;   // prefix of the weight class
    QString los;    // lot number
};
// Upper-cased and right-trimmed, quotes turned into acute accents as when
// stored; a lot number that is not a whole number is dropped. Each text
// matches only itself (no wildcards).
Suchfelder suchfelder_normal(const Suchfelder& felder);
// The participants of the search with their clubs (joined, so participants
// without a club row are not found), without order clause.
Sql teilnehmer_suche(int wknr, const Suchfelder& felder);
// The order of the desk's grid.
QString teilnehmer_ordnung(const Tdm& dm);

// "Löschen (Auswahl)": the participants of the search, whether or not their
// lot number has a club row.
int teilnehmer_auswahl_zaehlen(Tdm& dm, int wknr, const Suchfelder& felder);

// A participant who stands in a competition list is not deleted (his fights
// would lose their fighter); he is withdrawn instead ("Streichung").
enum class Loeschung { Geloescht, InListe, Fehler };
// Deletes the whole selection, or nothing when one of it stands in a list.
Loeschung teilnehmer_auswahl_loeschen(Tdm& dm, int wknr, const Suchfelder& felder, int* geloescht = nullptr);

// --- records ---

// The edit panel's values as typed (checked before saving).
struct Teilnehmer {
    int stnr = 0;
    QString akid, name, vorname, gewk, platz, text;
    QString jahrgang = QStringLiteral("0");
    QString los = QStringLiteral("0");
    QString gewicht = QStringLiteral("0");
    QString setzplatz;  // empty = 0
};
// Update (neu = false, the ten columns STAKID to STTEXT) or insert with the
// next start number. Returns the start number, 0 on failure (also for a
// weight gewicht_lesen refuses).
int teilnehmer_speichern(Tdm& dm, int wknr, const Teilnehmer& t, bool neu);
Loeschung teilnehmer_loeschen(Tdm& dm, int wknr, int stnr);
bool teilnehmer_in_liste(Tdm& dm, int wknr, int stnr);
// Why a participant in a list is not deleted, and what to do instead.
QString text_in_liste(int anzahl = 1);

// "Teilnehmer zählen": VEANZA of every club that has participants, in one
// transaction; clubs without participants keep their count.
bool teilnehmer_zaehlen(Tdm& dm, int wknr);

// Field activation of the competition (WKFLDJ, WKFLDL, WKFLDP, WKFLDB, WKFLDS).
struct Feldaktivierung {
    bool jahrgang = false;
    bool gewicht = false;
    bool platz = false;
    bool bemerkung = false;
    bool setzplatz = false;
};
std::optional<Feldaktivierung> lies_feldaktivierung(Tdm& dm, int wknr);
bool schreibe_feldaktivierung(Tdm& dm, int wknr, const Feldaktivierung& f);
