// How long a workstation waits for another one:
//
//  1. PostgreSQL (when PGHOST, PGPORT, PGUSER and PGPASSWORD name a server):
//     a workstation goes silent in the middle of a result, its COMMIT lost
//     on a network line that stops passing anything (tests/support/leitung.h).
//     Seconds from the silence until its weight class is free for another
//     workstation, with the shipped limits of the connection.
//  2. SQLite, and PostgreSQL as above: four workstations enter results into
//     one weight class while a fifth draws the age class again and again
//     without a pause. How long a result takes (median, 95 %, longest), and
//     how many draws ran meanwhile.
//
// The workstations are processes of their own (the soak test's and the
// network test's programs, built with the tests).
//
//   bench_netz [--sekunden N] [--runden N]

#include "bench/bench_datenbank.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "lists/listenerzeugung.h"
#include "tests/support/leitung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QTextStream aus(stdout);

// The age class and its three weight classes; klassen[0] gets 28 starters and a 32 bracket and is
// the class that the result workstations and the silent workstation use, while klassen[2] is the
// one drawn again and again.
const QString AK = QStringLiteral("U18");
const QStringList klassen{QStringLiteral("-60"), QStringLiteral("-66"), QStringLiteral("-73")};

// Shows no message and answers every question with yes, so no prompt can hold up a measuring run.
class Stumm : public Meldungsausgabe {
public:
    void zeige(const Meldung&, const QString&) override {}
    bool frage(const QString&, const QString&) override { return true; }
};

// Finds the workstation programs in ../tests/lists/ next to the benchmark's own directory, so the
// benchmark only finds them when the tests were built in the same tree.
QString programm(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tests/lists/") + QLatin1String(name));
}

// Competition 1: three classes of U18 in eight clubs, lists generated.
bool turnier(Tdm& dm, Laufzeitwerte& lw)
{
    // Set before the insert so the runtime values name competition 1 for the list generation that
    // follows.
    lw.akt_wknr = QStringLiteral("1");
    // All inserts run in one transaction; each step runs only while every step before it
    // succeeded, so the first failure skips the rest.
    const bool angelegt = dm.transaktion([&] {
        bool ok = dm.Execute_SQL(Sql("insert into wettkampf (WKWKNR, WKBEZ, WKDATU) values (1, 'Bench', 20260315)"))
               && dm.Execute_SQL(Sql("insert into klassen (AKWKNR, AKAKID, AKMW, AKKATI) values (1, ?, 'M', 240)", {AK}));
        for (int los = 1; ok && los <= 8; ++los)
            ok = dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB) values (1, ?, ?, ?, ?)",
                                    {los, QStringLiteral("Verein %1").arg(los), QStringLiteral("VEREIN %1").arg(los),
                                     los <= 4 ? QStringLiteral("NJV") : QStringLiteral("WJV")}));
        // Start numbers run on across the classes: 1 to 28 for -60, 29 to 40 for -66, 41 to 52 for
        // -73.
        int stnr = 0;
        for (int k = 0; ok && k < klassen.size(); ++k) {
            ok = dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKSTAT) values (1, ?, ?, ?, 0)",
                                    {AK, klassen[k], k + 1}));
            // Club draw 1 + (i * 3 + k) % 8 spreads a class over all eight clubs, e.g. k = 0, i =
            // 3 gives 1 + 9 % 8 = 2.
            for (int i = 0; ok && i < (k == 0 ? 28 : 12); ++i)
                ok = dm.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, STLOS) "
                                        "values (1, ?, ?, 'V', ?, ?, ?)",
                                        {++stnr, QStringLiteral("N%1").arg(stnr), AK, klassen[k], 1 + (i * 3 + k) % 8}));
        }
        return ok;
    });
    // Lists are generated only after the transaction succeeded, one generator each: a 32 bracket
    // for 28 starters, a 16 bracket for 12.
    for (int k = 0; angelegt && k < klassen.size(); ++k) {
        QString typ = k == 0 ? QStringLiteral("DOPPELKO32") : QStringLiteral("DOPPELKO16");
        if (!Listenerzeugung(dm).schreiben_liste(AK, klassen[k], typ, false))
            return false;
    }
    return angelegt;
}

struct Kampf {
    int lpos = 0, blau = 0, weis = 0;
};

// Lowest list position of klassen[0] still at status 1 with both fighters set and below 1000; an
// all-zero Kampf when the query fails or no fight is left.
Kampf naechster_kampf(Tdm& dm)
{
    auto q = dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and WLGEWK = ? "
                            "and WLSTAT = 1 and WLLPOS < 1000 and WLBLAU > 0 and WLWEIS > 0 order by WLLPOS",
                            {klassen[0]}));
    if (!q || !q->next())
        return {};
    return {q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt()};
}

// Part 1: seconds from the silence to the class lock in another hand.
void stille_messen(const Verbindungsdaten& daten, Tdm& dm, int runden)
{
    aus << "PostgreSQL, a workstation silent in the middle of a result (COMMIT lost), "
        << "idle_in_transaction_session_timeout " << daten.fristen.idle_in_transaction_session_timeout
        << " ms, lock_timeout " << daten.fristen.lock_timeout << " ms:\n";
    for (int runde = 1; runde <= runden; ++runde) {
        const Kampf k = naechster_kampf(dm);
        // A fresh line for each round, relaying to the server's port; the workstation is handed
        // the line's port instead of the server's, so its traffic passes through the line.
        Leitung leitung(quint16(daten.port));
        leitung.verstummen_bei(pg_anfrage("COMMIT"), true);
        QProcess still;
        still.start(programm("kv_netz_arbeitsplatz"),
                    {QStringLiteral("127.0.0.1"), QString::number(leitung.port()), daten.datei, daten.user, AK,
                     klassen[0], QString::number(k.lpos), QString::number(k.blau), QString::number(k.weis)});
        QElapsedTimer warten;
        warten.start();
        // Polls in 5 ms steps until the line went silent, the process ended, or 60 s passed.
        while (leitung.verstummte() == 0 && still.state() != QProcess::NotRunning && warten.elapsed() < 60000)
            still.waitForFinished(5);
        // Without the silence there is nothing to measure, so all remaining rounds are skipped as
        // well.
        if (leitung.verstummte() == 0) {
            aus << "  the workstation did not reach its COMMIT\n";
            return;
        }
        QElapsedTimer uhr;
        uhr.start();
        qint64 frei = -1;
        // The callback can only run once this connection holds the lock on the class, so its
        // elapsed time is the wait; if it never runs, frei stays -1 and prints as -0.00.
        dm.transaktion_klasse(1, AK, klassen[0], [&] {
            frei = uhr.elapsed();
            return true;
        });
        // The line is cut only after the measurement, so the silent workstation's session stays
        // stuck until then; afterwards its output tells how it ended.
        leitung.trennen();
        still.waitForFinished(60000);
        aus << "  run " << runde << ": class free after " << QString::number(frei / 1000.0, 'f', 2)
            << " s of silence; the silent workstation then said "
            << QString::fromUtf8(still.readAllStandardOutput()).trimmed() << "\n";
        aus.flush();
    }
}

// Connection arguments appended after a workstation's own five arguments.
QStringList argumente(const Verbindungsdaten& d)
{
    if (d.typ == Dialekt::SQLite)
        return {QStringLiteral("sqlite"), d.datei};
    return {QStringLiteral("postgres"), d.server, QString::number(d.port), d.datei, d.user};
}

// Part 2: results of four workstations against a draw without a pause.
void reihum_messen(const QString& name, const Verbindungsdaten& daten, double sekunden)
{
    QTemporaryDir ordner;
    std::vector<std::unique_ptr<QProcess>> prozesse;
    // Four result workstations on klassen[0] and one drawing klassen[2]; each gets the duration,
    // the number 2000 + i and its own log file.
    const QStringList rollen{QStringLiteral("ergebnisse"), QStringLiteral("ergebnisse"), QStringLiteral("ergebnisse"),
                             QStringLiteral("ergebnisse"), QStringLiteral("losen_dauernd")};
    for (int i = 0; i < rollen.size(); ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(programm("kv_dauerlast_arbeitsplatz"),
                 QStringList{rollen[i], i < 4 ? klassen[0] : klassen[2], QString::number(sekunden),
                             QString::number(2000 + i), ordner.filePath(QStringLiteral("log%1").arg(i))}
                     + argumente(daten));
        prozesse.push_back(std::move(p));
    }
    // Each process gets the run time plus 300 s; the waits run one after another, so a hung
    // process delays the ones after it.
    for (auto& p : prozesse)
        p->waitForFinished(int(sekunden * 1000) + 300000);
    QList<qint64> ergebnisse;
    int lose = 0;
    for (int i = 0; i < rollen.size(); ++i) {
        QFile f(ordner.filePath(QStringLiteral("log%1").arg(i)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Lines with fewer than eight '|' fields are skipped; "E" lines carry a result's time in
        // ms in field 7, "L" lines count one draw each.
        for (const QByteArray& zeile : f.readAll().split('\n')) {
            const QList<QByteArray> t = zeile.split('|');
            if (t.size() < 8)
                continue;
            if (t[0] == "E")
                ergebnisse << t[7].toLongLong();
            else if (t[0] == "L")
                ++lose;
        }
    }
    std::sort(ergebnisse.begin(), ergebnisse.end());
    // Index p * (n - 1), truncated: with 21 results the 95 % value is the 20th sorted one (index
    // 19); no results give 0.
    const auto anteil = [&](double p) { return ergebnisse.isEmpty() ? 0 : ergebnisse[qsizetype(p * (ergebnisse.size() - 1))]; };
    aus << name << ", four workstations enter results while a fifth draws without a pause (" << sekunden << " s):\n"
        << "  results " << ergebnisse.size() << ": median " << anteil(0.5) << " ms, 95 % " << anteil(0.95)
        << " ms, longest " << (ergebnisse.isEmpty() ? 0 : ergebnisse.last()) << " ms; draws " << lose << "\n";
    aus.flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Stumm stumm;
    setze_meldungsausgabe(&stumm);
    double sekunden = 10;
    int runden = 1;
    const QStringList a = app.arguments();
    // Each flag takes the next argument as its value; a flag without a following argument is
    // ignored.
    for (qsizetype i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--sekunden"))
            sekunden = a[i + 1].toDouble();
        else if (a[i] == QLatin1String("--runden"))
            runden = a[i + 1].toInt();
    }
    QString fehler;
    QTemporaryDir ordner;
    if (const auto daten = bench_sqlite(ordner.filePath(QStringLiteral("netz.db")), fehler)) {
        Laufzeitwerte lw;
        Tdm dm(lw);
        if (dm.verbinden(*daten) && turnier(dm, lw)) {
            // The benchmark's own connection is closed before the five workstation processes open
            // theirs.
            dm.trennen();
            reihum_messen(QStringLiteral("SQLite"), *daten, sekunden);
        } else {
            aus << "SQLite: no tournament: " << dm.letzter_fehler() << "\n";
        }
    } else {
        aus << "SQLite: " << fehler << "\n";
    }
    // The process id keeps the database name apart from that of another run at the same time.
    const QString name = QStringLiteral("kv_bench_netz_%1").arg(QCoreApplication::applicationPid());
    const auto daten = bench_postgres(name, fehler);
    if (!daten) {
        // An empty error means no server was named, and the PostgreSQL part is skipped with exit
        // code 0.
        aus << (fehler.isEmpty() ? QStringLiteral("PostgreSQL: no server named (PGHOST)") : fehler) << "\n";
        return 0;
    }
    {
        Laufzeitwerte lw;
        Tdm dm(lw);
        if (dm.verbinden(*daten) && turnier(dm, lw)) {
            // The result workstations run first; the silent workstation then takes the next fight
            // they left open in klassen[0].
            reihum_messen(QStringLiteral("PostgreSQL"), *daten, sekunden);
            stille_messen(*daten, dm, runden);
        } else {
            aus << "PostgreSQL: no tournament: " << dm.letzter_fehler() << "\n";
        }
    }
    // Removed only after the block above has destroyed dm and so ended its connection.
    bench_postgres_entfernen(name);
    return 0;
}
