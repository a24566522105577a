// Cost of the imports: a universal entries file of 5,000 lines read, checked
// and saved (clubs created on the way), then the competition exported to a
// transfer file and imported "neu". SQLite always; PostgreSQL as well when
// PGHOST, PGPORT, PGUSER and PGPASSWORD name a server.
//
//   bench_import

#include "core/laufzeitwerte.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "bench/bench_datenbank.h"
#include "exchange/meldungen_lesen.h"
#include "exchange/meldungen_pruefen.h"
#include "exchange/textdatei.h"
#include "exchange/wettkampf_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Data lines in the entries file, not counting the title line.
constexpr int zeilen_anzahl = 5000;

class Stumm : public Meldungsausgabe {
public:
    void zeige(const Meldung&, const QString&) override {}
    bool frage(const QString&, const QString&) override { return true; }
};

QTextStream aus(stdout);

// Verein;Verband;Name;Vorname;Jahrgang;Geschlecht;Gewicht;Altersklasse;Bemerkung
QByteArray meldedatei()
{
    // Written in Windows-1252, so the umlauts in club, name and first name go through encoding
    // conversion when read.
    Textschreiber s(Kodierung::Windows1252);
    s.zeile(QStringLiteral("Verein;Verband;Name;Vorname;Jahrgang;Geschlecht;Gewicht;Altersklasse;Bemerkung"));
    for (int i = 0; i < zeilen_anzahl; ++i) {
        // For i = 3: female, club "Verein Nr. 3 Süd", association V3, name "Müller-3", year 2003,
        // weight "43,3". There are 200 club names, women are born 2000 to 2005 and men 2010 to
        // 2012.
        const bool frau = i % 3 == 0;
        s.zeile(QStringLiteral("Verein Nr. %1 Süd;V%2;Müller-%3;Jörg;%4;%5;%6,%7;;Meldung %3")
                    .arg(i % 200)
                    .arg(i % 10)
                    .arg(i)
                    .arg(frau ? 2000 + i % 6 : 2010 + i % 3)
                    .arg(frau ? QStringLiteral("w") : QStringLiteral("m"))
                    .arg(40 + i % 50)
                    .arg(i % 10));
    }
    return s.daten();
}

// U15 (male, 2010 to 2012) and Frauen (female, 1990 to 2006) cover every year and sex the file
// produces. Each gets ten weight classes, with GKSORT running 1 to 20 across both.
void klassen_anlegen(Tdm& dm)
{
    dm.transaktion([&] {
        dm.Execute_SQL(Sql("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Benchmark')"));
        dm.Execute_SQL(Sql("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values "
                           "(1, 'U15', 2010, 2012, 'M'), (1, 'Frauen', 1990, 2006, 'W')"));
        int sort = 0;
        for (const char* akid : {"U15", "Frauen"})
            for (int grenze : {40, 45, 50, 55, 60, 66, 73, 81, 90, 999})
                dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, ?, ?, ?, ?)",
                                   {QString::fromLatin1(akid),
                                    grenze == 999 ? QStringLiteral("+90") : QStringLiteral("-%1").arg(grenze), ++sort,
                                    grenze}));
        return true;
    });
}

void lauf(const QString& name, const Verbindungsdaten& daten)
{
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    lw.akt_user = QStringLiteral("bench");
    Tdm dm(lw);
    if (!dm.verbinden(daten)) {
        aus << name << ": " << dm.letzter_fehler() << "\n";
        return;
    }
    klassen_anlegen(dm);
    Importformat format;
    format.titel = 1;
    format.spalten = 9;
    for (const char* m : {"8", "7", "3", "4", "5", "6;m=M", "1", "2", "0", "9"})
        format.zuordnung.append(zuordnung_lesen(QString::fromLatin1(m)));
    const QByteArray datei = meldedatei();

    QElapsedTimer uhr;
    // Four phases are timed separately: reading, checking and saving, export, and import.
    uhr.start();
    QList<Meldezeile> grid = meldungen_lesen(text_zeilen(datei), format);
    const double lesen = uhr.nsecsElapsed() / 1e6;
    Meldekopf kopf;
    kopf.wknr = 1;
    uhr.restart();
    const Verarbeitung v = meldungen_verarbeiten(dm, kopf, Meldeformat::Universell, grid, true);
    const double speichern = uhr.nsecsElapsed() / 1e6;

    uhr.restart();
    // If the export yields nothing, the import is skipped and a default `Importergebnis` is
    // reported.
    const auto kv4 = wettkampf_zeilen(dm, 1, QStringLiteral("*"), 20260101);
    const double exportieren = uhr.nsecsElapsed() / 1e6;
    lw.akt_wknr = QStringLiteral("0");
    uhr.restart();
    const Importergebnis e = kv4 ? import_wettkampf(dm, lw, false, *kv4) : Importergebnis{};
    const double importieren = uhr.nsecsElapsed() / 1e6;

    aus << name << "\n"
        << "  entries file, " << grid.size() + v.geschrieben << " lines: read " << lesen << " ms, checked and saved "
        << speichern << " ms (" << v.geschrieben << " saved, " << v.fehlerhaft << " with errors, "
        << dm.wert(Sql("select count(*) from vereine where VEWKNR = 1"))->toInt() << " clubs)\n"
        << "  transfer file, " << (kv4 ? kv4->size() : 0) << " lines: export " << exportieren << " ms, import neu "
        << importieren << " ms (message " << e.meldung << ", " << e.saetze << " records)\n";
    aus.flush();
}

} // namespace

// SQLite is required; a failure there ends the run with code 1. PostgreSQL runs only when
// bench_postgres returns a database, and its database is dropped afterwards.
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
    lauf(QStringLiteral("SQLite"), *sqlite);

    const QString name = QStringLiteral("kv_bench_import_%1").arg(QCoreApplication::applicationPid());
    const auto pg = bench_postgres(name, fehler);
    if (!pg) {
        aus << "PostgreSQL: " << (fehler.isEmpty() ? QStringLiteral("skipped (PGHOST not set)") : fehler) << "\n";
        return fehler.isEmpty() ? 0 : 1;
    }
    lauf(QStringLiteral("PostgreSQL (%1:%2)").arg(pg->server).arg(pg->port), *pg);
    bench_postgres_entfernen(name);
    return 0;
}
