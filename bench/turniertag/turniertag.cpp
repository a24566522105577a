// A whole tournament day, simulated: builds a competition through the
// program's services (entries, weigh-in, draw, lists), then runs the day
// with every mat's scoreboard, two desks, the hall's web server and its
// browsers as processes of their own on one database, and reports fights
// per minute, latencies, the server's load and whether the day held
// together (every list consistent, every result saved present once).
//
//   bench_turniertag [--matten 20] [--teilnehmer 4000] [--vereine 200] [--browser 300]
//                    [--tempo 20] [--dauer SEKUNDEN] [--staffel SEKUNDEN] [--saat N]
//                    [--sqlite | --einstellungen]
//
// Database: a fresh one on the PostgreSQL server that PGHOST, PGPORT, PGUSER
// and PGPASSWORD name (dropped afterwards), else a fresh SQLite file; with
// --einstellungen the database of the settings file (korvalis.ini,
// KORVALIS_INI), in which a new competition is made. The exit code is 0
// when the day held together and results were saved, 1 otherwise.

#include "bench/bench_datenbank.h"
#include "bench/turniertag/rollen.h"
#include "bench/turniertag/serverlast.h"
#include "bench/turniertag/tagaufbau.h"
#include "bench/turniertag/tagbericht.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

// Runs either as the coordinator of a simulated day or, when started with --rolle, as one process
// of that day. The coordinator reads and clamps the options, opens a database, builds the
// competition and writes the plan into a temporary folder. It then starts the hall and browser
// processes, waits until the browsers are ready, fixes a common start time, rewrites the plan and
// starts one process per mat and per desk. Once every mat process has ended, it creates the stop
// file, waits for the rest, and prints the report, CPU figures and failures, which also decide the
// exit code. Every child is this same executable, given its role, number and plan path as
// arguments.
QTextStream aus(stdout);

struct Optionen {
    Aufbauwunsch aufbau;
    int browser = 300;
    double tempo = 20;
    double dauer_s = 0;
    double staffel_s = 0;
    bool sqlite = false;
    bool einstellungen = false;
};

std::optional<Optionen> optionen_lesen(const QStringList& argumente)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Ein Turniertag, simuliert"));
    p.addHelpOption();
    const QCommandLineOption matten(QStringLiteral("matten"), QStringLiteral("Matten mit Anzeigetafel"), QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption teilnehmer(QStringLiteral("teilnehmer"), QStringLiteral("Teilnehmer"), QStringLiteral("n"), QStringLiteral("4000"));
    const QCommandLineOption vereine(QStringLiteral("vereine"), QStringLiteral("Vereine"), QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption browser(QStringLiteral("browser"), QStringLiteral("Browser im Hallennetz"), QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption tempo(QStringLiteral("tempo"), QStringLiteral("Zeitraffer gegen echte Zeit"), QStringLiteral("x"), QStringLiteral("20"));
    const QCommandLineOption dauer(QStringLiteral("dauer"), QStringLiteral("Sekunden echter Zeit (0: bis alle Kämpfe gefochten sind)"),
                                   QStringLiteral("s"), QStringLiteral("0"));
    const QCommandLineOption staffel(QStringLiteral("staffel"), QStringLiteral("Sekunden zwischen dem Start zweier Matten"),
                                     QStringLiteral("s"), QStringLiteral("0"));
    const QCommandLineOption saat(QStringLiteral("saat"), QStringLiteral("Saat des Zufalls"), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("SQLite, auch wenn PGHOST gesetzt ist"));
    const QCommandLineOption einstellungen(QStringLiteral("einstellungen"),
                                           QStringLiteral("die Datenbank aus korvalis.ini (ein neuer Wettkampf darin)"));
    p.addOptions({matten, teilnehmer, vereine, browser, tempo, dauer, staffel, saat, sqlite, einstellungen});
    p.process(argumente);
    Optionen o;
    // Values that are not numbers read as 0 and land on the lower bound: --matten x gives 1 mat,
    // --teilnehmer x gives 2.
    o.aufbau.matten = std::clamp(p.value(matten).toInt(), 1, 99);
    o.aufbau.teilnehmer = std::max(2, p.value(teilnehmer).toInt());
    o.aufbau.vereine = std::clamp(p.value(vereine).toInt(), 1, 9999);
    o.aufbau.saat = p.value(saat).toUInt();
    o.browser = std::max(0, p.value(browser).toInt());
    // The speed-up stays at least 0.1; a negative duration or stagger becomes 0, and a duration of
    // 0 means running until the mats are done.
    o.tempo = std::max(0.1, p.value(tempo).toDouble());
    o.dauer_s = std::max(0.0, p.value(dauer).toDouble());
    o.staffel_s = std::max(0.0, p.value(staffel).toDouble());
    o.sqlite = p.isSet(sqlite);
    o.einstellungen = p.isSet(einstellungen);
    // Always a value, since help and parse errors end the program inside process.
    return o;
}

// A process of the day: this program again in one role.
std::unique_ptr<QProcess> starten(const QString& planpfad, const QString& rolle, int nr, const QString& passwort)
{
    auto p = std::make_unique<QProcess>();
    // The child's error output goes to this program's stderr; its standard output is discarded.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment, not in the arguments or the plan; the offscreen
    // platform lets the hall's GUI application run without a display.
    env.insert(QStringLiteral("KV_TAG_PW"), passwort);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--rolle"), rolle, QStringLiteral("--nr"), QString::number(nr), QStringLiteral("--plan"), planpfad});
    return p;
}

bool warten_auf(const std::function<bool()>& bedingung, int ms)
{
    // Polls every 50 ms for ms/50 rounds and checks once more at the end; 120000 ms gives 2400
    // checks plus the final one.
    for (int i = 0; i < ms / 50; ++i) {
        if (bedingung())
            return true;
        QThread::msleep(50);
    }
    return bedingung();
}

double kinder_cpu()
{
    rusage r{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so a difference
    // taken after the waits in koordinieren covers every process of the day that finished by then.
    getrusage(RUSAGE_CHILDREN, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The database of the day: the settings file's, a fresh PostgreSQL one, or a fresh SQLite file.
std::optional<Verbindungsdaten> datenbank(const Optionen& o, const QTemporaryDir& ordner, QString& pg_name, QString& fehler)
{
    // The settings file comes first; otherwise PostgreSQL is used when PGHOST is set and --sqlite
    // is not given, and else a SQLite file in the temporary folder.
    if (o.einstellungen)
        return Verbindungsdaten::aus_einstellungen();
    if (!o.sqlite && !qEnvironmentVariable("PGHOST").isEmpty()) {
        // pg_name is set only here, which makes the cleanup in koordinieren drop this database;
        // the process id keeps parallel runs apart.
        pg_name = QStringLiteral("kv_turniertag_%1").arg(QCoreApplication::applicationPid());
        return bench_postgres(pg_name, fehler);
    }
    return bench_sqlite(ordner.filePath(QStringLiteral("turniertag.db")), fehler);
}

int koordinieren(const Optionen& o)
{
    // Line-buffered stdout, so progress lines appear while the day runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The temporary folder holds the plan, the logs, the stop file and possibly the SQLite file;
    // it is removed when koordinieren returns.
    QTemporaryDir ordner;
    QString pg_name, fehler;
    const auto daten = datenbank(o, ordner, pg_name, fehler);
    if (!daten) {
        aus << "Keine Datenbank: " << fehler << Qt::endl;
        return 1;
    }
    // Drops the fresh PostgreSQL database on every return from here on, after the report has read
    // it.
    const auto aufraeumen = qScopeGuard([&] {
        if (!pg_name.isEmpty())
            bench_postgres_entfernen(pg_name);
    });
    Laufzeitwerte lw;
    lw.akt_user = QStringLiteral("turniertag");
    Tdm dm(lw);
    // Recording starts before connecting and building, so the messages of a failed build can be
    // printed with its error.
    meldungen_aufzeichnen();
    if (!dm.verbinden(*daten)) {
        aus << "Keine Verbindung: " << dm.letzter_fehler() << Qt::endl;
        return 1;
    }
    const QString engine = daten->typ == Dialekt::PostgreSQL
                               ? QStringLiteral("PostgreSQL %1:%2/%3").arg(daten->server).arg(daten->port).arg(daten->datei)
                               : QStringLiteral("SQLite %1").arg(daten->datei);
    aus << "Turniertag: " << engine << ", " << o.aufbau.matten << " Matten, " << o.aufbau.teilnehmer << " Teilnehmer, "
        << o.aufbau.vereine << " Vereine, " << o.browser << " Browser, Zeitraffer " << o.tempo << "x, "
        << QThread::idealThreadCount() << " Prozessoren" << Qt::endl;

    const Aufbau aufbau = turnier_aufbauen(dm, lw, o.aufbau);
    if (!aufbau.fehler.isEmpty()) {
        aus << "Aufbau gescheitert: " << aufbau.fehler << " " << neue_meldungen().join(QLatin1Char(',')) << Qt::endl;
        return 1;
    }
    // The counts add the late class and its participants to those of the build.
    aus << "Aufbau: " << aufbau.teilnehmer + aufbau.spaet_starter.size() << " Teilnehmer in " << aufbau.klassen.size() + 1
        << " Gewichtsklassen\n";
    for (const auto& [schritt, sekunden] : aufbau.dauer_s)
        aus << "  " << schritt << ": " << QString::number(sekunden, 'f', 1) << " s\n";
    aus << "  Liste erstellen, je Listentyp (Median, Maximum, Anzahl):\n";
    for (auto it = aufbau.listen_ms.cbegin(); it != aufbau.listen_ms.cend(); ++it) {
        Verteilung v;
        v.ms = it.value();
        // anteil(0.5) is the median and anteil(1.0) the largest value of each list type.
        aus << "    " << it.key() << ": " << QString::number(v.anteil(0.5), 'f', 1) << " ms, "
            << QString::number(v.anteil(1.0), 'f', 1) << " ms, " << v.ms.size() << "\n";
    }
    aus.flush();

    Tagplan plan;
    plan.db = *daten;
    // The plan file carries no password; children get it through the environment that starten
    // sets.
    plan.db.passwort.clear();
    plan.wknr = aufbau.wknr;
    plan.tempo = o.tempo;
    plan.saat = o.aufbau.saat;
    plan.ordner = ordner.path();
    plan.browser = o.browser;
    plan.staffel_s = o.staffel_s;
    klassen_verteilen(aufbau, plan, o.aufbau.matten, o.aufbau.pulte);
    plan.spaet_starter = aufbau.spaet_starter;
    plan.spaet_typ = aufbau.typen.value(aufbau.spaet.text());
    const QString planpfad = ordner.filePath(QStringLiteral("plan.json"));
    // This first version has no start time yet; it is the one the hall and the browsers read.
    if (!plan.schreiben(planpfad))
        return 1;

    // the web server and its audience first; the day begins once every page listens
    auto halle = starten(planpfad, QStringLiteral("halle"), 0, daten->passwort);
    auto browser = starten(planpfad, QStringLiteral("browser"), 0, daten->passwort);
    // With no browsers there is nothing to wait for; otherwise the browser process gets up to two
    // minutes to create browser.bereit.
    if (!warten_auf([&] { return QFile::exists(ordner.filePath(QStringLiteral("browser.bereit"))) || o.browser == 0; }, 120000)) {
        aus << "Die Browser haben ihre Ströme nicht geöffnet" << Qt::endl;
        // Creating the stop file tells the already running processes that the day is over.
        QFile(plan.stoppdatei()).open(QIODevice::WriteOnly);
        return 1;
    }
    const bool statistik = anweisungen_zuruecksetzen(dm);
    const qint64 server = postmaster(dm);
    const Prozessorzeit vorher = prozessorzeit_messen(server);
    const double kinder_vorher = kinder_cpu();
    // Half a second ahead, so every mat and desk, reading the rewritten plan, starts against the
    // same clock time; with --dauer 30 the end lies 30e9 ns after that.
    plan.beginn_ns = jetzt_ns() + 500'000'000;
    plan.ende_ns = o.dauer_s > 0 ? plan.beginn_ns + qint64(o.dauer_s * 1e9) : 0;
    // Mats and desks are started only after this second write, so each of them reads the start
    // time.
    if (!plan.schreiben(planpfad))
        return 1;
    std::vector<std::unique_ptr<QProcess>> matten, pulte;
    for (int m = 0; m < o.aufbau.matten; ++m)
        matten.push_back(starten(planpfad, QStringLiteral("matte"), m, daten->passwort));
    for (int p = 0; p < o.aufbau.pulte; ++p)
        pulte.push_back(starten(planpfad, QStringLiteral("pult"), p, daten->passwort));
    aus << "Der Tag läuft" << (o.dauer_s > 0 ? QStringLiteral(" %1 s").arg(o.dauer_s) : QString()) << " ..." << Qt::endl;

    // the day ends when every mat is done (or its time is up); then the rest stops
    const auto alle_fertig = [&] {
        return std::all_of(matten.begin(), matten.end(), [](auto& p) { return p->state() == QProcess::NotRunning; });
    };
    // Waits up to 200 ms per mat in turn, looping until every mat process has stopped.
    while (!alle_fertig())
        for (auto& m : matten)
            m->waitForFinished(200);
    // Measured before the stop file, so the server figures cover the day up to the last mat.
    const Prozessorzeit nachher = prozessorzeit_messen(server);
    QFile(plan.stoppdatei()).open(QIODevice::WriteOnly);
    int abgestuerzt = 0;
    // Desks get up to two minutes to end after the stop file, and the hall and browsers one
    // minute; an abnormal end or a nonzero exit code adds one to the count.
    for (auto* gruppe : {&matten, &pulte})
        for (auto& p : *gruppe) {
            p->waitForFinished(120000);
            abgestuerzt += p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0;
        }
    for (auto* p : {halle.get(), browser.get()}) {
        p->waitForFinished(60000);
        abgestuerzt += p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0;
    }

    aus << "\n";
    const Tagbericht b = bericht_schreiben(dm, plan, aus);
    // Wall time runs from the start time until after the report, so shutdown and the report's own
    // queries are included in the per-processor figures.
    const double wand_s = double(jetzt_ns() - plan.beginn_ns) / 1e9;
    aus << "Prozessoren (" << QString::number(wand_s, 'f', 0) << " s, Last " << vorher.last << " -> " << nachher.last << ")\n";
    // Only printed when the measurement before the day gave a non-negative server time.
    if (vorher.server_s >= 0)
        aus << "  PostgreSQL-Server: " << QString::number(nachher.server_s - vorher.server_s, 'f', 1) << " s CPU ("
            << QString::number((nachher.server_s - vorher.server_s) / wand_s, 'f', 2) << " Prozessoren)\n";
    aus << "  Programme des Tags (Matten, Pulte, Webserver, Browser): " << QString::number(kinder_cpu() - kinder_vorher, 'f', 1)
        << " s CPU\n";
    aus << "  ganze Maschine: " << QString::number(nachher.maschine_s - vorher.maschine_s, 'f', 1) << " s CPU ("
        << QString::number((nachher.maschine_s - vorher.maschine_s) / wand_s, 'f', 2) << " von "
        << QThread::idealThreadCount() << " Prozessoren, andere Programme eingeschlossen)\n";
    if (statistik) {
        aus << "Teuerste Anweisungen (pg_stat_statements)\n";
        for (const QString& z : teuerste_anweisungen(dm, 12))
            aus << "  " << z << "\n";
    } else if (daten->typ == Dialekt::PostgreSQL) {
        aus << "pg_stat_statements nicht geladen (shared_preload_libraries)\n";
    }
    QStringList fehlerliste = b.fehler;
    if (abgestuerzt > 0)
        fehlerliste << QStringLiteral("%1 Prozesse des Tags endeten mit Fehler").arg(abgestuerzt);
    // A day in which no mat saved a result counts as failed even if every check passed.
    if (b.ergebnisse_matten == 0)
        fehlerliste << QStringLiteral("keine Matte hat ein Ergebnis gespeichert");
    aus << (fehlerliste.isEmpty() ? "Der Tag hat gehalten: konsistent.\n" : "DER TAG HAT NICHT GEHALTEN:\n");
    // At most the first 50 failures are listed; the exit code still reflects all of them.
    for (const QString& f : fehlerliste.mid(0, 50))
        aus << "  " << f << "\n";
    aus.flush();
    return fehlerliste.isEmpty() ? 0 : 1;
}

// --rolle R --nr N --plan DATEI: one process of the day.
int rolle_ausfuehren(const QStringList& argumente)
{
    // A missing option gives indexOf -1 and thus argument 0, the program path; an option given
    // last gives an empty value.
    const QString rolle = argumente.value(argumente.indexOf(QStringLiteral("--rolle")) + 1);
    const int nr = argumente.value(argumente.indexOf(QStringLiteral("--nr")) + 1).toInt();
    const auto plan = Tagplan::lesen(argumente.value(argumente.indexOf(QStringLiteral("--plan")) + 1));
    // Exit code 2 marks an unreadable plan or an unknown role.
    if (!plan)
        return 2;
    if (rolle == QLatin1String("matte"))
        return mattenlauf(*plan, nr);
    if (rolle == QLatin1String("pult"))
        return pultlauf(*plan, nr);
    if (rolle == QLatin1String("halle"))
        return hallenlauf(*plan);
    if (rolle == QLatin1String("browser"))
        return browserlauf(*plan);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // German number and date formats, as the programs have them whatever the machine's locale
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    // The arguments are taken from argv before any application object exists, to choose which kind
    // of application to create.
    if (argumente.contains(QStringLiteral("--rolle"))) {
        // the hall draws its brackets with fonts: a GUI application without a screen
        if (argumente.contains(QStringLiteral("halle"))) {
            // Reached when some argument is exactly "halle", since contains matches whole
            // arguments.
            QGuiApplication app(argc, argv);
            return rolle_ausfuehren(argumente);
        }
        QCoreApplication app(argc, argv);
        return rolle_ausfuehren(argumente);
    }
    QCoreApplication app(argc, argv);
    const auto o = optionen_lesen(QCoreApplication::arguments());
    // Without --rolle this process is the coordinator.
    return o ? koordinieren(*o) : 1;
}
