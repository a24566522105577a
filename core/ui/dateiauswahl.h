#pragma once
// File dialogs go through these functions, so that tests can answer them.
// They start in the folder last used in this run, at first in the user's
// documents folder; a suggested name without a folder is placed there.

#include <QString>

#include <functional>

class QWidget;

QString datei_oeffnen(QWidget* eltern, const QString& titel, const QString& verzeichnis, const QString& filter);
QString datei_speichern(QWidget* eltern, const QString& titel, const QString& vorschlag, const QString& filter);

// Where a dialog for `vorschlag` (a path, a bare file name or empty) starts.
QString dialog_startpfad(const QString& vorschlag);
// Forgets the folder last used (the next dialog starts in the documents folder).
void letzten_ordner_vergessen();

// Test hook: returns the path to use (empty = cancelled) instead of a dialog;
// it is handed the start path a dialog would show.
using Dateiantwort = std::function<QString(const QString& titel, const QString& vorschlag)>;
void setze_dateiantwort(const Dateiantwort& antwort);
