#pragma once
// File dialogs go through these functions, so that tests can answer them.

#include <QString>

#include <functional>

class QWidget;

QString datei_oeffnen(QWidget* eltern, const QString& titel, const QString& verzeichnis, const QString& filter);
QString datei_speichern(QWidget* eltern, const QString& titel, const QString& vorschlag, const QString& filter);

// Test hook: returns the path to use (empty = cancelled) instead of a dialog.
using Dateiantwort = std::function<QString(const QString& titel, const QString& vorschlag)>;
void setze_dateiantwort(const Dateiantwort& antwort);
