#pragma once
// The sample-picture programs: a window shown, laid out and saved as a
// picture into $KV_BEISPIELE, where tools/beispiele.sh collects them.

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

// Prints the path with "geschrieben" or "FEHLER"; false when nothing was written.
inline bool beispiel_bild(QWidget& fenster, const QString& name)
{
    fenster.show();
    QApplication::processEvents();
    const QString datei = QDir(qEnvironmentVariable("KV_BEISPIELE", QStringLiteral("."))).filePath(name);
    const bool ok = fenster.grab().save(datei);
    std::printf("%s %s\n", ok ? "geschrieben" : "FEHLER", qPrintable(datei));
    return ok;
}
