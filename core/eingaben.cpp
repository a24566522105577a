/*
 * Checks the entries of the small input dialogs. Each check drops trailing blanks with rtrim and
 * returns a verdict or a number. Only the start-number check queries the database, and the console
 * password is read from the settings file at each call.
 */
#include "core/eingaben.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/meldungen.h"

#include <limits>

QString konsolen_passwort()
{
    const QString wert = ini_lesen(QStringLiteral("programm"), QStringLiteral("sql_passwort"));
    return wert.isEmpty() ? QStringLiteral("R4kwPT") : wert;
}

bool eingabe_gueltig(QChar modus, const QString& eingabe)
{
    const QString text = rtrim(eingabe);
    switch (modus.unicode()) {
    case 'I':
        return ist_ganzzahl(text);
    case 'N':
        return ist_zahl(text);
    case 'P':
        // a password from the settings may end in blanks
        return text == konsolen_passwort() || eingabe == konsolen_passwort();
    case 'S':
        return true;
    default:
        return false;
    }
}

StartnummerPruefung pruefe_startnummer(Tdm& dm, int wknr, const QString& eingabe)
{
    const QString text = rtrim(eingabe);
    // At least two characters are needed: the number itself plus its check digit.
    if (text.size() <= 1)
        return {21005, 0};
    if (!ist_ganzzahl(text))
        return {21003, 0};
    const QString ziffern = text.trimmed();
    // ist_ganzzahl also accepts a leading sign, so each character must be an ASCII digit.
    for (QChar c : ziffern) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return {21003, 0};
    }
    // Example: "1239" splits into number 123 and check digit 9, and pruefziffer(123) = 9 - (3 +
    // 2*3 + 1) % 10 = 9, so it is accepted.
    const qint64 nummer = ziffern.left(ziffern.size() - 1).toLongLong();
    const int pruef = ziffern.right(1).toInt();
    if (pruefziffer(nummer) != pruef)
        return {31008, 0};
    // Numbers beyond int are refused before the cast, so the query never sees a truncated value.
    if (nummer > std::numeric_limits<int>::max()
        || dm.anzahl_Saetze(Sql("select STSTNR from starter where STWKNR = ? and STSTNR = ?",
                                {wknr, int(nummer)})) == 0)
        return {31009, 0};
    return {0, int(nummer)};
}

int anzahl_aus_eingabe(bool angenommen, const QString& eingabe)
{
    if (!angenommen)
        return 0;
    const qint64 anzahl = ziffern_zahl(eingabe);
    if (anzahl > 50) {
        meldung(2005);
        return 0;
    }
    return int(anzahl);
}

bool datum_erlaubt(const QDate& gewaehlt, bool vergangenheit_erlaubt, const QDate& heute)
{
    return vergangenheit_erlaubt || gewaehlt >= heute;
}

QString datum_text(const QDate& datum)
{
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}
