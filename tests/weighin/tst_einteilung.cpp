// Division of an age class into weight classes by hand: the services and the
// window TfrmEinteilung with its new-class dialog, on both engines.
#include "core/ui/modal.h"
#include "core/ui/sqlgrid.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/support/testdatenbank.h"
#include "tests/weighin/sperre.h"
#include "weighin/einteilung.h"
#include "weighin/ui/tfrmeinteilung.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLocale>

namespace {

// The age class key the helpers below use.
const QString Mini = QStringLiteral("Mini");

struct Kinder {
    // In insertion order, which is also the weight order.
    QList<int> stnr;   // by weight: 31,2  33,8  34,7  40,0
};

// "Mini" with its one table class "alle" and four children in it; U18 with
// the weight table -40;-45;+45.
Kinder kinder(TestDatenbank& t)
{
    t.wettkampf(1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    t.altersklasse(Mini);
    t.gewichtsklasse(Mini, QStringLiteral("alle"), 1);
    t.altersklasse(QStringLiteral("U18"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-40"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-45"), 2);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("+45"), 3);
    Kinder k;
    const QList<QPair<QString, double>> namen = {{"Abel", 31.2}, {"Bode", 33.8}, {"Cuno", 34.7}, {"Dahl", 40.0}};
    for (const auto& [name, gewicht] : namen) {
        const int stnr = t.starter(name, QStringLiteral("Kim"), Mini, QStringLiteral("alle"), 1);
        // Every child gets a placing, so that discarding can be checked to clear it.
        t.ausfuehren(Sql("update starter set STGEWN = ?, STPLTZ = '1.' where STWKNR = 1 and STSTNR = ?", {gewicht, stnr}));
        k.stnr << stnr;
    }
    return k;
}

QString klasse_von(TestDatenbank& t, int stnr)
{
    // Dereferences the result directly: the participant must exist.
    return t.dm.wert(Sql("select STGEWK from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toString();
}

QStringList klassen(TestDatenbank& t, const QString& akid)
{
    QStringList l;
    // Each class becomes "name/sort/weight/status", e.g. "P1/101/4765/0", ordered by GKSORT.
    auto q = t.dm.abfrage(Sql("select GKGEWK, GKSORT, GKGEWN, GKSTAT from gew_klassen where GKWKNR = 1 and GKAKID = ? "
                              "order by GKSORT",
                              {akid}));
    // A failed query gives an empty list.
    while (q && q->next())
        l << QStringLiteral("%1/%2/%3/%4").arg(q->value(0).toString()).arg(q->value(1).toInt()).arg(q->value(2).toInt())
                 .arg(q->value(3).toInt());
    return l;
}

void markieren(QWidget& fenster, const char* grid, const QList<int>& zeilen)
{
    // The old selection is cleared, so exactly the given rows end up marked.
    auto* g = kind<Sqlgrid>(fenster, grid);
    g->clearSelection();
    for (const int z : zeilen)
        g->selectionModel()->select(g->model()->index(z, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int zeilen(QWidget& fenster, const char* grid)
{
    return kind<Sqlgrid>(fenster, grid)->zeilen();
}

QComboBox* liste(QWidget& fenster, const char* name)
{
    return kind<QComboBox>(fenster, name);
}

Kontext kontext(TestDatenbank& t, Fensteraufrufe& f)
{
    return Kontext{t.dm, t.lw, f};
}

} // namespace

class TstEinteilung : public QObject {
    Q_OBJECT
private slots:
    // Every test below runs once per engine row.
    void initTestCase_data() { test_engines(); }
    // German number format, as the windows show weights with a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void vorschlag_data()
    {
        QTest::addColumn<double>("gewicht");
        QTest::addColumn<QString>("name");
        // The expected names: 34,7 gives -34Kg and 35,0 gives -35Kg; 34,99 and 35,5 stay at -34Kg
        // and -35Kg, while 35,99 gives -36Kg.
        QTest::newRow("34,7") << 34.7 << "-34Kg";
        QTest::newRow("35,0") << 35.0 << "-35Kg";
        QTest::newRow("34,99 halb zur geraden") << 34.99 << "-34Kg";
        QTest::newRow("35,99 halb zur geraden") << 35.99 << "-36Kg";
        QTest::newRow("35,5") << 35.5 << "-35Kg";
    }

    void vorschlag()
    {
        QFETCH(double, gewicht);
        QFETCH(QString, name);
        QCOMPARE(klassenvorschlag(gewicht), name);
    }

    // P1 with GKSORT 101, then P2 with 102; a name taken is refused; after
    // discarding the numbering starts at P1 again and everybody is back in
    // the table class with the placing cleared.
    void klassen_anlegen_und_verwerfen()
    {
        KV_TESTDB(t);
        const Kinder k = kinder(t);
        // Mini has only its table class "alle" and U18 has its three.
        QCOMPARE(tabellenklassen(t.dm, 1, Mini), 1);
        QCOMPARE(tabellenklassen(t.dm, 1, QStringLiteral("U18")), 3);

        // Without a proposal or prefix the name is P1. A proposal without prefix is taken as it
        // is, and a prefix "Gr" gives Gr1.
        QCOMPARE(neuer_klassenname(t.dm, 1, Mini, QString(), QString()), QStringLiteral("P1"));
        QCOMPARE(neuer_klassenname(t.dm, 1, Mini, QStringLiteral("-34Kg"), QString()), QStringLiteral("-34Kg"));
        QCOMPARE(neuer_klassenname(t.dm, 1, Mini, QStringLiteral("-34Kg"), QStringLiteral("Gr")), QStringLiteral("Gr1"));
        // The trailing blank is dropped ("P1" below), and the first two children move from "alle"
        // into the new class.
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("P1 "), {k.stnr[0], k.stnr[1]}, QStringLiteral("alle")), 0);
        QCOMPARE(neuer_klassenname(t.dm, 1, Mini, QString(), QString()), QStringLiteral("P2"));
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("P2")), 0);
        // The second P2 is refused with 31036, and a blank name with 21001.
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("P2")), 31036);
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("  ")), 21001);
        // New classes are sorted from 101 upwards, after the table classes.
        QCOMPARE(klassen(t, Mini), (QStringList{"alle/1/0/0", "P1/101/4765/0", "P2/102/4765/0"}));
        QCOMPARE(klasse_von(t, k.stnr[0]), QStringLiteral("P1"));
        QCOMPARE(klasse_von(t, k.stnr[2]), QStringLiteral("alle"));

        // U18 has only table classes: nothing to discard, 31038.
        QCOMPARE(einteilung_verwerfen(t.dm, 1, QStringLiteral("U18")), 31038);
        QCOMPARE(einteilung_verwerfen(t.dm, 1, Mini), 0);
        QCOMPARE(klassen(t, Mini), QStringList{"alle/1/0/0"});
        QCOMPARE(klasse_von(t, k.stnr[0]), QStringLiteral("alle"));
        // Discarding also clears every placing.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STWKNR = 1 and STPLTZ <> ''")), 0);
        QCOMPARE(neuer_klassenname(t.dm, 1, Mini, QString(), QString()), QStringLiteral("P1"));
    }

    void umsetzen()
    {
        KV_TESTDB(t);
        const Kinder k = kinder(t);
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("P1")), 0);
        // The same class as source and target, or a blank source, gives 31037 and moves nobody.
        QCOMPARE(change_gew(t.dm, 1, {k.stnr[0]}, QStringLiteral("alle"), QStringLiteral("alle")), 31037);
        QCOMPARE(change_gew(t.dm, 1, {k.stnr[0]}, QStringLiteral("  "), QStringLiteral("P1")), 31037);
        QCOMPARE(klasse_von(t, k.stnr[0]), QStringLiteral("alle"));
        QCOMPARE(change_gew(t.dm, 1, {k.stnr[0], k.stnr[3]}, QStringLiteral("alle"), QStringLiteral("P1")), 0);
        QCOMPARE(klasse_von(t, k.stnr[0]), QStringLiteral("P1"));
        QCOMPARE(klasse_von(t, k.stnr[3]), QStringLiteral("P1"));
    }

    // A participant the database refuses to change: nobody moves, no class is
    // created, the division stays as it was.
    void ganz_oder_gar_nicht()
    {
        KV_TESTDB(t);
        const Kinder k = kinder(t);
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("P1"), {k.stnr[0]}, QStringLiteral("alle")), 0);
        // From here on the database refuses any update of Bode.
        starter_sperren(t, QStringLiteral("update"), QStringLiteral("Bode"));

        // Bode stands between Cuno and Dahl in the list, and neither of them moves: the whole
        // batch fails with 19902.
        QCOMPARE(change_gew(t.dm, 1, {k.stnr[2], k.stnr[1], k.stnr[3]}, QStringLiteral("alle"), QStringLiteral("P1")),
                 19902);
        QCOMPARE(klasse_von(t, k.stnr[2]), QStringLiteral("alle"));
        QCOMPARE(klasse_von(t, k.stnr[3]), QStringLiteral("alle"));

        // Creating P2 with Bode in it fails too, and P2 does not appear.
        QCOMPARE(neue_klasse_anlegen(t.dm, 1, Mini, QStringLiteral("P2"), {k.stnr[2], k.stnr[1]}, QStringLiteral("alle")),
                 19902);
        QCOMPARE(klassen(t, Mini), (QStringList{"alle/1/0/0", "P1/101/4765/0"}));
        QCOMPARE(klasse_von(t, k.stnr[2]), QStringLiteral("alle"));

        // Discarding must also touch Bode (clearing the placing), so it fails and P1 keeps its
        // child.
        QCOMPARE(einteilung_verwerfen(t.dm, 1, Mini), 19902);
        QCOMPARE(klassen(t, Mini), (QStringList{"alle/1/0/0", "P1/101/4765/0"}));
        QCOMPARE(klasse_von(t, k.stnr[0]), QStringLiteral("P1"));
    }

    // The window: three children selected on the left become the class
    // proposed by their heaviest weight; one of them goes back by the move
    // button; "Neue Gew.-Klasse" proposes a P name; discarding empties the lists.
    void fenster_teilt_ein()
    {
        KV_TESTDB(t);
        const Kinder k = kinder(t);
        // The age class chosen last opens in the window.
        t.lw.auswahl_key = Mini;   // last chosen in a picker
        Fensteraufrufe f;
        Kontext kx = kontext(t, f);
        TfrmEinteilung fenster(kx);
        fenster.show();
        QCOMPARE(fenster.windowTitle(), QStringLiteral("KORVALIS - Einteilung Gewichtsklassen"));
        QCOMPARE(liste(fenster, "cbAKID")->currentText(), Mini);
        QCOMPARE(liste(fenster, "cbGEWKLinks")->currentText(), QStringLiteral("alle"));
        QCOMPARE(zeilen(fenster, "grdLinks"), 4);

        // Answers the dialogs in the order they open; leer() below checks that every answer was
        // used.
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Neue Gewichtsklasse"));
            QCOMPARE(text_von(d, "edtAKID"), Mini);
            // The proposal comes from the heaviest marked child, 34,7.
            QCOMPARE(text_von(d, "edtGEWK"), QStringLiteral("-34Kg"));
            klick(d, "btnOK");
        });
        markieren(fenster, "grdLinks", {0, 1, 2});   // sorted by weight: 31,2  33,8  34,7
        klick(fenster, "btnNeuAuswahl");
        QCOMPARE(liste(fenster, "cbGEWKRechts")->currentText(), QStringLiteral("-34Kg"));
        QCOMPARE(zeilen(fenster, "grdRechts"), 3);
        // Only Dahl (40,0) is left in "alle".
        QCOMPARE(zeilen(fenster, "grdLinks"), 1);
        QCOMPARE(klasse_von(t, k.stnr[2]), QStringLiteral("-34Kg"));

        markieren(fenster, "grdRechts", {2});   // 34,7 back to "alle"
        // The marked child goes from the right class to the class chosen on the left, "alle".
        klick(fenster, "btnUmsetzen");
        QCOMPARE(klasse_von(t, k.stnr[2]), QStringLiteral("alle"));
        QCOMPARE(zeilen(fenster, "grdRechts"), 2);
        QCOMPARE(zeilen(fenster, "grdLinks"), 2);

        // Left and right now name the same class, so the move is refused.
        liste(fenster, "cbGEWKLinks")->setCurrentText(QStringLiteral("-34Kg"));
        markieren(fenster, "grdRechts", {0});
        klick(fenster, "btnUmsetzen");   // into its own class
        QCOMPARE(t.meldungen.nummern(), QList<int>{31037});

        // numbered above the division classes there are: -34Kg holds 101
        skript.dann([](QDialog& d) {
            QCOMPARE(text_von(d, "edtGEWK"), QStringLiteral("P2"));
            klick(d, "btnOK");
        });
        klick(fenster, "btnNeueKlasse");
        QCOMPARE(liste(fenster, "cbGEWKRechts")->currentText(), QStringLiteral("P2"));   // the last entry
        QCOMPARE(liste(fenster, "cbGEWKLinks")->currentText(), QStringLiteral("-34Kg"));  // kept

        // The answers to the two confirmations: the first discard is declined, the second
        // accepted.
        t.meldungen.antworten = {false, true};
        klick(fenster, "btnVerwerfen");
        // Still "alle", -34Kg and P2 after the declined discard.
        QCOMPARE(liste(fenster, "cbGEWKRechts")->count(), 3);
        klick(fenster, "btnVerwerfen");
        QCOMPARE(t.meldungen.fragen.size(), 2);
        QCOMPARE(liste(fenster, "cbGEWKRechts")->count(), 1);
        QCOMPARE(zeilen(fenster, "grdLinks"), 4);
        QVERIFY(skript.leer());
        QCOMPARE(skript.unerwartet, 0);
    }

    void fenster_tabellenklassen_und_leere_auswahl()
    {
        KV_TESTDB(t);
        kinder(t);
        Fensteraufrufe f;
        Kontext kx = kontext(t, f);
        TfrmEinteilung fenster(kx);
        fenster.show();
        // Without a chosen key the first age class is shown.
        QCOMPARE(liste(fenster, "cbAKID")->currentText(), Mini);   // the first one
        klick(fenster, "btnNeuAuswahl");   // nobody marked
        liste(fenster, "cbAKID")->setCurrentText(QStringLiteral("U18"));
        // For U18 the left list starts at its first table class and the right one at its last.
        QCOMPARE(liste(fenster, "cbGEWKLinks")->currentText(), QStringLiteral("-40"));
        QCOMPARE(liste(fenster, "cbGEWKRechts")->currentText(), QStringLiteral("+45"));
        ModalSkript skript;
        // No dialog is scripted: the empty script, shown nothing, proves that none opened.
        klick(fenster, "btnNeueKlasse");
        klick(fenster, "btnNeuAuswahl");
        klick(fenster, "btnVerwerfen");
        // Nobody marked gives 2004. On U18 a new class is refused with 31053 both ways, and
        // discarding finds nothing (31038) without asking.
        QCOMPARE(t.meldungen.nummern(), (QList<int>{2004, 31053, 31053, 31038}));
        QVERIFY(t.meldungen.fragen.isEmpty());
        QCOMPARE(skript.gezeigt, QStringList{});
    }

    // With prefix_pool set, the proposal gives way to the prefix name.
    void praefix_aus_den_einstellungen()
    {
        KV_TESTDB(t);
        kinder(t);
        // Settings of this database with the prefix "Gruppe"; Dahl at 40,0 would otherwise get the
        // proposal -40Kg.
        TestEinstellungen ini(t.daten(), QStringLiteral("[programm]\nprefix_pool=Gruppe\n"));
        Fensteraufrufe f;
        Kontext kx = kontext(t, f);
        TfrmEinteilung fenster(kx);
        fenster.show();
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(text_von(d, "edtGEWK"), QStringLiteral("Gruppe1"));
            // Cancelling creates no class and shows no message.
            klick(d, "btnAbbrechen");
        });
        markieren(fenster, "grdLinks", {3});
        klick(fenster, "btnNeuAuswahl");
        QCOMPARE(klassen(t, Mini), QStringList{"alle/1/0/0"});
        QVERIFY(t.meldungen.meldungen.isEmpty());
    }
};

// Builds the test program's main function.
QTEST_MAIN(TstEinteilung)
#include "tst_einteilung.moc"
