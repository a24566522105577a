/*
 * Side helpers and the text forms of the clock and hold-down values, with negative seconds shown
 * as zero.
 */
#include "scoreboard/kampfstand.h"

#include <algorithm>

Seite gegner(Seite s)
{
    // X has no opponent and stays X.
    return s == Seite::B ? Seite::W : s == Seite::W ? Seite::B : Seite::X;
}

QString zeit_text(int sekunden)
{
    // 75 gives "1:15" and -3 gives "0:00".
    const int s = std::max(sekunden, 0);
    return QString::number(s / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString Kampfstand::uhr_text() const
{
    return zeit_text(uhr);
}

QString Kampfstand::hg_text() const
{
    return QStringLiteral("%1").arg(std::max(hg, 0), 2, 10, QLatin1Char('0'));
}
