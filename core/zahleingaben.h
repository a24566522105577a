#pragma once
// Numbers typed into fields: one reader per kind of value, used by the
// field check and for storing alike, so that what passes the check is what
// is stored.

#include <QString>

#include <optional>

// A plain decimal number: digits with at most one decimal comma or point,
// blanks around it allowed; no sign, no digit grouping, no exponent, no
// "nan" or "inf". At most `stellen` decimals when stellen >= 0.
std::optional<double> dezimal_lesen(const QString& text, int stellen = -1);

// A body weight in kg: 0 (not weighed) or from 10 to 300.
std::optional<double> gewicht_lesen(const QString& text);

// A fee in euros: 0 to 99999,99 with at most two decimals, rounded to cents.
std::optional<double> betrag_lesen(const QString& text);
// The fee as it is stored: two decimals with a point ("12345.67").
QString betrag_sql(double betrag);
