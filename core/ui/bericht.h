#pragma once
// The printed reports: a report is data (title lines, columns with width and
// alignment, rows, sum lines) that one painter lays out on A4 pages with the
// column heads on every page and a footer with the program name, version and
// page number. Every report can be previewed, printed or written as a PDF file.

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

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
// is printed ("&Drucken") or saved as PDF ("Als &PDF speichern"). `drucker`
// names the printer chosen for the program; empty = the system's default.
void bericht_zeigen(const Bericht& bericht, QWidget* eltern = nullptr, const QString& drucker = QString());
