/*
 * Creates a complete demo competition in one transaction: the competition head, three age classes
 * from the standard templates, eight clubs, randomly named participants in nine weight classes,
 * the club counts, an automatic draw and one list per weight class. Every random choice comes from
 * a single std::mt19937 seeded with `saat`, so the same seed on the same database state gives the
 * same names, years, clubs, weights and draw. A failing step rolls everything back and restores
 * the loaded competition, and the result then carries only the failing step's name or the
 * database's message.
 */
#include "lists/demo_wettkampf.h"

#include "core/hilfen.h"
#include "core/laufzeitwerte.h"
#include "core/tdm.h"
#include "core/teilnehmer_dienste.h"
#include "core/wettkampf_dienste.h"
#include "lists/listenerzeugung.h"
#include "lists/losen.h"
#include "masterdata/altersklassen_vorlagen.h"
#include "masterdata/vereine.h"

#include <QLocale>

#include <random>

namespace {

struct Verein {
    const char* name;
    const char* verband;
};

// vereine_anlegen gives these clubs lots 1 to 8 in array order, and each participant draws a lot
// from that same range.
constexpr Verein vereine[] = {
    {"JC Nordheide", "NJV"},      {"TSV Überlingen", "WJV"},   {"Budokan Aachen", "NWJV"},
    {"SV Weißenfels", "JVST"},    {"Judo-Team Saar", "SJB"},   {"PSV Öhringen", "WJV"},
    {"Kodokan Koblenz", "JVR"},   {"SC Ämmerland", "NJV"},
};

const char* const nachnamen[] = {
    "Müller", "Schmidt", "Özdemir", "Weiß", "Becker", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter",
    "Klein", "Wolf", "Schröder", "Neumann", "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann",
    "Lange", "Schmitt", "Werner", "Krause", "Meier", "Lehmann", "Köhler", "Yılmaz", "Kaya", "Nowak",
    "Ahrens", "Vogel", "Jäger", "Öztürk", "Friedrich", "Günther", "Sommer", "Winter", "Graf", "Lorenz",
};
const char* const vornamen_m[] = {"Ben", "Paul", "Jonas", "Elias", "Leon", "Finn", "Noah", "Luis", "Emil",
                                   "Mats", "Jan", "Tim", "Luca", "Ole", "Malte", "Can", "Emre", "Jannik"};
const char* const vornamen_w[] = {"Emma", "Mia", "Hannah", "Lea", "Lina", "Ella", "Marie", "Zoe",
                                   "Jule", "Lara", "Ida", "Nele", "Amelie", "Elif", "Greta", "Maja"};

// Weight classes with their number of participants: pools, all-play-all
// tables and KO lists all appear.
struct Gruppe {
    const char* akid;
    const char* gewk;
    double von, bis;   // body weights drawn from this range
    int anzahl;
};
// Every class named here must be one that klassen_anlegen creates, because jahrgaenge and the list
// generation look it up; the nine groups hold 60 participants in all.
constexpr Gruppe gruppen[] = {
    {"U15m", "-40", 37.5, 40.0, 5}, {"U15m", "-46", 43.5, 46.0, 7}, {"U15m", "-50", 46.5, 50.0, 4},
    {"U15m", "-55", 50.5, 55.0, 8}, {"U15w", "-44", 40.5, 44.0, 6}, {"U15w", "-48", 44.5, 48.0, 5},
    {"U15w", "-52", 48.5, 52.0, 5}, {"U18m", "-60", 55.5, 60.0, 9}, {"U18m", "-66", 60.5, 66.0, 11},
};

// Only the U15m, U15w and U18m templates of the year are created; a class refused by
// altersklassen_anlegen counts as a failure just like an error.
bool klassen_anlegen(Tdm& dm, int wknr, int jahr)
{
    QList<Spaltenwerte> klassen;
    for (const Spaltenwerte& k : standard_altersklassen(jahr)) {
        const QString akid = k.value(QStringLiteral("AKAKID"));
        if (akid == QLatin1String("U15m") || akid == QLatin1String("U15w") || akid == QLatin1String("U18m"))
            klassen.append(k);
    }
    const Klassenanlage anlage = altersklassen_anlegen(dm, wknr, klassen);
    return anlage.ok && anlage.abgelehnt.isEmpty();
}

bool vereine_anlegen(Tdm& dm, int wknr)
{
    int los = 0;
    for (const Verein& v : vereine) {
        const QHash<QString, QString> werte = {
            {QStringLiteral("VELOS"), QString::number(++los)}, {QStringLiteral("VENAME"), QString::fromUtf8(v.name)},
            {QStringLiteral("VEVERB"), QString::fromUtf8(v.verband)}, {QStringLiteral("VEMLDG"), QStringLiteral("0")},
            {QStringLiteral("VEANZA"), QStringLiteral("0")}, {QStringLiteral("VESGLD"), QStringLiteral("1000")},
            {QStringLiteral("VEPKTE"), QStringLiteral("0")}, {QStringLiteral("VETEXT"), QString()},
        };
        if (!verein_speichern(dm, wknr, werte, true))
            return false;
    }
    return true;
}

// Birth years of the age class, youngest first.
QList<int> jahrgaenge(Tdm& dm, int wknr, const QString& akid)
{
    auto q = dm.abfrage(Sql("select AKJGMI, AKJGMA from klassen where AKWKNR = ? and AKAKID = ?", {wknr, akid}));
    QList<int> jahre;
    // Counts down from the upper year to the lower one, e.g. AKJGMI 2011 and AKJGMA 2012 give
    // 2012, 2011; a missing class or years of 0 or less give an empty list.
    if (q && q->next())
        for (int j = q->value(1).toInt(); j >= q->value(0).toInt() && j > 0; --j)
            jahre.append(j);
    return jahre;
}

} // namespace

Demowettkampf demo_wettkampf_anlegen(Tdm& dm, Laufzeitwerte& lw, int datum, unsigned saat)
{
    const QString vorher = lw.akt_wknr;
    Demowettkampf demo;
    std::mt19937 zufall(saat);
    // Draws evenly from 0 to n-1; n must be at least 1.
    auto wahl = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(zufall)); };
    const QLocale deutsch(QLocale::German, QLocale::Germany);

    QString fehler;
    auto scheitern = [&](const QString& was) {
        fehler = was;
        return false;
    };
    const bool ok = dm.transaktion([&] {
        WettkampfKopf kopf{QStringLiteral("Demo-Turnier"), zahl_datum(datum), QStringLiteral("Musterstadt"),
                           QStringLiteral("Turnierleitung Demo"), QStringLiteral("10,00"),
                           QStringLiteral("Zum Ausprobieren; darf gelöscht werden")};
        demo.wknr = wettkampf_anlegen(dm, kopf, lw.akt_user);
        if (demo.wknr <= 0)
            return scheitern(QStringLiteral("der Wettkampf"));
        lw.akt_wknr = QString::number(demo.wknr);
        // The year for the templates is datum / 10000, the part of the yyyymmdd value before month
        // and day.
        if (!klassen_anlegen(dm, demo.wknr, datum / 10000))
            return scheitern(QStringLiteral("die Altersklassen"));
        if (!vereine_anlegen(dm, demo.wknr))
            return scheitern(QStringLiteral("die Vereine"));

        demo.teilnehmer = 0;
        for (const Gruppe& g : gruppen) {
            const QString akid = QString::fromLatin1(g.akid);
            const QList<int> jahre = jahrgaenge(dm, demo.wknr, akid);
            const bool weiblich = akid.endsWith(QLatin1Char('w'));
            for (int i = 0; i < g.anzahl; ++i) {
                Teilnehmer t;
                t.akid = akid;
                t.gewk = QString::fromLatin1(g.gewk);
                t.name = QString::fromUtf8(nachnamen[wahl(int(std::size(nachnamen)))]);
                t.vorname = weiblich ? QString::fromUtf8(vornamen_w[wahl(int(std::size(vornamen_w)))])
                                     : QString::fromUtf8(vornamen_m[wahl(int(std::size(vornamen_m)))]);
                // A class without birth years gives the year 0.
                t.jahrgang = QString::number(jahre.isEmpty() ? 0 : jahre.at(wahl(int(jahre.size()))));
                t.los = QString::number(1 + wahl(int(std::size(vereine))));
                // The lower bound plus a whole number of tenths: for -40 (37.5 to 40.0) there are
                // 26 choices, 37.5 to 40.0 in steps of 0.1, written with a decimal comma by the
                // German locale.
                const double gewicht = g.von + wahl(int((g.bis - g.von) * 10) + 1) / 10.0;
                t.gewicht = deutsch.toString(gewicht, 'f', 1);
                if (teilnehmer_speichern(dm, demo.wknr, t, true) <= 0)
                    return scheitern(QStringLiteral("Teilnehmer ") + t.name + QStringLiteral(" in ") + akid + QLatin1Char(' ') + t.gewk);
                ++demo.teilnehmer;
            }
        }
        // Runs once, after all participants are stored and before the draw.
        if (!teilnehmer_zaehlen(dm, demo.wknr))
            return scheitern(QStringLiteral("die Teilnehmerzahlen der Vereine"));
        // The draw uses the same generator through a function that gives a number from 1 to bis.
        if (!losen_automatisch(dm, Losbereich{demo.wknr, QString(), QString()}, [&](int bis) { return 1 + wahl(bis); }))
            return scheitern(QStringLiteral("die Auslosung"));

        // One list per group, 9 in all when every step succeeds; the list type that comes back in
        // typ is not used.
        Listenerzeugung erzeugung(dm, demo.wknr);
        demo.listen = 0;
        for (const Gruppe& g : gruppen) {
            QString typ;
            if (!erzeugung.schreiben_liste(QString::fromLatin1(g.akid), QString::fromLatin1(g.gewk), typ, false))
                return scheitern(QStringLiteral("die Liste ") + QString::fromLatin1(g.akid) + QLatin1Char(' ')
                                 + QString::fromLatin1(g.gewk));
            ++demo.listen;
        }
        return true;
    });
    // On failure the counts are dropped and the previous competition number is restored, because
    // it was set inside the rolled-back transaction; a step's own name takes priority over the
    // database message.
    if (!ok) {
        lw.akt_wknr = vorher;
        Demowettkampf nichts;
        nichts.fehler = fehler.isEmpty() ? dm.letzter_fehler() : fehler;
        return nichts;
    }
    return demo;
}
