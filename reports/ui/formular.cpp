/*
 * Draws forms onto printer pages in millimetres. Formular adds a movable origin to each position,
 * scales it to device pixels by the printer's resolution, and draws through the caller's QPainter.
 * The painter must be active on that same printer. The form holds references to both, so it must
 * not outlive them.
 */
#include "reports/ui/formular.h"

#include "core/ui/programmversion.h"
#include "reports/qrcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPrinter>

QString programm_fuss()
{
    return QStringLiteral("KORVALIS ") + programm_version();
}

QFont formularschrift(double punkt, bool fett)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(punkt);
    f.setBold(fett);
    return f;
}

// m_mm is the device pixels per millimetre: at 600 dpi it is 600 / 25.4 ≈ 23.6.
Formular::Formular(QPrinter& drucker, QPainter& maler)
    : m_drucker(drucker)
    , m_maler(maler)
    , m_mm(drucker.resolution() / 25.4)
{
}

double Formular::seitenbreite() const
{
    return m_drucker.pageLayout().paintRect(QPageLayout::Millimeter).width();
}

double Formular::seitenhoehe() const
{
    return m_drucker.pageLayout().paintRect(QPageLayout::Millimeter).height();
}

QPointF Formular::punkt(double x, double y) const
{
    // The origin is added before scaling. With origin (10, 10) and point (5, 0) at 300 dpi, the
    // result is about (177.2, 118.1) pixels.
    return QPointF((m_ursprung.x() + x) * m_mm, (m_ursprung.y() + y) * m_mm);
}

void Formular::text(double x, double y, double breite, double hoehe, const QString& inhalt, const QFont& schrift,
                    Qt::Alignment ausrichtung)
{
    const QRectF feld(punkt(x, y), QSizeF(breite * m_mm, hoehe * m_mm));
    m_maler.setFont(schrift);
    // Text wider than the field is cut with an ellipsis instead of running over. The metrics come
    // from the printer, so widths match the device resolution.
    const QString gekuerzt = QFontMetricsF(schrift, &m_drucker).elidedText(inhalt, Qt::ElideRight, feld.width());
    m_maler.drawText(feld, int(ausrichtung), gekuerzt);
}

void Formular::rahmen(double x, double y, double breite, double hoehe, double staerke)
{
    m_maler.setPen(QPen(Qt::black, staerke * m_mm));
    m_maler.setBrush(Qt::NoBrush);
    m_maler.drawRect(QRectF(punkt(x, y), QSizeF(breite * m_mm, hoehe * m_mm)));
}

void Formular::linie(double x1, double y1, double x2, double y2, double staerke)
{
    m_maler.setPen(QPen(Qt::black, staerke * m_mm));
    m_maler.drawLine(punkt(x1, y1), punkt(x2, y2));
}

void Formular::qr_code(double x, double y, double seite, const QrCode& code)
{
    constexpr int ruhezone = 4;
    // Module size example: a 21-module code in a 36 mm square gives 36 / (21 + 8) ≈ 1.24 mm per
    // module.
    const double modul = seite / (code.breite + 2 * ruhezone);
    // one path of horizontal runs: filled at once, it shows no seams between modules
    QPainterPath pfad;
    for (int zeile = 0; zeile < code.breite; ++zeile) {
        // The column advances inside the loop: a light module steps by one, and a run of dark
        // modules is used up by the while loop.
        for (int spalte = 0; spalte < code.breite;) {
            if (!code.modul(spalte, zeile)) {
                ++spalte;
                continue;
            }
            const int anfang = spalte;
            while (spalte < code.breite && code.modul(spalte, zeile))
                ++spalte;
            // The position goes through punkt and so gets the origin; the size is only scaled,
            // because a size has no origin.
            pfad.addRect(QRectF(punkt(x + (ruhezone + anfang) * modul, y + (ruhezone + zeile) * modul),
                                QSizeF((spalte - anfang) * modul * m_mm, modul * m_mm)));
        }
    }
    // The winding rule keeps any overlap of the rectangles filled instead of cancelling it out.
    pfad.setFillRule(Qt::WindingFill);
    m_maler.fillPath(pfad, Qt::black);
}

void Formular::fuss(double breite, double hoehe, int seite)
{
    const QFont schrift = formularschrift(7);
    // The rule sits 4.5 mm above the bottom, and the text is drawn in the 4 mm band below it.
    linie(0, hoehe - 4.5, breite, hoehe - 4.5, 0.2);
    text(0, hoehe - 4, breite, 4, programm_fuss(), schrift);
    // The same band is drawn a second time, right-aligned, so the page number sits opposite the
    // program text.
    if (seite > 0)
        text(0, hoehe - 4, breite, 4, QStringLiteral("Seite ") + QString::number(seite), schrift,
             Qt::AlignRight | Qt::AlignVCenter);
}
