// The main window: start-up, competition selection, creation, editing and
// deletion through the windows, the menu and the wheel rule.

#include "core/hilfen.h"
#include "core/kontext.h"
#include "core/ui/mausrad.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmeingabe_stnr.h"
#include "core/ui/tfrmmain.h"
#include "fenster_hilfen.h"
#include "tests/support/testdatenbank.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The shell around one test database.
struct Shell : TestHauptfenster {
    // einstellungen is optional settings text for the shell, such as the "[anzeige]" section used
    // by neu_anlegen_wird_aktuell.
    explicit Shell(TestDatenbank& t, const QString& einstellungen = QString())
        : TestHauptfenster(t.daten(), t.dm, t.lw, einstellungen)
    {
    }
};

QTableView* raster(QDialog& d)
{
    return kind<QTableView>(d, "grdWettkampf");
}

// Only the current index is set, in column 0. OK, Enter and Löschen act on that current row.
void zeile_waehlen(QDialog& d, int zeile)
{
    QTableView* g = raster(d);
    g->setCurrentIndex(g->model()->index(zeile, 0));
}

// A handler that chooses the row showing competition `bez`.
ModalHandler waehle(const QString& bez)
{
    return [bez](QDialog& d) {
        const QAbstractItemModel* m = raster(d)->model();
        for (int z = 0; z < m->rowCount(); ++z) {
            if (m->index(z, 1).data().toString() == bez) {
                zeile_waehlen(d, z);
                klick(d, "btnOK");
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("Wettkampf fehlt in der Auswahl: ") + bez));
    };
}

// texte lets a test compare the whole message sequence in order.
QStringList texte(const MeldungsRekorder& r)
{
    QStringList l;
    for (const Meldung& m : r.meldungen)
        l << m.text;
    return l;
}

} // namespace

// Each test builds a main window over a fresh test database, queues handlers for the dialogs it
// expects, and triggers menu actions by object name.
class TstHauptfenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void start_endet_ohne_datenbank()
    {
        KV_TESTDB(t);
        // Appending to the file name points the settings at a database that does not exist.
        // Start-up must then fail before any dialog is shown, with one "F" message and an empty
        // caption.
        Verbindungsdaten falsch = t.daten();
        falsch.datei += QStringLiteral("_fehlt");
        TestEinstellungen ini(falsch);
        Fensteraufrufe fenster;
        TfrmMain haupt(Kontext{t.dm, t.lw, fenster});
        ModalSkript skript;
        QVERIFY(!haupt.starten());
        QVERIFY(haupt.beendet());
        QCOMPARE(skript.gezeigt, QStringList());
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().art, QStringLiteral("F"));
        // before the check passed, boxes carry no caption
        QCOMPARE(t.meldungen.titel, QStringList{QString()});
    }

    void start_endet_bei_neuerer_datenbank()
    {
        KV_TESTDB(t);
        // A stored version newer than the program stops start-up. Two messages appear, in this
        // order, and no selection dialog is shown.
        t.ausfuehren(Sql("update tabpos set TPKEY = '5.5.0.0', TPWERT = 5500 where TPTAB = 'DB-VER'"));
        Shell s(t);
        ModalSkript skript;
        QVERIFY(!s.haupt.starten());
        QVERIFY(s.haupt.beendet());
        QCOMPARE(texte(t.meldungen), (QStringList{QStringLiteral("DB-Version: 5.5.0.0"),
                                                  QStringLiteral("Bitte Programm aktualisieren (99982)")}));
        QCOMPARE(skript.gezeigt, QStringList());
    }

    void start_mit_aktualisierung()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Pokal"));
        // An older stored version, 5301, is passed to the update callback. The callback returns
        // Tdm::db_version, after which start-up goes on to the selection.
        t.ausfuehren(Sql("update tabpos set TPKEY = '5.3.0.1', TPWERT = 5301 where TPTAB = 'DB-VER'"));
        Shell s(t);
        int gefunden = 0;
        s.haupt.setze_datenbankaktualisierung([&](int aktuell, int) {
            gefunden = aktuell;
            return Tdm::db_version;
        });
        ModalSkript skript;
        skript.dann(waehle(QStringLiteral("Pokal")));
        QVERIFY(s.haupt.starten());
        QCOMPARE(gefunden, 5301);
        QCOMPARE(t.meldungen.nummern(), QList<int>{0});
    }

    void start_ohne_wettkampf_endet()
    {
        KV_TESTDB(t);
        Shell s(t);
        ModalSkript skript;
        bool noch_offen = false;
        // With no competitions, OK leaves the dialog open and Beenden ends the program. The
        // message now carries the caption "KORVALIS", and the current competition falls back to
        // "0".
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Wettkampf"));
            QVERIFY(kind<QWidget>(d, "btnOK")->isVisibleTo(&d));
            QVERIFY(!kind<QWidget>(d, "btnLoeschen")->isVisibleTo(&d));
            klick(d, "btnOK");  // an empty list: nothing happens
            noch_offen = d.isVisible();
            klick(d, "btnBeenden");
        });
        QVERIFY(!s.haupt.starten());
        QVERIFY(noch_offen);
        QVERIFY(s.haupt.beendet());
        QCOMPARE(t.meldungen.nummern(), QList<int>{19903});
        QCOMPARE(t.meldungen.titel, QStringList{QStringLiteral("KORVALIS")});
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("0"));
    }

    void neu_und_abbrechen_laesst_keinen_wettkampf()
    {
        KV_TESTDB(t);
        t.wettkampf(5, QStringLiteral("Altbestand"));
        t.lw.akt_wknr.clear();
        Shell s(t);
        ModalSkript skript;
        bool noch_offen = false;
        // Handlers run nested: clicking btnNeu opens the create dialog, which the next handler
        // cancels. Only then does this handler continue, see the selection still open and end it.
        // The existing competition count stays at 1.
        skript.dann([&](QDialog& d) {
            klick(d, "btnNeu");
            noch_offen = d.isVisible();
            klick(d, "btnBeenden");
        });
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Wettkampf anlegen"));
            klick(d, "btnAbbrechen");
        });
        QVERIFY(!s.haupt.starten());
        QVERIFY(noch_offen);
        QCOMPARE(t.meldungen.nummern(), QList<int>{19903});
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wettkampf")), 1);
    }

    void neu_anlegen_wird_aktuell()
    {
        KV_TESTDB(t);
        Shell s(t, QStringLiteral("[anzeige]\nblau_oben=1\n"));
        ModalSkript skript;
        skript.dann([](QDialog& d) { klick(d, "btnNeu"); });
        bool blieb_offen = false;
        skript.dann([&](QDialog& d) {
            QCOMPARE(text_von(d, "edtWKNR"), QStringLiteral("0"));
            QCOMPARE(text_von(d, "edtBEZ"), QStringLiteral("neuer Wettkampf"));
            QCOMPARE(text_von(d, "edtDATU"), zahl_datum(heute()));
            QCOMPARE(text_von(d, "edtSGLD"), QStringLiteral("0,00"));
            // "31.02.2024" is refused with one message and the dialog stays open. "1.1.24" with
            // Enter then saves, and the date is stored as the integer 20240101.
            setze_text(d, "edtBEZ", QStringLiteral("Kreispokal"));
            setze_text(d, "edtDATU", QStringLiteral("31.02.2024"));
            klick(d, "btnSpeichern");
            blieb_offen = d.isVisible();
            setze_text(d, "edtDATU", QStringLiteral("1.1.24"));
            // Enter in a field saves
            QTest::keyClick(kind<QLineEdit>(d, "edtORT"), Qt::Key_Return);
        });
        QVERIFY(s.haupt.starten());
        QVERIFY(blieb_offen);
        QCOMPARE(t.meldungen.nummern(), QList<int>{21002});
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("1"));
        QCOMPARE(t.lw.akt_wkbez, QStringLiteral("Kreispokal"));
        QCOMPARE(t.dm.wert(Sql("select WKDATU from wettkampf where WKWKNR = 1"))->toInt(), 20240101);
        QCOMPARE(s.haupt.windowTitle(), QStringLiteral("KORVALIS5 - Kreispokal"));
        // the search of the empty competition has overwritten the first panel
        QCOMPARE(s.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: 0"));
        QCOMPARE(s.haupt.statuszeile(2), QStringLiteral(" Benutzer: ") + windows_user());
        s.haupt.set_statusbar();
        QCOMPARE(s.haupt.statuszeile(1), QStringLiteral(" Wettkampf: 1"));
        QCOMPARE(t.lw.drucker_index, 4765);
        // blau_oben comes from the "[anzeige]" settings text passed to the shell.
        QVERIFY(t.lw.blau_oben);
        QVERIFY(!s.haupt.aktion(QStringLiteral("mnuBarcodeLabel"))->isEnabled());
        QVERIFY(s.haupt.eingabe_stnr());
        QVERIFY(skript.leer());
    }

    void waehlen_mit_enter_und_bearbeiten()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Frühjahr"), 20250301);
        t.wettkampf(2, QStringLiteral("Herbst"), 20251001);
        Shell s(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            // newest first: Herbst, Frühjahr
            QCOMPARE(raster(d)->model()->index(0, 0).data().toString(), QStringLiteral("01.10.2025"));
            zeile_waehlen(d, 1);
            QTest::keyClick(raster(d), Qt::Key_Return);
        });
        QVERIFY(s.haupt.starten());
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("1"));
        QCOMPARE(s.haupt.windowTitle(), QStringLiteral("KORVALIS5 - Frühjahr"));

        int geladen = 0;
        // The counter proves that saving the edited data reloads the competition exactly once.
        connect(&s.haupt, &TfrmMain::wettkampf_geladen, this, [&] { ++geladen; });
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Stammdaten Wettkampf"));
            QCOMPARE(text_von(d, "edtWKNR"), QStringLiteral("1"));
            QCOMPARE(text_von(d, "edtDATU"), QStringLiteral("01.03.2025"));
            setze_text(d, "edtBEZ", QStringLiteral("Frühjahrspokal"));
            setze_text(d, "edtSGLD", QStringLiteral("7,5"));
            // F4 in the date field opens the date dialog, which the next handler sets to 2 May
            // 2025. The field shows the date once that nested dialog closes.
            QTest::keyClick(kind<QLineEdit>(d, "edtDATU"), Qt::Key_F4);
            QCOMPARE(text_von(d, "edtDATU"), QStringLiteral("02.05.2025"));
            klick(d, "btnSpeichern");
        });
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Wettkampf-Datum"));
            kind<QCalendarWidget>(d, "calAuswahl")->setSelectedDate(QDate(2025, 5, 2));
            klick(d, "btnOK");
        });
        s.haupt.aktion(QStringLiteral("mnuWettkampfBearbeiten"))->trigger();
        QVERIFY(skript.leer());
        QCOMPARE(geladen, 1);
        QCOMPARE(t.lw.auswahl_key, QStringLiteral("OK"));
        QCOMPARE(s.haupt.windowTitle(), QStringLiteral("KORVALIS5 - Frühjahrspokal"));
        // The date is stored as yyyymmdd and "7,5" as 7.5, and competition 2 is left untouched.
        auto q = t.dm.abfrage(Sql("select WKBEZ, WKDATU, WKSGLD from wettkampf where WKWKNR = 1"));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toString(), QStringLiteral("Frühjahrspokal"));
        QCOMPARE(q->value(1).toInt(), 20250502);
        QCOMPARE(q->value(2).toDouble(), 7.5);
        QCOMPARE(t.dm.wert(Sql("select WKBEZ from wettkampf where WKWKNR = 2"))->toString(), QStringLiteral("Herbst"));
    }

    void anderen_wettkampf_loeschen()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Bleibt"), 20250301);
        t.wettkampf(2, QStringLiteral("Geht"), 20250401);
        t.verein(3, QStringLiteral("JC"), QStringLiteral("NW"));
        Shell s(t);
        ModalSkript skript;
        skript.dann(waehle(QStringLiteral("Bleibt")));
        QVERIFY(s.haupt.starten());

        // In delete mode only Löschen is visible, not OK or Neu.
        auto loeschen = [](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Löschen eines Wettkampfs"));
            QVERIFY(!kind<QWidget>(d, "btnOK")->isVisibleTo(&d));
            QVERIFY(!kind<QWidget>(d, "btnNeu")->isVisibleTo(&d));
            QVERIFY(kind<QWidget>(d, "btnLoeschen")->isVisibleTo(&d));
            zeile_waehlen(d, 0);  // "Geht", the newer one
            klick(d, "btnLoeschen");
        };
        // the second question answered with Cancel: nothing is deleted
        t.meldungen.antworten = {true, false};
        skript.dann([&](QDialog& d) {
            loeschen(d);
            QVERIFY(d.isVisible());
            klick(d, "btnBeenden");
        });
        s.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->trigger();
        QCOMPARE(t.meldungen.fragen, (QStringList{QStringLiteral("Möchten Sie diesen Wettkampf mit allen Daten löschen ?"),
                                                  QStringLiteral("Daten gehen unwiderruflich verloren")}));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wettkampf")), 2);

        // With no scripted answers left, both questions pass and "Geht" is deleted. The club table
        // is empty afterwards, the current competition stays 1 and the program keeps running.
        skript.dann(loeschen);
        s.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->trigger();
        QVERIFY(skript.leer());
        // unerwartet counts dialogs that appeared with no handler queued, so 0 shows every dialog
        // was expected.
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wettkampf")), 1);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 0);
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("1"));
        QVERIFY(!s.haupt.beendet());
    }

    void aktuellen_wettkampf_loeschen_fragt_neu()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Aktuell"), 20250301);
        t.wettkampf(2, QStringLiteral("Andere"), 20250401);
        Shell s(t);
        ModalSkript skript;
        skript.dann(waehle(QStringLiteral("Aktuell")));
        QVERIFY(s.haupt.starten());

        // Deleting the current competition reopens the selection, which now lists only the
        // remaining one. Choosing it makes competition 2 current.
        skript.dann([](QDialog& d) {
            zeile_waehlen(d, 1);
            klick(d, "btnLoeschen");
        });
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Wettkampf"));
            QCOMPARE(raster(d)->model()->rowCount(), 1);
            waehle(QStringLiteral("Andere"))(d);
        });
        s.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->trigger();
        QVERIFY(skript.leer());
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("2"));
        QCOMPARE(s.haupt.windowTitle(), QStringLiteral("KORVALIS5 - Andere"));
    }

    void fehlgeschlagenes_loeschen_meldet_und_behaelt_alles()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Aktuell"));
        t.verein(1, QStringLiteral("JC"), QStringLiteral("NW"));
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        Shell s(t);
        ModalSkript skript;
        skript.dann(waehle(QStringLiteral("Aktuell")));
        QVERIFY(s.haupt.starten());
        // Renaming a table the deletion uses makes it fail. One message appears, the dialog stays
        // open, and starter and club rows are all kept.
        t.ausfuehren(Sql("alter table wk_liste rename to wk_liste_weg"));
        bool offen = false;
        skript.dann([&](QDialog& d) {
            klick(d, "btnLoeschen");
            offen = d.isVisible();
            klick(d, "btnBeenden");
        });
        s.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->trigger();
        QVERIFY(offen);
        QCOMPARE(t.meldungen.nummern(), QList<int>{11015});
        QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("Programmfehler (11015)"));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 1);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 1);
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("1"));
    }

    void menue()
    {
        KV_TESTDB(t);
        Shell s(t);
        // Expected shortcuts of six menu items, checked pairwise below.
        const QList<QPair<const char*, QKeySequence>> tasten = {
            {"mnuWettkampfLaden", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
            {"mnuAuffinden", QKeySequence(Qt::Key_F2)},
            {"mnuUebersicht", QKeySequence(Qt::Key_F5)},
            {"mnuWiegen", QKeySequence(Qt::Key_F8)},
            {"mnuWettkampflisten", QKeySequence(Qt::Key_F6)},
            {"mnuStartkarteEinzeln", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
        };
        for (const auto& [name, taste] : tasten)
            QCOMPARE(s.haupt.aktion(QString::fromLatin1(name))->shortcut(), taste);
        QCOMPARE(s.haupt.aktion(QStringLiteral("mnuImportMeldungenStruktur"))->text(),
                 QStringLiteral("Import Meldungen  (Struktur)"));
        QCOMPARE(s.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->text(), QStringLiteral("Wettkampf &löschen"));
        QCOMPARE(s.haupt.aktion(QStringLiteral("mnuListeKampfPlatz3"))->text(), QStringLiteral("Liste Kampf um Platz3"));
        // the documented items and the hall's web server
        QCOMPARE(s.haupt.aktion(QStringLiteral("mnuWebserver"))->text(), QStringLiteral("Webserver (Browser)"));
        // Exactly 58 actions have names starting with "mnu", and the print submenu holds its lists
        // at positions 1 and 2.
        QCOMPARE(s.haupt.findChildren<QAction*>(QRegularExpression(QStringLiteral("^mnu"))).size(), 58);
        // the print submenus sit between "Wettkampflisten" and "Startkarte einzeln"
        const QList<QAction*> drucken = s.haupt.findChild<QMenu*>(QStringLiteral("mnuDrucken"))->actions();
        QCOMPARE(drucken.at(1)->text(), QStringLiteral("Teilnehmerlisten"));
        QCOMPARE(drucken.at(2)->text(), QStringLiteral("Listen Endkämpfe"));

        // items of windows not yet connected are disabled; connecting enables them
        QAction* losen = s.haupt.aktion(QStringLiteral("mnuLosen"));
        // An item without a handler is disabled. verbinde enables it, and triggering calls the
        // handler once.
        QVERIFY(!losen->isEnabled());
        QVERIFY(s.haupt.aktion(QStringLiteral("mnuWettkampfLaden"))->isEnabled());
        int gerufen = 0;
        s.haupt.verbinde(QStringLiteral("mnuLosen"), [&] { ++gerufen; });
        QVERIFY(losen->isEnabled());
        losen->trigger();
        QCOMPARE(gerufen, 1);

        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Programminfo"));
            QCOMPARE(kind<QLabel>(d, "lblProgramm")->text(), QStringLiteral("KORVALIS 5"));
            QCOMPARE(kind<QLabel>(d, "lblVersion")->text(), QStringLiteral("Version 4.00"));
            klick(d, "btnOK");
        });
        skript.dann([](QDialog& d) { d.reject(); });  // printer dialog cancelled
        s.haupt.aktion(QStringLiteral("mnuInfo"))->trigger();
        s.haupt.aktion(QStringLiteral("mnuDruckerWaehlen"))->trigger();
        // gezeigt records the object name of each dialog shown, in order.
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmInfo"), QStringLiteral("dlgDrucker")}));
        QCOMPARE(t.lw.drucker_index, 4765);
    }

    void mausrad_bewegt_das_fokussierte_raster()
    {
        QWidget fenster;
        auto* layout = new QVBoxLayout(&fenster);
        auto* tabelle = new QTableView(&fenster);
        auto* modell = new QStandardItemModel(5, 1, tabelle);
        tabelle->setModel(modell);
        auto* feld = new QLineEdit(&fenster);
        layout->addWidget(tabelle);
        layout->addWidget(feld);
        MausradFilter filter;
        qApp->installEventFilter(&filter);
        fenster.show();
        // The window is made active so that setFocus actually gives the grid keyboard focus.
        QApplication::setActiveWindow(&fenster);
        tabelle->setFocus();
        tabelle->setCurrentIndex(modell->index(2, 0));
        QCOMPARE(QApplication::focusWidget(), tabelle);

        auto rad = [](QWidget* ziel, int delta) {
            QWheelEvent e(QPointF(5, 5), ziel->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(ziel, &e);
        };
        // With the filter installed, each 120-unit notch on the focused grid moves the current row
        // by one: -120 takes row 2 to 3, and two +120 notches take it back to 1.
        rad(tabelle->viewport(), -120);
        QCOMPARE(tabelle->currentIndex().row(), 3);
        rad(tabelle->viewport(), 120);
        rad(tabelle->viewport(), 120);
        QCOMPARE(tabelle->currentIndex().row(), 1);
        // over another control the wheel keeps its own behaviour
        rad(feld, -120);
        QCOMPARE(tabelle->currentIndex().row(), 1);
        // an unfocused grid scrolls as usual and keeps its row
        feld->setFocus();
        rad(tabelle->viewport(), -120);
        QCOMPARE(tabelle->currentIndex().row(), 1);
        // The filter is removed before its stack object goes out of scope, so it no longer
        // receives application events.
        qApp->removeEventFilter(&filter);
    }
};

QTEST_MAIN(TstHauptfenster)
#include "tst_hauptfenster.moc"
