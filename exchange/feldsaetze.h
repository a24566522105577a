#pragma once
// Delimited entry files as spreadsheets write them: fields separated by ";",
// a field that begins with a quote runs to the closing quote and may hold the
// separator, a doubled quote inside it stands for one quote, and a line break
// inside it joins the next line (read as a blank). A quote that nothing closes
// makes only its own line a damaged record; the lines after it are read as
// they stand.

#include <QList>
#include <QString>
#include <QStringList>

struct Feldsatz {
    QStringList felder;
    int zeile = 0;                // file line (from 1) where the record begins
    bool offen = false;           // ends the file without line end: its last field may be cut
    bool unvollstaendig = false;  // a quoted field that no quote closes
};

// The records of the lines from index `ab` on; a line that is blank after
// removing trailing blanks gives none. `offenes_ende`: the file's last line
// has no line end.
QList<Feldsatz> feldsaetze_lesen(const QStringList& zeilen, qsizetype ab, bool offenes_ende,
                                 QChar trenner = QLatin1Char(';'));

// One line's fields, without joining lines (a quote that the line does not
// close runs to its end).
QStringList felder_teilen(const QString& zeile, QChar trenner = QLatin1Char(';'));
