/*
 * Builds a sheet's device-independent element list. druckschrift derives every font from the row
 * unit, and each Druckblatt method appends one element. Text is measured and elided first, so its
 * stored rectangle is the space the text really takes, which is what the overlap checks read back
 * through texte.
 */
#include "lists/druck/druckblatt.h"

#include <QFontMetricsF>

#include <cmath>

QFont druckschrift(Schrift schrift, double faktor, bool fett)
{
    // About 8, 12 and 16 points at full size.
    const double anteil = schrift == Schrift::Klein ? 0.334 : schrift == Schrift::Mittel ? 0.5 : 0.667;
    QFont f(QStringLiteral("Arial"));
    // Pixel size in frame units: the row unit is 29700 × 0.9 / 32 ≈ 835.3, so the full-size small
    // font is round(835.3 × 0.334) = 279. The clamp to 1 keeps a tiny faktor from yielding a
    // zero-sized font.
    f.setPixelSize(std::max(1, int(std::lround(druckrahmen::zeile * anteil * faktor))));
    // Unhinted metrics scale exactly, so the layout holds on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(fett || schrift == Schrift::Gross);
    return f;
}

void Druckblatt::text(const QRectF& feld, const QString& inhalt, const QFont& schrift, Qt::Alignment ausrichtung,
                      bool name)
{
    if (inhalt.isEmpty() || feld.width() <= 0)
        return;
    const QFontMetricsF fm(schrift);
    const QString kurz = fm.elidedText(inhalt, Qt::ElideRight, feld.width());
    // If the field is too narrow even for the ellipsis, the elided text can come back empty, and
    // then nothing is added.
    if (kurz.isEmpty())
        return;
    // Alignment only moves the text inside the field; the width is clamped so a right- or
    // centre-aligned text never starts left of the field.
    const double w = std::min(fm.horizontalAdvance(kurz), feld.width());
    const double h = fm.ascent() + fm.descent();
    double x = feld.left();
    if (ausrichtung & Qt::AlignRight)
        x = feld.right() - w;
    else if (ausrichtung & Qt::AlignHCenter)
        x = feld.center().x() - w / 2;
    Druckelement e;
    e.art = Druckelement::Art::Text;
    // Height is ascent plus descent, centred on the field's middle; painting later puts the
    // baseline at the top plus the ascent.
    e.feld = QRectF(x, feld.center().y() - h / 2, w, h);
    e.text = kurz;
    e.schrift = schrift;
    e.name = name;
    elemente.append(e);
}

void Druckblatt::linie(double x1, double y1, double x2, double y2)
{
    Druckelement e;
    e.art = Druckelement::Art::Linie;
    e.linie = QLineF(x1, y1, x2, y2);
    elemente.append(e);
}

void Druckblatt::kasten(const QRectF& feld, bool fuellen)
{
    Druckelement e;
    e.art = Druckelement::Art::Kasten;
    e.feld = feld;
    e.fuellen = fuellen;
    elemente.append(e);
}

void Druckblatt::kreis(const QRectF& feld)
{
    Druckelement e;
    e.art = Druckelement::Art::Kreis;
    e.feld = feld;
    e.fuellen = true;
    elemente.append(e);
}

QList<const Druckelement*> Druckblatt::texte() const
{
    QList<const Druckelement*> t;
    for (const Druckelement& e : elemente)
        if (e.art == Druckelement::Art::Text)
            t.append(&e);
    return t;
}
