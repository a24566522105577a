#pragma once
// Where prints go: the printer chosen with "Drucker wählen", the PDF printer
// chosen there (it has no printer name: every print asks for the file it is
// written to), or the system's default printer. Every print path sets its
// printer up here and reports a failure here, so a missing printer is named
// as such and never taken for a damaged file.

#include "core/laufzeitwerte.h"

#include <QString>

class QPrinter;
class QWidget;

struct Druckziel {
    QString drucker;    // a printer of the system; empty: the system's default
    bool pdf = false;   // the PDF printer
    QString pdf_datei;  // the file named when it was chosen: later files are proposed beside it
};

// The target chosen for the program (none chosen: the system's default).
Druckziel gewaehltes_druckziel(const Laufzeitwerte& lw);

// Remembers what the print dialog of "Drucker wählen" was left with; false
// when it names no printer at all.
bool druckziel_merken(Laufzeitwerte& lw, const QPrinter& drucker);

// Presets a printer for a print dialog: the chosen printer, or PDF output
// into a file proposed for the print `name`.
void druckziel_voreinstellen(QPrinter& drucker, const Druckziel& ziel, const QString& name);

// Sets a printer up to print `name` at once, without a print dialog. For the
// PDF printer the file is asked for (cancelled: false, no message). A printer
// that does not exist, or no printer at all, shows 31093 and gives false.
bool druckziel_oeffnen(QPrinter& drucker, const Druckziel& ziel, const QString& name, QWidget* eltern);

// The message for a print that could not be made on `drucker`: 31094 with the
// file for PDF output, 31093 with the printer otherwise.
void druckfehler_melden(const QPrinter& drucker);
// 31094 for a PDF file that could not be written.
void pdf_fehler_melden(const QString& datei);
