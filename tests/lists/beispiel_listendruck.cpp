// Sample prints of the competition lists for looking at: KODT64, DOPPELKO32
// and POOL8 with about half of the fights decided, an all-play-all of five
// and a tie-break list, each as a PDF in $KV_BEISPIELE, and the results list
// of an age class whose lists are decided.
#include "core/ui/bericht.h"
#include "lists/druck/listendruck.h"
#include "lists/ergebnisliste.h"
#include "tests/lists/druck_testhilfe.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {

// Builds one weight class of "U18 m" in a fresh SQLite test database, generates a list of type
// ltyp, decides the share anteil of its fights and writes the print as liste_<ltyp>.pdf into ziel;
// returns false at the first step that fails.
bool beispiel(const QString& ziel, const QString& ltyp, int anzahl, double anteil, const QString& gewk)
{
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok())
        return false;
    // Competition 1, which turnierklasse creates below, becomes the current one.
    t.lw.akt_wknr = QStringLiteral("1");
    const QString ak = QStringLiteral("U18 m");
    turnierklasse(t, ak, gewk, anzahl);
    // liste_erzeugen also fails when generation settles on a type other than ltyp, so each sample
    // shows exactly the type it is named after.
    if (!liste_erzeugen(t.dm, ak, gewk, ltyp))
        return false;
    // The count returned is not checked, so a list with fewer decided fights than anteil asks for
    // is still printed.
    kaempfe_entscheiden(t.dm, ak, gewk, anteil);
    int meldung = 0;
    // Tie-break types, whose names begin with "STICH", have their own print; every other type is
    // printed with all three Druckteile flags set.
    const auto auftrag = ltyp.startsWith(QLatin1String("STICH"))
                             ? stichkampfdruck(t.dm, 1, ak, gewk, false, meldung)
                             : listendruck(t.dm, 1, ak, gewk, Druckteile{true, true, true}, false, meldung);
    if (!auftrag)
        return false;
    // Example: ziel "/tmp/b" and ltyp "POOL8" give "/tmp/b/liste_POOL8.pdf".
    const QString datei = QDir(ziel).filePath(QStringLiteral("liste_") + ltyp + QStringLiteral(".pdf"));
    std::printf("   %s: %lld Blätter\n", qPrintable(datei), qlonglong(auftrag->blaetter.size()));
    return auftraege_pdf({*auftrag}, datei);
}

// Three weight classes of "U18 m": -60 with 9 participants from turnierklasse, and -66 with 17 and
// -73 with 14 added here, all fully decided, then printed together as ergebnisliste.pdf.
bool ergebnisliste(const QString& ziel)
{
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok())
        return false;
    t.lw.akt_wknr = QStringLiteral("1");
    const QString ak = QStringLiteral("U18 m");
    turnierklasse(t, ak, QStringLiteral("-60"), 9);
    // Names start at index 100, so the added participants do not repeat the names turnierklasse
    // gave the nine in -60.
    int nr = 100;
    for (const auto& [gewk, anzahl] : QList<std::pair<QString, int>>{{QStringLiteral("-66"), 17}, {QStringLiteral("-73"), 14}}) {
        t.gewichtsklasse(ak, gewk, anzahl);
        for (int i = 0; i < anzahl; ++i) {
            const QStringList name = turniername(nr++).split(QStringLiteral(", "));
            // Lots cycle through 1 to 4. These clubs already exist, because turnierklasse created
            // lots 1 to 6 for its nine participants.
            t.starter(name.at(0), name.at(1), ak, gewk, 1 + i % 4, 2008);
        }
    }
    // The 17 participants of -66 get KODT32; the other two classes get DOPPELKO16. With anteil
    // 1.0, fights are decided until none is pending.
    for (const QString& gewk : {QStringLiteral("-60"), QStringLiteral("-66"), QStringLiteral("-73")}) {
        if (!liste_erzeugen(t.dm, ak, gewk,
                            gewk == QLatin1String("-66") ? QStringLiteral("KODT32") : QStringLiteral("DOPPELKO16")))
            return false;
        kaempfe_entscheiden(t.dm, ak, gewk, 1.0);
    }
    const auto zeilen = ergebnisse_lesen(t.dm, 1, ak, QStringLiteral("7"));
    if (!zeilen)
        return false;
    Bericht b;
    b.name = QStringLiteral("Ergebnisliste");
    b.titel = ergebnis_titel(t.dm, 1, ak);
    b.spalten = {{QStringLiteral("Gew.-Klasse"), 26}, {QStringLiteral("Platz"), 14}, {QStringLiteral("Name"), 60},
                 {QStringLiteral("Verein"), 62}, {QStringLiteral("Jahrgang"), 20, Qt::AlignRight}};
    b.zeilen = ergebnis_berichtszeilen(*zeilen);
    return bericht_pdf(b, QDir(ziel).filePath(QStringLiteral("ergebnisliste.pdf")));
}

} // namespace

// Every sample runs even after an earlier one fails, because &= evaluates each call. The exit code
// is 1 if any sample failed. Output goes to $KV_BEISPIELE, or to the current directory if it is
// unset, and mkpath creates missing parent directories.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString ziel = qEnvironmentVariable("KV_BEISPIELE", QStringLiteral("."));
    QDir().mkpath(ziel);
    bool ok = true;
    ok &= beispiel(ziel, QStringLiteral("KODT64"), 57, 0.5, QStringLiteral("-66"));
    ok &= beispiel(ziel, QStringLiteral("DOPPELKO32"), 29, 0.5, QStringLiteral("-73"));
    ok &= beispiel(ziel, QStringLiteral("POOL8"), 8, 0.5, QStringLiteral("-81"));
    ok &= beispiel(ziel, QStringLiteral("JGJ05"), 5, 0.6, QStringLiteral("-90"));
    ok &= beispiel(ziel, QStringLiteral("STICHUP"), 3, 0.5, QStringLiteral("-60#1"));
    ok &= ergebnisliste(ziel);
    return ok ? 0 : 1;
}
