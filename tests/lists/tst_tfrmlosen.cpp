// The draw windows driven through their controls, offscreen, and the menu
// items that open the draw and list windows.

#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "lists/ui/listen_anbindung.h"
#include "lists/ui/tfrmlosen.h"
#include "lists/ui/tfrmlosendetail.h"
#include "tests/lists/fensterhilfen.h"

#include <QAction>

namespace {

// Clubs 1 (two participants of U15 -40 with different draw numbers) and 2
// (one of U15 -46), club 3 only in U18.
void turnier(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"));
    t.altersklasse(QStringLiteral("U18"));
    t.altersklasse(QStringLiteral("U11"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-40"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-46"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"));
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("N"));
    t.verein(2, QStringLiteral("TV Süd"), QStringLiteral("S"));
    t.verein(3, QStringLiteral("SC West"), QStringLiteral("W"));
    t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
    t.starter(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
    t.starter(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("U15"), QStringLiteral("-46"), 2);
    t.starter(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("U18"), QStringLiteral("-60"), 3);
    // Giving participant 2 draw number 4 while participant 1 keeps 0 makes club 1's numbers
    // differ, so the grid shows "*" for that club.
    t.ausfuehren(Sql("update starter set STSORT = 4 where STSTNR = 2"));
}

// Collects column nr of grdLosen from top row to bottom, one string per row, so a whole column can
// be compared with one QCOMPARE.
QStringList spalte(QWidget& f, int nr)
{
    auto* grid = teil<QTableWidget>(f, "grdLosen");
    QStringList werte;
    for (int z = 0; z < grid->rowCount(); ++z)
        werte << zelle(f, "grdLosen", z, nr);
    return werte;
}

// True only when btnAuto, btnManuell and btnInit are all enabled and the grid is visible within
// the window; if the three buttons disagree it is false at once, so a half-enabled state never
// counts as active.
bool gitter_aktiv(QWidget& f)
{
    const bool aktiv = teil<QPushButton>(f, "btnAuto")->isEnabled();
    for (const char* name : {"btnManuell", "btnInit"})
        if (teil<QPushButton>(f, name)->isEnabled() != aktiv)
            return false;
    return aktiv && teil<QTableWidget>(f, "grdLosen")->isVisibleTo(&f);
}

// Reads each participant's STSORT ordered by STSTNR, so list positions follow participant numbers;
// an empty or failed query yields an empty list.
QList<int> nummern(TestDatenbank& t)
{
    QList<int> n;
    auto q = t.dm.abfrage(Sql("select STSORT from starter order by STSTNR"));
    while (q && q->next())
        n << q->value(0).toInt();
    return n;
}

// A dialog handler that types a number and saves.
ModalHandler eingabe(const QString& zahl, QStringList* angeboten = nullptr)
{
    // Captures the number by value and the list by pointer; the offered "LOS=SORT" pair is
    // recorded before typing, so it shows what the dialog proposed rather than what was entered.
    return [zahl, angeboten](QDialog& d) {
        if (angeboten)
            *angeboten << text(d, "edtLOS") + QLatin1Char('=') + text(d, "edtSORT");
        tippen(d, "edtSORT", zahl);
        klicken(d, "btnSave");
    };
}

} // namespace

class TstTfrmLosen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void oeffnen_und_bereich()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        TfrmLosen f(u.k);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Losen"));
        QVERIFY(gitter_aktiv(f));
        // Club 1 shows "*" because its participants hold 0 and 4; clubs 2 and 3 both hold 0.
        QCOMPARE(spalte(f, 0), (QStringList{QStringLiteral("*"), QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(spalte(f, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(spalte(f, 2).last(), QStringLiteral("SC West"));
        // Column 4 counts participants per club: two for club 1, one each for clubs 2 and 3.
        QCOMPARE(spalte(f, 4), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")}));
        // typing hides the clubs; Enter completes "15" to U15 and shows its clubs
        tippen(f, "edtAKID", QStringLiteral("15"));
        // Typing alone leaves the scope unconfirmed, so buttons and grid are off until Enter.
        QVERIFY(!gitter_aktiv(f));
        QTest::keyClick(f.edtAKID, Qt::Key_Return);
        QCOMPARE(text(f, "edtAKID"), QStringLiteral("U15"));
        QVERIFY(gitter_aktiv(f));
        QCOMPARE(spalte(f, 1), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        tippen(f, "edtGEWK", QStringLiteral("46"));
        QVERIFY(klicken(f, "btnRefresh"));
        // The refresh completes "46" to "-46", as Enter completed "15" to "U15".
        QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-46"));
        QCOMPARE(spalte(f, 1), QStringList{QStringLiteral("2")});
        QVERIFY(t.meldungen.meldungen.isEmpty());
    }

    // Several classes containing the entry open the picker with "%" + entry;
    // F4 in the weight class picks one and shows its clubs at once.
    void auswahl()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        QStringList aufrufe;
        // Both pickers are stubbed: each records its arguments and returns a fixed class, so the
        // test sees which filter the window passed.
        u.fenster.matchcode_altersklassen = [&](const QString& filter) {
            aufrufe << QStringLiteral("AK ") + filter;
            return QStringLiteral("U18");
        };
        u.fenster.matchcode_gewichtsklassen = [&](const QString& akid, const QString& filter) {
            aufrufe << QStringLiteral("GK %1 %2").arg(akid, filter);
            return QStringLiteral("-60");
        };
        TfrmLosen f(u.k);
        f.show();
        tippen(f, "edtAKID", QStringLiteral("U"));
        QTest::keyClick(f.edtAKID, Qt::Key_Return);
        QCOMPARE(text(f, "edtAKID"), QStringLiteral("U18"));
        QTest::keyClick(f.edtGEWK, Qt::Key_F4);
        // The weight-class picker gets the chosen U18 and an empty filter because edtGEWK was
        // still empty when F4 was pressed.
        QCOMPARE(aufrufe, (QStringList{QStringLiteral("AK %U"), QStringLiteral("GK U18 ")}));
        QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-60"));
        QVERIFY(gitter_aktiv(f));
        QCOMPARE(spalte(f, 1), QStringList{QStringLiteral("3")});
    }

    void ungueltige_eingaben_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QList<int>>("meldungen");
        // Each row lists exactly the message numbers the refresh must raise; an empty list means
        // no message at all.
        QTest::newRow("Altersklasse unbekannt") << QStringLiteral("XX") << QString() << QList<int>{31002};
        QTest::newRow("Gewichtsklasse ohne Altersklasse") << QString() << QStringLiteral("-40") << QList<int>{31003};
        QTest::newRow("Gewichtsklasse fremd") << QStringLiteral("U18") << QStringLiteral("-40") << QList<int>{31003};
        // a valid scope without participants shows nothing, silently
        QTest::newRow("ohne Teilnehmer") << QStringLiteral("U11") << QString() << QList<int>{};
    }

    void ungueltige_eingaben()
    {
        QFETCH(QString, akid);
        QFETCH(QString, gewk);
        QFETCH(QList<int>, meldungen);
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        TfrmLosen f(u.k);
        f.show();
        tippen(f, "edtAKID", akid);
        tippen(f, "edtGEWK", gewk);
        QVERIFY(klicken(f, "btnRefresh"));
        QCOMPARE(t.meldungen.nummern(), meldungen);
        // Whatever the message, the grid and its buttons stay off after an unusable scope.
        QVERIFY(!gitter_aktiv(f));
    }

    void automatisch_und_initialisieren()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        QList<bool> warten;
        // Records each switch of the busy indicator, so the test can check it is turned on once
        // and off once around the automatic draw.
        u.fenster.warten = [&](bool an) { warten << an; };
        TfrmLosen f(u.k);
        f.show();
        QVERIFY(klicken(f, "btnAuto"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{309});
        QCOMPARE(warten, (QList<bool>{true, false}));
        // Sorted so the check only requires that the numbers 1 to 3 are each given once, whichever
        // club gets which.
        QStringList lose = spalte(f, 0);
        lose.sort();
        QCOMPARE(lose, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(klicken(f, "btnInit"));
        // All four participants return to 0, including D in U18, since no scope was typed.
        QCOMPARE(nummern(t), (QList<int>{0, 0, 0, 0}));
        QCOMPARE(spalte(f, 0), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    }

    // One dialog per club in grid order; "*" is offered for a club whose
    // numbers differ and refused as input; the first "&Abbrechen" ends the run.
    void manuell()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        TfrmLosen f(u.k);
        f.show();
        ModalSkript skript;
        QStringList angeboten;
        // The first dialog belongs to club 1, which is offered "*", and sets -2 for both its
        // participants.
        skript.dann(eingabe(QStringLiteral("-2"), &angeboten));
        // The second dialog, for club 2, refuses "*": Enter leaves it open, and cancelling it ends
        // the run before club 3 gets a dialog.
        skript.dann([&](QDialog& d) {
            angeboten << text(d, "edtLOS") + QLatin1Char('=') + text(d, "edtSORT");
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Eingabe Los-Nummer"));
            tippen(d, "edtSORT", QStringLiteral("*"));
            QTest::keyClick(teil<QLineEdit>(d, "edtSORT"), Qt::Key_Return);
            QVERIFY(d.isVisible());
            klicken(d, "btnCancel");
        });
        QVERIFY(klicken(f, "btnManuell"));
        QVERIFY(skript.leer());
        QCOMPARE(angeboten, (QStringList{QStringLiteral("1=*"), QStringLiteral("2=0")}));
        QCOMPARE(t.meldungen.nummern(), QList<int>{21004});
        // Participants 1 and 2 of club 1 both get -2; club 2 keeps 0 because its dialog was
        // cancelled.
        QCOMPARE(nummern(t), (QList<int>{-2, -2, 0, 0}));
        QVERIFY(gitter_aktiv(f));

        // a double click edits that club only and keeps it selected
        auto* grid = teil<QTableWidget>(f, "grdLosen");
        QCOMPARE(zelle(f, "grdLosen", 2, 1), QStringLiteral("3"));
        skript.dann(eingabe(QStringLiteral("9")));
        // Emitting the signal directly on row 2 (club 3) triggers the single-club edit without
        // needing mouse geometry.
        emit grid->cellDoubleClicked(2, 0);
        QVERIFY(skript.leer());
        QCOMPARE(nummern(t), (QList<int>{-2, -2, 0, 9}));
        // The current row still holds club 3 after the grid reloads.
        QCOMPARE(zelle(f, "grdLosen", grid->currentRow(), 1), QStringLiteral("3"));
        // unerwartet counts dialogs that appeared with no queued handler; zero means only the two
        // scripted dialogs opened.
        QCOMPARE(skript.unerwartet, 0);
    }

    void menue_oeffnet_fenster()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        TfrmMain hauptfenster(u.k);
        // The menu actions checked below are looked up after this call and must be present and
        // enabled.
        lists_anbinden(u.k, hauptfenster);
        QAction* losen = hauptfenster.aktion(QStringLiteral("mnuLosen"));
        QAction* listen = hauptfenster.aktion(QStringLiteral("mnuWettkampflisten"));
        QVERIFY(losen && listen);
        QVERIFY(losen->isEnabled() && listen->isEnabled());
        QCOMPARE(listen->shortcut(), QKeySequence(Qt::Key_F6));
        ModalSkript skript;
        QStringList felder;
        // Each opened window records its two scope fields and is rejected, so the test can check
        // they start empty.
        skript.dann([&](QDialog& d) { felder << text(d, "edtAKID") << text(d, "edtGEWK"); d.reject(); });
        skript.dann([&](QDialog& d) { felder << text(d, "edtAKID") << text(d, "edtGEWK"); d.reject(); });
        losen->trigger();
        listen->trigger();
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmLosen"), QStringLiteral("TfrmWKListen")}));
        // Four empty strings: both fields of both windows start blank.
        QCOMPARE(felder, QStringList(4, QString()));
    }
};

QTEST_MAIN(TstTfrmLosen)
#include "tst_tfrmlosen.moc"
