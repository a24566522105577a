#pragma once
// Drawing helpers for the printed forms (weigh cards, weigh lists, receipts):
// positions and sizes in millimetres from the top left of an area of the page.

#include "core/laufzeitwerte.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <Qt>

class QPainter;
class QPrinter;
struct QrCode;

// "KORVALIS 5.4.00", the footer of every print.
QString programm_fuss();

QFont formularschrift(double punkt, bool fett = false);

class Formular {
public:
    Formular(QPrinter& drucker, QPainter& maler);

    // Moves the origin (mm from the top left of the printable area).
    void ursprung(QPointF mm) { m_ursprung = mm; }
    // The printable area of the page in mm.
    double seitenbreite() const;
    double seitenhoehe() const;

    void text(double x, double y, double breite, double hoehe, const QString& inhalt, const QFont& schrift,
              Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter);
    void rahmen(double x, double y, double breite, double hoehe, double staerke = 0.3);
    void linie(double x1, double y1, double x2, double y2, double staerke = 0.3);
    // The code's dark modules in a square of `seite` mm (its quiet zone of
    // four modules inside the square).
    void qr_code(double x, double y, double seite, const QrCode& code);
    // The footer line at the bottom of `hoehe`: program and version, with
    // `seite` > 0 "Seite" and the page number on the right.
    void fuss(double breite, double hoehe, int seite = 0);

private:
    QPointF punkt(double x, double y) const;

    QPrinter& m_drucker;
    QPainter& m_maler;
    double m_mm;
    QPointF m_ursprung;
};
