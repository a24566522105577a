/*
 * Building blocks of the semicolon-separated exchange format: header and end lines, and values
 * made fit for one field.
 */
#include "exchange/kv_format.h"

#include "core/hilfen.h"
#include "core/sql.h"

#include <cmath>
#include <limits>

QStringList kv_kopfzeilen(int datum)
{
    return {QStringLiteral("--- Korvalis -- 5.4.00"), QStringLiteral("--- Datum    -- ") + zahl_datum(datum),
            kv_trennlinie()};
}

QString kv_trennlinie()
{
    return QString(60, QLatin1Char('-'));
}

QString kv_endzeile()
{
    return QStringLiteral("Co;ENDE");
}

QString kv_text(const QString& wert)
{
    // A ";" would split the field, so it becomes ","; control characters and DEL become blanks so
    // the record stays on one line.
    QString t = sql_text(wert);
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return t;
}

QString kv_feldwert(const QVariant& wert)
{
    if (wert.isNull())
        return QString();
    if (wert.typeId() == QMetaType::Double || wert.typeId() == QMetaType::Float) {
        const double d = wert.toDouble();
        // Whole doubles below 1e15 are written without decimals, so 3.0 becomes "3"; other doubles
        // use 15 significant digits.
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    QString t = wert.toString();
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    return t;
}

bool kv_ganzzahl(const QString& text)
{
    bool ok = false;
    const qint64 zahl = text.trimmed().toLongLong(&ok);
    // Parsing as 64 bits lets the range test reject "3000000000"; " 42 " passes after trimming.
    return ok && zahl >= std::numeric_limits<int>::min() && zahl <= std::numeric_limits<int>::max();
}

bool kv_steuerzeichen(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}
