#include "core/datenorte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Marks a folder as a data folder: a program file beside loose files of its
// own (a portable folder) counts only when the scripts are there too.
const QString kennung = QStringLiteral("sql/daten.sql");

void dazu(QStringList& liste, const QString& ordner)
{
    const QString sauber = QDir::cleanPath(ordner);
    if (!liste.contains(sauber) && QFileInfo(sauber).isDir())
        liste.append(sauber);
}

}  // namespace

QStringList datenordner()
{
    return datenordner(QCoreApplication::applicationDirPath());
}

QStringList datenordner(const QString& programmordner)
{
    QStringList liste;
    // Programs of the build tree sit one or two folders below its root
    // (build/app, build/scoreboard/kampf, build/tests/dbsetup), installed
    // ones in <prefix>/bin.
    QDir dir(programmordner);
    if (QFileInfo::exists(dir.filePath(kennung)))
        dazu(liste, dir.path());
    for (int stufe = 0; stufe < 3 && dir.cdUp(); ++stufe)
        dazu(liste, dir.filePath(QStringLiteral("share/korvalis")));
    for (const QString& system : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        dazu(liste, QDir(system).filePath(QStringLiteral("korvalis")));
    return liste;
}

QString datendatei(const QString& relativ)
{
    for (const QString& ordner : datenordner()) {
        const QString pfad = QDir(ordner).filePath(relativ);
        if (QFileInfo(pfad).isFile())
            return pfad;
    }
    return QString();
}
