// The windows of running the fights reached from the main window: menu
// items "&Übersicht", "Listenführung", "Streichung (aktueller Starter)",
// "Stichkämpfe", "Freundschaftskämpfe", "Ergebnisliste", the desk's button
// for the fights of a participant, and the table window's tie-break opener.
#include "core/ui/modal.h"
#include "core/ui/sqlgrid.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "lists/listenerzeugung.h"
#include "lists/ui/listen_anbindung.h"
#include "lists/ui/listenfuehrung_anbindung.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/lists/fensterhilfen.h"
#include "weighin/ui/streichung_anbindung.h"
#include "weighin/ui/tfrmzusatzlisteneinteilung.h"
#include "weighin/ui/zusatzlisten_anbindung.h"

#include <QAction>
#include <QLabel>
#include <QLocale>

namespace {

struct Programm : TestHauptfenster {
    explicit Programm(TestDatenbank& t)
        : TestHauptfenster(t.daten(), t.dm, t.lw)
    {
        lists_anbinden(kontext, haupt);
        listenfuehrung_anbinden(kontext, haupt);
        streichung_anbinden(kontext, haupt);
        zusatzlisten_anbinden(kontext, haupt);
    }

    void menue(const char* name)
    {
        QAction* a = haupt.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }

    // Selects the participant in the desk's grid.
    void waehle(const QString& name)
    {
        // Looks the row up by the STNAME column and makes it current; the later reads of edtNAME
        // and edtSTNR show that the desk's fields follow the current row of this grid.
        auto* grid = kind<Sqlgrid>(haupt, "grdStarter");
        grid->gehe_zu(grid->finde(QStringLiteral("STNAME"), name));
    }
};

// Competition 1 with U18 in -60 and -66 and two clubs: Adler, Berg and Cordes share -60, while
// Dorn is alone in -66. Only -60 gets a list, of type JGJ03, so Dorn has no fights; a failed
// generation fails the running test.
void turnier(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Pokal"));
    t.altersklasse(QStringLiteral("U18"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    t.verein(2, QStringLiteral("TSV Süd"), QStringLiteral("WJV"));
    t.starter(QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U18"), QStringLiteral("-60"), 2);
    t.starter(QStringLiteral("Cordes"), QStringLiteral("Cara"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.starter(QStringLiteral("Dorn"), QStringLiteral("Dana"), QStringLiteral("U18"), QStringLiteral("-66"), 2);
    QString ltyp = QStringLiteral("JGJ03");
    if (!Listenerzeugung(t.dm).schreiben_liste(QStringLiteral("U18"), QStringLiteral("-60"), ltyp, false))
        QTest::qFail("list generation failed", __FILE__, __LINE__);
}

} // namespace

class TstFuehrungAnbindung : public QObject {
    Q_OBJECT
private slots:
    // The default locale is German so that locale-dependent texts compare equal to the German
    // strings below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Fills the global data table; QTest runs every test function once per row it adds.
    void initTestCase_data() { test_engines(); }

    void uebersicht_und_listenfuehrung()
    {
        KV_TESTDB(t);
        turnier(t);
        Programm p(t);
        QVERIFY(p.starten());
        // The overview is also bound to F5, which is checked before the menu is used.
        QCOMPARE(p.haupt.findChild<QAction*>(QStringLiteral("mnuUebersicht"))->shortcut(), QKeySequence(Qt::Key_F5));

        // the overview starts with the search age class and leads into the search
        setze_text(p.haupt, "edtAuswAKID", QStringLiteral("U18"));
        setze_text(p.haupt, "edtAuswName", QStringLiteral("Adl"));
        // Each dann queues a handler for the next modal window; gezeigt collects the object names
        // of the windows shown, and unerwartet counts windows that had no handler waiting.
        ModalSkript skript;
        skript.dann([](QDialog& f) {
            QCOMPARE(f.objectName(), QStringLiteral("TfrmStatus"));
            QCOMPARE(text(f, "edtAuswAKID"), QStringLiteral("U18"));
            auto* grid = teil<QTableWidget>(f, "grdStatus");
            // The status grid lists the search age class U18 by weight class, so it has two rows,
            // -60 and -66; row 1 is -66.
            QCOMPARE(grid->rowCount(), 2);
            const QPoint punkt = grid->visualItemRect(grid->item(1, 0)).center();
            // The single click makes the cell current before the double click acts on it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punkt);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punkt);
        });
        p.menue("mnuUebersicht");
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmStatus")});
        // The double click on -66 carried the class into the main search, cleared the name filter
        // and left Dorn as the only match.
        QCOMPARE(text_von(p.haupt, "edtAuswGEWK"), QStringLiteral("-66"));
        QCOMPARE(text_von(p.haupt, "edtAuswName"), QString());
        QCOMPARE(kind<Sqlgrid>(p.haupt, "grdStarter")->zeilen(), 1);
        QCOMPARE(text_von(p.haupt, "edtNAME"), QStringLiteral("Dorn"));

        // the list management opens empty; the search is repeated afterwards
        t.ausfuehren(Sql("update starter set STNAME = 'Dorn-Ecker' where STNAME = 'Dorn'"));
        skript.dann([](QDialog& f) {
            QCOMPARE(f.objectName(), QStringLiteral("TfrmKaempfe"));
            QCOMPARE(text(f, "edtAKID"), QString());
            QCOMPARE(text(f, "edtGEWK"), QString());
            f.reject();
        });
        p.menue("mnuListenfuehrung");
        // After the list management is cancelled the selection key is "0".
        QCOMPARE(t.lw.auswahl_key, QStringLiteral("0"));
        QCOMPARE(text_von(p.haupt, "edtNAME"), QStringLiteral("Dorn-Ecker"));

        // the pool table opens empty and finds the class typed into it
        skript.dann([](QDialog& f) {
            QCOMPARE(f.objectName(), QStringLiteral("TfrmTabelle"));
            QCOMPARE(text(f, "edtAKID"), QString());
            tippen(f, "edtAKID", QStringLiteral("U18"));
            tippen(f, "edtGEWK", QStringLiteral("-60"));
            QVERIFY(klicken(f, "btnRefresh"));
            // After the refresh the -60 table shows one row per participant, so there are three
            // rows.
            QCOMPARE(teil<QTableWidget>(f, "grdTabelle")->rowCount(), 3);
            f.reject();
        });
        p.menue("mnuTabelleBerechnen");
        // Three windows have been shown in this test: the overview, the list management and the
        // table.
        QCOMPARE(skript.gezeigt.size(), 3);
        QCOMPARE(t.meldungen.nummern(), QList<int>{3009});
        QCOMPARE(skript.unerwartet, 0);
    }

    void kaempfe_und_streichung_des_starters()
    {
        KV_TESTDB(t);
        turnier(t);
        Programm p(t);
        QVERIFY(p.starten());
        p.waehle(QStringLiteral("Berg"));
        // Berg's start number is taken from the desk, so that the later checks do not depend on
        // how the numbers were assigned.
        const QString berg = text_von(p.haupt, "edtSTNR");

        ModalSkript skript;
        skript.dann([](QDialog& f) {
            QCOMPARE(f.objectName(), QStringLiteral("TfrmKaempfe_starter"));
            QCOMPARE(text(f, "edtName"), QStringLiteral("Berg, Bea"));
            // In an all-play-all of three each participant has two fights, so Berg's grid has two
            // rows.
            QCOMPARE(teil<QTableWidget>(f, "grdKaempfe")->rowCount(), 2);
            f.accept();
        });
        QVERIFY(klicken(p.haupt, "btnProt"));
        QCOMPARE(skript.gezeigt.size(), 1);

        // Dorn has no list: no window, message 9901
        p.waehle(QStringLiteral("Dorn"));
        QVERIFY(klicken(p.haupt, "btnProt"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{9901});
        // The count stays at 1 because no fights window opened for Dorn.
        QCOMPARE(skript.gezeigt.size(), 1);

        // withdrawal of the participant in the edit panel; he stays selected
        p.waehle(QStringLiteral("Berg"));
        skript.dann([](QDialog& f) {
            QCOMPARE(f.objectName(), QStringLiteral("TfrmStreichung"));
            tippen(f, "edtSTAT", QStringLiteral("12"));
            QVERIFY(klicken(f, "btnSave"));
        });
        p.menue("mnuStreichung");
        QCOMPARE(skript.gezeigt.size(), 2);
        // After saving, the desk still shows the same start number, so the withdrawn participant
        // stays selected.
        QCOMPARE(text_von(p.haupt, "edtSTNR"), berg);
        QCOMPARE(kind<QLabel>(p.haupt, "lblSTAT")->text(), QStringLiteral("disqualifiziert"));
        // Counts Berg's fights in positions below 1000 whose WLSTAT is still below 5; after the
        // withdrawal none of them are left open.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT < 5 "
                                        "and (WLBLAU = ? or WLWEIS = ?)",
                                        {berg.toInt(), berg.toInt()})),
                 0);
        QCOMPARE(skript.unerwartet, 0);
    }

    void zusatzlisten_und_ergebnisliste()
    {
        KV_TESTDB(t);
        turnier(t);
        Programm p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        QStringList titel;
        // Four handlers are queued, one for each window: three menus and the direct tie-break
        // call. The lambda writes into titel by reference.
        for (int i = 0; i < 4; ++i)
            skript.dann([&](QDialog& d) {
                titel << d.windowTitle();
                // Only the extra-list window adds the number of participants it holds; the
                // result-list window adds just its title. That gives seven entries for four
                // windows.
                if (auto* z = qobject_cast<TfrmZusatzlistenEinteilung*>(&d))
                    titel << QString::number(z->liste().starter.size());
            });
        p.menue("mnuStichkaempfe");
        p.menue("mnuFreundschaftskaempfe");
        p.menue("mnuErgebnisliste");
        // the table window's "&Stichkämpfe" opens the window with the tied participants
        QVERIFY(p.kontext.fenster.stichkaempfe);
        // Three tied participants are handed over, so the tie-break window reports 3, while both
        // menu-opened extra-list windows start with 0.
        p.kontext.fenster.stichkaempfe(QStringLiteral("U18"), QStringLiteral("-60"), {1, 2, 3}, false);
        QCOMPARE(titel, (QStringList{"KORVALIS - Stichkämpfe", "0", "KORVALIS - Freundschaftskampf", "0",
                                     "KORVALIS - Aufruf Ergebnisliste", "KORVALIS - Stichkämpfe", "3"}));
        QCOMPARE(skript.unerwartet, 0);
    }
};

// QTEST_MAIN builds the application object and runs every private slot, once for each data row.
QTEST_MAIN(TstFuehrungAnbindung)
#include "tst_fuehrung_anbindung.moc"
