/*
 * Converts keys and fight events to text lines and back. A key is written as "Space", a digit or
 * capital letter, "F1" to "F12", or else its decimal code, with "Ctrl+" and "Shift+" in front. An
 * event line is its milliseconds, followed by the key, "Stopp", or nothing for a timer event.
 * Reading accepts lower case and surrounding blanks and rejects anything it cannot map.
 */
#include "scoreboard/ereignis.h"

#include <QStringList>

QString taste_text(const Taste& t)
{
    QString name;
    if (t.code == Tastencode::Leertaste)
        name = QStringLiteral("Space");
    else if ((t.code >= '0' && t.code <= '9') || (t.code >= 'A' && t.code <= 'Z'))
        name = QChar(t.code);
    else if (t.code >= Tastencode::F1 && t.code <= Tastencode::F12)
        name = QStringLiteral("F") + QString::number(t.code - Tastencode::F1 + 1);
    else
        name = QString::number(t.code);
    // Shift is added first and Ctrl in front of it, so both give "Ctrl+Shift+2".
    if (t.shift)
        name = QStringLiteral("Shift+") + name;
    if (t.ctrl)
        name = QStringLiteral("Ctrl+") + name;
    return name;
}

std::optional<Taste> taste_aus_text(const QString& text)
{
    const QStringList teile = text.trimmed().split(QLatin1Char('+'));
    // A trailing "+" such as "Shift+" leaves an empty last part and is rejected.
    if (teile.isEmpty() || teile.last().isEmpty())
        return std::nullopt;
    Taste t;
    for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
        const QString m = teile.at(i).trimmed();
        if (m.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            t.shift = true;
        else if (m.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
            t.ctrl = true;
        else if (m.compare(QLatin1String("Alt"), Qt::CaseInsensitive) != 0)  // Alt is ignored
            return std::nullopt;
    }
    const QString name = teile.last().trimmed();
    bool zahl = false;
    const int n = name.toInt(&zahl);
    if (name.compare(QLatin1String("Space"), Qt::CaseInsensitive) == 0) {
        t.code = Tastencode::Leertaste;
    } else if (name.size() == 1 && (name.at(0).isDigit() || name.at(0).isLetter())) {
        const QChar c = name.at(0).toUpper();
        // A letter or digit outside ASCII is still above 'Z' after toUpper and is rejected.
        if (c.unicode() > 'Z')
            return std::nullopt;
        t.code = c.unicode();
    } else if (name.size() >= 2 && (name.at(0) == QLatin1Char('F') || name.at(0) == QLatin1Char('f'))) {
        bool ok = false;
        const int f = name.mid(1).toInt(&ok);
        if (!ok || f < 1 || f > 12)
            return std::nullopt;
        t.code = Tastencode::f(f);
    } else if (zahl && n > 0 && n < 256) {
        t.code = n;
    } else {
        return std::nullopt;
    }
    return t;
}

QString Ereignis::schluessel() const
{
    switch (art) {
    case Ereignisart::Taste: return taste_text(taste);
    case Ereignisart::Stopp: return QStringLiteral("Stopp");
    case Ereignisart::Takt: break;
    }
    return QString();
}

std::optional<Ereignis> Ereignis::aus(qint64 ms, const QString& schluessel)
{
    // An empty key text is a timer event; "Stopp" is matched without regard to case.
    const QString s = schluessel.trimmed();
    if (s.isEmpty())
        return takt(ms);
    if (s.compare(QLatin1String("Stopp"), Qt::CaseInsensitive) == 0)
        return stopp(ms);
    const auto t = taste_aus_text(s);
    if (!t)
        return std::nullopt;
    return druck(ms, *t);
}

QString ereignis_zeile(const Ereignis& e)
{
    const QString s = e.schluessel();
    return s.isEmpty() ? QString::number(e.ms) : QString::number(e.ms) + QLatin1Char(' ') + s;
}

std::optional<Ereignis> ereignis_aus_zeile(const QString& zeile)
{
    const QString z = zeile.trimmed();
    const qsizetype blank = z.indexOf(QLatin1Char(' '));
    bool ok = false;
    // A line without a blank is a timer event; "-5" or a non-number is rejected. "1500 Shift+2"
    // gives a key event at 1500 ms.
    const qint64 ms = (blank < 0 ? z : z.left(blank)).toLongLong(&ok);
    if (!ok || ms < 0)
        return std::nullopt;
    return Ereignis::aus(ms, blank < 0 ? QString() : z.mid(blank + 1));
}
