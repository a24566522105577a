#include "core/ui/dateiauswahl.h"

#include <QFileDialog>

namespace {
Dateiantwort& antwort_haken()
{
    static Dateiantwort haken;
    return haken;
}
} // namespace

void setze_dateiantwort(const Dateiantwort& antwort)
{
    antwort_haken() = antwort;
}

QString datei_oeffnen(QWidget* eltern, const QString& titel, const QString& verzeichnis, const QString& filter)
{
    if (antwort_haken())
        return antwort_haken()(titel, verzeichnis);
    return QFileDialog::getOpenFileName(eltern, titel, verzeichnis, filter);
}

QString datei_speichern(QWidget* eltern, const QString& titel, const QString& vorschlag, const QString& filter)
{
    if (antwort_haken())
        return antwort_haken()(titel, vorschlag);
    return QFileDialog::getSaveFileName(eltern, titel, vorschlag, filter);
}
