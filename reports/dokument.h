#pragma once
// Fills the bookmarks of a word-processor document (.docx or .odt): the
// document is read as a zip archive, the bookmarks' texts are inserted after
// each bookmark in the document XML and the result is written as a new file.
// The user's document itself is only read.

#include "reports/urkunde.h"

#include <QString>

enum class Dokumentart { Unbekannt, Docx, Odt };

struct Fuellergebnis {
    bool ok = false;
    QString fehler;   // why the document could not be read or written
    int gefuellt = 0; // bookmarks found and filled
};

// Each value goes after the end of the bookmark of its name (every bookmark of
// that name, in the main text and in headers and footers); names the document
// does not carry are skipped. Several values for one name follow each other.
Fuellergebnis dokument_fuellen(const QString& vorlage, const QString& ziel, const Textmarken& werte);

// The kind of document by its content, not by its name.
Dokumentart dokumentart(const QString& datei);
