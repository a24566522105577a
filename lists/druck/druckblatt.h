#pragma once
// A printed sheet as the list printing lays it out: texts, lines, boxes and
// circles in hundredths of a millimetre on an A4 portrait page. The layout is
// computed once, independent of the device; painting only scales it. Tests
// read the elements to check that nothing overlaps.

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

// The page frame: left and top margins of 5 % of the page, a drawing area of
// 90 % of width and height, the row unit a 32nd of the drawing height.
namespace druckrahmen {
constexpr double seite_breite = 21000;
constexpr double seite_hoehe = 29700;
constexpr double links = seite_breite * 0.05;
constexpr double oben = seite_hoehe * 0.05;
constexpr double breite = seite_breite * 0.9;
constexpr double hoehe = seite_hoehe * 0.9;
constexpr double rechts = links + breite;
constexpr double unten = oben + hoehe;
constexpr double zeile = hoehe / 32;
// Column unit of the tables.
constexpr double spalte = (breite - breite / 30) / 11;
// Width of the lines.
constexpr double strich = 25;
} // namespace druckrahmen

// The three font sizes grow with the row unit: names and results, the
// second header line, the title.
enum class Schrift { Klein, Mittel, Gross };

// The font of a size, scaled (0 < faktor <= 1) where a sheet had to shrink.
QFont druckschrift(Schrift schrift, double faktor = 1, bool fett = false);

struct Druckelement {
    enum class Art { Text, Linie, Kasten, Kreis };
    Art art = Art::Text;
    QRectF feld;     // Text: the space the text takes; Kasten, Kreis: the outline
    QLineF linie;    // Linie
    QString text;
    QFont schrift;
    bool name = false;   // a participant's name or club (checked for overlaps)
    bool fuellen = false; // Kasten, Kreis: filled white so lines under it vanish
};

struct Druckblatt {
    QString teil;  // part name of the header ("Hauptrunde", ...)
    QList<Druckelement> elemente;

    // A text in `feld`, shortened with "…" to its width; the element keeps the
    // space the shortened text really takes. Empty texts add nothing.
    void text(const QRectF& feld, const QString& inhalt, const QFont& schrift, Qt::Alignment ausrichtung = Qt::AlignLeft,
              bool name = false);
    void linie(double x1, double y1, double x2, double y2);
    void kasten(const QRectF& feld, bool fuellen = false);
    void kreis(const QRectF& feld);

    QList<const Druckelement*> texte() const;
};

// One print job: one weight class with its sheets.
struct Listenauftrag {
    QString titel;
    QList<Druckblatt> blaetter;
};
