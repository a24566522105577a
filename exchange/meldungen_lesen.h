#pragma once
// Entry files read into the import grid: the rows of the grid (columns 0 to
// 10: running number, age class, weight class, name, first name, birth year,
// gender, club, association, list position, remark) and the universal
// format's column mapping from section `Import` of the settings. Fields are
// read as spreadsheets quote them (see feldsaetze.h). A row that may have
// been cut (the file ends inside it without line end) carries in a hidden
// cell which columns to doubt; the row check then refuses a value there that
// is only the beginning of a known one.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Meldespalte {
enum : int { Lfd = 0, AK = 1, GEWK = 2, Name = 3, Vorname = 4, Jahrgang = 5, MW = 6, Verein = 7, Verband = 8,
             LPos = 9, Text = 10,
             Anzahl = 11,   // the grid's columns
             Offen = 11,    // hidden, words separated by blanks: "*" the row as read is damaged (fields
                            // missing, a quote not closed), a number a column filled from a last field
                            // that may be cut
             Zellen = 12 };
}

// One row of the grid: always Meldespalte::Zellen cells.
using Meldezeile = QStringList;
Meldezeile leere_meldezeile();
// The captions of the grid's columns ("Lfd.", "Alterskl.", ...).
QStringList meldespalten_titel();

// Mapping of one grid column: a field, optionally a second field appended and
// one value replaced ("6;m=M").
struct Spaltenzuordnung {
    int feld = 0;        // 0 = the column stays empty
    int anhang = 0;      // field appended without separator, 0 = none
    QString wert;        // replaced when the column equals it exactly
    QString ersatz;
    bool ersetzen = false;
};
Spaltenzuordnung zuordnung_lesen(const QString& text);

struct Importformat {
    int titel = 0;                            // title lines skipped
    int spalten = 0;                          // fields of a line, 1 to 19
    QList<Spaltenzuordnung> zuordnung;        // grid columns 1 to 10 (index 0 = column 1)
};
// Section `Import` of the settings; nullopt when `spalten` is not 1 to 19 (31051).
std::optional<Importformat> importformat_aus_einstellungen();

// The entry lines of a file as grid rows, numbered from 1 in column 0.
// `offenes_ende`: the file's last line has no line end.
QList<Meldezeile> meldungen_lesen(const QStringList& zeilen, const Importformat& format, bool offenes_ende = false);

// The hidden mark of a row whose last field may be cut: the columns filled
// from the last of its `felder` fields, and "*" first when it has fewer
// fields than `erwartet` (the fewest of the other lines).
QString offene_spalten(const Importformat& format, int felder, int erwartet);
