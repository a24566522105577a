#pragma once
// PDF files (the certificates LibreOffice made) as one print through the
// report layer: every page fills the paper, so the preview, the printer
// chosen for the program and "Als PDF speichern" work as for every report.

#include "core/ui/bericht.h"

#include <QStringList>

// The page format follows the first page of the first file; files that
// cannot be read add no pages.
Druckauftrag pdf_druck(const QString& name, const QStringList& pdfs);
