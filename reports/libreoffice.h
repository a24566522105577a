#pragma once
// Converts documents to PDF with LibreOffice run headless. Every run gets a
// profile folder of its own in the temporary folder, so that conversions
// work beside a running office, side by side and without touching $HOME.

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
};

// Converts `dokumente` (their base names distinct) into PDFs in `ordner` in one
// run of `programm`. `fortschritt` hears the number of PDFs written so far and
// may cancel by returning false. `zeitlimit_ms` bounds the whole run.
Pdfergebnis nach_pdf(const QString& programm, const QStringList& dokumente, const QString& ordner,
                     const std::function<bool(int fertig)>& fortschritt = {}, int zeitlimit_ms = -1);
