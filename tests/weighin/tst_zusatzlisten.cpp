// Additional lists: the name of the extra class, editing the chosen list and
// its draw, creating the extra class with copies of the participants and its
// list in one transaction (replacing an old one, or leaving it as it was when
// the generation fails), the window in both modes, and what the table window
// hands over for a tie-break.
#include "core/einstellungen.h"
#include "core/ui/modal.h"
#include "lists/fortschreibung.h"
#include "lists/kampfliste.h"
#include "lists/listenerzeugung.h"
#include "lists/stichkampfvorgabe.h"
#include "lists/ui/listenvorschau.h"
#include "lists/ui/tfrmtabelle.h"
#include "tests/lists/fensterhilfen.h"
#include "weighin/ui/tfrmzusatzlisteneinteilung.h"
#include "weighin/zusatzlisten.h"

#include <QRadioButton>
#include <QRandomGenerator>

namespace {

// Tests extra lists, meaning tie-breaks and friendly fights, once per database engine: naming an
// extra class and its list type, editing and drawing its participants in memory, writing it to the
// database through Zusatzlisten, the window in both modes, and the participants that a results
// table proposes for a tie-break. Database tests start from klasse, which builds one weight class
// with four participants; stichliste turns start numbers into an extra list; zustand takes a
// snapshot of list rows and starters, so that one comparison shows whether anything changed. init
// points the settings at a file that does not exist and cleanup resets them, so every test sees
// the same settings.
const QString ak = QStringLiteral("U18");

// U18 -66 (sort 5, mat "M1") with four participants; returns their numbers.
QList<int> klasse(TestDatenbank& t)
{
    t.wettkampf(1);
    t.lw.akt_wknr = QStringLiteral("1");
    t.altersklasse(ak);
    t.gewichtsklasse(ak, QStringLiteral("-66"), 5);
    // The mat is set by hand so that the test can check it is copied to the extra class.
    t.ausfuehren(Sql("update gew_klassen set GKMATT = 'M1' where GKGEWK = '-66'"));
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    QList<int> nr;
    for (const char* name : {"Arndt", "Bohl", "Cramer", "Dietz"})
        nr << t.starter(QString::fromLatin1(name), QStringLiteral("Tim"), ak, QStringLiteral("-66"), 1, 2008);
    return nr;
}

Zusatzliste stichliste(const QList<int>& nr)
{
    Zusatzliste l;
    l.akid = ak;
    l.gewk = QStringLiteral("-66");
    for (int s : nr)
        l.starter.append(Zusatzstarter{QStringLiteral("N%1").arg(s), QStringLiteral("V"), s, 0});
    return l;
}

int zahl(TestDatenbank& t, const Sql& sql)
{
    // Returns the single value of a count or lookup query as an int.
    return t.dm.wert(sql)->toInt();
}

QStringList zustand(TestDatenbank& t, const QString& gewk)
{
    QStringList z;
    // Each list row becomes position, start number, status and list type, then each starter
    // becomes S, number, name and sort; both come in a fixed order, so two snapshots compare line
    // by line.
    auto q = t.dm.abfrage(Sql("select WLLPOS, WLSTNR, WLSTAT, WLLTYP from wk_liste where WLGEWK = ? order by WLLPOS",
                              {gewk}));
    while (q && q->next())
        z << QStringLiteral("%1 %2 %3 %4").arg(q->value(0).toInt()).arg(q->value(1).toInt()).arg(q->value(2).toInt()).arg(q->value(3).toString());
    auto s = t.dm.abfrage(Sql("select STSTNR, STNAME, STSORT from starter where STGEWK = ? order by STSTNR", {gewk}));
    while (s && s->next())
        z << QStringLiteral("S %1 %2 %3").arg(s->value(0).toInt()).arg(s->value(1).toString()).arg(s->value(2).toInt());
    return z;
}

} // namespace

class TstZusatzlisten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    // The settings file does not exist, so every test runs on the default settings.
    void init() { setze_ini_datei(QStringLiteral("/nonexistent/korvalis.ini")); }
    void cleanup() { setze_ini_datei(QString()); }

    void klasse_und_typ_data()
    {
        QTest::addColumn<bool>("stich");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QString>("zusatz");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("typ");
        // A tie-break class is the weight class plus # and the number, a friendly uses $; the
        // blank in front of 2 is dropped. A tie-break list is STICHUP or STICHDOWN by down, and a
        // friendly is always JGJ02, even with down set.
        QTest::newRow("Stichkampf") << true << "-66" << "1" << false << "-66#1" << "STICHUP";
        QTest::newRow("Blank vor der 2") << true << "-66" << " 2" << true << "-66#2" << "STICHDOWN";
        QTest::newRow("Freundschaft") << false << "+100" << "1" << true << "+100$1" << "JGJ02";
    }

    void klasse_und_typ()
    {
        QFETCH(bool, stich);
        QFETCH(QString, gewk);
        QFETCH(QString, zusatz);
        QFETCH(bool, down);
        Zusatzliste l;
        l.art = stich ? Zusatzart::Stichkampf : Zusatzart::Freundschaft;
        l.gewk = gewk;
        l.zusatz = zusatz;
        l.down = down;
        QTEST(l.klasse(), "klasse");
        QTEST(l.listentyp(), "typ");
        // A tie-break list has three places, a friendly two.
        QCOMPARE(l.groesse(), stich ? 3 : 2);
    }

    void liste_bearbeiten()
    {
        Zusatzliste l;
        const auto s = [](int nr) { return Zusatzstarter{QStringLiteral("N%1").arg(nr), QString(), nr, 0}; };
        // The same start number twice gives 2006, and drawing with two entries gives 31067, so a
        // draw needs a full list.
        QCOMPARE(zusatz_hinzufuegen(l, s(1)), 0);
        QCOMPARE(zusatz_hinzufuegen(l, s(1)), 2006);
        QCOMPARE(zusatz_hinzufuegen(l, s(2)), 0);
        QRandomGenerator zufall(7);
        QCOMPARE(zusatz_losen(l, zufall), 31067);
        QCOMPARE(zusatz_hinzufuegen(l, s(3)), 0);
        // With three entries in, a fourth is refused with -1.
        QCOMPARE(zusatz_hinzufuegen(l, s(4)), -1);
        // Moving the first entry up or the last one down returns false; runter(0) and then hoch(2)
        // turn 1, 2, 3 into 2, 1, 3 and then into 2, 3, 1.
        QVERIFY(!zusatz_hoch(l, 0));
        QVERIFY(!zusatz_runter(l, 2));
        QVERIFY(zusatz_runter(l, 0));
        QVERIFY(zusatz_hoch(l, 2));
        const auto folge = [&l] {
            QList<int> f;
            for (const Zusatzstarter& z : l.starter)
                f << z.stnr;
            return f;
        };
        QCOMPARE(folge(), (QList<int>{2, 3, 1}));
        // A draw on a full list returns 309 and leaves the entries sorted by draw number, each
        // from 0 to 31999; seed 7 keeps it repeatable.
        QCOMPARE(zusatz_losen(l, zufall), 309);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(l.starter[i].los >= 0 && l.starter[i].los < 32000);
            QVERIFY(i == 0 || l.starter[i - 1].los <= l.starter[i].los);
        }
        zusatz_entfernen(l, 0);
        QCOMPARE(l.starter.size(), 2);
    }

    void erstellen_und_ersetzen()
    {
        KV_TESTDB(t);
        const QList<int> nr = klasse(t);
        // The service works on competition 1.
        Zusatzlisten dienst(t.dm, 1);
        Zusatzliste l = stichliste({nr[2], nr[0], nr[3]});
        QVERIFY(!dienst.vorhanden(l));
        QCOMPARE(dienst.erstellen(l), 0);
        QVERIFY(dienst.vorhanden(l));
        // The extra class takes sort 5 and mat M1 from -66.
        QCOMPARE(zahl(t, Sql("select GKSORT from gew_klassen where GKGEWK = '-66#1'")), 5);
        QCOMPARE(t.dm.wert(Sql("select GKMATT from gew_klassen where GKGEWK = '-66#1'"))->toString(), QStringLiteral("M1"));
        // copies in list order, with new start numbers; the originals stay
        const QStringList erst = zustand(t, QStringLiteral("-66#1"));
        // The copies get the numbers after nr[3], nr[3] + 1 upwards, in list order, with sort 1 to
        // 3.
        QVERIFY(erst.contains(QStringLiteral("S %1 Cramer 1").arg(nr[3] + 1)));
        QVERIFY(erst.contains(QStringLiteral("S %1 Arndt 2").arg(nr[3] + 2)));
        QVERIFY(erst.contains(QStringLiteral("S %1 Dietz 3").arg(nr[3] + 3)));
        // List position 1001 holds the first copy with status 9 and type STICHUP.
        QVERIFY(erst.contains(QStringLiteral("1001 %1 9 STICHUP").arg(nr[3] + 1)));
        QCOMPARE(zahl(t, Sql("select count(*) from starter where STGEWK = '-66'")), 4);

        // a decided fight and its protocol go with the old list
        t.ausfuehren(Sql("update wk_liste set WLSTNR = ?, WLSTAT = 5 where WLGEWK = '-66#1' and WLLPOS = 1", {nr[3] + 1}));
        t.ausfuehren(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                         "values (1, 'U18', '-66#1', 1, 10, 'Ippon', '1', 0)"));
        // Creating again replaces the class: the protocol row and the decided fight are gone, and
        // there are three copies again.
        QCOMPARE(dienst.erstellen(l), 0);
        QCOMPARE(zahl(t, Sql("select count(*) from wk_protokoll")), 0);
        QCOMPARE(zahl(t, Sql("select count(*) from starter where STGEWK = '-66#1'")), 3);
        QCOMPARE(zahl(t, Sql("select count(*) from wk_liste where WLGEWK = '-66#1' and WLSTAT = 5")), 0);

        // a generation that fails leaves the extra list as it was
        const QStringList vorher = zustand(t, QStringLiteral("-66#1"));
        // Once the STICHDOWN header is deleted, a down list cannot be generated; erstellen returns
        // -1 with message 31042.
        t.ausfuehren(Sql("delete from listkopf where LKLTYP = 'STICHDOWN'"));
        l.down = true;
        QCOMPARE(dienst.erstellen(l), -1);
        QCOMPARE(t.meldungen.nummern(), QList<int>{31042});
        QCOMPARE(zustand(t, QStringLiteral("-66#1")), vorher);
        QVERIFY(dienst.vorhanden(l));
    }

    void unbekannter_starter()
    {
        KV_TESTDB(t);
        const QList<int> nr = klasse(t);
        Zusatzlisten dienst(t.dm, 1);
        // Start number 999 belongs to no participant, and the list is still written, with message
        // 31068.
        Zusatzliste l = stichliste({nr[0], 999, nr[1]});
        l.zusatz = QStringLiteral(" 2");
        QCOMPARE(dienst.erstellen(l), 0);
        QCOMPARE(t.meldungen.nummern(), QList<int>{31068});
        // The unknown entry becomes a placeholder starter at sort 2 with year and draw number 0,
        // and every position of the list gets a start number.
        QCOMPARE(zahl(t, Sql("select count(*) from starter where STGEWK = '-66#2' and STNAME = '* FEHLER *' "
                             "and STJG = 0 and STLOS = 0 and STSORT = 2")),
                 1);
        QCOMPARE(zahl(t, Sql("select count(*) from wk_liste where WLGEWK = '-66#2' and WLLPOS > 1000 "
                             "and WLLPOS < 2000 and WLSTNR > 0")),
                 3);
    }

    void fenster_stichkampf()
    {
        KV_TESTDB(t);
        const QList<int> nr = klasse(t);
        Umgebung u(t);
        TfrmZusatzlistenEinteilung f(u.k, Zusatzart::Stichkampf);
        // Preselected with participants 2 and 1 and with down, the extra grid shows Bohl first and
        // leaves the third place empty.
        f.vorbelegen(ak, QStringLiteral("-66"), {nr[1], nr[0]}, true);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Stichkämpfe"));
        QCOMPARE(f.grdStarter->rowCount(), 4);
        QCOMPARE(zelle(f, "grdZusatz", 0, 1), QStringLiteral("Bohl"));
        QCOMPARE(zelle(f, "grdZusatz", 2, 1), QString());
        QVERIFY(f.rbDown->isChecked());
        // Creating and drawing with two of three places filled both give 31067.
        QVERIFY(klicken(f, "btnErstellen"));
        QVERIFY(klicken(f, "btnLosen"));
        QCOMPARE(t.meldungen.nummern(), (QList<int>{31067, 31067}));
        // the grid is ordered by name: Arndt is already chosen, Cramer not
        f.grdStarter->setCurrentCell(0, 0);
        QVERIFY(klicken(f, "btnHinzu"));
        f.grdStarter->setCurrentCell(2, 0);
        QVERIFY(klicken(f, "btnHinzu"));
        // Adding Arndt again gives 2006, and Cramer fills the third place.
        QCOMPARE(t.meldungen.letzte_nummer(), 2006);
        QCOMPARE(zelle(f, "grdZusatz", 2, 1), QStringLiteral("Cramer"));

        ModalSkript skript;
        QStringList gedruckt;
        // The preview dialog shown on creating is recorded by its title.
        skript.dann([&](QDialog& d) { gedruckt << dynamic_cast<TfrmListenvorschau&>(d).auftrag().titel; });
        QVERIFY(klicken(f, "btnErstellen"));
        QCOMPARE(gedruckt, QStringList{QStringLiteral("Stichkampfliste_U18_-66#1")});
        // The rbDown choice turns into STICHDOWN rows under -66#1.
        QCOMPARE(zahl(t, Sql("select count(*) from wk_liste where WLGEWK = '-66#1' and WLLTYP = 'STICHDOWN'")) > 0, true);
        // again: the question, and "Cancel" keeps everything
        t.meldungen.leeren();
        // The prepared answer false is the reply to the overwrite question.
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnErstellen"));
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Bestehende Liste überschreiben")});
        // The preview count stays at 1, so the cancelled run shows no second preview.
        QCOMPARE(gedruckt.size(), 1);
    }

    void fenster_freundschaftskampf()
    {
        KV_TESTDB(t);
        klasse(t);
        Umgebung u(t);
        TfrmZusatzlistenEinteilung f(u.k, Zusatzart::Freundschaft);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Freundschaftskampf"));
        // A friendly has no draw button and two places.
        QVERIFY(!f.btnLosen->isVisibleTo(&f));
        QCOMPARE(f.grdZusatz->rowCount(), 2);
        // Typing the age class and the weight class fills the grid with the four participants of
        // -66.
        tippen(f, "edtAKID", ak);
        tippen(f, "edtGEWK", QStringLiteral("-66"));
        QCOMPARE(f.grdStarter->rowCount(), 4);
        for (int zeile : {1, 3}) {
            f.grdStarter->setCurrentCell(zeile, 0);
            QVERIFY(klicken(f, "btnHinzu"));
        }
        ModalSkript skript;
        QStringList gedruckt;
        skript.dann([&](QDialog& d) { gedruckt << dynamic_cast<TfrmListenvorschau&>(d).auftrag().titel; });
        QVERIFY(klicken(f, "btnErstellen"));
        // A friendly with both places filled is created without any message.
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        QCOMPARE(gedruckt, QStringList{QStringLiteral("Freundschaftskaempfe_U18_-66$1")});
        // The friendly list is written as JGJ02 under -66$1.
        QCOMPARE(zahl(t, Sql("select count(*) from wk_liste where WLGEWK = '-66$1' and WLLTYP = 'JGJ02' and WLLPOS = 1")), 1);
    }

    // Three participants each with one win: the table window hands all three over.
    void tabelle_stichkaempfe()
    {
        KV_TESTDB(t);
        klasse(t);
        t.gewichtsklasse(ak, QStringLiteral("-73"), 6);
        QList<int> drei;
        for (const char* name : {"Ebert", "Franke", "Graf"})
            drei << t.starter(QString::fromLatin1(name), QStringLiteral("Tom"), ak, QStringLiteral("-73"), 1);
        QString ltyp = QStringLiteral("JGJ03");
        QVERIFY(Listenerzeugung(t.dm).schreiben_liste(ak, QStringLiteral("-73"), ltyp, true));
        Fortschreibung f(t.dm);
        // kept in a variable: ranging over *temporary would read a destroyed optional
        const auto kaempfe = kaempfe_der_klasse(t.dm, ak, QStringLiteral("-73"), false);
        QVERIFY(kaempfe.has_value());
        for (const KampfZeile& k : *kaempfe) {
            // Ebert beats Franke, Franke beats Graf, Graf beats Ebert
            const bool blau = (drei.indexOf(k.blau) + 1) % 3 == drei.indexOf(k.weis);
            QCOMPARE(f.kampf_eintragen(ak, QStringLiteral("-73"), k.lpos, blau ? k.blau : k.weis, blau ? k.weis : k.blau,
                                       QStringLiteral("10"), QStringLiteral("1:00"), QString(), false),
                     Schreibergebnis::Geschrieben);
        }
        Umgebung u(t);
        QList<int> uebergeben;
        bool down = true;
        // The tie-break hand-over of the table window is caught here and records the age class,
        // weight class, participants and down.
        u.fenster.stichkaempfe = [&](const QString& akid, const QString& gewk, const QList<int>& stnr, bool d) {
            QCOMPARE(akid + gewk, QStringLiteral("U18-73"));
            uebergeben = stnr;
            down = d;
        };
        TfrmTabelle tabelle(u.k);
        tabelle.setze_klasse(ak, QStringLiteral("-73"));
        tabelle.show();
        QVERIFY(klicken(tabelle, "btnStich"));
        QCOMPARE(uebergeben, drei);
        // All three have one win, and down comes back false.
        QVERIFY(!down);
    }

    void vorgabe_aus_tabelle_data()
    {
        QTest::addColumn<QList<int>>("siege");
        QTest::addColumn<int>("pool");
        QTest::addColumn<QList<int>>("gewaehlt");  // row numbers handed over
        QTest::addColumn<bool>("down");
        // The rows give the wins per table row, pool is passed to stichkampf_vorgabe, and gewaehlt
        // lists the rows expected to be handed over.
        QTest::newRow("fünf, drei mit einem Sieg") << QList<int>{3, 1, 1, 4, 1} << 1 << QList<int>{1, 2, 4} << true;
        QTest::newRow("fünf, drei mit zwei Siegen") << QList<int>{2, 2, 2, 4, 0} << 1 << QList<int>{0, 1, 2} << false;
        // Five rows tie at two wins, yet only the first three are handed over.
        QTest::newRow("sechs, fünf mit zwei Siegen") << QList<int>{2, 2, 2, 2, 2, 0} << 1 << QList<int>{0, 1, 2} << false;
        QTest::newRow("Pool mit drei") << QList<int>{1, 1, 1} << 2 << QList<int>{0, 1, 2} << true;
        QTest::newRow("Pool mit vier, oben gleich") << QList<int>{2, 2, 2, 0} << 2 << QList<int>{0, 1, 2} << true;
        QTest::newRow("Pool mit vier, unten gleich") << QList<int>{3, 1, 1, 1} << 2 << QList<int>{1, 2, 3} << false;
        // Without a tie nobody is handed over and down is false.
        QTest::newRow("kein Gleichstand") << QList<int>{4, 3, 2, 1, 0} << 1 << QList<int>{} << false;
    }

    void vorgabe_aus_tabelle()
    {
        QFETCH(QList<int>, siege);
        QFETCH(int, pool);
        QFETCH(QList<int>, gewaehlt);
        QList<Tabellenzeile> zeilen;
        for (int i = 0; i < siege.size(); ++i) {
            Tabellenzeile z;
            // Start number 100 plus the row lets the expected rows map straight to start numbers.
            z.stnr = 100 + i;
            z.siege = siege[i];
            zeilen.append(z);
        }
        const Stichkampfvorgabe v = stichkampf_vorgabe(zeilen, pool);
        QList<int> erwartet;
        for (int i : gewaehlt)
            erwartet << 100 + i;
        QCOMPARE(v.stnr, erwartet);
        QTEST(v.down, "down");
    }
};

QTEST_MAIN(TstZusatzlisten)
#include "tst_zusatzlisten.moc"
