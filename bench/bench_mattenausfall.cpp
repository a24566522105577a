// The mat whose database goes away: a board runs a fight on a PostgreSQL
// server of the benchmark's own, the server stops, the board ends the fight
// offline (the result kept in its journal), the server starts again. The
// figure is the time from the server answering again to the fight being in
// the list, delivered by the board's own watch: with the watch of the
// program (an attempt every 2 s) and with a watch of 0.5 s.
//
//   bench_mattenausfall [--laeufe N]   (default 3 runs per watch)

#include "bench/bench_datenbank.h"
#include "core/meldungen.h"
#include "scoreboard/mattenverbindung.h"
#include "scoreboard/tafel.h"
#include "scoreboard/tafelsitzung.h"
#include "tests/support/privater_pg_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

QTextStream aus(stdout);

class Stumm : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override { aus << "  message: " << m.text << "\n"; }
    bool frage(const QString&, const QString&) override { return true; }
};

// Seconds from the server back to the fight in the list; a negative value when it did not arrive within a minute.
double ein_lauf(PrivaterPgServer& server, int wache_ms, int lauf)
{
    QString fehler;
    const QString name = QStringLiteral("kv_bench_ausfall_%1").arg(lauf);
    const auto daten = bench_postgres(name, fehler);
    if (!daten) {
        aus << "  database: " << fehler << "\n";
        return -1;
    }
    double sekunden = -1;
    {
        Laufzeitwerte lw;
        lw.akt_wknr = QStringLiteral("1");
        Tdm dm(lw);
        dm.setze_wiederverbindungspause(0);
        if (!dm.verbinden(*daten) || !bench_klasse(dm, 2, QStringLiteral("JGJ02")))
            return -1;
        QTemporaryDir ordner;
        Anzeigedienst dienst(dm, QStringLiteral("M1"));
        Mattenjournal journal(ordner.filePath(QStringLiteral("M1.journal")));
        Mattenverbindung verbindung(*daten);
        verbindung.wachen(wache_ms);
        SystemUhr uhr;
        Tafel tafel(uhr, &dienst, AnzeigeEinstellungen{}, Regeln{});
        tafel.akid = QStringLiteral("U18");
        tafel.gewk = QStringLiteral("-60");
        Tafelsitzung sitzung(dienst);
        sitzung.ohne_datenbank_weiter(tafel, verbindung, journal);
        if (!sitzung.starten() || !tafel.neuer_kampf(Tafel::Laden::Automatisch))
            return -1;
        tafel.taste(Taste{Tastencode::Leertaste});
        server.stoppen();
        tafel.taste(Taste{'1'});  // ippon, offline
        tafel.neuer_kampf(Tafel::Laden::Nicht);
        if (!tafel.offline() || tafel.wartende_ergebnisse() != 1) {
            aus << "  the board did not go offline\n";
            return -1;
        }
        server.starten();
        QElapsedTimer zeit;
        zeit.start();
        Tdm pruefer(lw);
        pruefer.verbinden(*daten);
        while (zeit.elapsed() < 60000) {
            QCoreApplication::processEvents();
            if (pruefer.wert(Sql("select WLSTAT from wk_liste where WLWKNR = 1 and WLLPOS = 1")).value_or(0).toInt() == 5) {
                sekunden = zeit.nsecsElapsed() / 1e9;
                break;
            }
            QThread::msleep(5);
        }
        sitzung.abmelden();
    }
    bench_postgres_entfernen(name);
    return sekunden;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Stumm stumm;
    setze_meldungsausgabe(&stumm);
    int laeufe = 3;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--laeufe")); i > 0 && i + 1 < args.size())
        laeufe = std::max(1, args.at(i + 1).toInt());
    PrivaterPgServer server;
    if (!server.ok()) {
        aus << "PostgreSQL server: " << server.fehler() << "\n";
        return 1;
    }
    int lauf = 0;
    for (const int wache : {2000, 500}) {
        QList<double> zeiten;
        for (int i = 0; i < laeufe; ++i) {
            const double s = ein_lauf(server, wache, ++lauf);
            if (s >= 0)
                zeiten << s;
            aus << "watch " << wache << " ms, run " << i + 1 << ": "
                << (s >= 0 ? QString::number(s, 'f', 2) + QStringLiteral(" s") : QStringLiteral("not delivered")) << "\n";
            aus.flush();
        }
        std::sort(zeiten.begin(), zeiten.end());
        if (!zeiten.isEmpty())
            aus << "server back -> offline fight in the list (watch " << wache << " ms): median "
                << QString::number(zeiten[zeiten.size() / 2], 'f', 2) << " s, max " << QString::number(zeiten.last(), 'f', 2)
                << " s\n";
    }
    return 0;
}
