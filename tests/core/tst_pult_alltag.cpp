// The desk on a tournament day: "&Neuer Satz" from the keyboard while a field
// is being typed in, the start number as printed on the start card, the
// find-by-start-number chain that ends when the user turns elsewhere, no
// deleting of a participant who stands in a list, and closing the program
// with an unsaved participant.

#include "core/startnummer.h"
#include "core/kontext.h"
#include "core/rueckfragen.h"
#include "core/ui/modal.h"
#include "core/ui/tastenkuerzel.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "fenster_hilfen.h"
#include "tests/support/testdatenbank.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>

#include <functional>
#include <memory>

namespace {

// The main window on competition "Pokal": U18 (2007-2009) with -60 and -66,
// clubs 1 and 2, the participants Adam (1) and Berg (2).
struct Pult : TestHauptfenster {
    explicit Pult(TestDatenbank& t)
        : TestHauptfenster(t.daten(), t.dm, t.lw), db(t)
    {
        t.wettkampf(1, QStringLiteral("Pokal"));
        t.altersklasse(QStringLiteral("U18"), 2007, 2009);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
        t.verein(2, QStringLiteral("JC Süd"), QStringLiteral("BY"));
        t.starter(QStringLiteral("Adam"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U18"), QStringLiteral("-60"), 2, 2008);
    }
    template <typename T = QLineEdit>
    T* w(const char* name) { return kind<T>(haupt, name); }
    void tippe(const char* name, const QString& text)
    {
        w(name)->clear();
        QTest::keyClicks(w(name), text);
    }
    Sqlgrid* grid() { return w<Sqlgrid>("grdStarter"); }
    // keyboard shortcuts reach only the active window
    bool aktiv()
    {
        haupt.activateWindow();
        QApplication::setActiveWindow(&haupt);
        return QTest::qWaitForWindowActive(&haupt)
            && QTest::qWaitFor([this] { return QApplication::activeWindow() == &haupt; });
    }
    int starter() { return db.dm.anzahl_Saetze(Sql("select * from starter")); }

    TestDatenbank& db;
};

} // namespace

class TstPultAlltag : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void initTestCase_data() { test_engines(); }

    // Alt+N with the cursor in a field: the emptied field is not checked, no
    // box swallows what is typed next, and it lands in the field that has the focus.
    void neuer_satz_von_der_tastatur_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("suche_ak");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("aus dem Namen") << "edtNAME" << QString() << "edtAKID";
        QTest::newRow("aus dem Jahrgang") << "edtJG" << QString() << "edtAKID";
        QTest::newRow("Altersklasse aus der Suche") << "edtJG" << "U18" << "edtNAME";
        QTest::newRow("im Namen bleiben") << "edtNAME" << "U18" << "edtNAME";
    }

    void neuer_satz_von_der_tastatur()
    {
        QFETCH(QString, feld);
        QFETCH(QString, suche_ak);
        QFETCH(QString, ziel);
        KV_TESTDB(t);
        const std::unique_ptr<QObject> kuerzel(kuerzel_automatisch(*qApp));
        Pult p(t);
        QVERIFY(p.starten());
        QVERIFY(p.aktiv());
        p.w<QCheckBox>("chkFLDJ")->click();
        p.w("edtAuswAKID")->setText(suche_ak);
        QLineEdit* start = p.w(qPrintable(feld));
        start->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), start);

        QTest::keyClick(start, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(p.w<QGroupBox>("grpSatz")->title(), QStringLiteral("Neuer Datensatz"));
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QLineEdit* fokus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(fokus);
        QCOMPARE(fokus->objectName(), ziel);
        QTest::keyClicks(fokus, QStringLiteral("Zander"));
        QCOMPARE(fokus->text(), QStringLiteral("Zander"));

        // the next leave of a field the user typed in is checked, once
        if (ziel == QLatin1String("edtAKID")) {
            p.w("edtNAME")->setFocus();
            QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
            QCOMPARE(QApplication::focusWidget(), fokus);
        }
    }

    void startnummer_wie_auf_der_startkarte()
    {
        KV_TESTDB(t);
        Pult p(t);
        QVERIFY(p.starten());
        QLabel* karte = p.w<QLabel>("lblSTNR");
        QCOMPARE(karte->text(), startnummer_gedruckt(1));
        QCOMPARE(startnummer_gedruckt(2), QStringLiteral("2.7"));
        QCOMPARE(startnummer_gedruckt(123), QStringLiteral("123.9"));
        p.grid()->gehe_zu(1);
        QCOMPARE(karte->text(), QStringLiteral("2.7"));
        // year of birth and weight switched on for this competition
        p.w<QCheckBox>("chkFLDJ")->click();
        p.w<QCheckBox>("chkFLDL")->click();
        klick(p.haupt, "btnNew");
        QCOMPARE(karte->text(), QString());
        p.tippe("edtAKID", QStringLiteral("U18"));
        p.tippe("edtNAME", QStringLiteral("Neu"));
        p.tippe("edtVNAM", QStringLiteral("Nina"));
        p.tippe("edtJG", QStringLiteral("2008"));
        p.tippe("edtGEWK", QStringLiteral("-66"));
        p.tippe("edtGEWN", QStringLiteral("62,5"));
        p.tippe("edtLOS", QStringLiteral("1"));
        klick(p.haupt, "btnSave");
        QStringList texte;
        for (const Meldung& m : std::as_const(t.meldungen.meldungen))
            texte << m.text;
        QCOMPARE(texte.join(QLatin1Char('|')), QString());
        QCOMPARE(karte->text(), startnummer_gedruckt(3));
    }

    // After F2 only the save of the participant found asks for the next card.
    void auffinden_kette_endet_beim_wechsel()
    {
        KV_TESTDB(t);
        Pult p(t);
        QVERIFY(p.starten());
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            setze_text(d, "edtSTNR", QStringLiteral("27"));
            klick(d, "btnOK");
        });
        p.haupt.aktion(QStringLiteral("mnuAuffinden"))->trigger();
        QCOMPARE(p.w("edtNAME")->text(), QStringLiteral("Berg"));

        // the user turns to Adam instead and saves him
        p.grid()->gehe_zu(0);
        QCOMPARE(p.w("edtNAME")->text(), QStringLiteral("Adam"));
        p.tippe("edtVNAM", QStringLiteral("Anne"));
        klick(p.haupt, "btnSave");
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QCOMPARE(t.dm.wert(Sql("select STVNAM from starter where STSTNR = 1"))->toString(), QStringLiteral("Anne"));
        // then Berg once more: the chain is over
        p.grid()->gehe_zu(1);
        p.tippe("edtVNAM", QStringLiteral("Beate"));
        klick(p.haupt, "btnSave");
        QCOMPARE(skript.gezeigt.size(), 1);
        QCOMPARE(skript.unerwartet, 0);
    }

    void teilnehmer_in_einer_liste_wird_nicht_geloescht()
    {
        KV_TESTDB(t);
        RueckfragenRekorder r;
        Pult p(t);
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, WLSORT) "
                         "values (1, 'U18', '-60', 'JGJ02', 1001, 1, 9, 1001)"));
        QVERIFY(p.starten());
        QCOMPARE(p.w("edtNAME")->text(), QStringLiteral("Adam"));
        klick(p.haupt, "btnDelete");
        QCOMPARE(t.meldungen.fragen, QStringList());
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QVERIFY(t.meldungen.meldungen.first().text.contains(QStringLiteral("Streichung (aktueller Starter)")));
        QCOMPARE(p.starter(), 2);

        // "Löschen (Auswahl)" keeps everyone when one of the selection stands in a list
        t.meldungen.leeren();
        p.haupt.aktion(QStringLiteral("mnuLoeschenAuswahl"))->trigger();
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("2 angezeigte Datensätze löschen ?")});
        QVERIFY(t.meldungen.meldungen.last().text.contains(QStringLiteral("nichts gelöscht")));
        QCOMPARE(p.starter(), 2);

        // a participant outside any list: the question names him, Abbrechen keeps him
        t.meldungen.leeren();
        r.einzelheiten.clear();
        p.grid()->gehe_zu(1);
        t.meldungen.antworten = {false};
        klick(p.haupt, "btnDelete");
        QCOMPARE(r.einzelheiten, QStringList{QStringLiteral("Berg, Bea (Start-Nr. 2.7)")});
        QCOMPARE(p.starter(), 2);
        klick(p.haupt, "btnDelete");
        QCOMPARE(p.starter(), 1);
    }

    // Every menu and menu item has a letter of its own among its siblings,
    // the captions read as before, and Alt+D in a field opens "Datei"
    // instead of typing a "d" and switching the record into change mode.
    void menues_mit_kuerzeln()
    {
        KV_TESTDB(t);
        Pult p(t);
        QVERIFY(p.starten());
        kuerzel_vergeben(&p.haupt);
        std::function<void(const QList<QAction*>&)> pruefen = [&](const QList<QAction*>& aktionen) {
            QSet<QChar> buchstaben;
            for (QAction* a : aktionen) {
                if (a->isSeparator())
                    continue;
                const QString text = a->text();
                const qsizetype stelle = text.indexOf(QLatin1Char('&'));
                QVERIFY2(stelle >= 0 && stelle + 1 < text.size(), qPrintable(text));
                const QChar z = text[stelle + 1].toLower();
                QVERIFY2(!buchstaben.contains(z), qPrintable(text));
                buchstaben.insert(z);
                if (a->menu())
                    pruefen(a->menu()->actions());
            }
        };
        const QList<QAction*> menues = p.haupt.menuBar()->actions();
        pruefen(menues);
        QStringList titel;
        for (QAction* a : menues)
            titel << QString(a->text()).remove(QLatin1Char('&'));
        QCOMPARE(titel, (QStringList{QStringLiteral("Datei"), QStringLiteral("Bearbeiten"), QStringLiteral("Drucken"),
                                     QStringLiteral("Wettkampf"), QStringLiteral("Auswertung"), QStringLiteral("Extras"),
                                     QStringLiteral("Hilfe")}));
        QCOMPARE(p.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->text(), QStringLiteral("Wettkampf &löschen"));

        QVERIFY(p.aktiv());
        QLineEdit* name = p.w("edtNAME");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QWidget* offen = QApplication::activePopupWidget();
        QCOMPARE(offen, p.haupt.menuBar()->actions().first()->menu());
        offen->close();
        QCOMPARE(name->text(), QStringLiteral("Adam"));
        QVERIFY(!p.haupt.pult().steuerung().geaendert());
    }

    // "Wettkampf löschen" starts on the current competition, not on the
    // first row, and both questions name it; "Abbrechen" keeps it.
    void wettkampf_loeschen_nennt_den_aktuellen()
    {
        KV_TESTDB(t);
        RueckfragenRekorder r;
        Pult p(t);
        QVERIFY(p.starten());
        t.wettkampf(2, QStringLiteral("Neuer"), 20991231);
        t.lw.akt_wknr = QStringLiteral("1");  // the helper made the new one current; the desk works on "Pokal"
        t.meldungen.antworten = {true, false};
        ModalSkript skript;
        QString gewaehlt;
        skript.dann([&](QDialog& d) {
            auto* raster = kind<QTableView>(d, "grdWettkampf");
            QCOMPARE(raster->model()->rowCount(), 2);
            gewaehlt = raster->model()->index(raster->currentIndex().row(), 1).data().toString();
            klick(d, "btnLoeschen");
            klick(d, "btnBeenden");
        });
        p.haupt.aktion(QStringLiteral("mnuWettkampfLoeschen"))->trigger();
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(gewaehlt, QStringLiteral("Pokal"));
        QCOMPARE(r.einzelheiten.size(), 2);
        for (const QString& e : std::as_const(r.einzelheiten))
            QVERIFY2(e.startsWith(QStringLiteral("Pokal (")), qPrintable(e));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wettkampf")), 2);
    }

    void schliessen_mit_ungespeichertem_teilnehmer_data()
    {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("speichern") << int(Speicherfrage::Speichern) << false << "Anne";
        QTest::newRow("verwerfen") << int(Speicherfrage::Verwerfen) << false << "Anna";
        QTest::newRow("bleiben") << int(Speicherfrage::Bleiben) << true << "Anna";
    }

    void schliessen_mit_ungespeichertem_teilnehmer()
    {
        QFETCH(int, antwort);
        QFETCH(bool, offen);
        QFETCH(QString, gespeichert);
        KV_TESTDB(t);
        RueckfragenRekorder r;
        Pult p(t);
        QVERIFY(p.starten());
        // nothing typed: closes without a question
        klick(p.haupt, "btnNew");
        p.haupt.close();
        QCOMPARE(r.speicherfragen, 0);
        QVERIFY(!p.haupt.isVisible());
        p.haupt.show();
        klick(p.haupt, "btnCancel");

        p.tippe("edtVNAM", QStringLiteral("Anne"));
        r.speicherantworten = {Speicherfrage(antwort)};
        p.haupt.close();
        QCOMPARE(r.speicherfragen, 1);
        QCOMPARE(p.haupt.isVisible(), offen);
        QCOMPARE(p.haupt.pult().steuerung().ungespeichert(), offen);
        QCOMPARE(t.dm.wert(Sql("select STVNAM from starter where STSTNR = 1"))->toString(), gespeichert);
    }
};

QTEST_MAIN(TstPultAlltag)
#include "tst_pult_alltag.moc"
