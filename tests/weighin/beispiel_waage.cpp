// Sample pictures of the weigh-in windows: the weigh-in with the weighing
// panel open after a start card, the division of an age class, and the
// character table of the label barcodes.
#include "core/hilfen.h"
#include "exchange/barcode/ui/tfrmsonderzeichen.h"
#include "core/ui/sqlgrid.h"
#include "masterdata/ui/anbindung.h"
#include "tests/support/beispielbild.h"
#include "tests/support/testdatenbank.h"
#include "weighin/ui/tfrmeinteilung.h"
#include "weighin/ui/tfrmwaage.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <cstdio>

namespace {

// Builds the competition the pictures show and returns the start number of the one U18 participant
// weighed in the first picture.
int turnier(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Bezirkseinzelmeisterschaft"));
    t.altersklasse(QStringLiteral("U18"), 2007, 2009, QStringLiteral("M"));
    for (const char* gewk : {"-60", "-66", "-73", "-81", "+81"})
        t.gewichtsklasse(QStringLiteral("U18"), QString::fromLatin1(gewk));
    t.altersklasse(QStringLiteral("U9"), 2017, 2018, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U9"), QStringLiteral("alle"));
    t.verein(1, QStringLiteral("JC Nordstadt"), QStringLiteral("NJV"));
    t.verein(2, QStringLiteral("TSV Südhafen"), QStringLiteral("HJV"));
    const int stnr = t.starter(QStringLiteral("Adler"), QStringLiteral("Benedikt"), QStringLiteral("U18"),
                               QStringLiteral("-66"), 1, 2008);
    // Six U9 children of different weights, so that the division window has a list to show.
    const QList<QPair<QString, double>> kinder = {{"Abel", 21.3}, {"Bode", 22.8}, {"Cuno", 23.1},
                                                  {"Dahl", 25.6}, {"Ertl", 26.0}, {"Falk", 29.4}};
    for (const auto& [name, gewicht] : kinder) {
        const int nr = t.starter(name, QStringLiteral("Kim"), QStringLiteral("U9"), QStringLiteral("alle"), 2, 2017);
        // starter() takes no weight, so the weight is set afterwards; competition 1 is the one
        // created above.
        t.ausfuehren(Sql("update starter set STGEWN = ? where STWKNR = 1 and STSTNR = ?", {gewicht, nr}));
    }
    return stnr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // German number format, so the weight typed as "66,4" is read with its decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok()) {
        std::fprintf(stderr, "Datenbank: %s\n", qPrintable(t.fehler()));
        return 1;
    }
    const int stnr = turnier(t);
    Fensteraufrufe f;
    // The windows take the database, the runtime values and the window calls together;
    // masterdata_anbinden is called on this context before any window is made.
    Kontext k{t.dm, t.lw, f};
    masterdata_anbinden(k);
    bool ok = true;

    TfrmWaage waage(k);
    waage.show();
    auto* eingabe = waage.findChild<QLineEdit*>(QStringLiteral("edtIN"));
    // The start number followed by its check digit, as on a start card; Return looks the
    // participant up and opens the weighing panel.
    QTest::keyClicks(eingabe, QString::number(stnr) + QString::number(pruefziffer(stnr)));
    QTest::keyClick(eingabe, Qt::Key_Return);
    auto* gewicht = waage.findChild<QLineEdit*>(QStringLiteral("edtGEWN"));
    // Selecting first makes the typed weight replace whatever the field held.
    gewicht->selectAll();
    QTest::keyClicks(gewicht, QStringLiteral("66,4"));
    QTest::keyClick(gewicht, Qt::Key_Return);
    // The picture is taken before ok is tested, so every picture is attempted even after an
    // earlier one failed.
    ok = beispiel_bild(waage, QStringLiteral("waage.png")) && ok;
    waage.hide();

    // The key chosen last in a picker; the division window opens on age class U9.
    t.lw.auswahl_key = QStringLiteral("U9");
    TfrmEinteilung einteilung(k);
    auto* links = einteilung.findChild<Sqlgrid*>(QStringLiteral("grdLinks"));
    // The first three rows of the left list are marked, so the picture shows a selection.
    for (const int zeile : {0, 1, 2})
        links->selectionModel()->select(links->model()->index(zeile, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ok = beispiel_bild(einteilung, QStringLiteral("einteilung.png")) && ok;

    TfrmSonderzeichen zeichen(k);
    ok = beispiel_bild(zeichen, QStringLiteral("sonderzeichen.png")) && ok;
    // Exit code 0 only when all three pictures were written.
    return ok ? 0 : 1;
}
