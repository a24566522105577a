/*
 * Finds the settings file and reads single values by scanning its text line by line, with nothing
 * cached. The path is chosen anew at each read: a path given to setze_ini_datei wins, then
 * KORVALIS_INI, then korvalis.ini beside the program file, then the user's configuration folder.
 * The ini_zahl overloads build on ini_lesen and clamp the value into a range.
 */
#include "core/einstellungen.h"

#include "core/ziffern.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& gesetzte_datei()
{
    // A function-local static is created on first use, so it exists even when called during other
    // static initialisation.
    static QString pfad;
    return pfad;
}

const QString dateiname = QStringLiteral("korvalis.ini");

// A value in double or single quotes is taken as it stands between them, so
// that a password may begin or end with blanks.
QString ohne_anfuehrungszeichen(const QString& wert)
{
    // Example: 'ab c ' in single quotes gives "ab c " with its blank; mismatched ends such as "x'
    // stay unchanged.
    if (wert.size() >= 2 && (wert.startsWith(QLatin1Char('"')) || wert.startsWith(QLatin1Char('\'')))
        && wert.endsWith(wert.front()))
        return wert.mid(1, wert.size() - 2);
    return wert;
}

} // namespace

void setze_ini_datei(const QString& pfad)
{
    gesetzte_datei() = pfad;
}

QString ini_datei()
{
    if (!gesetzte_datei().isEmpty())
        return gesetzte_datei();
    const QString umgebung = qEnvironmentVariable("KORVALIS_INI");
    if (!umgebung.isEmpty())
        return umgebung;
    // Without a QCoreApplication the program folder is unknown, so this step is skipped.
    if (QCoreApplication::instance()) {
        const QString neben = QDir(QCoreApplication::applicationDirPath()).filePath(dateiname);
        if (QFileInfo::exists(neben))
            return neben;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("korvalis/") + dateiname);
}

// Section and key names compare without case, as in the classic INI format;
// blanks around names and values are ignored, a ';' or '#' line is a comment.
QString ini_lesen(const QString& abschnitt, const QString& schluessel)
{
    QFile datei(ini_datei());
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString inhalt = QString::fromUtf8(datei.readAll());
    bool im_abschnitt = false;
    for (const QString& roh : inhalt.split(QLatin1Char('\n'))) {
        const QString zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')) || zeile.startsWith(QLatin1Char('#')))
            continue;
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            // Every section header resets the flag, so a key matches only inside the requested
            // section; a section written twice is searched in both places.
            im_abschnitt = zeile.mid(1, zeile.size() - 2).trimmed().compare(abschnitt, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!im_abschnitt)
            continue;
        const qsizetype gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich < 0)
            continue;
        // The first '=' splits the line, so a value may itself contain '='; the first matching key
        // returns, and later duplicates are never read.
        if (zeile.left(gleich).trimmed().compare(schluessel, Qt::CaseInsensitive) == 0)
            return ohne_anfuehrungszeichen(zeile.mid(gleich + 1).trimmed());
    }
    return QString();
}

int ini_zahl(const QString& abschnitt, const QString& schluessel, int unten, int oben)
{
    qint64 wert = ziffern_zahl(ini_lesen(abschnitt, schluessel));
    // Clamped into unten..oben: with range 1 to 10, a value of 25 gives 10.
    if (wert < unten)
        wert = unten;
    if (wert > oben)
        wert = oben;
    return int(wert);
}

int ini_zahl(const QString& abschnitt, const QString& schluessel, int vorgabe, int unten, int oben)
{
    // The file is read twice here: once to spot a missing key, then again in the other overload.
    if (ini_lesen(abschnitt, schluessel).isEmpty())
        return vorgabe;
    return ini_zahl(abschnitt, schluessel, unten, oben);
}
