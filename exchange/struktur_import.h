#pragma once
// Structured entry files whose layout an import type of the settings
// describes (section `import_typen`, one section "import_" + type each): the
// type is recognised by marker texts; "INI" types cut records and fields out
// of the lines by delimiters into three record kinds and join them into grid
// rows by source codes, "XML" types scan tags. Both fill the grid of the
// universal import.

#include "exchange/meldungen_lesen.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

struct Importtyp {
    QString name;
    QStringList ids;               // every marker must occur in some line
    QString bez;
    QString funktion;              // "INI" or "XML"
    // INI
    QString zeilen_grenze, satz_prefix, satz_beginn, satz_ende, feld_trenner;
    int feld_beginn = 0, feld_ende = 0;      // characters cut from every field
    QString inhalt[3];                       // section markers of the kinds 1 to 3
    QList<QPair<QString, int>> kopfwerte;    // header value n+1: marker, length (length 0 = dropped)
    QHash<int, int> felder_plaetze;                   // kind * 100 + field -> slot code kind * 10 + slot
    QString quellen[10];                     // sources of grid columns 1 to 10 (KV1 .. KV10)
    // XML
    QString tag_beginn, tag_ende, exec;
};

// The types listed in `import_typen` ("1", "2" ... up to the first missing key).
QList<Importtyp> importtypen_aus_einstellungen();
Importtyp importtyp_lesen(const QString& name);

// The first type whose markers all occur in the lines.
std::optional<Importtyp> importtyp_erkennen(const QStringList& zeilen, const QList<Importtyp>& typen);

// The INI parser: one grid row per kind-3 record. Every kind holds as many
// records as the file has; slots outside their kind are ignored. A source
// the file does not hold (a join without match) gives "*****", which the
// row check refuses. With `offenes_ende` (no line end after the last line) a
// participant record in the last line carries the hidden mark of a row that
// may be cut (meldungen_lesen.h); such a line that lacks its record end is a
// damaged row rather than no record.
QList<Meldezeile> struktur_ini_lesen(const QStringList& zeilen, const Importtyp& typ, bool offenes_ende = false);
// The tag scanner: a row at every `exec` tag with the current values; a
// participant begun but not closed when the file ends is a damaged row.
QList<Meldezeile> struktur_xml_lesen(const QStringList& zeilen, const Importtyp& typ);
