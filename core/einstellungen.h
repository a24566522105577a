#pragma once
// Read-only access to the settings file korvalis.ini. Every read opens the file
// anew, so changes made while the program runs count at the next read.

#include <QString>

// The settings file in use: beside the program file, otherwise in
// $XDG_CONFIG_HOME/korvalis/. KORVALIS_INI in the environment names another file.
QString ini_datei();
// Tests and tools may point the program at a file of their own; empty = default rule.
void setze_ini_datei(const QString& pfad);

// The value as written, blanks around it removed; a value in double or single
// quotes is taken as it stands between them (a password with blanks).
QString ini_lesen(const QString& abschnitt, const QString& schluessel);
int ini_zahl(const QString& abschnitt, const QString& schluessel, int unten, int oben);
// The same, but `vorgabe` when the key is missing or empty.
int ini_zahl(const QString& abschnitt, const QString& schluessel, int vorgabe, int unten, int oben);
