/*
 * Converts between the texts users type and the integers stored for dates, times, colours,
 * percentages, check digits and places, and offers string helpers that act only on the ASCII blank
 * and the German umlauts. Most functions depend on their arguments alone. The exceptions are heute
 * and jetzt, which read the clock, windows_user and rechnername, which ask the system, and
 * passwort_fuer, which reads the settings file at each call. Bad input yields a plain value such
 * as 0, 1 or an empty text instead of an error.
 */
#include "core/hilfen.h"

#include "core/einstellungen.h"

#include <QDate>
#include <QHostInfo>
#include <QLocale>
#include <QTime>
#include <QtMath>

#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace {

bool nur_ziffern(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

bool datum_gueltig(int tag, int monat, int jahr)
{
    if (monat < 1 || monat > 12 || jahr < 1900 || tag < 1 || tag > 31)
        return false;
    if ((monat == 4 || monat == 6 || monat == 9 || monat == 11) && tag > 30)
        return false;
    if (monat == 2) {
        if (tag > 29)
            return false;
        // Any year divisible by 4 allows 29 February here.
        if (tag == 29 && jahr % 4 != 0)
            return false;
    }
    return true;
}

} // namespace

int datum_zahl(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QString tag, monat, jahr;
    const int p1 = text.indexOf(QLatin1Char('.'));
    // Dotted form: "3.7.24" gives day 3, month 7, year 24; "3.7" leaves the year empty, which
    // nur_ziffern then refuses, giving 1.
    if (p1 >= 0) {
        const int p2 = text.indexOf(QLatin1Char('.'), p1 + 1);
        tag = text.left(p1);
        if (p2 < 0) {
            monat = text.mid(p1 + 1);
        } else {
            monat = text.mid(p1 + 1, p2 - p1 - 1);
            jahr = text.mid(p2 + 1);
        }
    } else if (text.size() == 6 || text.size() == 8) {
        tag = text.left(2);
        monat = text.mid(2, 2);
        jahr = text.mid(4);
    } else {
        return 1;
    }
    if (!nur_ziffern(tag) || !nur_ziffern(monat) || !nur_ziffern(jahr) || jahr.size() > 4)
        return 1;
    const int t = tag.toInt();
    const int m = monat.toInt();
    int j = jahr.toInt();
    // Two-digit years below 46 fall in the 2000s, others in the 1900s: 24 gives 2024, 46 gives
    // 1946; three-digit years stay below 1900 and are refused.
    if (j < 100)
        j += j < 46 ? 2000 : 1900;
    if (!datum_gueltig(t, m, j))
        return 1;
    // Example: 3.7.2024 gives 2024*10000 + 7*100 + 3 = 20240703, the same value an undotted
    // "03072024" gives.
    return j * 10000 + m * 100 + t;
}

QString zahl_datum(int zahl)
{
    // Zero and negatives give an empty text, so the 0 that datum_zahl returns for an empty entry
    // prints as blank.
    if (zahl <= 0)
        return QString();
    const int jahr = zahl / 10000;
    const int monat = (zahl / 100) % 100;
    const int tag = zahl % 100;
    return QStringLiteral("%1.%2.%3")
        .arg(tag, 2, 10, QLatin1Char('0'))
        .arg(monat, 2, 10, QLatin1Char('0'))
        .arg(jahr, 4, 10, QLatin1Char('0'));
}

int zeit_zahl(const QString& text)
{
    if (text.isEmpty())
        return 2500;
    const qint64 zahl = ziffern_zahl(text);
    // Only the last two digits are checked: a remainder by 100 of 60 or more gives 2501.
    if (zahl % 100 >= 60)
        return 2501;
    return int(zahl);
}

int heute()
{
    return datum_zahl(QLocale().toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy")));
}

int jetzt()
{
    const int zeit = zeit_zahl(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    return zeit > 240000 ? 0 : zeit;
}

QString sekunden_text(int sekunden, bool mit_stunden)
{
    const QLatin1Char null('0');
    // Example: 3725 seconds give "1:02:05" with hours and "62:05" without, where the minutes are
    // not wrapped at 60.
    if (mit_stunden)
        return QStringLiteral("%1:%2:%3")
            .arg(sekunden / 3600)
            .arg((sekunden / 60) % 60, 2, 10, null)
            .arg(sekunden % 60, 2, 10, null);
    return QStringLiteral("%1:%2").arg(sekunden / 60).arg(sekunden % 60, 2, 10, null);
}

int sekunden_lesen(const QString& text)
{
    const QString ohne = ohne_blanks(text);
    int summe = 0;
    int faktor = 1;
    QString gruppe;
    const auto gruppe_addieren = [&] {
        if (!gruppe.isEmpty() && gruppe.size() < 3)
            summe += gruppe.toInt() * faktor;
    };
    // Reads from the right: each '.' or ':' closes a group and multiplies the next group's weight
    // by 60, so "1:02:05" gives 5 + 2*60 + 1*3600 = 3725. Groups of three or more digits add
    // nothing; other characters are skipped without closing a group.
    for (qsizetype i = ohne.size() - 1; i >= 0; --i) {
        const QChar c = ohne.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            gruppe.prepend(c);
        } else if (c == QLatin1Char('.') || c == QLatin1Char(':')) {
            gruppe_addieren();
            faktor *= 60;
            gruppe.clear();
        }
    }
    gruppe_addieren();
    return summe;
}

bool ist_ganzzahl(const QString& text)
{
    bool ok = false;
    // Surrounding whitespace is trimmed first, and toLongLong accepts a leading sign.
    text.trimmed().toLongLong(&ok);
    return ok;
}

double zahl_lesen(const QString& text, bool* ok)
{
    bool gelesen = false;
    // The default QLocale follows the system, so "1,5" is read under a German locale and "1.5"
    // under an English one.
    const double wert = QLocale().toDouble(text.trimmed(), &gelesen);
    if (ok)
        *ok = gelesen;
    return gelesen ? wert : 0.0;
}

bool ist_zahl(const QString& text)
{
    bool ok = false;
    zahl_lesen(text, &ok);
    return ok;
}

bool prozent_lesen(const QString& text, int& out)
{
    const qint64 wert = ziffern_zahl(text);
    // Only 2 to 199 are accepted; on refusal out is left untouched.
    if (wert < 2 || wert > 199)
        return false;
    out = int(wert);
    return true;
}

bool farbe_lesen(const QString& text, quint32& out)
{
    const QString t = rtrim(text).toUpper();
    if (t.size() != 7 || t.at(0) != QLatin1Char('$'))
        return false;
    static const QString hex = QStringLiteral("0123456789ABCDEF");
    for (int i = 1; i < 7; ++i)
        if (!hex.contains(t.at(i)))
            return false;
    const quint32 rr = t.mid(1, 2).toUInt(nullptr, 16);
    const quint32 gg = t.mid(3, 2).toUInt(nullptr, 16);
    const quint32 bb = t.mid(5, 2).toUInt(nullptr, 16);
    // Red goes to the low byte: "$FF8000" gives 0x0080FF.
    out = (bb << 16) | (gg << 8) | rr;
    return true;
}

QString nullen(qint64 zahl, int breite, bool tausender)
{
    QString text = QString::number(zahl);
    // Padding is capped at 15 zeros, whatever the requested width.
    const int fehlend = qMin(15, breite - int(text.size()));
    if (fehlend > 0)
        text.prepend(QString(fehlend, QLatin1Char('0')));
    if (tausender) {
        // Dots go in every three digits counting from the right, so earlier insert positions are
        // not shifted: 1234567 becomes "1.234.567".
        for (qsizetype i = text.size() - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char('.'));
    }
    return text;
}

QString reell_text(double wert, int stellen)
{
    bool punkt = false;
    // Probes whether the system locale reads "0.0", that is, uses a decimal point; if not, the
    // point of the C-formatted text is swapped for a comma.
    QLocale().toDouble(QStringLiteral("0.0"), &punkt);
    const double faktor = std::pow(10.0, stellen);
    const double gerundet = std::nearbyint(wert * faktor); // halves to even
    // Example: 0.125 with 2 places gives 12.5, which rounds to 12, so the text is "0.12" or
    // "0,12".
    QString text = QString::number(gerundet / faktor, 'f', stellen);
    if (!punkt)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString rtrim(const QString& text)
{
    qsizetype n = text.size();
    // Only the ASCII blank is removed, not tabs or other whitespace.
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString ltrim(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString ohne_blanks(const QString& text)
{
    QString t = rtrim(text);
    t.remove(QLatin1Char(' '));
    return t;
}

QString gross(const QString& text)
{
    QString t = text;
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        // Only a-z and ä, ö, ü are raised, whatever the locale; ß and other letters stay as they
        // are.
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 32);
        else if (u == u'ä')
            c = QChar(u'Ä');
        else if (u == u'ö')
            c = QChar(u'Ö');
        else if (u == u'ü')
            c = QChar(u'Ü');
    }
    return t;
}

QChar klein_zeichen(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return QChar(u + 32);
    if (u == u'Ä')
        return QChar(u'ä');
    if (u == u'Ö')
        return QChar(u'ö');
    if (u == u'Ü')
        return QChar(u'ü');
    return c;
}

QString namen_schreibweise(const QString& text)
{
    QString t = text;
    // The first character, and any character after a blank, '-' or '.', keeps its case; all others
    // are lowered: "MÜLLER-LÜDENSCHEID" gives "Müller-Lüdenscheid".
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar vorher = t.at(i - 1);
        if (vorher != QLatin1Char(' ') && vorher != QLatin1Char('-') && vorher != QLatin1Char('.'))
            t[i] = klein_zeichen(t.at(i));
    }
    return t;
}

QString bool_text(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

int max(int a, int b)
{
    return a > b ? a : b;
}

int min(int a, int b)
{
    return a < b ? a : b;
}

QString wiederholen(const QString& text, int anzahl, int grenze)
{
    // The count is max(0, min(anzahl, grenze)), so a negative anzahl gives an empty text.
    return text.repeated(qMax(0, qMin(anzahl, grenze)));
}

QString ersetzen(const QString& muster, const QString& text, const QString& ersatz)
{
    // Only the first occurrence is replaced; an empty pattern leaves the text unchanged.
    const qsizetype pos = muster.isEmpty() ? -1 : text.indexOf(muster);
    if (pos < 0)
        return text;
    return text.left(pos) + ersatz + text.mid(pos + muster.size());
}

QString erstes_feld_bis(QString& liste, QChar trenner)
{
    // Consumes the field and its separator from liste: "a;b;c" returns "a" and leaves "b;c"; with
    // no separator, the whole rest is returned and liste is emptied.
    const qsizetype pos = liste.indexOf(trenner);
    QString feld;
    if (pos < 0) {
        feld = liste;
        liste.clear();
    } else {
        feld = liste.left(pos);
        liste.remove(0, pos + 1);
    }
    return feld;
}

QString erstes_feld(QString& liste)
{
    return erstes_feld_bis(liste, QLatin1Char(';'));
}

QString bis_punkt(const QString& text)
{
    const qsizetype pos = text.indexOf(QLatin1Char('.'));
    // Keeps the dot itself: "3.2" gives "3.".
    return pos < 0 ? text : text.left(pos + 1);
}

int platz_nummer(const QString& platz)
{
    const QString p = platz.trimmed();
    const qsizetype punkt = p.indexOf(QLatin1Char('.'));
    const QString zahl = punkt < 0 ? p : p.left(punkt);
    // no event has ten thousand places; longer digit runs are no place
    if (zahl.isEmpty() || zahl.size() > 4)
        return 0;
    for (const QChar c : zahl)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return zahl.toInt();
}

int pruefziffer(qint64 zahl)
{
    int summe = 0;
    bool einfach = true;
    zahl = qAbs(zahl);
    // Digits are weighted 1, 3, 1, ... from the right, with the sign dropped: 123 gives 3 + 2*3 +
    // 1 = 10, so 9 - 0 = 9. The result is always 0 to 9.
    do {
        summe += int(zahl % 10) * (einfach ? 1 : 3);
        einfach = !einfach;
        zahl /= 10;
    } while (zahl > 0);
    return 9 - summe % 10;
}

QString windows_user()
{
    // USER is tried first; only when it is empty is the account name looked up by effective user
    // id.
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) {
        if (const passwd* pw = getpwuid(geteuid()))
            name = QString::fromLocal8Bit(pw->pw_name);
    }
    return name.left(256);
}

QString rechnername()
{
    return QHostInfo::localHostName();
}

QString passwort_fuer(const QString& login, const QString& passwort)
{
    const auto einstellung = [](const char* schluessel, const char* standard) {
        const QString wert = ini_lesen(QStringLiteral("database"), QString::fromLatin1(schluessel));
        return wert.isEmpty() ? QString::fromLatin1(standard) : wert;
    };
    // Prefixes decide: any login starting with "sql_user" or "kv_user" gets that group's setting.
    // Each setting falls back to a built-in default when it is empty.
    if (login == QLatin1String("sa"))
        return einstellung("pw_sa", "varek");
    if (login.left(8) == QLatin1String("sql_user"))
        return einstellung("pw_sql_user", "qt71");
    if (login.left(7) == QLatin1String("kv_user"))
        return einstellung("pw_kv_user", "rin46");
    return passwort;
}

int get_vereins_id(const QString& text)
{
    // The last parentheses count: "TSV (Nord) (123)" gives 123; contents that are not a number
    // give 0.
    const qsizetype auf = text.lastIndexOf(QLatin1Char('('));
    const qsizetype zu = text.lastIndexOf(QLatin1Char(')'));
    if (auf < 0 || zu <= auf)
        return 0;
    bool ok = false;
    const int id = text.mid(auf + 1, zu - auf - 1).trimmed().toInt(&ok);
    return ok ? id : 0;
}

QString reiner_vereinsname(const QString& name)
{
    QString t = name;
    // Unlike get_vereins_id, this removes the first parenthesised part, and only that one; then
    // the first "Abt. Judo" and "Abt.Judo" are dropped. The blanks around them are kept.
    const qsizetype auf = t.indexOf(QLatin1Char('('));
    const qsizetype zu = t.indexOf(QLatin1Char(')'));
    if (auf >= 0 && zu > auf)
        t = t.left(auf) + t.mid(zu + 1);
    t = ersetzen(QStringLiteral("Abt. Judo"), t, QString());
    t = ersetzen(QStringLiteral("Abt.Judo"), t, QString());
    return t;
}
