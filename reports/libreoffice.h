#pragma once
// Converts documents to PDF with LibreOffice run headless. Every run gets a
// profile folder of its own in the temporary folder, so that conversions
// work beside a running office, side by side and without touching $HOME.
// The office runs in a process group of its own (prozessgruppe.h): when the
// run ends, for whatever reason, the whole group has ended and the profile
// folder is gone, so nothing writes after the caller has heard the result.

#include <QString>
#include <QStringList>

#include <functional>

// The LibreOffice program (soffice) on the search path; empty when missing.
QString soffice_programm();

// What to install when LibreOffice is missing.
QString soffice_fehlt_text();

struct Pdfergebnis {
    bool ok = false;
    bool abgebrochen = false;  // `fortschritt` cancelled the run
    QString fehler;
    QStringList pdfs;  // one per document in the documents' order; on failure
                       // those made before the first that is missing
    qint64 prozessgruppe = 0;  // the group the office ran in (ended on return)
    QString profil;            // its profile folder (removed on return)
};

// How long a run may take. A conversion takes a second or two; the first
// start of a fresh profile takes several on a busy machine. A run that has
// written no PDF for `stillstand_ms` hangs, and no run takes longer than
// start_ms + je_dokument_ms for each document.
struct Pdfgrenzen {
    qint64 start_ms = 60000;
    qint64 je_dokument_ms = 5000;
    qint64 stillstand_ms = 60000;
};

struct Pdfoptionen {
    // hears the number of PDFs written so far; false cancels the run
    std::function<bool(int fertig)> fortschritt;
    Pdfgrenzen grenzen;
    // milliseconds of a monotonic clock; tests set their own
    std::function<qint64()> uhr;
};

// Converts `dokumente` (their base names distinct) into PDFs in `ordner` in one
// run of `programm`.
Pdfergebnis nach_pdf(const QString& programm, const QStringList& dokumente, const QString& ordner,
                     const Pdfoptionen& optionen = {});
