// Cost of the fight progression: time and SQL statements for generating a
// list, for one result with its progression and for one cancellation, on a
// full KODT128 list, on POOL8 and on JGJ06; on SQLite and, when PGHOST is
// set, on PostgreSQL.
//
//   bench_fortschreibung            (PGHOST, PGPORT, PGUSER, PGPASSWORD for PostgreSQL)

#include "core/laufzeitwerte.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "bench/bench_datenbank.h"
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

// Collects one time in milliseconds and one SQL statement count per measured call.
struct Messung {
    QList<double> ms;
    QList<qint64> anweisungen;

    void dazu(double zeit, qint64 zahl)
    {
        ms << zeit;
        anweisungen << zahl;
    }
    QString text() const
    {
        // Empty, for example, when no fight was decided, so nothing was cancelled.
        if (ms.isEmpty())
            return QStringLiteral("-");
        // Only the times are sorted. The statement counts are reduced to their minimum and
        // maximum.
        QList<double> z = ms;
        std::sort(z.begin(), z.end());
        const qint64 min_a = *std::min_element(anweisungen.begin(), anweisungen.end());
        const qint64 max_a = *std::max_element(anweisungen.begin(), anweisungen.end());
        // Counts of 12, 12, 12 print as "12"; counts from 9 to 15 print as "9-15".
        const QString anw = min_a == max_a ? QString::number(min_a) : QStringLiteral("%1-%2").arg(min_a).arg(max_a);
        // With an even n the upper middle value is taken: for n = 4 that is index 2.
        return QStringLiteral("median %1 ms, max %2 ms, %3 statements (n=%4)")
            .arg(z[z.size() / 2], 0, 'f', 2)
            .arg(z.last(), 0, 'f', 2)
            .arg(anw)
            .arg(z.size());
    }
};

// Swallows every message and answers every question with yes, so no prompt can block a
// measurement.
class Stumm : public Meldungsausgabe {
public:
    void zeige(const Meldung&, const QString&) override {}
    bool frage(const QString&, const QString&) override { return true; }
};

// `ltyp` also serves as the age class id, and `teilnehmer` as the number in the weight class name.
struct Fall {
    const char* ltyp;
    int teilnehmer;
};

QTextStream aus(stdout);

// Participants in clubs of two, the list generated, then results for the
// pending fights and cancellations of decided ones.
void messen(Tdm& dm, Laufzeitwerte& lw, const Fall& fall, int& naechste_nr)
{
    // KODT128 with 128 participants gives age class "KODT128" and weight class "-128".
    const QString akid = QString::fromLatin1(fall.ltyp);
    const QString gewk = QStringLiteral("-%1").arg(fall.teilnehmer);
    const int wk = lw.wknr();
    // The inserts' results are ignored, and the lambda always returns true.
    dm.transaktion([&] {
        dm.Execute_SQL(Sql("insert into klassen (AKWKNR, AKAKID) values (?, ?)", {wk, akid}));
        dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK) values (?, ?, ?)", {wk, akid, gewk}));
        for (int i = 0; i < fall.teilnehmer; ++i) {
            // `naechste_nr` runs on across cases, so start numbers stay unique within competition
            // `wk`.
            const int stnr = naechste_nr++;
            // Pairs share one club. For i = 0 and 1 with start numbers 1 and 2, both get lot 1,
            // and only the even i inserts the club. The sort values are 1, 1, 2, 2, …
            const int los = stnr - i % 2;
            if (i % 2 == 0)
                dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME) values (?, ?, 'Verein')", {wk, los}));
            dm.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME, STAKID, STGEWK, STLOS, STSORT) "
                               "values (?, ?, 'N', ?, ?, ?, ?)",
                               {wk, stnr, akid, gewk, los, i / 2 + 1}));
        }
        return true;
    });

    Messung erzeugen, ergebnis, storno;
    Listenerzeugung erzeugung(dm);
    QString typ = akid;
    QElapsedTimer uhr;
    // Statements are counted as the difference of `dm.anweisungen()` before and after each
    // measured call.
    qint64 vorher = dm.anweisungen();
    uhr.start();
    if (!erzeugung.schreiben_liste(akid, gewk, typ, false)) {
        aus << "  " << akid << ": list not generated\n";
        return;
    }
    erzeugen.dazu(uhr.nsecsElapsed() / 1e6, dm.anweisungen() - vorher);

    Fortschreibung f(dm);
    // Called before any timing, so reading the templates is not counted in the first result.
    f.auto_kampf(akid, gewk);  // templates read once, as a window would have them
    QList<int> entschieden;
    // At most 200 results. Each round takes the lowest list position below 1000 with WLSTAT = 1
    // and stops once no such row is left.
    for (int runde = 0; runde < 200; ++runde) {
        auto q = dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = ? and WLAKID = ? "
                                "and WLGEWK = ? and WLLPOS < 1000 and WLSTAT = 1 order by WLLPOS",
                                {wk, akid, gewk}));
        if (!q || !q->next())
            break;
        const int lpos = q->value(0).toInt();
        const int blau = q->value(1).toInt();
        const int weis = q->value(2).toInt();
        // The query is released before the timed write, so its result set is not held open while
        // the measured statements run.
        q.reset();
        vorher = dm.anweisungen();
        uhr.restart();
        // Blue goes in the position where the re-entry below passes the winner, so blue wins every
        // fight here.
        f.kampf_eintragen(akid, gewk, lpos, blau, weis, QStringLiteral("10"), QStringLiteral("1:00"), QString(), false);
        ergebnis.dazu(uhr.nsecsElapsed() / 1e6, dm.anweisungen() - vorher);
        entschieden << lpos;
    }
    // cancel and enter again: first-round fights (long cascades) and the last ones
    QList<int> stornos = entschieden.mid(0, 8) + entschieden.mid(std::max<qsizetype>(0, entschieden.size() - 4));
    for (int lpos : stornos) {
        auto q = dm.abfrage(Sql("select WLSTNR, WLBLAU, WLWEIS from wk_liste where WLWKNR = ? and WLAKID = ? "
                                "and WLGEWK = ? and WLLPOS = ?",
                                {wk, akid, gewk, lpos}));
        if (!q || !q->next())
            continue;
        const int sieger = q->value(0).toInt();
        const int blau = q->value(1).toInt();
        const int weis = q->value(2).toInt();
        // The loser is whichever of the pair is not the recorded winner.
        const int verlierer = blau == sieger ? weis : blau;
        q.reset();
        vorher = dm.anweisungen();
        uhr.restart();
        f.kampf_stornieren(akid, gewk, lpos, sieger, blau, weis);
        storno.dazu(uhr.nsecsElapsed() / 1e6, dm.anweisungen() - vorher);
        // Re-entering restores the result, untimed, so that later cancellations act on a decided
        // list again.
        f.kampf_eintragen(akid, gewk, lpos, sieger, verlierer, QStringLiteral("10"), QStringLiteral("1:00"), QString(),
                          false);
    }
    aus << "  " << akid << " (" << fall.teilnehmer << " participants)\n"
        << "    generate list:        " << erzeugen.text() << "\n"
        << "    result + progression: " << ergebnis.text() << "\n"
        << "    cancellation:         " << storno.text() << "\n";
    aus.flush();
}

// One connection per database. Competition 1 is inserted once, and all three cases run in it in
// turn.
void lauf(const QString& name, const Verbindungsdaten& daten)
{
    Laufzeitwerte lw;
    Tdm dm(lw);
    if (!dm.verbinden(daten)) {
        aus << name << ": no connection: " << dm.letzter_fehler() << "\n";
        return;
    }
    dm.Execute_SQL(Sql("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Benchmark')"));
    lw.akt_wknr = QStringLiteral("1");
    aus << name << "\n";
    int nr = 1;
    // Start numbers: KODT128 takes 1 to 128, POOL8 129 to 136, JGJ06 137 to 142.
    for (const Fall& fall : {Fall{"KODT128", 128}, Fall{"POOL8", 8}, Fall{"JGJ06", 6}})
        messen(dm, lw, fall, nr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Stumm stumm;
    setze_meldungsausgabe(&stumm);

    QTemporaryDir ordner;
    QString fehler;
    const auto sqlite = bench_sqlite(ordner.filePath(QStringLiteral("bench.db")), fehler);
    if (!sqlite) {
        aus << "SQLite: " << fehler << "\n";
        return 1;
    }
    lauf(QStringLiteral("SQLite (file in ") + ordner.path() + QLatin1Char(')'), *sqlite);

    const QString name = QStringLiteral("kv_bench_%1").arg(QCoreApplication::applicationPid());
    const auto pg = bench_postgres(name, fehler);
    if (!pg) {
        aus << "PostgreSQL: " << (fehler.isEmpty() ? QStringLiteral("skipped (PGHOST not set)") : fehler) << "\n";
        // Exit code 0 when PostgreSQL was merely skipped, 1 when its creation failed.
        return fehler.isEmpty() ? 0 : 1;
    }
    lauf(QStringLiteral("PostgreSQL (%1:%2)").arg(pg->server).arg(pg->port), *pg);
    bench_postgres_entfernen(name);
    return 0;
}
