/*
 * Draws weigh cards. karte_malen lays out one card from the Formular origin: a title, five
 * labelled rows, an optional QR code, referee boxes and the start number. The single-card job uses
 * a card-sized page whose margins place the origin. The A4 job has no margins and moves the origin
 * to four places per sheet.
 */
#include "reports/ui/startkarte_druck.h"

#include "reports/qrcode.h"
#include "reports/ui/formular.h"

#include <QPainter>
#include <QPrinter>

namespace {

constexpr double karte_breite = 148.5;
constexpr double karte_hoehe = 104.8;
constexpr double kartenrand = 10;
// The inner area is 128.5 × 84.8 mm.
constexpr double innen_breite = karte_breite - 2 * kartenrand;
constexpr double innen_hoehe = karte_hoehe - 2 * kartenrand;
// The QR code of the participant's page, right of the data rows.
constexpr double qr_seite = 36;

// The referee's box: weight class and signature to fill in at the scale.
void kr_feld(Formular& f, double x, double y, double breite)
{
    // The 27 mm box holds a small heading and two label-and-line pairs; the lines sit at 16 and
    // 25.5 mm.
    f.rahmen(x, y, breite, 27);
    f.text(x + 1.5, y + 0.5, breite - 3, 5, QStringLiteral("vom KR auszufüllen"), formularschrift(7));
    f.text(x + 1.5, y + 7, breite - 3, 5, QStringLiteral("Gewichtsklasse"), formularschrift(9));
    f.linie(x + 1.5, y + 16, x + breite - 1.5, y + 16, 0.2);
    f.text(x + 1.5, y + 17, breite - 3, 5, QStringLiteral("Unterschrift KR"), formularschrift(9));
    f.linie(x + 1.5, y + 25.5, x + breite - 1.5, y + 25.5, 0.2);
}

// One card in the area from the current origin (inside the card's margins).
void karte_malen(Formular& f, const Startkarte& k, int kr_felder)
{
    const QFont titel = formularschrift(16, true);
    f.text(0, 0, innen_breite, 9, QStringLiteral("Wiegekarte"), titel);
    // The age class shares the title band, right-aligned.
    f.text(0, 0, innen_breite, 9, k.altersklasse, titel, Qt::AlignRight | Qt::AlignVCenter);
    f.linie(0, 10, innen_breite, 10);
    const QList<QPair<QString, QString>> zeilen = {{QStringLiteral("Name:"), k.name},
                                                   {QStringLiteral("Jahrgang:"), k.jahrgang},
                                                   {QStringLiteral("Verein"), k.verein},
                                                   {QStringLiteral("Verband"), k.verband},
                                                   {QStringLiteral("Los-Nr."), k.los}};
    const std::optional<QrCode> code = qr_code(k.seite);
    // Values stop left of the QR code when there is one: 128.5 − 25 − 36 = 67.5 mm wide, or 103.5
    // mm without it.
    const double wert_breite = innen_breite - 25 - (code ? qr_seite : 0);
    double y = 12.5;
    for (const auto& [beschriftung, wert] : zeilen) {
        f.text(0, y, 24, 7, beschriftung, formularschrift(9));
        // Only the name value is bold, chosen by comparing the label text.
        f.text(25, y, wert_breite, 7, wert, formularschrift(11, beschriftung == QLatin1String("Name:")));
        y += 7;
    }
    // The code is drawn 2 mm smaller than its reserved space and shifted 2 mm right: a 34 mm
    // square at x 94.5, leaving a gap to the values.
    if (code)
        f.qr_code(innen_breite - qr_seite + 2, 11.5, qr_seite - 2, *code);
    const double kasten_y = 50.5;
    const double nummer_breite = kr_felder > 1 ? 28 : 44;
    // One box: (128.5 − 44 − 2) / 1 = 82.5 mm. Two boxes: (128.5 − 28 − 4) / 2 = 48.25 mm.
    // Stepping by width plus 2 mm leaves a 2 mm gap before the number area in both cases.
    const double feld_breite = (innen_breite - nummer_breite - 2 * kr_felder) / kr_felder;
    for (int i = 0; i < kr_felder; ++i)
        kr_feld(f, i * (feld_breite + 2), kasten_y, feld_breite);
    const double nx = innen_breite - nummer_breite;
    f.text(nx, kasten_y, nummer_breite, 6, QStringLiteral("Start-Nr."), formularschrift(8),
           Qt::AlignHCenter | Qt::AlignVCenter);
    // Next to two boxes the narrower number area gets a 15 pt number instead of 20 pt.
    f.text(nx, kasten_y + 6, nummer_breite, 14, k.startnummer, formularschrift(kr_felder > 1 ? 15 : 20, true),
           Qt::AlignHCenter | Qt::AlignVCenter);
    // The footer sits at the bottom of the inner area, not of the card.
    f.fuss(innen_breite, innen_hoehe);
}

} // namespace

Druckauftrag startkarte_druck(const Startkarte& karte)
{
    Druckauftrag a;
    a.name = QStringLiteral("Wiegekarte");
    // The size is given short side first, and Landscape turns it into the card's 148.5 mm width.
    a.format = QPageSize(QSizeF(karte_hoehe, karte_breite), QPageSize::Millimeter, QStringLiteral("Wiegekarte"),
                         QPageSize::ExactMatch);
    a.lage = QPageLayout::Landscape;
    // Ten-millimetre margins put the Formular origin at the inner area's corner.
    a.raender = QMarginsF(kartenrand, kartenrand, kartenrand, kartenrand);
    a.malen = [karte](QPrinter& drucker, QPainter& maler) {
        Formular f(drucker, maler);
        karte_malen(f, karte, 1);
    };
    return a;
}

Druckauftrag startkarten_a4_druck(const QList<Startkarte>& karten)
{
    Druckauftrag a;
    a.name = QStringLiteral("Wiegekarten");
    a.lage = QPageLayout::Landscape;
    a.raender = QMarginsF(0, 0, 0, 0);
    a.malen = [karten](QPrinter& drucker, QPainter& maler) {
        Formular f(drucker, maler);
        for (int i = 0; i < karten.size(); ++i) {
            // A new sheet starts after every fourth card.
            if (i > 0 && i % 4 == 0)
                drucker.newPage();
            const int platz = i % 4;
            // The place gives the column (platz % 2) and the row (platz / 2). Place 3 puts the
            // origin at (158.5, 115) mm. Rows are 105 mm apart, not the 104.8 mm card height.
            f.ursprung(QPointF((platz % 2) * karte_breite + kartenrand, (platz / 2) * 105.0 + kartenrand));
            // A4 cards get two referee boxes and the smaller start number.
            karte_malen(f, karten.at(i), 2);
        }
    };
    return a;
}
