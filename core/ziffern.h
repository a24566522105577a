#pragma once
// The digits of a text read as one number: the settings reader and the helpers
// both need it, so it lives apart from either.

#include <QString>
#include <QtGlobal>

// Every decimal digit of the text in order, all other characters skipped;
// stops growing before the value would overflow. 0 without digits.
qint64 ziffern_zahl(const QString& text);
