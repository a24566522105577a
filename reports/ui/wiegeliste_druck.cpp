/*
 * Builds the weigh list print job. Its paint lambda keeps its own copies of the head and the list,
 * so the job does not depend on the caller's objects. Each page repeats the head with the
 * organiser's box and the column titles. It then draws up to je_seite rows of names, the grid that
 * frames them and the page footer. Rows carry only the name and first name; the other columns stay
 * empty for entries at the scale.
 */
#include "reports/ui/wiegeliste_druck.h"

#include "reports/ui/formular.h"

#include <QPainter>
#include <QPrinter>

namespace {

// x and breite are in Formular's units. The columns touch each other: 0+55=55, 55+45=100,
// 100+25=125, and the last one ends at 183.
struct Spalte {
    QString titel;
    double x, breite;
};

const double zeilenhoehe = 8;
// The column title row starts here; participant rows follow, each zeilenhoehe high.
const double tabelle_oben = 52;

QList<Spalte> spalten()
{
    return {{QStringLiteral("Name"), 0, 55},
            {QStringLiteral("Vorname"), 55, 45},
            {QStringLiteral("Gew.-Kl."), 100, 25},
            {QStringLiteral("Kontrolle / Bemerkung"), 125, 58}};
}

void kopf_malen(Formular& f, const Listenkopf& kopf, const Wiegeliste& w, double breite)
{
    f.text(0, 0, breite, 8, kopf.bezeichnung, formularschrift(14, true));
    f.text(0, 8, 40, 8, QStringLiteral("Wiegeliste"), formularschrift(14, true));
    f.text(40, 8, 70, 8, w.altersklasse, formularschrift(14, true));
    f.text(0, 16, 110, 6, kopf.datum_ort(), formularschrift(10));
    f.text(0, 24, 110, 7, w.verein, formularschrift(12, true));
    f.text(0, 31, 110, 6, w.los, formularschrift(11));

    // The organiser's box is 70 wide and sits against the right edge. It has two lines to write
    // on, for the count and the check.
    const double bx = breite - 70;
    f.rahmen(bx, 8, 70, 29);
    f.text(bx + 1.5, 8.5, 67, 5, QStringLiteral("Sichtvermerk Ausrichter für Meldung/Startgeld"), formularschrift(7));
    f.text(bx + 1.5, 16, 20, 6, QStringLiteral("Anzahl"), formularschrift(9));
    f.linie(bx + 22, 21.5, bx + 68, 21.5, 0.2);
    f.text(bx + 1.5, 26, 20, 6, QStringLiteral("Kontrolle"), formularschrift(9));
    f.linie(bx + 22, 31.5, bx + 68, 31.5, 0.2);

    f.text(0, 40, breite, 5, QStringLiteral("Felder werdem vom KR an der Waage ausgefüllt !"), formularschrift(9));
    f.text(0, 45, breite, 5, QStringLiteral("Nicht anwesende streichen - fehlende Teilnehmer ergänzen"),
           formularschrift(9));

    for (const Spalte& s : spalten())
        f.text(s.x + 1, tabelle_oben, s.breite - 2, zeilenhoehe, s.titel, formularschrift(10, true));
}

void zeile_malen(Formular& f, const Wiegeliste::Zeile& z, double y)
{
    const QList<Spalte> sp = spalten();
    f.text(sp[0].x + 1, y, sp[0].breite - 2, zeilenhoehe, z.name, formularschrift(10));
    f.text(sp[1].x + 1, y, sp[1].breite - 2, zeilenhoehe, z.vorname, formularschrift(10));
}

// Horizontal lines are drawn every zeilenhoehe from von to bis; the 0.01 absorbs floating-point
// drift in the summed y. The top line is thicker. Vertical lines go at each column's left edge and
// at the page width.
void gitter_malen(Formular& f, double von, double bis, double breite)
{
    for (double y = von; y <= bis + 0.01; y += zeilenhoehe)
        f.linie(0, y, breite, y, y == von ? 0.4 : 0.2);
    for (const Spalte& s : spalten())
        f.linie(s.x, von, s.x, bis, 0.2);
    f.linie(breite, von, breite, bis, 0.2);
}

} // namespace

Druckauftrag wiegeliste_druck(const Listenkopf& kopf, const Wiegeliste& liste)
{
    Druckauftrag a;
    a.name = QStringLiteral("Wiegeliste");
    a.malen = [kopf, liste](QPrinter& drucker, QPainter& maler) {
        Formular f(drucker, maler);
        const double breite = f.seitenbreite();
        const double hoehe = f.seitenhoehe();
        // Rows that fit below the title row, leaving 6 at the bottom. For example, a height of 277
        // gives (277-6-52-8)/8 = 26.375, so 26 rows.
        const int je_seite = int((hoehe - 6 - tabelle_oben - zeilenhoehe) / zeilenhoehe);
        int seite = 0;
        // An empty list runs no loop pass, so nothing is painted.
        for (int erste = 0; erste < liste.zeilen.size(); erste += je_seite) {
            // A new page comes before every page except the first.
            if (seite++ > 0)
                drucker.newPage();
            kopf_malen(f, kopf, liste, breite);
            const int anzahl = int(qMin<qsizetype>(je_seite, liste.zeilen.size() - erste));
            double y = tabelle_oben + zeilenhoehe;
            for (int i = 0; i < anzahl; ++i, y += zeilenhoehe)
                zeile_malen(f, liste.zeilen.at(erste + i), y);
            // The grid runs from the top of the first row to the y after the last row, so its
            // bottom line closes the last row.
            gitter_malen(f, tabelle_oben + zeilenhoehe, y, breite);
            // seite has already been incremented, so page numbers start at 1.
            f.fuss(breite, hoehe, seite);
        }
    };
    return a;
}
