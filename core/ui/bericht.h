#pragma once
// The printed reports: a report is data (title lines, columns with width and
// alignment, rows, sum lines) that one painter lays out on A4 pages with the
// column heads on every page and a footer with the program name, version and
// page number. Every report can be previewed, printed or written as a PDF file.
// Prints that lay out their pages themselves (cards, forms, documents) travel
// as a Druckauftrag through the same preview, printer and PDF paths.

#include "core/ui/druckziel.h"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

struct Berichtsspalte {
    QString titel;
    double breite = 30;   // millimetres
    Qt::Alignment ausrichtung = Qt::AlignLeft;
};

struct Bericht {
    QString name;               // print job, PDF title and proposed file name
    QStringList titel;          // the first line large and bold, the others below it
    QString titel_rechts;       // beside the first title line, on the right
    QList<Berichtsspalte> spalten;
    QList<QStringList> zeilen;
    QList<QStringList> summen;  // bold lines under a rule after the last row
    bool quer = false;          // landscape
};

// Draws the report onto the printer; false when the printer cannot be opened.
bool bericht_malen(const Bericht& bericht, QPrinter& drucker);
// Writes the report as a PDF file.
bool bericht_pdf(const Bericht& bericht, const QString& datei);
// Opens the preview window (modal, through zeige_modal), from which the report
// is printed ("&Drucken") or saved as PDF ("Als &PDF speichern"). `ziel` is
// the printer chosen for the program, preset in the print dialog.
void bericht_zeigen(const Bericht& bericht, QWidget* eltern = nullptr, const Druckziel& ziel = {});

// A print that paints its pages itself: the page set-up and a function that
// paints every page onto the opened printer, calling newPage() between pages.
struct Druckauftrag {
    QString name;  // print job, PDF title and proposed file name
    QPageSize format = QPageSize(QPageSize::A4);
    QPageLayout::Orientation lage = QPageLayout::Portrait;
    QMarginsF raender = QMarginsF(15, 12, 12, 12);  // millimetres
    std::function<void(QPrinter& drucker, QPainter& maler)> malen;
};

// The table report as a print.
Druckauftrag druckauftrag(const Bericht& bericht);
bool auftrag_pdf(const Druckauftrag& auftrag, const QString& datei);
void auftrag_zeigen(const Druckauftrag& auftrag, QWidget* eltern = nullptr, const Druckziel& ziel = {});
// Prints at once, without a print dialog, on `ziel` (for the PDF printer the
// file is asked for). False when nothing was printed: cancelled, or the
// printer or file failed, which is shown (druckfehler_melden).
bool auftrag_drucken(const Druckauftrag& auftrag, const Druckziel& ziel = {}, QWidget* eltern = nullptr);
// Several prints in a row, stopping at the first that fails; the PDF printer
// asks for one file and writes them all into it.
bool auftraege_drucken(const QList<Druckauftrag>& auftraege, const Druckziel& ziel = {}, QWidget* eltern = nullptr);
// Test hook: while set, prints that would go to a printer go to it instead.
using Druckhaken = std::function<bool(const Druckauftrag& auftrag, const Druckziel& ziel)>;
void setze_druckhaken(const Druckhaken& haken);
