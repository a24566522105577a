#pragma once
// The pieces shared by the files this program writes for other installations
// (.kv4 transfer, .kvw results): header lines, separator, how values become
// fields, and how fields read from a file are checked.

#include <QString>
#include <QStringList>
#include <QVariant>

// "--- Korvalis -- 5.4.00", "--- Datum    -- dd.mm.yyyy" for `datum` (yyyymmdd).
QStringList kv_kopfzeilen(int datum);
// A line of 60 "-".
QString kv_trennlinie();
// The end line of a transfer file (begins with "Co").
QString kv_endzeile();

// A text field: quotes become acute accents; ";" (the field separator) becomes
// ",", and line breaks become blanks, so that no field can break its record.
QString kv_text(const QString& wert);
// Any other value as the database holds it: integers plain, reals with "."
// and only the decimals they have (61.5, 0).
QString kv_feldwert(const QVariant& wert);

// A whole number that fits the integer columns.
bool kv_ganzzahl(const QString& text);
// True when the text holds control characters (a damaged file).
bool kv_steuerzeichen(const QString& text);
