#pragma once
// Widths of the text columns the imports write, so that an over-long value
// from a file is refused with a clear protocol line on both engines alike
// (SQLite itself would keep it, PostgreSQL refuse it).

#include <QString>

// Width of `spalte` (upper case) or 0 when it has none to check.
int feldbreite(const QString& spalte);
// Empty when `wert` fits its column, otherwise the protocol text.
QString breite_pruefen(const QString& spalte, const QString& wert);
