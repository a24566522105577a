/*
 * Makes German the program's default locale and installs Qt's German translation catalogue as a
 * translator owned by the application object; true only when the catalogue loaded and was
 * installed.
 */
#include "core/ui/sprache.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool deutsch_einrichten(QCoreApplication& app)
{
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    QLocale::setDefault(deutsch);
    // qt_de pulls in qtbase_de and the other modules' German texts.
    auto* uebersetzung = new QTranslator(&app);
    if (!uebersetzung->load(deutsch, QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete uebersetzung;
        return false;
    }
    return QCoreApplication::installTranslator(uebersetzung);
}
