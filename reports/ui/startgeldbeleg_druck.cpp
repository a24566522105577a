/*
 * Lays out entry-fee receipts with Formular, one per page. The job's painting function draws them
 * in order and starts a new page before each one after the first. Vertical positions are running
 * millimetre offsets, so the header and text lists can have any number of lines.
 */
#include "reports/ui/startgeldbeleg_druck.h"

#include "reports/ui/formular.h"

#include <QPainter>
#include <QPrinter>

namespace {

void beleg_malen(Formular& f, const Startgeldbeleg& b, double breite, double hoehe)
{
    f.text(0, 0, breite, 8, b.bezeichnung, formularschrift(14, true));
    f.text(0, 8, breite, 9, QStringLiteral("Startgeldbeleg"), formularschrift(16, true));
    double y = 19;
    for (const QString& zeile : b.kopf) {
        f.text(0, y, breite, 6, zeile, formularschrift(10));
        y += 6;
    }
    // Place and date are right-aligned 4 mm below the header lines. y then advances 14 mm, past
    // that row plus a gap.
    f.text(0, y + 4, breite, 6, b.ort_datum, formularschrift(10), Qt::AlignRight | Qt::AlignVCenter);
    y += 14;
    f.text(0, y, breite, 8, b.verein, formularschrift(13, true));
    f.text(0, y + 8, breite, 6, b.los, formularschrift(10));
    f.text(0, y + 14, breite, 6, b.anzahl, formularschrift(10));
    y += 26;
    f.text(0, y, breite, 8, b.betrag, formularschrift(12, true));
    y += 14;
    for (const QString& zeile : b.texte) {
        f.text(0, y, breite, 7, zeile, formularschrift(10));
        y += 7;
    }
    f.fuss(breite, hoehe);
}

} // namespace

Druckauftrag startgeldbelege_druck(const QList<Startgeldbeleg>& belege)
{
    Druckauftrag a;
    a.name = QStringLiteral("Startgeldbeleg");
    // The receipts are copied into the lambda, so the job does not depend on the caller's list.
    a.malen = [belege](QPrinter& drucker, QPainter& maler) {
        Formular f(drucker, maler);
        for (int i = 0; i < belege.size(); ++i) {
            if (i > 0)
                drucker.newPage();
            // The page size is taken from the printer for each receipt.
            beleg_malen(f, belege.at(i), f.seitenbreite(), f.seitenhoehe());
        }
    };
    return a;
}
