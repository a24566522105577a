#pragma once
// Label barcodes carry only upper-case letters, digits and "+- /"; any other
// character is written as "%" and a replacement character, and the table
// bc_convert says which character a replacement stands for, so that an
// organiser can adapt it. "%B" always stands for a blank.

#include <QList>
#include <QString>

class Tdm;

// The characters a barcode holds as they are.
QString barcode_zeichensatz();

// The plain character for a replacement character: the CDORG (trailing
// blanks removed) of the one row with that CDBARC; a blank for "B". Empty
// when no single row has it (none, several, an empty c).
QString barc2char(Tdm& dm, const QString& c);

struct Barcodetext {
    QString text;
    // Replacement characters that could not be decoded, in order (an empty
    // one for a "%" at the end); they are left out of the text.
    QStringList nicht_umsetzbar;
};
Barcodetext convbarc2text(Tdm& dm, const QString& barcode);

// The warning box for one character that could not be decoded.
void melde_nicht_umsetzbar(const QString& c);

// --- the table ---

struct Sonderzeichen {
    QString org;    // CDORG
    QString barc;   // CDBARC
};
// The check of a row before it is saved: 21001 an empty field; 21005 a
// replacement that is not one character of the barcode set or is "B" (which
// always means a blank); 18001 the plain character exists already (new row)
// or the replacement is used by another row.
struct Sonderzeichenpruefung {
    int meldung = 0;          // 0 when the row may be saved
    bool original = false;    // the plain character is at fault, else the replacement
};
Sonderzeichenpruefung sonderzeichen_pruefen(Tdm& dm, const Sonderzeichen& z, bool neu);
// Insert, or update of the row with CDORG `z.org`.
bool sonderzeichen_speichern(Tdm& dm, const Sonderzeichen& z, bool neu);
bool sonderzeichen_loeschen(Tdm& dm, const QString& org);
