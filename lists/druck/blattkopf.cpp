/*
 * Draws the fixed frame every list sheet shares: a top rule, a title row in the large font, two
 * small rows of place, participant count, date and part name, and a rule at the frame's foot. It
 * also draws one table row of text cells with its grid lines. Both functions only append elements
 * to the Druckblatt through its text and linie methods, positioned by the druckrahmen constants,
 * so nothing depends on the output device.
 */
#include "lists/druck/blattkopf.h"

#include "lists/druck/listendaten.h"

using namespace druckrahmen;

double blatt_rahmen(Druckblatt& blatt, const Blattkopf& kopf)
{
    blatt.linie(links, oben, rechts, oben);
    const QFont gross = druckschrift(Schrift::Gross);
    const QFont klein = druckschrift(Schrift::Klein);
    // The title row takes 0.8 row units and each small row 0.45, so the header ends at oben + 1.8
    // row units; the 0.4 added on return starts the content 2.2 row units below the top rule.
    const double h1 = zeile * 0.8;
    const double h2 = zeile * 0.45;
    double y = oben + zeile * 0.1;
    // Columns as fractions of the drawing width (0–58 %, 60–84 %, 85–100 %) leave small gaps, so
    // elided texts never run into each other.
    blatt.text(QRectF(links, y, breite * 0.58, h1), kopf.wkbez, gross);
    blatt.text(QRectF(links + breite * 0.6, y, breite * 0.24, h1), kopf.akid, gross);
    blatt.text(QRectF(links + breite * 0.85, y, breite * 0.15, h1), kopf.gewk, gross);
    y += h1;
    blatt.text(QRectF(links + breite * 0.6, y, breite * 0.24, h2), kopf.wkort, klein);
    blatt.text(QRectF(links + breite * 0.85, y, breite * 0.15, h2),
               QString::number(kopf.teilnehmer) + QStringLiteral(" Teilnehmer "), klein);
    y += h2;
    blatt.text(QRectF(links + breite * 0.6, y, breite * 0.24, h2), kopf.datum, klein);
    blatt.text(QRectF(links + breite * 0.85, y, breite * 0.15, h2), blatt.teil, klein);
    y += h2;
    blatt.linie(links, unten, rechts, unten);
    return y + zeile * 0.4;
}

void tabellenzeile_malen(Druckblatt& blatt, double y, const QList<Tabellenspalte>& spalten, const QStringList& werte,
                         bool kopf, const QList<bool>& namen)
{
    const QFont schrift = druckschrift(Schrift::Klein, 1, kopf);
    // Inner cell margin on each side keeps text off the vertical grid lines.
    const double rand = 60;
    // Stops at the shorter list: extra values are dropped, and extra columns stay empty but still
    // get grid lines.
    for (int i = 0; i < spalten.size() && i < werte.size(); ++i) {
        const Tabellenspalte& s = spalten.at(i);
        const QRectF feld(links + s.von * spalte + rand, y, s.breite * spalte - 2 * rand, tabellenzeile);
        blatt.text(feld, werte.at(i), schrift, s.ausrichtung, i < namen.size() && namen.at(i));
    }
    if (spalten.isEmpty())
        return;
    const double x0 = links + spalten.first().von * spalte;
    const double x1 = links + (spalten.last().von + spalten.last().breite) * spalte;
    // Only header rows get a top rule; other rows rely on the bottom rule of the row above.
    if (kopf)
        blatt.linie(x0, y, x1, y);
    blatt.linie(x0, y + tabellenzeile, x1, y + tabellenzeile);
    // Columns are treated as adjacent: a line at each left edge, then one closing line at the last
    // column's right edge.
    for (const Tabellenspalte& s : spalten)
        blatt.linie(links + s.von * spalte, y, links + s.von * spalte, y + tabellenzeile);
    blatt.linie(x1, y, x1, y + tabellenzeile);
}
