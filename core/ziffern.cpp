/*
 * Folds the decimal digits into a number; at 10^17 it takes no more, so ×10+9 never exceeds
 * qint64.
 */
#include "core/ziffern.h"

qint64 ziffern_zahl(const QString& text)
{
    qint64 zahl = 0;
    for (QChar c : text) {
        if (c.unicode() >= '0' && c.unicode() <= '9' && zahl < Q_INT64_C(100000000000000000))
            zahl = zahl * 10 + (c.unicode() - '0');
    }
    return zahl;
}
