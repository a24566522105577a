// The scoreboard's figures:
// 1. the time from a key to its event stored in the database (with the
//    protocol row it brings), on SQLite and, when PGHOST is set, on PostgreSQL;
// 2. how far the clock of a 4-minute fight is off its monotonic reference:
//    once on a simulated clock with stalls of up to 2.5 s and stops at odd
//    fractions, once in real time on a machine kept busy by spinning threads.
//
//   bench_anzeigetafel [--echtzeit SEKUNDEN]   (default 20; 240 for a whole fight)

#include "core/meldungen.h"
#include "core/tdm.h"
#include "bench/bench_datenbank.h"
#include "scoreboard/tafel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

QTextStream aus(stdout);

class Stumm : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override { aus << "  message: " << m.text << "\n"; }
    bool frage(const QString&, const QString&) override { return true; }
};

QString verteilung(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("median %1 ms, p90 %2 ms, max %3 ms (n=%4)")
        .arg(ms[ms.size() / 2], 0, 'f', 2)
        .arg(ms[ms.size() * 9 / 10], 0, 'f', 2)
        .arg(ms.last(), 0, 'f', 2)
        .arg(ms.size());
}

void tasten_messen(const QString& name, const Verbindungsdaten& daten)
{
    Laufzeitwerte lw;
    Tdm dm(lw);
    if (!dm.verbinden(daten)) {
        aus << name << ": no connection: " << dm.letzter_fehler() << "\n";
        return;
    }
    lw.akt_wknr = QStringLiteral("1");
    if (!bench_klasse(dm, 2, QStringLiteral("JGJ02"))) {
        aus << name << ": list not generated\n";
        return;
    }
    Anzeigedienst dienst(dm, QStringLiteral("M1"));
    SystemUhr uhr;
    Tafel tafel(uhr, &dienst, AnzeigeEinstellungen{}, Regeln{});
    tafel.akid = QStringLiteral("U18");
    tafel.gewk = QStringLiteral("-60");
    if (!tafel.neuer_kampf(Tafel::Laden::Automatisch)) {
        aus << name << ": no fight loaded\n";
        return;
    }
    const Taste auf{'3'}, ab{'3', true, false};
    QList<double> zeiten;
    QElapsedTimer stoppuhr;
    for (int i = 0; i < 400; ++i) {
        stoppuhr.start();
        tafel.taste(i % 2 ? ab : auf);
        zeiten << stoppuhr.nsecsElapsed() / 1e6;
    }
    const int gespeichert = dm.wert(Sql("select count(*) from kampf_ereignis"))->toInt();
    aus << name << "\n  key -> event stored: " << verteilung(zeiten) << ", " << gespeichert << " events stored\n";
    aus.flush();
}

// A 4-minute fight on a clock set by the benchmark: timer events every 100 ms
// with stalls, stops and restarts at odd fractions of a second.
void simuliert()
{
    Regeln r;
    r.kampfzeit = 240;
    Kampf kampf(r);
    kampf.reset(240);
    QRandomGenerator zufall(20260315);
    qint64 ms = 0, laufzeit = 0, start = 0;
    int stalls = 0, stopps = 0, max_rueckstand = 0;
    bool laeuft = false;
    const auto taste = [&](int code) { kampf.anwenden(Ereignis::druck(ms, Taste{code})); };
    taste(Tastencode::Leertaste);
    laeuft = true;
    start = ms;
    while (kampf.stand().offen) {
        int schritt = 100;
        if (zufall.bounded(60) == 0) {
            schritt = 200 + zufall.bounded(2300);  // the machine stalls
            ++stalls;
        }
        ms += schritt;
        if (laeuft && zufall.bounded(300) == 0) {
            ms += zufall.bounded(1000);
            taste(Tastencode::Leertaste);  // stop at an odd fraction
            laufzeit += ms - start;
            laeuft = false;
            ++stopps;
            ms += 3000 + zufall.bounded(5000);
            taste(Tastencode::Leertaste);
            laeuft = true;
            start = ms;
            continue;
        }
        kampf.anwenden(Ereignis::takt(ms));
        const qint64 gelaufen = laufzeit + (laeuft ? ms - start : 0);
        const int gezaehlt = kampf.stand().regulaer - kampf.stand().uhr;
        max_rueckstand = std::max(max_rueckstand, int(gelaufen / 1000) - gezaehlt);
    }
    laufzeit += ms - start;
    // At the end the clock has counted every whole second that ran; the tick in progress is the only difference allowed.
    aus << "Clock, simulated 4-minute fight (" << stalls << " stalls up to 2.5 s, " << stopps << " stops)\n"
        << "  ran " << laufzeit << " ms, counted " << kampf.stand().regulaer - kampf.stand().uhr
        << " s; largest lag while a stall was caught up: " << max_rueckstand << " s\n";
}

// Real time with QTimer and the system's monotonic clock, while spinning
// threads keep both cores busy.
void echtzeit(int sekunden)
{
    std::atomic<bool> weiter{true};
    QList<QThread*> last;
    for (int i = 0; i < 3; ++i) {
        last << QThread::create([&weiter] {
            volatile quint64 x = 0;
            while (weiter.load())
                x = x + 1;
        });
        last.last()->start(QThread::LowPriority);
    }
    Regeln r;
    r.kampfzeit = sekunden + 5;
    SystemUhr uhr;
    Tafel tafel(uhr, nullptr, AnzeigeEinstellungen{}, r);
    tafel.uebernehmen(Ladeergebnis::geladen(Kampfdaten{}, r));
    QElapsedTimer referenz;
    tafel.taste(Taste{Tastencode::Leertaste});
    referenz.start();
    QTimer timer;
    timer.setInterval(100);
    qint64 max_abweichung = 0, max_spaet = 0, letzter = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 jetzt = referenz.elapsed();
        max_spaet = std::max(max_spaet, jetzt - letzter - 100);
        letzter = jetzt;
        tafel.takt();
        const qint64 gezaehlt = r.kampfzeit - tafel.kampf().stand().uhr;
        max_abweichung = std::max(max_abweichung, jetzt / 1000 - gezaehlt);
        if (jetzt >= sekunden * 1000LL)
            QCoreApplication::quit();
    });
    timer.start();
    QCoreApplication::exec();
    const qint64 ende = referenz.elapsed();
    tafel.takt();
    const qint64 gezaehlt = r.kampfzeit - tafel.kampf().stand().uhr;
    weiter = false;
    for (QThread* t : std::as_const(last)) {
        t->wait();
        delete t;
    }
    aus << "Clock, real time " << sekunden << " s on a busy machine\n"
        << "  monotonic " << ende << " ms, counted " << gezaehlt << " s, off by " << ende / 1000 - gezaehlt
        << " s at the end; largest lag during the run " << max_abweichung << " s; latest timer " << max_spaet
        << " ms late\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Stumm stumm;
    setze_meldungsausgabe(&stumm);
    int sekunden = 20;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--echtzeit")); i > 0 && i + 1 < args.size())
        sekunden = std::max(1, args.at(i + 1).toInt());

    QTemporaryDir ordner;
    QString fehler;
    const auto sqlite = bench_sqlite(ordner.filePath(QStringLiteral("bench.db")), fehler);
    if (!sqlite) {
        aus << "SQLite: " << fehler << "\n";
        return 1;
    }
    tasten_messen(QStringLiteral("SQLite (file in ") + ordner.path() + QLatin1Char(')'), *sqlite);
    const QString name = QStringLiteral("kv_bench_tafel_%1").arg(QCoreApplication::applicationPid());
    if (const auto pg = bench_postgres(name, fehler)) {
        tasten_messen(QStringLiteral("PostgreSQL (%1:%2)").arg(pg->server).arg(pg->port), *pg);
        bench_postgres_entfernen(name);
    } else {
        aus << "PostgreSQL: " << (fehler.isEmpty() ? QStringLiteral("skipped (PGHOST not set)") : fehler) << "\n";
    }
    simuliert();
    echtzeit(sekunden);
    return 0;
}
