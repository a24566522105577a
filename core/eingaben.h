#pragma once
// Rules of the small input dialogs: the general input (number, text,
// password), the start-number entry with its check digit, the number of blank
// forms and the date choice.

#include "core/tdm.h"

#include <QDate>
#include <QString>

// The password of the SQL console: setting `sql_passwort` of section
// `programm`, "R4kwPT" when not set. Never shown or logged.
QString konsolen_passwort();

// Input dialog modes: 'I' whole number, 'N' real number in the system format,
// 'P' the console password (exact, case-sensitive), 'S' any text. Trailing
// blanks are removed before the check.
bool eingabe_gueltig(QChar modus, const QString& eingabe);

// Start number typed with its check digit. meldung 0 = accepted.
struct StartnummerPruefung {
    int meldung = 0;
    int startnummer = 0;
};
// 21005 for one character or less, 21003 when not a number, 31008 when the
// check digit is wrong, 31009 when the competition has no such participant.
StartnummerPruefung pruefe_startnummer(Tdm& dm, int wknr, const QString& eingabe);

// Number of blank forms from an accepted entry: its digits; above 50 shows
// 2005 and gives 0; not accepted gives 0.
int anzahl_aus_eingabe(bool angenommen, const QString& eingabe);

// A date dialog that does not allow past dates refuses any day before today.
bool datum_erlaubt(const QDate& gewaehlt, bool vergangenheit_erlaubt, const QDate& heute);
// The date dialog's result text (dd.mm.yyyy).
QString datum_text(const QDate& datum);
