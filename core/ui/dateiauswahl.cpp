/*
 * Routes every open and save dialog through fragen. dialog_startpfad gives the start path, then
 * the test hook or the real dialog answers. A non-empty answer makes its folder the start for the
 * next dialog. The hook and the last folder are function-local statics shared by all calls in the
 * run.
 */
#include "core/ui/dateiauswahl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

Dateiantwort& antwort_haken()
{
    static Dateiantwort haken;
    return haken;
}

QString& letzter_ordner()
{
    static QString ordner;
    return ordner;
}

QString startordner()
{
    // A remembered folder that has since been deleted is skipped; the fallback is the documents
    // folder, then the home folder.
    if (!letzter_ordner().isEmpty() && QFileInfo(letzter_ordner()).isDir())
        return letzter_ordner();
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(dokumente).isDir() ? dokumente : QDir::homePath();
}

QString gewaehlt(const QString& pfad)
{
    // An empty path means cancelled and keeps the remembered folder.
    if (!pfad.isEmpty())
        letzter_ordner() = QFileInfo(pfad).absolutePath();
    return pfad;
}

QString fragen(const QString& titel, const QString& vorschlag,
               const std::function<QString(const QString& start)>& dialog)
{
    const QString start = dialog_startpfad(vorschlag);
    if (antwort_haken())
        return gewaehlt(antwort_haken()(titel, start));
    return gewaehlt(dialog(start));
}

} // namespace

void setze_dateiantwort(const Dateiantwort& antwort)
{
    antwort_haken() = antwort;
}

QString dialog_startpfad(const QString& vorschlag)
{
    if (QDir::isAbsolutePath(vorschlag))
        return vorschlag;
    const QDir ordner(startordner());
    // A bare name is placed in the start folder: "Bericht.pdf" with last folder /daten gives
    // /daten/Bericht.pdf.
    return vorschlag.isEmpty() ? ordner.absolutePath() : ordner.absoluteFilePath(vorschlag);
}

void letzten_ordner_vergessen()
{
    letzter_ordner().clear();
}

QString datei_oeffnen(QWidget* eltern, const QString& titel, const QString& verzeichnis, const QString& filter)
{
    return fragen(titel, verzeichnis, [&](const QString& start) {
        return QFileDialog::getOpenFileName(eltern, titel, start, filter);
    });
}

QString datei_speichern(QWidget* eltern, const QString& titel, const QString& vorschlag, const QString& filter)
{
    return fragen(titel, vorschlag, [&](const QString& start) {
        return QFileDialog::getSaveFileName(eltern, titel, start, filter);
    });
}
