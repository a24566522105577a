#pragma once
// Text files exchanged with other installations and with the software clubs
// use: read in the encoding a file is written in, decided for the whole file
// (UTF-16 or UTF-8 by their byte-order mark, UTF-8 when the bytes are valid
// UTF-8, otherwise Windows-1252), with CR LF or LF line ends; written by the
// Textschreiber of the core. A file whose lines disagree (some UTF-8, some
// Windows-1252) is refused rather than read half wrong: the message names the
// first line that does not fit.

#include "core/textschreiber.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The largest file an import reads; a larger one is refused with its reason.
constexpr qint64 text_hoechstgroesse = 64 * 1024 * 1024;

// What a file's bytes hold as text.
struct Textlesung {
    QStringList zeilen;          // the empty piece after a final line end is no line
    QString zeichensatz;         // "UTF-8", "UTF-16", "UTF-32" or "Windows-1252"
    bool offenes_ende = false;   // the last line has no line end: the file may have been cut there
    QString fehler;              // why the bytes fit no encoding, naming the line; empty when they fit
};
Textlesung text_lesen(const QByteArray& daten);

// The lines of a file's bytes as text_lesen decides them; lines that do not
// fit are decoded as Windows-1252 (for tests and samples that need no check).
QStringList text_zeilen(const QByteArray& daten, Kodierung* erkannt = nullptr);
// Bytes as text: in the named character set when one is given and known,
// otherwise as text_lesen decides.
QString text_dekodieren(const QByteArray& daten, const QString& zeichensatz = QString(),
                        Kodierung* erkannt = nullptr);

// A file read and decoded; nullopt (and the reason in `fehler`) when it
// cannot be read, is larger than text_hoechstgroesse or fits no encoding.
std::optional<Textlesung> textdatei_lesen(const QString& pfad, QString* fehler = nullptr);
// The lines of such a file.
std::optional<QStringList> lies_textdatei(const QString& pfad, QString* fehler = nullptr,
                                          Kodierung* erkannt = nullptr);
