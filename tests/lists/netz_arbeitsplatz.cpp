// A workstation behind a network line of a test (tests/support/leitung.h):
// enters one result of competition 1 on PostgreSQL and prints what became
// of it as one line "outcome|messages" (outcome geschrieben, geaendert or
// fehler; messages their numbers joined by ','). A process of its own, so
// that it can hang in a silent line while the test and other workstations
// go on.
//
//   kv_netz_arbeitsplatz HOST PORT DB USER AKID GEWK LPOS SIEGER VERLIERER   (password: PGPASSWORD)

#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class Sammler : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override { nummern << QString::number(m.nummer); }
    bool frage(const QString&, const QString&) override { return true; }
    QStringList nummern;
};

const char* ausgang(Schreibergebnis e)
{
    switch (e) {
    case Schreibergebnis::Geschrieben:
        return "geschrieben";
    case Schreibergebnis::Geaendert:
        return "geaendert";
    case Schreibergebnis::Fehler:
        break;
    }
    return "fehler";
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 10) {
        std::fprintf(stderr, "Aufruf: HOST PORT DB USER AKID GEWK LPOS SIEGER VERLIERER\n");
        return 2;
    }
    Verbindungsdaten daten;
    daten.typ = Dialekt::PostgreSQL;
    daten.server = a[1];
    daten.port = a[2].toInt();
    daten.datei = a[3];
    daten.user = a[4];
    daten.passwort = qEnvironmentVariable("PGPASSWORD");
    daten.arbeitsplatz = QStringLiteral("Netzplatz");
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    if (!dm.verbinden(daten)) {
        std::fprintf(stderr, "keine Verbindung: %s\n", qPrintable(dm.letzter_fehler()));
        return 3;
    }
    Sammler sammler;
    setze_meldungsausgabe(&sammler);
    const Schreibergebnis e = Fortschreibung(dm).kampf_eintragen(a[5], a[6], a[7].toInt(), a[8].toInt(), a[9].toInt(),
                                                                 QStringLiteral("10"), QStringLiteral("1:00"),
                                                                 QString(), false);
    setze_meldungsausgabe(nullptr);
    std::printf("%s|%s\n", ausgang(e), qPrintable(sammler.nummern.join(QLatin1Char(','))));
    return 0;
}
