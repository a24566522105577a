// The status overview driven through its controls, offscreen.
#include "core/ui/bericht.h"
#include "core/ui/modal.h"
#include "lists/ui/tfrmstatus.h"
#include "tests/lists/fensterhilfen.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <QProgressBar>

namespace {

// Inserts one open fight (WLSTAT 1) per position from 1 to offen for the given U18 weight class;
// offen 0 inserts nothing.
void offene_kaempfe(TestDatenbank& t, const QString& gewk, int offen)
{
    for (int pos = 1; pos <= offen; ++pos)
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTAT, WLSORT) "
                         "values (?, 'U18', ?, 'KODT32', ?, 1, ?)",
                         {t.lw.wknr(), gewk, pos, pos}));
}

// Returns the stored GKSTAT of the class, or -1 when no row matches, so a missing class never
// reads as status 0.
int status_von(TestDatenbank& t, const QString& gewk, const QString& akid = QStringLiteral("U18"))
{
    return t.dm.wert(Sql("select GKSTAT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?",
                         {t.lw.wknr(), akid, gewk})).value_or(-1).toInt();
}

// Returns the stored mat of the U18 class, or an empty string when no row matches.
QString matte_von(TestDatenbank& t, const QString& gewk)
{
    return t.dm.wert(Sql("select GKMATT from gew_klassen where GKWKNR = ? and GKAKID = 'U18' and GKGEWK = ?",
                         {t.lw.wknr(), gewk})).value_or(QVariant()).toString();
}

// Narrows the shared helper to grdStatus; the global qualifier makes the call reach that helper
// rather than this overload.
QString zelle(QWidget& fenster, int zeile, int spalte)
{
    return ::zelle(fenster, "grdStatus", zeile, spalte);
}

// Three classes of U18 and one of U15: -60 on mat M1 with ten open fights,
// -66 with ten open fights and no mat, -73 without a list.
void turnier(TestDatenbank& t)
{
    t.wettkampf(1);
    t.verein(1, QStringLiteral("JC"), QStringLiteral("NJV"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-73"), 3);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-50"), 1);
    // Only U18 -60 matches, since the U15 class is -50.
    t.ausfuehren(Sql("update gew_klassen set GKMATT = 'M1' where GKGEWK = '-60'"));
    offene_kaempfe(t, QStringLiteral("-60"), 10);
    offene_kaempfe(t, QStringLiteral("-66"), 10);
    // Four participants all go into U18 -66, the class used by the editing tests.
    for (int i = 0; i < 4; ++i)
        t.starter(QStringLiteral("S%1").arg(i), QStringLiteral("v"), QStringLiteral("U18"), QStringLiteral("-66"), 1);
}

} // namespace

class TstTfrmStatus : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void oeffnen_mit_filter_und_automatik()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        TfrmStatus f(u.k);
        // Set before show, so the first load only covers U18 and leaves U15 untouched.
        f.setze_filter(QStringLiteral("U18"));
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Übersicht Wettkampf"));
        auto* grid = teil<QTableWidget>(f, "grdStatus");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(zelle(f, 0, 1), QStringLiteral("-60"));
        QCOMPARE(zelle(f, 0, 3), QStringLiteral("4"));           // mat and many open fights
        QCOMPARE(zelle(f, 0, 4), QStringLiteral("auf der Matte"));
        QCOMPARE(zelle(f, 0, 6), QStringLiteral("10"));
        QCOMPARE(zelle(f, 1, 3), QStringLiteral("0"));           // no mat: unchanged
        QCOMPARE(zelle(f, 1, 2), QStringLiteral("4"));
        // -73 has no fights in wk_liste at all, and its status is set to 8.
        QCOMPARE(zelle(f, 2, 3), QStringLiteral("8"));           // no list: finished
        QCOMPARE(status_von(t, QStringLiteral("-50"), QStringLiteral("U15")), 0);       // outside the filter
        QCOMPARE(teil<QLineEdit>(f, "edtGEWK")->text(), QStringLiteral("-60"));
        // The progress bar and edtGEWK reflect the first row, -60, selected on load.
        QCOMPARE(teil<QProgressBar>(f, "pbSTAT")->value(), 10);
        // Save stays off until a field is edited.
        QVERIFY(!teil<QPushButton>(f, "btnSave")->isEnabled());

        // empty filter: all age classes
        tippen(f, "edtAuswAKID", QString());
        QVERIFY(klicken(f, "btnRefresh"));
        QCOMPARE(grid->rowCount(), 4);
        // With the filter cleared, U15 -50 is loaded too and, having no list, is set to 8 in the
        // database.
        QCOMPARE(status_von(t, QStringLiteral("-50"), QStringLiteral("U15")), 8);
    }

    void status_von_hand_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("matte");
        QTest::addColumn<int>("meldung");
        QTest::newRow("Buchstabe im Status") << QStringLiteral("5a") << QString() << 31010;
        QTest::newRow("Status ohne Tabellenzeile") << QStringLiteral("5") << QString() << 31011;
        QTest::newRow("unbekannte Matte") << QStringLiteral("3") << QStringLiteral("X9") << 31066;
        QTest::newRow("gueltig") << QStringLiteral("3") << QStringLiteral("m 2") << 0;
    }
    void status_von_hand()
    {
        KV_TESTDB(t);
        QFETCH(QString, status);
        QFETCH(QString, matte);
        QFETCH(int, meldung);
        turnier(t);
        // -60 starts without a mat here, unlike in the shared setup.
        t.ausfuehren(Sql("update gew_klassen set GKMATT = '' where GKGEWK = '-60'"));
        Umgebung u(t);
        TfrmStatus f(u.k);
        f.setze_filter(QStringLiteral("U18"));
        f.show();
        auto* grid = teil<QTableWidget>(f, "grdStatus");
        grid->setCurrentCell(1, 0);  // -66
        tippen(f, "edtSTAT", status);
        QVERIFY(f.geaendert());
        // An edit locks the grid and the close button until it is saved or cancelled.
        QVERIFY(!grid->isEnabled());
        QVERIFY(!teil<QPushButton>(f, "btnClose")->isEnabled());
        tippen(f, "edtMATT", matte);
        tippen(f, "edtTEXT", QStringLiteral("Kampfrichter fehlt"));
        // Cleared so only messages raised by the save are compared.
        t.meldungen.leeren();
        QVERIFY(klicken(f, "btnSave"));
        // A refused save keeps the edit open and the database at 0; cancelling then drops the edit
        // and shows the stored status again.
        if (meldung) {
            QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
            QVERIFY(f.geaendert());
            QCOMPARE(status_von(t, QStringLiteral("-66")), 0);
            QVERIFY(klicken(f, "btnCancel"));
            QVERIFY(!f.geaendert());
            QCOMPARE(teil<QLineEdit>(f, "edtSTAT")->text(), QStringLiteral("0"));
            return;
        }
        QVERIFY(t.meldungen.meldungen.isEmpty());
        QVERIFY(!f.geaendert());
        QCOMPARE(status_von(t, QStringLiteral("-66")), 4);  // 3 by hand, then the mat raises it
        // The typed "m 2" is stored as "M2".
        QCOMPARE(matte_von(t, QStringLiteral("-66")), QStringLiteral("M2"));
        // the saved row stays selected after the reload
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(teil<QLineEdit>(f, "edtTEXT")->text(), QStringLiteral("Kampfrichter fehlt"));
        QCOMPARE(teil<QLineEdit>(f, "edtSTTX")->text(), QStringLiteral("auf der Matte"));
    }

    void schnelltasten()
    {
        KV_TESTDB(t);
        turnier(t);
        // a mat whose shortcut is also a status key
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPZUS1) values ('000', 'Matten', 'M9', 'Matte 9', '2')"));
        Umgebung u(t);
        TfrmStatus f(u.k);
        f.setze_filter(QStringLiteral("U18"));
        f.show();
        auto* grid = teil<QTableWidget>(f, "grdStatus");
        grid->setCurrentCell(1, 0);
        QTest::keyClick(grid, Qt::Key_2);
        QCOMPARE(status_von(t, QStringLiteral("-66")), 4);  // status 2 first, then the mat
        QCOMPARE(matte_von(t, QStringLiteral("-66")), QStringLiteral("M9"));
        QCOMPARE(grid->currentRow(), 1);
        // Column 5 of the reloaded grid shows the new mat.
        QCOMPARE(zelle(f, 1, 5), QStringLiteral("M9"));

        QTest::keyClick(grid, Qt::Key_F2);                     // mat shortcut only
        QCOMPARE(matte_von(t, QStringLiteral("-66")), QStringLiteral("M2"));
        QCOMPARE(status_von(t, QStringLiteral("-66")), 4);
        QTest::keyClick(grid, Qt::Key_1);                      // status only; a mat keeps it at 4
        QCOMPARE(status_von(t, QStringLiteral("-66")), 4);
        // "finished" by hand while fights are open falls back to "last fights"
        QTest::keyClick(grid, Qt::Key_9);
        QCOMPARE(status_von(t, QStringLiteral("-66")), 6);
        QTest::keyClick(grid, Qt::Key_3);
        // Status 3 is set, then the mat raises it to 4 again, as with key 1.
        QCOMPARE(status_von(t, QStringLiteral("-66")), 4);
        QTest::keyClick(grid, Qt::Key_Q);                      // neither
        QCOMPARE(status_von(t, QStringLiteral("-66")), 4);
        // None of the keys, including Q, raises a message.
        QVERIFY(t.meldungen.meldungen.isEmpty());
    }

    void knoepfe_zu_anderen_fenstern()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        TfrmStatus f(u.k);
        QStringList aufrufe;
        // Each hook replaces the window that the button would otherwise open and records the class
        // it was given; the update inside simulates results entered during list keeping.
        f.listenfuehrung = [&](const QString& a, const QString& g) {
            aufrufe << QStringLiteral("Liste ") + a + g;
            // a result entered meanwhile shows after the return
            t.ausfuehren(Sql("update wk_liste set WLSTAT = 5 where WLGEWK = '-66' and WLLPOS > 3"));
        };
        f.liste_drucken = [&](const QString& a, const QString& g) { aufrufe << QStringLiteral("Druck ") + a + g; };
        f.hinweistexte = [&] { aufrufe << QStringLiteral("Hinweise"); };
        f.suche_klasse = [&](const QString& a, const QString& g) { aufrufe << QStringLiteral("Suche ") + a + g; };
        f.setze_filter(QStringLiteral("U18"));
        f.show();
        auto* grid = teil<QTableWidget>(f, "grdStatus");
        grid->setCurrentCell(1, 0);
        QVERIFY(klicken(f, "btnListenfuehrung"));
        QCOMPARE(grid->currentRow(), 1);
        // After the return the grid is reloaded: three fights stay open, and -66 is saved with
        // status 6.
        QCOMPARE(zelle(f, 1, 6), QStringLiteral("3"));
        QCOMPARE(zelle(f, 1, 3), QStringLiteral("6"));
        QVERIFY(klicken(f, "btnListeDrucken"));
        QVERIFY(klicken(f, "btnHinweis"));
        // Without the Infotexte table, the second click raises 3017 and does not call the hook, so
        // "Hinweise" is recorded once.
        t.ausfuehren(Sql("delete from tabkopf where TKTAB = 'Infotexte'"));
        QVERIFY(klicken(f, "btnHinweis"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{3017});
        // A click and a double click on row 2 (-73) call the search hook with that class and close
        // the window as accepted.
        const QPoint punkt = grid->visualItemRect(grid->item(2, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punkt);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punkt);
        QCOMPARE(aufrufe, (QStringList{QStringLiteral("Liste U18-66"), QStringLiteral("Druck U18-66"),
                                       QStringLiteral("Hinweise"), QStringLiteral("Suche U18-73")}));
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    void fenster_der_knoepfe()
    {
        KV_TESTDB(t);
        turnier(t);
        t.altersklasse(QStringLiteral("U18"));
        Umgebung u(t);
        TfrmStatus f(u.k);
        f.setze_filter(QStringLiteral("U18"));
        f.show();
        teil<QTableWidget>(f, "grdStatus")->setCurrentCell(1, 0);
        // With no hooks set, the three buttons open the real windows, each handled in order by the
        // script.
        ModalSkript skript;
        QStringList klassen;
        const auto klasse_merken = [&](QDialog& d) {
            klassen << text(d, "edtAKID") + text(d, "edtGEWK");
            d.reject();
        };
        skript.dann(klasse_merken);
        skript.dann(klasse_merken);
        skript.dann([](QDialog& d) { d.reject(); });
        QVERIFY(klicken(f, "btnListenfuehrung"));
        QVERIFY(klicken(f, "btnListeDrucken"));
        QVERIFY(klicken(f, "btnHinweis"));
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmKaempfe"), QStringLiteral("TfrmWKListen"),
                                              QStringLiteral("TfrmTabEdit")}));
        // Both list windows open on the selected class, U18 -66.
        QCOMPARE(klassen, (QStringList{QStringLiteral("U18-66"), QStringLiteral("U18-66")}));
        QCOMPARE(skript.unerwartet, 0);
    }

    void uebersicht_drucken()
    {
        KV_TESTDB(t);
        turnier(t);
        // The place appears in the second title line.
        t.ausfuehren(Sql("update wettkampf set WKORT = 'Bonn' where WKWKNR = 1"));
        // One extra participant in U15 makes the total 5, with the four in U18 -66.
        t.starter(QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("U15"), QStringLiteral("-50"), 1);
        Umgebung u(t);
        TfrmStatus f(u.k);
        f.show();
        const Bericht erster = f.bericht();
        QCOMPARE(erster.titel, (QStringList{QStringLiteral("Testturnier"), QStringLiteral("Am 15.03.2026 in Bonn")}));
        QCOMPARE(erster.titel_rechts, QStringLiteral("Übersicht"));
        // Without a filter all four classes are listed, starting with U15 -50.
        QCOMPARE(erster.zeilen.size(), 4);
        QCOMPARE(erster.zeilen.at(0), (QStringList{QStringLiteral("U15"), QStringLiteral("-50"), QStringLiteral("1"),
                                                   QStringLiteral("beendet"), QString()}));
        QCOMPARE(erster.summen.size(), 1);
        QCOMPARE(erster.summen.first().at(0), QStringLiteral("Summe:"));
        QCOMPARE(erster.summen.first().at(2), QStringLiteral("5"));
        // printing again shows the same total
        QCOMPARE(f.bericht().summen, erster.summen);

        QTemporaryDir ordner;
        const QString pdf = ordner.filePath(QStringLiteral("uebersicht.pdf"));
        QVERIFY(bericht_pdf(f.bericht(), pdf));
        QProcess p;
        // Uses the external pdftotext tool to extract the PDF's text, so this check needs it to be
        // installed.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Summe:")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Gewichtsklasse")));
        QVERIFY(text.contains(QStringLiteral("auf der Matte")));

        // "Drucken" opens the preview
        ModalSkript skript;
        skript.dann([](QDialog& d) { d.reject(); });
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(skript.gezeigt.size(), 1);
        QCOMPARE(skript.unerwartet, 0);
    }

    // With the PDF printer chosen for the program, the preview's print
    // dialog is preset with it and a file beside the one chosen then.
    void uebersicht_auf_dem_pdf_drucker()
    {
        KV_TESTDB(t);
        turnier(t);
        Umgebung u(t);
        QTemporaryDir ordner;
        // Selects printer 0 as the PDF printer and the file chosen for it.
        u.k.lw.drucker_index = 0;
        u.k.lw.drucker_pdf = true;
        u.k.lw.drucker_pdf_datei = ordner.filePath(QStringLiteral("gewaehlt.pdf"));
        TfrmStatus f(u.k);
        f.show();
        QString vorgeschlagen;
        ModalSkript skript;
        // The preview is the first dialog: its print button opens the print dialog, handled by the
        // next script step, before the preview is accepted.
        skript.dann([](QDialog& d) {
            QVERIFY(klicken(d, "btnDrucken"));
            d.accept();
        });
        // The print dialog is checked for PDF output and accepted without closing it, recording
        // the file name it proposes.
        skript.dann([&](QDialog& d) {
            auto* dialog = qobject_cast<QPrintDialog*>(&d);
            QVERIFY(dialog);
            QCOMPARE(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
            vorgeschlagen = dialog->printer()->outputFileName();
            d.setResult(QDialog::Accepted);
        });
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmVorschau"), QStringLiteral("dlgDrucken")}));
        // The proposed file is named after the report's right-hand title and lies in the folder of
        // the chosen file.
        QCOMPARE(vorgeschlagen, ordner.filePath(QStringLiteral("Übersicht.pdf")));
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        // Accepting the dialog writes the PDF with content and raises no message.
        QVERIFY(QFileInfo(vorgeschlagen).size() > 0);
    }
};

QTEST_MAIN(TstTfrmStatus)
#include "tst_tfrmstatus.moc"
