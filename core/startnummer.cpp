/*
 * Formats a start number as the number, a dot and pruefziffer's digit.
 */
#include "core/startnummer.h"

#include "core/hilfen.h"

QString startnummer_gedruckt(qint64 stnr)
{
    return QString::number(stnr) + QLatin1Char('.') + QString::number(pruefziffer(stnr));
}
