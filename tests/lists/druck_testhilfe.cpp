/*
 * Builds the data that the list print tests need. turniername and turnierverein derive repeatable
 * names and clubs from a participant index using fixed tables. turnierklasse uses them to fill
 * competition 1 with one weight class, and liste_erzeugen generates that class's list.
 * kaempfe_entscheiden then enters results through Fortschreibung until a share of the fights is
 * decided. All helpers work on the database handed in, so they are called in that order on one
 * TestDatenbank.
 */
#include "tests/lists/druck_testhilfe.h"

#include "lists/fortschreibung.h"
#include "lists/kampfliste.h"
#include "lists/listenerzeugung.h"

namespace {

// "Schmid-Wallenberger" here and "Maximilian-Alexander" among the first names are far longer than
// the rest, so prints meet long names.
const char* const nachnamen[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
                                 "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf",
                                 "Schröder", "Neumann", "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann",
                                 "Hartmann", "Lange", "Schmitt", "Werner", "Krause", "Meier", "Lehmann",
                                 "Schmid-Wallenberger", "Köhler"};
const char* const vornamen[] = {"Lukas", "Jonas", "Leon", "Finn", "Noah", "Elias", "Paul", "Ben", "Felix",
                                "Maximilian-Alexander", "Luis", "Henry", "Emil", "Anton", "Theo", "Jakob"};
const char* const vereine[] = {"JC Musterstadt", "TSV Beispielhausen", "Judo-Club Hansestadt 1957 e.V.", "SV Nordheim",
                               "PSV Südstadt", "Budokan Westend", "JT Oberdorf", "TuS Unterbach"};

} // namespace

// n is 32. i=5 gives "Meyer, Finn". From i=32 on, a second surname is appended: i=40 gives
// nachnamen[8] plus nachnamen[(1+40)%32 = 9] and vornamen[280%16 = 8], i.e. "Schulz-Hoffmann,
// Felix". i must not be negative, or the modulo gives a negative index.
QString turniername(int i)
{
    const int n = int(std::size(nachnamen));
    QString name = QString::fromUtf8(nachnamen[i % n]);
    if (i >= n)
        name += QStringLiteral("-") + QString::fromUtf8(nachnamen[(i / n + i) % n]);
    return name + QStringLiteral(", ") + QString::fromUtf8(vornamen[(i * 7) % int(std::size(vornamen))]);
}

// Wraps around every eight clubs, so lot 9 gets the first club name again.
QString turnierverein(int i)
{
    return QString::fromUtf8(vereine[i % int(std::size(vereine))]);
}

QList<int> turnierklasse(TestDatenbank& t, const QString& akid, const QString& gewk, int anzahl)
{
    t.wettkampf(1, QStringLiteral("Bezirksmeisterschaft"));
    t.ausfuehren(Sql("update wettkampf set WKORT = 'Musterstadt' where WKWKNR = 1"));
    t.altersklasse(akid);
    t.gewichtsklasse(akid, gewk);
    QList<int> nr;
    int los = 0;
    for (int i = 0; i < anzahl; ++i) {
        // Trace: i=0 and i=1 open lots 1 and 2, i=2 stays on lot 2, and i=3 opens lot 3. Lot k is
        // named turnierverein(k-1).
        if (i % 3 != 2) {  // every third participant joins the club of the one before
            ++los;
            // Any club already holding this lot is removed first, so each lot ends up with exactly
            // one club row.
            t.ausfuehren(Sql("delete from vereine where VEWKNR = 1 and VELOS = ?", {los}));
            t.verein(los, turnierverein(los - 1), QStringLiteral("NJV"));
        }
        const QStringList teile = turniername(i).split(QStringLiteral(", "));
        nr << t.starter(teile.at(0), teile.at(1), akid, gewk, los, 2008);
    }
    return nr;
}

// schreiben_liste takes the type by reference and may change it, so a copy is passed and compared
// afterwards.
bool liste_erzeugen(Tdm& dm, const QString& akid, const QString& gewk, const QString& ltyp)
{
    Listenerzeugung erzeugung(dm);
    QString typ = ltyp;
    return erzeugung.schreiben_liste(akid, gewk, typ, true) && typ == ltyp;
}

int kaempfe_entscheiden(Tdm& dm, const QString& akid, const QString& gewk, double anteil)
{
    static const char* const wertungen[] = {"10", "07", "05", "01"};
    const auto alle = kaempfe_der_klasse(dm, akid, gewk, false);
    if (!alle)
        return 0;
    int entschieden = 0;
    for (const KampfZeile& k : *alle)
        if (k.status == 5)
            ++entschieden;
    // int() truncates: seven fights at anteil 0.5 give a target of 3.
    const int ziel = int(alle->size() * anteil);
    Fortschreibung f(dm);
    int neu = 0;
    while (entschieden < ziel) {
        // Pending fights are read again each round, because an entered result can give later
        // fights their fighters.
        const auto offen = kaempfe_der_klasse(dm, akid, gewk, true);
        if (!offen)
            break;
        // The first pending fight in call order with fighters on both sides is taken; fights with
        // an empty side are skipped.
        const KampfZeile* k = nullptr;
        for (const KampfZeile& z : *offen)
            if (z.blau > 0 && z.weis > 0) {
                k = &z;
                break;
            }
        if (!k)
            break;
        // Every fifth decision, starting with the fourth (neu 3, 8, 13, …), goes to white.
        const bool blau = (neu % 5) != 3;
        const int sieger = blau ? k->blau : k->weis;
        const int verlierer = blau ? k->weis : k->blau;
        const bool walkover = neu == 2;
        // neu=0 gives "1:00", neu=1 gives "2:17", and neu=5 gives "2:25".
        const QString zeit = QStringLiteral("%1:%2").arg(1 + neu % 4).arg((neu * 17) % 60, 2, 10, QLatin1Char('0'));
        // Any outcome other than Geschrieben, including Geaendert, ends the loop. The count
        // returned covers only the fights entered so far.
        if (f.kampf_eintragen(akid, gewk, k->lpos, sieger, verlierer, QString::fromLatin1(wertungen[neu % 4]), zeit,
                              QString(), walkover)
            != Schreibergebnis::Geschrieben)
            break;
        ++neu;
        // Decided fights are counted again over the whole list instead of adding one, so the loop
        // ends on the list's actual state.
        const auto stand = kaempfe_der_klasse(dm, akid, gewk, false);
        entschieden = 0;
        for (const KampfZeile& z : *stand)
            if (z.status == 5)
                ++entschieden;
    }
    return neu;
}
