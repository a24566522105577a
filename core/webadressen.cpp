/*
 * Builds the outside addresses of participant pages from the [web] setting, and reads start
 * numbers back from printed or typed text by checking their check digit.
 */
#include "core/webadressen.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/startnummer.h"

#include <QUrl>

#include <limits>

QString seitenadresse()
{
    QString text = ini_lesen(QStringLiteral("web"), QStringLiteral("seitenadresse")).trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    // Anything that is not http or https, lacks a host, or has a query or fragment yields an empty
    // string, which callers treat as unset.
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty() || url.hasQuery() || url.hasFragment()
        || (schema != QLatin1String("http") && schema != QLatin1String("https")))
        return QString();
    return text;
}

QString judoka_pfad(int stnr)
{
    return QStringLiteral("judoka/") + startnummer_gedruckt(stnr) + QStringLiteral(".html");
}

QString judoka_adresse(int stnr)
{
    const QString basis = seitenadresse();
    return basis.isEmpty() ? QString() : basis + QLatin1Char('/') + judoka_pfad(stnr);
}

std::optional<int> startnummer_lesen(const QString& text)
{
    QString ziffern = text.trimmed();
    const qsizetype punkt = ziffern.indexOf(QLatin1Char('.'));
    if (punkt >= 0) {
        // the dot stands only before the check digit
        if (punkt != ziffern.size() - 2)
            return std::nullopt;
        ziffern.remove(punkt, 1);
    }
    // Two to eleven characters: at least one digit of the number plus the check digit.
    if (ziffern.size() < 2 || ziffern.size() > 11)
        return std::nullopt;
    for (const QChar c : ziffern)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // For "123.9" the dot is gone, giving "1239"; the number is 123, and 9 is compared with
    // pruefziffer(123). The int range is checked before the cast.
    const qint64 nummer = ziffern.left(ziffern.size() - 1).toLongLong();
    if (nummer <= 0 || nummer > std::numeric_limits<int>::max() || pruefziffer(nummer) != ziffern.right(1).toInt())
        return std::nullopt;
    return int(nummer);
}
