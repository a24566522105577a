// Sample prints of the competition lists for looking at: KODT64, DOPPELKO32
// and POOL8 with about half of the fights decided, an all-play-all of five
// and a tie-break list, each as a PDF in $KV_BEISPIELE.
#include "lists/druck/listendruck.h"
#include "tests/lists/druck_testhilfe.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool beispiel(const QString& ziel, const QString& ltyp, int anzahl, double anteil, const QString& gewk)
{
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok())
        return false;
    t.lw.akt_wknr = QStringLiteral("1");
    const QString ak = QStringLiteral("U18 m");
    turnierklasse(t, ak, gewk, anzahl);
    if (!liste_erzeugen(t.dm, ak, gewk, ltyp))
        return false;
    kaempfe_entscheiden(t.dm, ak, gewk, anteil);
    int meldung = 0;
    const auto auftrag = ltyp.startsWith(QLatin1String("STICH"))
                             ? stichkampfdruck(t.dm, 1, ak, gewk, false, meldung)
                             : listendruck(t.dm, 1, ak, gewk, Druckteile{true, true, true}, false, meldung);
    if (!auftrag)
        return false;
    const QString datei = QDir(ziel).filePath(QStringLiteral("liste_") + ltyp + QStringLiteral(".pdf"));
    std::printf("   %s: %lld Blätter\n", qPrintable(datei), qlonglong(auftrag->blaetter.size()));
    return auftraege_pdf({*auftrag}, datei);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString ziel = qEnvironmentVariable("KV_BEISPIELE", QStringLiteral("."));
    QDir().mkpath(ziel);
    bool ok = true;
    ok &= beispiel(ziel, QStringLiteral("KODT64"), 57, 0.5, QStringLiteral("-66"));
    ok &= beispiel(ziel, QStringLiteral("DOPPELKO32"), 29, 0.5, QStringLiteral("-73"));
    ok &= beispiel(ziel, QStringLiteral("POOL8"), 8, 0.5, QStringLiteral("-81"));
    ok &= beispiel(ziel, QStringLiteral("JGJ05"), 5, 0.6, QStringLiteral("-90"));
    ok &= beispiel(ziel, QStringLiteral("STICHUP"), 3, 0.5, QStringLiteral("-60#1"));
    return ok ? 0 : 1;
}
