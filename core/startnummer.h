#pragma once
// The start number as the start card prints it and the scanner reads it:
// the number, a dot and its check digit, e.g. "123.9".

#include <QString>

QString startnummer_gedruckt(qint64 stnr);
