#pragma once
// The program speaks German whatever the machine's locale: German formats
// and Qt's own German texts for the standard buttons, file, print and preview
// dialogs.

class QCoreApplication;

// Sets the German locale and installs Qt's German translations (from the
// Debian package qt6-translations-l10n). false when no translation was found;
// the program then runs with Qt's English standard texts.
bool deutsch_einrichten(QCoreApplication& app);
