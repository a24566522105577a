#pragma once
// Text files exchanged with other installations: read in Windows-1252 or
// UTF-8 (recognised by its byte-order mark or by being valid UTF-8), with CR LF
// or LF line ends; written by the Textschreiber of the core.

#include "core/textschreiber.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The lines of a file's bytes; a last line without line end counts, the empty
// piece after a final line end does not.
QStringList text_zeilen(const QByteArray& daten, Kodierung* erkannt = nullptr);
// Bytes as text: in the named character set when one is given and known,
// otherwise UTF-8 (with or without byte-order mark) or Windows-1252.
QString text_dekodieren(const QByteArray& daten, const QString& zeichensatz = QString(),
                        Kodierung* erkannt = nullptr);

// The lines of a file; nullopt (and the reason in `fehler`) when it cannot be read.
std::optional<QStringList> lies_textdatei(const QString& pfad, QString* fehler = nullptr,
                                          Kodierung* erkannt = nullptr);
