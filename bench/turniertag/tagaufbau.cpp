/*
 * Builds a whole simulated competition through the program's own services and records how long
 * each step took. turnier_aufbauen runs the steps in a fixed order: competition, age classes, mats
 * and clubs, then the weight classes read back and sized by groessen_verteilen, entries, weigh-in,
 * draw and one list per class, stopping at the first failure with Aufbau::fehler set. All random
 * choices made here draw from one std::mt19937 seeded with wunsch.saat. klassen_verteilen then
 * turns the finished Aufbau into a Tagplan of mats and desks.
 */
#include "bench/turniertag/tagaufbau.h"

#include "core/teilnehmer_dienste.h"
#include "core/wettkampf_dienste.h"
#include "lists/kampfliste.h"
#include "lists/listenerzeugung.h"
#include "lists/losen.h"
#include "lists/status_uebersicht.h"
#include "masterdata/altersklassen_vorlagen.h"
#include "masterdata/tabellen.h"
#include "masterdata/vereine.h"
#include "weighin/wiegen.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Name parts for participants and clubs; they are indexed modulo their size or by uniform draws
// over their size, so their lengths can change freely.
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
const char* const orte[] = {"Nordheide", "Überlingen", "Aachen", "Weißenfels", "Saarbrücken", "Öhringen",
                            "Koblenz", "Ammerland", "Bremen", "Kassel", "Jena", "Passau", "Lübeck", "Trier",
                            "Görlitz", "Ulm", "Fulda", "Bochum", "Speyer", "Rostock"};
const char* const vorsilben[] = {"JC", "TSV", "SV", "Budokan", "Judo-Team", "PSV", "Kodokan", "TV", "SC", "JSV"};
const char* const verbaende[] = {"BAD", "WJV", "BAY", "JVB", "NJV", "NWJV", "JVR", "SJB", "HJV", "TJV"};

// A class size and the list type chosen for it (empty: the proposal).
struct Groesse {
    int anzahl;
    const char* typ;
};

// One class of every list type first; the late class is the pool of seven.
constexpr Groesse vorgaben[] = {{2, "BESTOF3"}, {3, ""},        {4, ""},          {5, ""},        {6, "JGJ06"},
                                {7, "POOL8"},   {2, "JGJ02"},   {12, "DOPPELKO16"}, {24, "DOPPELKO32"},
                                {28, "KODT32"}, {45, "KODT64"}, {50, "DOPPELKO64"}, {90, "KODT128"}};
// Index into vorgaben of the class left unweighed, the class of seven with POOL8;
// groessen_verteilen turns it into an index into its own result.
constexpr int spaet_index = 5;

// The list type for a class of the random part: the other system of a size
// every second time, so that both are fought.
QString typ_fuer(int anzahl, int& wechsel)
{
    // wechsel counts every call, including those returning an empty type, so the alternation runs
    // over all classes of the random part, not per size: a first call for 2 gives BESTOF3, an
    // odd-numbered one JGJ02. Sizes outside the three ranges get an empty type, the proposal.
    const bool anders = (wechsel++ % 2) == 1;
    if (anzahl == 2)
        return anders ? QStringLiteral("JGJ02") : QStringLiteral("BESTOF3");
    if (anzahl > 16 && anzahl <= 32)
        return anders ? QStringLiteral("KODT32") : QStringLiteral("DOPPELKO32");
    if (anzahl > 32 && anzahl <= 64)
        return anders ? QStringLiteral("DOPPELKO64") : QStringLiteral("KODT64");
    return QString();
}

struct Gewichtsklasse {
    Klasse klasse;
    QString mw;
    // Birth years from the age class; jg_min 0 makes eintragen use the 15 years up to jg_max.
    int jg_min = 0, jg_max = 0;
    int anzahl = 0;
    QString typ;
};

class Stoppuhr {
public:
    // Timing starts on construction; the destructor appends the step name and elapsed seconds to
    // dauer_s, so a step left by an early return is still recorded.
    Stoppuhr(Aufbau& a, const char* schritt) : m_a(a), m_schritt(QString::fromLatin1(schritt)) { m_uhr.start(); }
    ~Stoppuhr() { m_a.dauer_s.append({m_schritt, m_uhr.nsecsElapsed() / 1e9}); }

private:
    Aufbau& m_a;
    QString m_schritt;
    QElapsedTimer m_uhr;
};

bool matten_anlegen(Tdm& dm, int matten, const QString& user)
{
    // Mats get keys M1, M2 and so on; existing keys are skipped so a second run adds only the
    // missing ones. Only mats 1 to 12 get an F number in TPZUS1, and the first failed save stops
    // with false.
    for (int i = 1; i <= matten; ++i) {
        const QString key = QStringLiteral("M%1").arg(i);
        if (tabpos_vorhanden(dm, QStringLiteral("Matten"), key))
            continue;
        const QHash<QString, QString> werte{{QStringLiteral("TPKEY"), key},
                                            {QStringLiteral("TPBEZ"), QStringLiteral("Matte %1").arg(i)},
                                            {QStringLiteral("TPZUS1"), i <= 12 ? QStringLiteral("F%1").arg(i) : QString()},
                                            {QStringLiteral("TPZUS2"), QString()},
                                            {QStringLiteral("TPWERT"), QStringLiteral("0")}};
        if (!tabpos_speichern(dm, QStringLiteral("Matten"), werte, true, user))
            return false;
    }
    return true;
}

bool vereine_anlegen(Tdm& dm, int wknr, int anzahl)
{
    // All clubs are saved inside one dm.transaktion call, and the first failed save makes the
    // lambda return false.
    return dm.transaktion([&] {
        for (int los = 1; los <= anzahl; ++los) {
            const int i = los - 1;
            // The prefix cycles fastest, then the place, then a counter: with 10 prefixes and 20
            // places, i=0 gives "JC Nordheide 1", i=10 "JC Überlingen 1" and i=200 "JC Nordheide
            // 2"; the name is cut to 30 characters. VELOS is the club number eintragen later draws
            // for t.los.
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QString::fromUtf8(vorsilben[i % std::size(vorsilben)]),
                                          QString::fromUtf8(orte[(i / std::size(vorsilben)) % std::size(orte)]))
                                     .arg(i / (std::size(vorsilben) * std::size(orte)) + 1)
                                     .left(30);
            const QHash<QString, QString> werte = {
                {QStringLiteral("VELOS"), QString::number(los)}, {QStringLiteral("VENAME"), name},
                {QStringLiteral("VEVERB"), QString::fromLatin1(verbaende[i % std::size(verbaende)])},
                {QStringLiteral("VEMLDG"), QStringLiteral("0")}, {QStringLiteral("VEANZA"), QStringLiteral("0")},
                {QStringLiteral("VESGLD"), QStringLiteral("1000")}, {QStringLiteral("VEPKTE"), QStringLiteral("0")},
                {QStringLiteral("VETEXT"), QString()},
            };
            if (!verein_speichern(dm, wknr, werte, true))
                return false;
        }
        return true;
    });
}

// The sizes of the weight classes: one of every list type, then sizes
// spread as at an open tournament (most classes of 10 to 40) until all
// participants have a class.
QList<Gewichtsklasse> groessen_verteilen(QList<Gewichtsklasse> klassen, int teilnehmer, std::mt19937& z, int& spaet)
{
    // Shuffling decides which weight class receives which preset size and which ones the random
    // part gets.
    std::shuffle(klassen.begin(), klassen.end(), z);
    QList<Gewichtsklasse> genutzt;
    int rest = teilnehmer;
    spaet = -1;
    // Presets are taken in order and stop at the first one larger than the remaining participants,
    // so a small field gets only the first few; spaet stays -1 when the preset at spaet_index is
    // not reached.
    for (int i = 0; i < int(std::size(vorgaben)) && i < klassen.size() && rest >= vorgaben[i].anzahl; ++i) {
        Gewichtsklasse k = klassen[i];
        k.anzahl = vorgaben[i].anzahl;
        k.typ = QString::fromLatin1(vorgaben[i].typ);
        if (i == spaet_index)
            spaet = int(genutzt.size());
        rest -= k.anzahl;
        genutzt.append(k);
    }
    // Log-normal with median 20 (the exponential of log 20); each draw is rounded, clamped to
    // 2..100 and then to the remainder.
    std::lognormal_distribution<double> verteilung(std::log(20.0), 0.75);
    int wechsel = 0;
    for (qsizetype i = genutzt.size(); i < klassen.size() && rest > 0; ++i) {
        Gewichtsklasse k = klassen[i];
        k.anzahl = std::min(rest, std::clamp(int(std::lround(verteilung(z))), 2, 100));
        // A remainder of exactly one is pulled into this class, e.g. rest 23 and a draw of 22
        // gives 23, so no class of one is left behind.
        if (rest - k.anzahl == 1)
            ++k.anzahl;
        k.typ = typ_fuer(k.anzahl, wechsel);
        rest -= k.anzahl;
        genutzt.append(k);
    }
    // more participants than the classes hold at these sizes: the big ones grow
    for (qsizetype i = 0; rest > 0 && !genutzt.isEmpty(); i = (i + 1) % genutzt.size()) {
        Gewichtsklasse& k = genutzt[i];
        if (k.anzahl < 17 || k.anzahl >= 128 || int(i) == spaet)
            continue;
        const int dazu = std::min({rest, 128 - k.anzahl, 10});
        k.anzahl += dazu;
        rest -= dazu;
        if (k.anzahl > 64)
            k.typ = QStringLiteral("KODT128");
        else if (k.anzahl > 32 && !k.typ.contains(QLatin1String("64")))
            k.typ = QStringLiteral("KODT64");
    }
    return genutzt;
}

bool eintragen(Tdm& dm, int wknr, const QList<Gewichtsklasse>& klassen, int vereine, std::mt19937& z,
               QHash<int, QPair<int, double>>& gewichte, QList<QList<int>>& starter)
{
    // big clubs bring many, small clubs few
    std::vector<double> anteil;
    // Club i weighs 1/(i+4)^0.9, so the first club is drawn about 34 times as often as the 197th
    // (4^0.9 is about 3.5, 200^0.9 about 118). verein(z)+1 then matches the club numbers 1..anzahl
    // from vereine_anlegen.
    for (int i = 0; i < vereine; ++i)
        anteil.push_back(1.0 / std::pow(i + 4.0, 0.9));
    std::discrete_distribution<int> verein(anteil.begin(), anteil.end());
    std::uniform_int_distribution<int> nn(0, int(std::size(nachnamen)) - 1), vm(0, int(std::size(vornamen_m)) - 1),
        vw(0, int(std::size(vornamen_w)) - 1);
    starter.clear();
    for (int ki = 0; ki < klassen.size(); ++ki) {
        const Gewichtsklasse& k = klassen[ki];
        QList<int> nummern;
        // Each class is saved in its own transaction; nummern is cleared inside the lambda so it
        // holds only the start numbers saved in this call.
        const bool ok = dm.transaktion([&] {
            nummern.clear();
            for (int i = 0; i < k.anzahl; ++i) {
                Teilnehmer t;
                t.akid = k.klasse.akid;
                t.name = QString::fromUtf8(nachnamen[nn(z)]);
                t.vorname = k.mw == QLatin1String("W") ? QString::fromUtf8(vornamen_w[vw(z)])
                                                      : QString::fromUtf8(vornamen_m[vm(z)]);
                // Birth year uniform in [jmin, jg_max], e.g. jg_max 2010 without a lower bound
                // gives 1995 to 2010.
                const int jmin = k.jg_min > 0 ? k.jg_min : k.jg_max - 15;
                t.jahrgang = QString::number(std::uniform_int_distribution<int>(jmin, k.jg_max)(z));
                t.los = QString::number(verein(z) + 1);
                const int stnr = teilnehmer_speichern(dm, wknr, t, true);
                if (stnr <= 0)
                    return false;
                nummern << stnr;
                // Keeps the class index and a weight inside the entered weight class, for the
                // weigh-in below.
                gewichte.insert(stnr, {ki, gewicht_fuer(k.klasse.gewk, z)});
            }
            return true;
        });
        if (!ok)
            return false;
        starter.append(nummern);
    }
    return teilnehmer_zaehlen(dm, wknr);
}

} // namespace

double gewicht_fuer(const QString& gewk, std::mt19937& z)
{
    // The limit is the text after the sign: "-60" gives 58.2 to 60.0 kg, "+100" gives 100.3 to
    // 125.0 kg; no weight goes below 10.
    const double grenze = gewk.mid(1).toDouble();
    std::uniform_real_distribution<double> ueber(0.3, 25.0), unter(0.0, 1.8);
    return gewk.startsWith(QLatin1Char('+')) ? grenze + ueber(z) : std::max(10.0, grenze - unter(z));
}

QString wiegen(Tdm& dm, int wknr, const QString& akid, int stnr, double gewicht)
{
    // The weight as German text with one decimal, e.g. 59.27 becomes "59,3"; the class is looked
    // up from this text, not from the raw number.
    const QString text = QLocale(QLocale::German).toString(gewicht, 'f', 1);
    const QString gewk = get_gewKlasse(dm, wknr, akid, text);
    if (gewk.isEmpty())
        return QStringLiteral("keine Gewichtsklasse für %1 kg in %2").arg(text, akid);
    const Wiegestarterergebnis s = wiegestarter_lesen(dm, wknr, stnr);
    // A nonzero code from reading or saving is returned inside the message; an empty string means
    // the weigh-in was stored.
    if (s.meldung != 0)
        return QStringLiteral("Judoka %1 nicht gelesen (%2)").arg(stnr).arg(s.meldung);
    if (const int m = wiegen_speichern(dm, wknr, stnr, s.starter.name, s.starter.vorname, gewk, text); m != 0)
        return QStringLiteral("Wiegen von %1 nicht gespeichert (%2)").arg(stnr).arg(m);
    return QString();
}

Aufbau turnier_aufbauen(Tdm& dm, Laufzeitwerte& lw, const Aufbauwunsch& wunsch)
{
    Aufbau a;
    std::mt19937 z(wunsch.saat);
    const int jahr = QDate::currentDate().year();
    const QList<Spaltenwerte> altersklassen = standard_altersklassen(jahr);
    {
        Stoppuhr s(a, "Wettkampf, Altersklassen, Matten, Vereine");
        const WettkampfKopf kopf{QStringLiteral("Turniertag-Simulation"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")),
                                 QStringLiteral("Simulationshalle"), QStringLiteral("bench_turniertag"), QStringLiteral("0,00"),
                                 QStringLiteral("Simulation eines Turniertags")};
        // A number of 0 or less means the competition was not created; otherwise it is stored in
        // lw.akt_wknr as text for the steps that follow.
        a.wknr = wettkampf_anlegen(dm, kopf, lw.akt_user);
        if (a.wknr <= 0) {
            a.fehler = QStringLiteral("Wettkampf nicht angelegt: ") + dm.letzter_fehler();
            return a;
        }
        lw.akt_wknr = QString::number(a.wknr);
        const Klassenanlage anlage = altersklassen_anlegen(dm, a.wknr, altersklassen);
        // Any rejected age class counts as failure, even when anlage.ok is set.
        if (!anlage.ok || !anlage.abgelehnt.isEmpty()) {
            a.fehler = QStringLiteral("Altersklassen nicht angelegt");
            return a;
        }
        if (!matten_anlegen(dm, wunsch.matten, lw.akt_user) || !vereine_anlegen(dm, a.wknr, wunsch.vereine)) {
            a.fehler = QStringLiteral("Matten oder Vereine nicht angelegt: ") + dm.letzter_fehler();
            return a;
        }
    }

    const auto zeilen = gewichtsklassen_lesen(dm, QString());
    if (!zeilen || zeilen->isEmpty()) {
        a.fehler = QStringLiteral("keine Gewichtsklassen");
        return a;
    }
    QList<Gewichtsklasse> alle;
    // Each weight class takes sex and birth years from its age class in the standard templates;
    // without a match mw stays empty and both years stay 0.
    for (const GkZeile& g : *zeilen) {
        Gewichtsklasse k;
        k.klasse = {g.akid, g.gewk};
        for (const Spaltenwerte& ak : altersklassen) {
            if (ak.value(QStringLiteral("AKAKID")) != g.akid)
                continue;
            k.mw = ak.value(QStringLiteral("AKMW"));
            k.jg_min = ak.value(QStringLiteral("AKJGMI")).toInt();
            k.jg_max = ak.value(QStringLiteral("AKJGMA")).toInt();
        }
        alle.append(k);
    }
    int spaet = -1;
    const QList<Gewichtsklasse> klassen = groessen_verteilen(alle, wunsch.teilnehmer, z, spaet);

    QHash<int, QPair<int, double>> gewichte;  // start number -> class index, weight
    QList<QList<int>> starter;
    {
        Stoppuhr s(a, "Meldungen");
        if (!eintragen(dm, a.wknr, klassen, wunsch.vereine, z, gewichte, starter)) {
            a.fehler = QStringLiteral("Meldungen nicht gespeichert: ") + dm.letzter_fehler();
            return a;
        }
    }
    {
        Stoppuhr s(a, "Wiegen");
        // Everyone except the late class is weighed; a.fehler takes each result, so the first
        // nonempty message ends the build, and a.teilnehmer counts only those weighed.
        for (int ki = 0; ki < klassen.size(); ++ki) {
            if (ki == spaet)
                continue;
            for (const int stnr : starter[ki]) {
                a.fehler = wiegen(dm, a.wknr, klassen[ki].klasse.akid, stnr, gewichte.value(stnr).second);
                if (!a.fehler.isEmpty())
                    return a;
                ++a.teilnehmer;
            }
        }
    }
    {
        Stoppuhr s(a, "Losen");
        if (!losen_automatisch(dm, Losbereich{a.wknr, QString(), QString()},
                               [&](int bis) { return std::uniform_int_distribution<int>(1, bis)(z); })) {
            a.fehler = QStringLiteral("Losen gescheitert");
            return a;
        }
    }
    {
        Stoppuhr s(a, "Listen");
        Listenerzeugung erzeugung(dm, a.wknr);
        for (int ki = 0; ki < klassen.size(); ++ki) {
            const Gewichtsklasse& k = klassen[ki];
            // The late class gets no list now: its class, starters and chosen type are kept so it
            // can be weighed during the day.
            if (ki == spaet) {
                a.spaet = k.klasse;
                a.spaet_starter = starter[ki];
                a.typen.insert(k.klasse.text(), k.typ);
                continue;
            }
            // A modifiable copy is passed; whatever it holds after the call is what listen_ms and
            // typen record.
            QString typ = k.typ;
            QElapsedTimer uhr;
            uhr.start();
            if (!erzeugung.schreiben_liste(k.klasse.akid, k.klasse.gewk, typ, false)) {
                a.fehler = QStringLiteral("Liste %1 %2 nicht erstellt").arg(k.klasse.akid, k.klasse.gewk);
                return a;
            }
            a.listen_ms[typ] << uhr.nsecsElapsed() / 1e6;
            a.klassen.append(k.klasse);
            a.typen.insert(k.klasse.text(), typ);
            const auto kaempfe = kaempfe_der_klasse(dm, k.klasse.akid, k.klasse.gewk, false);
            if (!kaempfe) {
                a.fehler = QStringLiteral("Kämpfe von %1 %2 nicht lesbar").arg(k.klasse.akid, k.klasse.gewk);
                return a;
            }
            // Counts the fights whose status is not 5, the status konsistenz reads as decided.
            a.kaempfe.insert(k.klasse.text(), int(std::count_if(kaempfe->begin(), kaempfe->end(),
                                                                [](const KampfZeile& kz) { return kz.status != 5; })));
        }
    }
    return a;
}

void klassen_verteilen(const Aufbau& a, Tagplan& plan, int matten, int pulte)
{
    plan.matten = QList<QList<Klasse>>(matten);
    plan.pulte = QList<QList<Klasse>>(pulte);
    // every eighth class of up to 16 participants is entered at a desk
    QList<Klasse> fuer_matten;
    int klein = 0;
    for (const Klasse& k : a.klassen) {
        const int n = a.kaempfe.value(k.text());
        // klein counts the classes of 1 to 30 fights; each whose count before the increment is 3
        // modulo 8 goes to the desk at the incremented count modulo pulte. Classes without fights
        // go nowhere; without desks every class with fights goes to the mats.
        if (pulte > 0 && n > 0 && n <= 30 && klein++ % 8 == 3)
            plan.pulte[klein % pulte].append(k);
        else if (n > 0)
            fuer_matten.append(k);
    }
    // largest first onto the mat with the least work
    std::stable_sort(fuer_matten.begin(), fuer_matten.end(),
                     [&](const Klasse& x, const Klasse& y) { return a.kaempfe.value(x.text()) > a.kaempfe.value(y.text()); });
    QList<int> last(matten, 0);
    for (const Klasse& k : fuer_matten) {
        // Greedy balancing by fights: each class goes to the mat with the fewest so far, the first
        // one on ties. Fights 40, 30, 20 on two mats give 40 to mat 0, 30 to mat 1, then 20 to mat
        // 1, loads 40 and 50.
        const int m = int(std::min_element(last.begin(), last.end()) - last.begin());
        plan.matten[m].append(k);
        last[m] += a.kaempfe.value(k.text());
    }
    plan.spaet = a.spaet;
    if (!a.spaet.akid.isEmpty()) {
        const int m = int(std::min_element(last.begin(), last.end()) - last.begin());
        // The late class goes second on the least loaded mat, or first if that mat is empty; its
        // fights are not added to the loads.
        plan.matten[m].insert(std::min<qsizetype>(1, plan.matten[m].size()), a.spaet);
    }
}
