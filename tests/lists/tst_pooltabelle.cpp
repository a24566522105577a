// Pool tables: ranking, tie detection, places of one table and of the pools.
#include "core/einstellungen.h"
#include "lists/fortschreibung.h"
#include "lists/tabellendienst.h"
#include "tests/lists/listen_testhilfe.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Checks how pool and round-robin tables rank participants at three levels: the ranking function
// on hand-made rows, the places written by itself once every fight of a list is entered, and the
// table service that reads rows, reports completeness and saves edited places. Helpers build rows
// from wins and points, create a class with its list and first fights, and enter pending fights
// with a chosen winner. Each database test opens its own test database, and an ini-file guard
// changes a setting for one test only. Every test runs once for each data row that test_engines()
// supplies.
const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

// One input row for plaetze_rechnen_data. Per the data rows, wins rank first, then more plus
// points, then fewer minus points.
struct Zeile {
    QString name;
    int siege, plus, minus;
};

// Keeps the input order. Slots count up from 1001 so that no two rows share a slot. The place
// starts as "x", so any row that plaetze_rechnen leaves untouched fails the later comparison.
QList<Tabellenzeile> zeilen_aus(const QList<Zeile>& werte)
{
    QList<Tabellenzeile> zeilen;
    int slot = 1001;
    for (const Zeile& w : werte) {
        Tabellenzeile z;
        z.name = w.name;
        z.slot = slot++;
        z.siege = w.siege;
        z.plus = w.plus;
        z.minus = w.minus;
        z.platz = QStringLiteral("x");
        zeilen << z;
    }
    return zeilen;
}

// Participants and their list, with the first fights filled.
QList<int> liste(TestDatenbank& t, const QString& ltyp, int anzahl)
{
    const QList<int> nr = klasse_anlegen(t, AK, GK, anzahl);
    liste_anlegen(t, AK, GK, ltyp, nr);
    // qFail records the failure but does not leave this helper, so the caller still gets the start
    // numbers and goes on.
    if (!Fortschreibung(t.dm).auto_kampf(AK, GK))
        QTest::qFail("auto_kampf", __FILE__, __LINE__);
    return nr;
}

// Enters every pending fight in ascending position; `blau_siegt` decides.
void alle_kaempfe(Fortschreibung& f, Tdm& dm, const std::function<bool(int blau, int weis)>& blau_siegt,
                  int bis = 999)
{
    // A row with stnr -2 ends the walk, and rows whose stat is not 1 are skipped. Because `bis`
    // caps the position, a later call without it enters whatever fights are still pending.
    for (int lpos = 1; lpos <= bis; ++lpos) {
        const Zeilenwerte z = zeile_lesen(dm, AK, GK, lpos);
        if (z.stnr == -2)
            break;
        if (z.stat != 1)
            continue;
        const bool blau = blau_siegt(*z.blau, *z.weis);
        // The chosen winner is always passed before the loser. The score is "10" when blue wins
        // and "07" when white wins, and the time is always 1:30.
        f.kampf_eintragen(AK, GK, lpos, blau ? *z.blau : *z.weis, blau ? *z.weis : *z.blau,
                          blau ? QStringLiteral("10") : QStringLiteral("07"), QStringLiteral("1:30"), QString(), false);
    }
}

// Writes the given text as an ini file in a temporary directory and makes it the active ini file.
// The destructor clears the path before m_ordner is destroyed, so the setting holds only for the
// scope of one test.
class Einstellungen {
public:
    explicit Einstellungen(const QString& inhalt)
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("korvalis.ini"));
        QFile datei(pfad);
        datei.open(QIODevice::WriteOnly);
        datei.write(inhalt.toUtf8());
        datei.close();
        setze_ini_datei(pfad);
    }
    ~Einstellungen() { setze_ini_datei(QString()); }

private:
    // This is the only member, so it exists before the constructor body builds the file path
    // inside it.
    QTemporaryDir m_ordner;
};

} // namespace

class TstPooltabelle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void plaetze_rechnen_data()
    {
        QTest::addColumn<QList<Zeile>>("werte");
        QTest::addColumn<bool>("ein_tisch");
        QTest::addColumn<bool>("platz32");
        QTest::addColumn<bool>("platz52");
        QTest::addColumn<QStringList>("ergebnis");  // name:place, highest first
        QTest::addColumn<bool>("ohne_gleichstand");
        // The win counts are 4, 3, 2, 1 and 0, all different, so wins alone decide the places and
        // the function returns true.
        QTest::newRow("Siege 4 3 2 1 0")
            << QList<Zeile>{{"A", 0, 0, 40}, {"B", 4, 40, 0}, {"C", 2, 20, 20}, {"D", 1, 10, 30}, {"E", 3, 30, 10}}
            << true << false << false << QStringList{"B:1.", "E:2.", "C:3.", "D:4.", "A:5."} << true;
        // A and B both have 3 wins, and B ranks first on 27 plus against 20. D and E split 10 to 7
        // in the same way. Equal wins make the result false.
        QTest::newRow("Siege 3 3 2 1 1 nach Punkten")
            << QList<Zeile>{{"A", 3, 20, 10}, {"B", 3, 27, 10}, {"C", 2, 20, 20}, {"D", 1, 10, 30}, {"E", 1, 7, 30}}
            << true << false << false << QStringList{"B:1.", "A:2.", "C:3.", "D:4.", "E:5."} << false;
        // C and D are equal in wins, plus and minus, so both get 2. and the next place is 4., not
        // 3.
        QTest::newRow("gleiche Werte teilen den Platz")
            << QList<Zeile>{{"A", 3, 30, 0}, {"B", 1, 10, 7}, {"C", 2, 10, 7}, {"D", 2, 10, 7}}
            << true << false << false << QStringList{"A:1.", "C:2.", "D:2.", "B:4."} << false;
        // Wins and plus are equal, so B with 5 minus ranks above A with 10.
        QTest::newRow("weniger Unterbewertung (-) zuerst")
            << QList<Zeile>{{"A", 1, 10, 10}, {"B", 1, 10, 5}} << true << false << false
            << QStringList{"B:1.", "A:2."} << false;
        // With one table and both flags set, the fourth row gets 3.2 instead of 4. and the sixth
        // gets 5.2 instead of 6.
        QTest::newRow("platz32 und platz52")
            << QList<Zeile>{{"A", 5, 0, 0}, {"B", 4, 0, 0}, {"C", 3, 0, 0}, {"D", 2, 0, 0}, {"E", 1, 0, 0}, {"F", 0, 0, 0}}
            << true << true << true << QStringList{"A:1.", "B:2.", "C:3.", "D:3.2", "E:5.", "F:5.2"} << true;
        // With ein_tisch false both flags are ignored, and the four rows get 1. to 4.
        QTest::newRow("Pool: platz32 gilt nicht")
            << QList<Zeile>{{"A", 3, 0, 0}, {"B", 2, 0, 0}, {"C", 1, 0, 0}, {"D", 0, 0, 0}} << false << true << true
            << QStringList{"A:1.", "B:2.", "C:3.", "D:4."} << true;
    }
    void plaetze_rechnen()
    {
        QFETCH(QList<Zeile>, werte);
        QFETCH(bool, ein_tisch);
        QFETCH(bool, platz32);
        QFETCH(bool, platz52);
        QFETCH(QStringList, ergebnis);
        QFETCH(bool, ohne_gleichstand);
        QList<Tabellenzeile> zeilen = zeilen_aus(werte);
        // plaetze_rechnen sorts the rows in place and writes every place: the input A..E comes
        // back as B, E, C, D, A in the first data row. Its return value must match
        // ohne_gleichstand.
        QCOMPARE(pooltabelle::plaetze_rechnen(zeilen, ein_tisch, platz32, platz52), ohne_gleichstand);
        QStringList tatsaechlich;
        for (const Tabellenzeile& z : zeilen)
            tatsaechlich << z.name + QLatin1Char(':') + z.platz;
        QCOMPARE(tatsaechlich, ergebnis);
    }

    // Wins 4, 3, 2, 1, 0: the places are written with the tenth fight.
    void fuenf_jeder_gegen_jeden()
    {
        KV_TESTDB(t);
        // The lambda lets the lower start number win each fight. The expected places show nr[0]
        // winning all four fights and nr[4] none.
        const QList<int> nr = liste(t, QStringLiteral("JGJ05"), 5);
        Fortschreibung f(t.dm);
        // Nine of the ten fights are entered: no place is written yet and message 310 has not
        // appeared.
        alle_kaempfe(f, t.dm, [](int blau, int weis) { return blau < weis; }, 9);
        QCOMPARE(platz_von(t.dm, nr[0]), QString());
        QVERIFY(!t.meldungen.nummern().contains(310));
        // This call enters only the tenth fight, which brings message 310 alone and the places 1.
        // to 5.
        alle_kaempfe(f, t.dm, [](int blau, int weis) { return blau < weis; });
        QCOMPARE(t.meldungen.nummern(), QList<int>{310});
        for (int i = 0; i < 5; ++i)
            QCOMPARE(platz_von(t.dm, nr[i]), QStringLiteral("%1.").arg(i + 1));
    }

    // Wins 3, 3, 2, 1, 1: nothing is saved automatically; the table window's
    // service computes the places by points and saves them on request.
    void gleiche_siege()
    {
        KV_TESTDB(t);
        const QList<int> nr = liste(t, QStringLiteral("JGJ05"), 5);
        Fortschreibung f(t.dm);
        // 0 beats 2, 3, 4; 1 beats 0, 2, 4; 2 beats 3, 4; 3 beats 1; 4 beats 3
        const QSet<QPair<int, int>> siege{{0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 2}, {1, 4}, {2, 3}, {2, 4}, {3, 1}, {4, 3}};
        // Each unordered pair appears once in the set, so the same winner comes out whichever side
        // is blue. The wins are 3, 3, 2, 1 and 1 for nr[0] to nr[4].
        alle_kaempfe(f, t.dm, [&](int blau, int weis) {
            return siege.contains({int(nr.indexOf(blau)), int(nr.indexOf(weis))});
        });
        // The only message is 3011, and no participant has a place.
        QCOMPARE(t.meldungen.nummern(), QList<int>{3011});
        for (int n : nr)
            QCOMPARE(platz_von(t.dm, n), QString());

        Tabellendienst d(t.dm);
        QCOMPARE(d.auswahl(AK, GK).meldung, 0);
        QCOMPARE(d.vollstaendigkeit(AK, GK), 0);
        // Table number 0 is read here. Both the selection and the completeness check report 0 for
        // this list.
        QList<Tabellenzeile> zeilen = d.lesen(AK, GK, 0);
        QCOMPARE(zeilen.size(), 5);
        QCOMPARE(zeilen[1].siege, 3);
        // Equal wins make the result false, but the places are still written into the rows, and
        // speichern accepts them.
        QVERIFY(!pooltabelle::plaetze_rechnen(zeilen, true));
        QVERIFY(d.speichern(AK, GK, zeilen, 0));
        // 0 and 1 both won three, 0 with more points (10 for blue wins)
        QStringList plaetze;
        for (int n : nr)
            plaetze << platz_von(t.dm, n);
        // The test asserts only that 1. and 2. are each taken once, not which of nr[0] and nr[1]
        // holds which. nr[2], with two wins, is third.
        QCOMPARE(plaetze.count(QStringLiteral("1.")), 1);
        QCOMPARE(plaetze.count(QStringLiteral("2.")), 1);
        QCOMPARE(plaetze[2], QStringLiteral("3."));
        // nr[3] fought each of the four others once.
        QCOMPARE(d.kaempfe(AK, GK, nr[3], 10).size(), 4);
    }

    void platz32()
    {
        KV_TESTDB(t);
        // The guard sets platz32 only until the end of this test.
        Einstellungen ini(QStringLiteral("[control]\nplatz32=1\n"));
        const QList<int> nr = liste(t, QStringLiteral("JGJ06"), 6);
        Fortschreibung f(t.dm);
        alle_kaempfe(f, t.dm, [](int blau, int weis) { return blau < weis; });
        QCOMPARE(platz_von(t.dm, nr[2]), QStringLiteral("3."));
        // The fourth participant gets 3.2 instead of 4. The sixth keeps 6. because platz52 is not
        // set.
        QCOMPARE(platz_von(t.dm, nr[3]), QStringLiteral("3.2"));
        QCOMPARE(platz_von(t.dm, nr[5]), QStringLiteral("6."));
    }

    // A pool place typed twice is refused with a message naming it; the
    // places saved before stay, and the corrected places are saved.
    void pool_platz_doppelt()
    {
        KV_TESTDB(t);
        const QList<int> nr = liste(t, QStringLiteral("POOL8"), 8);
        Fortschreibung f(t.dm);
        // Positions 1 to 12 are entered with the lower number winning. Afterwards row 5101 holds
        // nr[0] and fight 13 is pending.
        alle_kaempfe(f, t.dm, [](int blau, int weis) { return blau < weis; }, 12);
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 5101).stnr, nr[0]);
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 13).stat, 1);

        Tabellendienst d(t.dm);
        QList<Tabellenzeile> pool_a = d.lesen(AK, GK, 1);
        QCOMPARE(pool_a.size(), 4);
        // The stored place of pool 1's first row has no trailing dot.
        QCOMPARE(pool_a[0].platz, QStringLiteral("1"));
        pool_a[0].platz = QStringLiteral("2.");
        // "2." and "2" count as the same place, so saving is refused with one message. The rows
        // 5101, 5102 and fight 13 stay as they were.
        pool_a[1].platz = QStringLiteral("2");
        t.meldungen.leeren();
        QVERIFY(!d.speichern(AK, GK, pool_a, 1));
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen[0].text, QStringLiteral("Platz 2. ist mehrfach vergeben"));
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 5101).stnr, nr[0]);
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 5102).stnr, nr[2]);
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 13).blau, nr[0]);

        // corrected, the places are saved and fill the semi-finals
        pool_a[0].platz = QStringLiteral("1.");
        pool_a[1].platz = QStringLiteral("2.");
        // With distinct places, saving succeeds and fights 13 and 14 get their blue participants
        // from the pool places.
        QVERIFY(d.speichern(AK, GK, pool_a, 1));
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 13).blau, nr[0]);
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 13).stat, 1);
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 14).blau, nr[2]);

        // once a semi-final is decided the pools cannot be changed
        alle_kaempfe(f, t.dm, [](int, int) { return true; }, 13);
        QCOMPARE(d.vollstaendigkeit(AK, GK), 3010);
        t.meldungen.leeren();
        QVERIFY(!d.speichern(AK, GK, pool_a, 1));
        QCOMPARE(t.meldungen.nummern(), QList<int>{3010});
    }

    // A participant whose club row is missing has his row in the table, with
    // an empty club, and wins his place.
    void teilnehmer_ohne_verein()
    {
        KV_TESTDB(t);
        const QList<int> nr = liste(t, QStringLiteral("JGJ02"), 2);
        // Only nr[1]'s club row is removed. lesen still returns both rows, with an empty club for
        // that one.
        t.ausfuehren(Sql("delete from vereine where VELOS = 2"));
        Tabellendienst d(t.dm);
        // pooltabelle::ein_tisch is passed as the table number.
        const QList<Tabellenzeile> zeilen = d.lesen(AK, GK, pooltabelle::ein_tisch);
        QCOMPARE(zeilen.size(), 2);
        QCOMPARE(zeilen[1].stnr, nr[1]);
        QCOMPARE(zeilen[1].verein, QString());
        QVERIFY(!zeilen[0].verein.isEmpty());

        Fortschreibung f(t.dm);
        // Only nr[1] can win, and only as blue. The expected places show that it took the single
        // fight.
        alle_kaempfe(f, t.dm, [&](int blau, int) { return blau == nr[1]; });
        QCOMPARE(platz_von(t.dm, nr[1]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, nr[0]), QStringLiteral("2."));
    }

    void auswahl()
    {
        KV_TESTDB(t);
        const QList<int> nr = klasse_anlegen(t, AK, GK, 4);
        Tabellendienst d(t.dm);
        // Without a list the selection reports 3004, and with a double-KO list it reports 3008.
        QCOMPARE(d.auswahl(AK, GK).meldung, 3004);
        liste_anlegen(t, AK, GK, QStringLiteral("DOPPELKO16"), nr);
        QCOMPARE(d.auswahl(AK, GK).meldung, 3008);
        // All list rows are removed before the pool list is created.
        t.ausfuehren(Sql("delete from wk_liste"));
        liste_anlegen(t, AK, GK, QStringLiteral("POOL8"), nr);
        const Tabellendienst::Auswahl a = d.auswahl(AK, GK);
        // The POOL8 list is accepted and has two pools. Completeness reports 3009 before any fight
        // is entered.
        QCOMPARE(a.meldung, 0);
        QCOMPARE(a.kopf.pool, 2);
        QCOMPARE(a.kopf.tabk, 12);
        QCOMPARE(a.kopf.lbez, QStringLiteral("Pool-System 2x4 (4-8 Teiln.)"));
        QCOMPARE(d.vollstaendigkeit(AK, GK), 3009);
        // The letter B maps to 2, while an unknown letter such as C gives 0.
        QCOMPARE(Tabellendienst::pool_nummer(QStringLiteral("Pool B")), 2);
        QCOMPARE(Tabellendienst::pool_nummer(QStringLiteral("Pool C")), 0);
    }
};

QTEST_GUILESS_MAIN(TstPooltabelle)
#include "tst_pooltabelle.moc"
