// Cost of printing a whole competition: 80 weight classes of every list type
// (sizes from 3 to 120 participants, about a third of the fights decided)
// read, laid out and written into one PDF, as "Alle drucken" does with a PDF
// printer. Prints the time of reading and laying out, of writing the PDF,
// and the number of sheets. Target: under 10 s for all of it.
//
//   bench_listendruck

#include "core/laufzeitwerte.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "dbsetup/datenbank_erstellen.h"
#include "lists/druck/listendruck.h"
#include "lists/listenerzeugung.h"
#include "tests/lists/druck_testhilfe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Swallows every message and answers every question with yes, so the unattended run never waits on
// a prompt.
class Stumm : public Meldungsausgabe {
public:
    void zeige(const Meldung&, const QString&) override {}
    bool frage(const QString&, const QString&) override { return true; }
};

// The 16 sizes repeat over the 80 classes, with class k getting `groessen[k % 16]`, so each size
// occurs five times: 2,315 participants in all.
constexpr int groessen[] = {3, 5, 7, 12, 20, 29, 45, 64, 2, 6, 16, 32, 90, 120, 4, 8};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    Stumm stumm;
    setze_meldungsausgabe(&stumm);
    QTemporaryDir ordner;
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    Verbindungsdaten daten;
    daten.datei = ordner.filePath(QStringLiteral("bench.db"));
    // The connection is attempted only when creating the file succeeded.
    if (!dbsetup::erstelle_sqlite(daten.datei, true).ok || !dm.verbinden(daten)) {
        std::fprintf(stderr, "Datenbank nicht erstellt\n");
        return 1;
    }
    std::printf("Aufbau: 80 Gewichtsklassen ...\n");
    std::fflush(stdout);
    const QString ak = QStringLiteral("U18");
    dm.Execute_SQL(Sql("insert into wettkampf (WKWKNR, WKBEZ, WKORT, WKDATU) values (1, 'Benchmark', 'Musterstadt', 20260315)"));
    dm.Execute_SQL(Sql("insert into klassen (AKWKNR, AKAKID) values (1, ?)", {ak}));
    int stnr = 0;
    QStringList klassen;
    for (int k = 0; k < 80; ++k) {
        // For k = 17, size index 1 gives 5 participants in weight class "-18".
        const int n = groessen[k % std::size(groessen)];
        const QString gewk = QStringLiteral("-%1").arg(k + 1);
        klassen << gewk;
        dm.transaktion([&] {
            dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, ?, ?, ?)", {ak, gewk, k}));
            for (int i = 0; i < n; ++i) {
                ++stnr;
                // Start numbers run on across classes, and each participant gets a club of their
                // own whose lot equals the start number.
                dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, ?, ?, 'NJV')",
                                   {stnr, turnierverein(stnr)}));
                const QStringList name = turniername(stnr).split(QStringLiteral(", "));
                dm.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, STLOS) "
                                   "values (1, ?, ?, ?, ?, ?, ?)",
                                   {stnr, name.at(0), name.at(1), ak, gewk, stnr}));
            }
            return true;
        });
        // `ltyp` starts empty and is passed by reference, so the list type is not preset here. The
        // return value is ignored.
        Listenerzeugung erzeugung(dm, 1);
        QString ltyp;
        erzeugung.schreiben_liste(ak, gewk, ltyp, true);
        if (k % 4 == 0)  // results in every fourth class keep the set-up short
            kaempfe_entscheiden(dm, ak, gewk, 0.35);
    }

    QElapsedTimer uhr;
    // The timer starts after set-up, so only reading, layout and PDF writing are measured.
    uhr.start();
    QList<Listenauftrag> auftraege;
    int blaetter = 0;
    for (const QString& gewk : std::as_const(klassen)) {
        int meldung = 0;
        // One failing class aborts the whole run with exit code 1, printing its weight class and
        // `meldung`.
        const auto a = listendruck(dm, 1, ak, gewk, Druckteile{true, true, true}, false, meldung);
        if (!a) {
            std::fprintf(stderr, "%s: Meldung %d\n", qPrintable(gewk), meldung);
            return 1;
        }
        blaetter += int(a->blaetter.size());
        // The orders are kept so that all classes go into one PDF together.
        auftraege << *a;
    }
    const double lesen_ms = double(uhr.nsecsElapsed()) / 1e6;
    uhr.restart();
    const QString pdf = ordner.filePath(QStringLiteral("alle.pdf"));
    if (!auftraege_pdf(auftraege, pdf)) {
        std::fprintf(stderr, "PDF nicht geschrieben\n");
        return 1;
    }
    const double pdf_ms = double(uhr.nsecsElapsed()) / 1e6;
    // The file size is reported in megabytes as bytes divided by 10^6.
    std::printf("80 Gewichtsklassen, %d Blätter, PDF %.1f MB\n", blaetter, QFileInfo(pdf).size() / 1e6);
    std::printf("lesen und auslegen: %.0f ms\nPDF schreiben:      %.0f ms\ngesamt:             %.0f ms (Ziel < 10000 ms)\n",
                lesen_ms, pdf_ms, lesen_ms + pdf_ms);
    // The silent output is unhooked before `stumm` is destroyed at the end of `main`.
    setze_meldungsausgabe(nullptr);
    return 0;
}
