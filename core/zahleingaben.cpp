/*
 * Each reader shares dezimal_lesen, which checks the text's shape with a pattern before converting
 * it; the specific readers add their ranges.
 */
#include "core/zahleingaben.h"

#include <QRegularExpression>

#include <cmath>

std::optional<double> dezimal_lesen(const QString& text, int stellen)
{
    static const QRegularExpression muster(QStringLiteral("^(\\d*)(?:[.,](\\d*))?$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = muster.match(t);
    // "12", "12,5", ",5" and "12." match; empty text or a lone "," leaves both groups empty and is
    // refused.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return std::nullopt;
    if (stellen >= 0 && m.captured(2).size() > stellen)
        return std::nullopt;
    QString normal = t;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double wert = normal.toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return std::nullopt;
    return wert;
}

std::optional<double> gewicht_lesen(const QString& text)
{
    const auto wert = dezimal_lesen(text);
    // Zero passes on its own; for example 5 is refused while 10 passes.
    if (!wert || (*wert != 0 && (*wert < 10 || *wert > 300)))
        return std::nullopt;
    return wert;
}

std::optional<double> betrag_lesen(const QString& text)
{
    const auto wert = dezimal_lesen(text, 2);
    if (!wert || *wert > 99999.99)
        return std::nullopt;
    // Rounding to cents removes binary noise, so the stored value matches the two typed decimals.
    return std::round(*wert * 100) / 100;
}

QString betrag_sql(double betrag)
{
    return QString::number(betrag, 'f', 2);
}
