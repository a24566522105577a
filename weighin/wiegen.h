#pragma once
// The rules of the weigh-in without the window: start-card codes, the three
// barcodes of an entry label, the birth year and the age class a participant
// is weighed in, the weight class of a weight, and storing the weighing of a
// participant already entered.

#include <QString>

class Tdm;

// --- start card ---

// A start-card code is the start number followed by its check digit. 31008
// when the check digit is wrong (or the code is no number).
struct Startkarte {
    int meldung = 0;
    int stnr = 0;
};
Startkarte startkarte_lesen(const QString& code);

struct Wiegestarter {
    int stnr = 0;
    QString akid, name, vorname;
    QString jahrgang;
    QString los;
    QString verein, verband;
};
struct Wiegestarterergebnis {
    int meldung = 0;   // 31009 not exactly one participant with a club, 19902 database error
    Wiegestarter starter;
};
Wiegestarterergebnis wiegestarter_lesen(Tdm& dm, int wknr, int stnr);

// --- entry label ---

// What one decoded label barcode says; its first character names it:
// "N" the surname, "G" birth year, first name and length check, "V" the club.
// Names and club come in capitalised form.
struct Etikettzeile {
    QChar art;          // 'N', 'G', 'V'; null when the text is none of them
    QString name;       // N
    QString jahrgang;   // G: "1" or "2" before the three digits (987 -> 1987, 005 -> 2005)
    QString vorname;    // G
    QString pruefz;     // G: the last two characters
    QString verein;     // V
};
Etikettzeile etikettzeile_lesen(const QString& text);

// The length check of a label: the lengths of the three raw barcodes added,
// as decimal text, equal to the check taken from the "G" barcode. False while
// one of them is missing.
bool etikett_laenge_stimmt(const QString& roh_n, const QString& roh_g, const QString& roh_v, const QString& pruefz);

// --- birth year and age class ---

// Completion when the birth-year field is left: an integer "00" becomes
// "2000"; a value from 2 to 60 gets "20" in front, from 61 to 99 "19" (in
// front of the text as typed, so "5" becomes "205"); anything else stays.
QString jahrgang_vervollstaendigen(const QString& text);

struct Wiegealtersklasse {
    int meldung = 0;   // 21003, 31039, 31031, 3002, 31032
    QString akid;      // the age class the participant is weighed in
};
// With an age class: the year must be admitted by it (31031). Without one:
// the only age class of the gender that admits the year (3002 several,
// 31032 none). The year must be an integer (21003) from 1930 to 2060 (31039).
Wiegealtersklasse wiegealtersklasse_bestimmen(Tdm& dm, int wknr, const QString& akid, const QString& mw,
                                              const QString& jahrgang);

// --- weight class ---

// The class of the age class with the lowest limit not below the weight (a
// weight on a limit belongs to that class); when none, the age class's only
// class. Empty when the weight is no body weight above 0 (gewicht_lesen: a
// decimal comma or point, 10 to 300 kg) or nothing fits.
QString get_gewKlasse(Tdm& dm, int wknr, const QString& akid, const QString& gewicht);

// Name, first name, weight class and weight of a participant already entered.
// 0 when stored, 21003 when the weight is no body weight (nothing is
// stored), 31009 when the participant is gone, 19902 on a database error.
int wiegen_speichern(Tdm& dm, int wknr, int stnr, const QString& name, const QString& vorname, const QString& gewk,
                     const QString& gewicht);
