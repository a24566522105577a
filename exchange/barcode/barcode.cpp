/*
 * Turns label barcodes back into plain text and maintains the table bc_convert that maps
 * replacement characters to plain ones. convbarc2text walks the barcode and passes each character
 * after a "%" to barc2char, which asks the table. The check, save and delete functions serve the
 * table window, where sonderzeichen_pruefen is meant to pass before sonderzeichen_speichern runs.
 */
#include "exchange/barcode/barcode.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"

QString barcode_zeichensatz()
{
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+- /");
}

QString barc2char(Tdm& dm, const QString& c)
{
    // "B" is answered before the table is read, so a row with CDBARC "B" is never used.
    if (c == QLatin1String("B"))
        return QStringLiteral(" ");
    // a "%" at the end has no replacement; the default of CDBARC must not answer for it
    if (c.isEmpty())
        return QString();
    auto q = dm.abfrage(Sql("select CDORG from bc_convert where CDBARC = ?", {c}));
    if (!q || !q->next())
        return QString();
    const QString org = rtrim(q->value(0).toString());
    // A second row with the same CDBARC makes the answer ambiguous, so none is given; a single row
    // with CDORG "Ä  " gives "Ä".
    return q->next() ? QString() : org;
}

Barcodetext convbarc2text(Tdm& dm, const QString& barcode)
{
    Barcodetext ergebnis;
    for (qsizetype i = 0; i < barcode.size(); ++i) {
        if (barcode.at(i) != QLatin1Char('%')) {
            ergebnis.text += barcode.at(i);
            continue;
        }
        // Example: in "A%BC" the "B" is taken here and skipped by the increment, which yields "A
        // C". A trailing "%" gives an empty replacement.
        const QString ersatz = barcode.mid(i + 1, 1);
        ++i;
        const QString zeichen = barc2char(dm, ersatz);
        if (zeichen.isEmpty())
            ergebnis.nicht_umsetzbar.append(ersatz);
        else
            ergebnis.text += zeichen;
    }
    return ergebnis;
}

void melde_nicht_umsetzbar(const QString& c)
{
    zeige_meldung(QStringLiteral("Zeichen nicht umsetzbar (") + c + QLatin1Char(')'), QStringLiteral("W"));
}

Sonderzeichenpruefung sonderzeichen_pruefen(Tdm& dm, const Sonderzeichen& z, bool neu)
{
    // The checks run in this order and the first failure wins, so a row with both fields empty
    // blames the plain character.
    if (rtrim(z.org).isEmpty())
        return {21001, true};
    if (neu && dm.anzahl_Saetze(Sql("select * from bc_convert where CDORG = ?", {z.org})) > 0)
        return {18001, true};
    if (z.barc.isEmpty())
        return {21001, false};
    if (z.barc.size() != 1 || z.barc == QLatin1String("B") || z.barc == QLatin1String(" ")
        || !barcode_zeichensatz().contains(z.barc))
        return {21005, false};
    if (dm.anzahl_Saetze(Sql("select * from bc_convert where CDBARC = ? and CDORG <> ?", {z.barc, z.org})) > 0)
        return {18001, false};
    return {};
}

bool sonderzeichen_speichern(Tdm& dm, const Sonderzeichen& z, bool neu)
{
    if (neu)
        return dm.Execute_SQL(Sql("insert into bc_convert (CDORG, CDBARC) values (?, ?)", {z.org, z.barc}));
    return dm.Execute_SQL(Sql("update bc_convert set CDBARC = ? where CDORG = ?", {z.barc, z.org}));
}

bool sonderzeichen_loeschen(Tdm& dm, const QString& org)
{
    return dm.Execute_SQL(Sql("delete from bc_convert where CDORG = ?", {org}));
}
