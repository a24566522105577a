// The clubs window in its call modes, its checks, counting participants, the
// association's club list and the printed entry list (checked as PDF text).

#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"
#include "masterdata/ui/vereine_fenster.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/masterdata/pdftext.h"
#include "tests/masterdata/umgebung.h"

#include <QLocale>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

QPushButton* knopf(QWidget& w, const char* name)
{
    return kontrolle<QPushButton>(w, QString::fromLatin1(name));
}

QString feld(QWidget& w, const char* name)
{
    return kontrolle<QLineEdit>(w, QString::fromLatin1(name))->text();
}

// Returns the eight selected columns of the club with lot los in the current competition, joined
// with '|', or "(kein Verein)" when no row is found; for example, "JC Süd|JC
// SÜD|NWJV|12|0|1250|3|Gast".
QString verein(TestDatenbank& t, int los)
{
    auto q = t.dm.abfrage(Sql("select VENAME, VENAME_UPC, VEVERB, VEMLDG, VEANZA, VESGLD, VEPKTE, VETEXT from vereine "
                              "where VEWKNR = ? and VELOS = ?", {t.lw.wknr(), los}));
    if (!q || !q->next())
        return QStringLiteral("(kein Verein)");
    QStringList werte;
    // The count of 8 must match the number of columns in the select above.
    for (int i = 0; i < 8; ++i)
        werte.append(q->value(i).toString());
    return werte.join(QLatin1Char('|'));
}

// Three clubs: 3 and 9 of association X, 4 of Y.
void drei_vereine(TestDatenbank& t)
{
    t.wettkampf(1);
    t.verein(3, QStringLiteral("JC Aachen"), QStringLiteral("X"));
    t.verein(4, QStringLiteral("TSV Bonn"), QStringLiteral("Y"));
    t.verein(9, QStringLiteral("Budokan Köln"), QStringLiteral("X"));
}

} // namespace

class TstVereine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void pruefungen_beim_speichern_data()
    {
        QTest::addColumn<QStringList>("felder");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("fokus");
        // Each entry has the form "field=value"; every failure row adds one more entry for a field
        // already in gueltig, and expects the added value to be the one checked.
        const QStringList gueltig = {"edtLOS=7 ", "edtNAME=JC Süd", "edtVERB=NWJV", "edtMLDG=12", "edtSGLD=12,5",
                                     "edtPKTE=3", "edtTEXT=Gast"};
        QTest::newRow("gueltig") << gueltig << 0 << "";
        QTest::newRow("Losnummer 0") << gueltig + QStringList{"edtLOS=0"} << 31006 << "edtLOS";
        // Lot 9 already belongs to "Budokan Köln" from drei_vereine.
        QTest::newRow("Losnummer vorhanden") << gueltig + QStringList{"edtLOS=9"} << 18001 << "edtLOS";
        QTest::newRow("Losnummer keine Zahl") << gueltig + QStringList{"edtLOS=7a"} << 21003 << "edtLOS";
        QTest::newRow("Name leer") << gueltig + QStringList{"edtNAME= "} << 21001 << "edtNAME";
        QTest::newRow("gemeldet keine Zahl") << gueltig + QStringList{"edtMLDG=x"} << 21004 << "edtMLDG";
        QTest::newRow("Startgeld keine Zahl") << gueltig + QStringList{"edtSGLD=12 Euro"} << 21003 << "edtSGLD";
        QTest::newRow("Punkte nicht ganz") << gueltig + QStringList{"edtPKTE=1,5"} << 21004 << "edtPKTE";
    }

    void pruefungen_beim_speichern()
    {
        QFETCH(QStringList, felder);
        QFETCH(int, meldung);
        QFETCH(QString, fokus);
        KV_TESTDB(t);
        drei_vereine(t);
        Umgebung u(t);
        TfrmVereine w(u.k);
        aktivieren(w);
        knopf(w, "btnNew")->click();
        // New presets the lot number to "0" and the fee to "0,00".
        QCOMPARE(feld(w, "edtLOS"), QStringLiteral("0"));
        QCOMPARE(feld(w, "edtSGLD"), QStringLiteral("0,00"));
        setze_felder(w, felder);
        knopf(w, "btnSave")->click();
        // A failure must give exactly one message number, put the focus on the field named in the
        // row and leave the three clubs unchanged.
        if (meldung) {
            QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
            QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
            QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 3);
            return;
        }
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        // The lot "7 " is accepted as 7, VENAME_UPC holds the upper-cased name, VEANZA is 0, and
        // the fee "12,5" is stored in hundredths as 1250.
        QCOMPARE(verein(t, 7), QStringLiteral("JC Süd|JC SÜD|NWJV|12|0|1250|3|Gast"));
        // the saved club is shown, its fee with two decimals, its lot number fixed
        QCOMPARE(feld(w, "edtLOS"), QStringLiteral("7"));
        QCOMPARE(feld(w, "edtSGLD"), QStringLiteral("12,50"));
        // After the save the lot number and the participant count can no longer be edited.
        QVERIFY(kontrolle<QLineEdit>(w, QStringLiteral("edtLOS"))->isReadOnly());
        QVERIFY(kontrolle<QLineEdit>(w, QStringLiteral("edtANZA"))->isReadOnly());
    }

    void startgeld_wird_beim_verlassen_formatiert()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        Umgebung u(t);
        TfrmVereine w(u.k);
        aktivieren(w);
        auto* geld = kontrolle<QLineEdit>(w, QStringLiteral("edtSGLD"));
        tippen(geld, QStringLiteral("7,5"));
        // Leaving the fee field reformats "7,5" to two decimals, "7,50", before anything is saved,
        // and the save then stores 750.
        fokus(kontrolle<QLineEdit>(w, QStringLiteral("edtPKTE")));
        QCOMPARE(geld->text(), QStringLiteral("7,50"));
        knopf(w, "btnSave")->click();
        QCOMPARE(verein(t, 3), QStringLiteral("JC Aachen|JC AACHEN|X|0|0|750|0|"));
        QCOMPARE(t.meldungen.nummern(), QList<int>());
    }

    // In maintenance mode, opened from the menu, choosing a row does not close the window, the
    // receipt and weigh-list buttons stay disabled, and the old auswahl_text is cleared.
    void aufruf_zur_pflege_schliesst_nicht_beim_doppelklick()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Vereine (Los-Nummern)"));
            QVERIFY(!knopf(d, "btnQuittung")->isEnabled());
            QVERIFY(!knopf(d, "btnWiegelisten")->isEnabled());
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdDaten"));
            QCOMPARE(grid->zeilen(), 3);
            grid->gehe_zu(1);
            // gewaehlt is emitted directly to stand for the double-click; the dialog must stay
            // open and not be accepted.
            emit grid->gewaehlt();
            QVERIFY(d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            knopf(d, "btnClose")->click();
        });
        t.lw.auswahl_text = QStringLiteral("alt");
        u.menue.vereine();
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.lw.auswahl_text, QString());
    }

    void auswahl_gibt_den_verein_zurueck()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdDaten"));
            grid->gehe_zu(2);
            // Return on grid row 2 selects lot 9; the lot, name and association come back in
            // auswahl_text, auswahl_zus1 and auswahl_zus2.
            QTest::keyClick(grid, Qt::Key_Return);
        });
        t.lw.auswahl_key = QStringLiteral("0");
        u.fenster.vereine();
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.lw.auswahl_text, QStringLiteral("9"));
        QCOMPARE(t.lw.auswahl_zus1, QStringLiteral("Budokan Köln"));
        QCOMPARE(t.lw.auswahl_zus2, QStringLiteral("X"));
    }

    void neuer_verein_fuer_eine_losnummer()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(feld(d, "edtLOS"), QStringLiteral("12"));
            QCOMPARE(kontrolle<QGroupBox>(d, QString())->title(), QStringLiteral("Neuer Datensatz"));
            QCOMPARE(d.focusWidget(), kontrolle<QLineEdit>(d, QStringLiteral("edtNAME")));
            tippen(kontrolle<QLineEdit>(d, QStringLiteral("edtNAME")), QStringLiteral("Neuer Verein"));
            knopf(d, "btnSave")->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        });
        // A numeric auswahl_key makes the window open in insert mode with that lot preset and the
        // focus on the name.
        t.lw.auswahl_key = QStringLiteral("12");
        u.fenster.vereine();
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.lw.auswahl_text, QStringLiteral("12"));
        QCOMPARE(t.lw.auswahl_zus1, QStringLiteral("Neuer Verein"));
        // Only the name was entered, so the association is empty and the counts and amounts are
        // zero.
        QCOMPARE(verein(t, 12), QStringLiteral("Neuer Verein|NEUER VEREIN||0|0|0|0|"));
    }

    void vorgeschlagene_losnummer_im_modus_w_data()
    {
        QTest::addColumn<QString>("verband");
        QTest::addColumn<QList<int>>("weitere");   // lot numbers of other associations
        QTest::addColumn<int>("vorschlag");
        // X holds lots 3 and 9, so the proposal is 10; with 10 and 11 taken by Y it moves on to
        // 12; without an association it follows the highest lot overall (20 gives 21); a new
        // association Z starts at 1.
        QTest::newRow("nach dem hoechsten des Verbands") << "X" << QList<int>() << 10;
        QTest::newRow("naechste freie Nummer") << "X " << QList<int>{10, 11} << 12;
        QTest::newRow("ohne Verband nach dem hoechsten insgesamt") << "" << QList<int>{20} << 21;
        QTest::newRow("neuer Verband") << "Z" << QList<int>() << 1;
    }

    void vorgeschlagene_losnummer_im_modus_w()
    {
        QFETCH(QString, verband);
        QFETCH(QList<int>, weitere);
        QFETCH(int, vorschlag);
        KV_TESTDB(t);
        drei_vereine(t);
        for (int los : weitere)
            t.verein(los, QStringLiteral("Anderer %1").arg(los), QStringLiteral("Y"));
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            QCOMPARE(feld(d, "edtLOS"), QString::number(vorschlag));
            QCOMPARE(feld(d, "edtNAME"), QStringLiteral("SV Waage"));
            // The association is shown trimmed, and the focus is on Save, so the record can be
            // confirmed at once.
            QCOMPARE(feld(d, "edtVERB"), verband.trimmed());
            QCOMPARE(d.focusWidget(), knopf(d, "btnSave"));
            knopf(d, "btnSave")->click();
        });
        // Key "W" together with name and association in zus1 and zus2 opens the window with a
        // proposed lot number.
        t.lw.auswahl_key = QStringLiteral("W");
        t.lw.auswahl_zus1 = QStringLiteral("SV Waage");
        t.lw.auswahl_zus2 = verband;
        u.fenster.vereine();
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.lw.auswahl_text, QString::number(vorschlag));
        QVERIFY(verein(t, vorschlag).startsWith(QStringLiteral("SV Waage|")));
    }

    void suche_nach_name_und_verband()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        Umgebung u(t);
        TfrmVereine w(u.k);
        setze_feld(w, QStringLiteral("edtAuswName"), QStringLiteral("köln "));
        knopf(w, "btnSuche")->click();
        // Search trims and upper-cases the name field: "köln " becomes "KÖLN" and finds only
        // Budokan Köln.
        QCOMPARE(feld(w, "edtAuswName"), QStringLiteral("KÖLN"));
        QCOMPARE(w.grid()->zeilen(), 1);
        setze_feld(w, QStringLiteral("edtAuswName"), QString());
        // Association "x" matches lots 3 and 9.
        setze_feld(w, QStringLiteral("edtAuswVerb"), QStringLiteral("x"));
        knopf(w, "btnSuche")->click();
        QCOMPARE(w.grid()->zeilen(), 2);
        knopf(w, "btnNeueSuche")->click();
        QCOMPARE(feld(w, "edtAuswVerb"), QString());
        // Neue Suche clears the criteria but leaves the grid as it was, still showing two rows.
        QCOMPARE(w.grid()->zeilen(), 2);   // "Neue Suche" only clears the fields
    }

    // A club saved out of the search returns neither to lot 10 nor anywhere
    // else: the window says so and selects none.
    void nach_dem_speichern_nur_derselbe_verein()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("X"));
        t.verein(10, QStringLiteral("TV Nordheim"), QStringLiteral("X"));
        Umgebung u(t);
        TfrmVereine w(u.k);
        aktivieren(w);
        setze_feld(w, QStringLiteral("edtAuswName"), QStringLiteral("nord"));
        knopf(w, "btnSuche")->click();
        QCOMPARE(w.grid()->zeilen(), 2);
        QCOMPARE(feld(w, "edtLOS"), QStringLiteral("1"));
        // Renaming lot 1 to "JC Ost" takes it out of the "nord" search, so after the save it
        // cannot be shown again.
        tippen(kontrolle<QLineEdit>(w, QStringLiteral("edtNAME")), QStringLiteral("JC Ost"));
        knopf(w, "btnSave")->click();
        QCOMPARE(verein(t, 1).section(QLatin1Char('|'), 0, 0), QStringLiteral("JC Ost"));
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text,
                 QStringLiteral("Der Datensatz ist in der aktuellen Auswahl nicht enthalten"));
        QCOMPARE(w.grid()->zeile(), -1);
        QVERIFY(feld(w, "edtLOS") != QStringLiteral("10"));
    }

    void loeschen_nur_ohne_teilnehmer()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        // Attaches a starter to lot 3, so that club cannot be deleted.
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-50"), 3);
        Umgebung u(t);
        TfrmVereine w(u.k);
        knopf(w, "btnDelete")->click();
        // The refusal is a message, 18002, given before any delete question is asked.
        QCOMPARE(t.meldungen.nummern(), QList<int>{18002});
        QCOMPARE(t.meldungen.fragen, QStringList());
        // Row 1 is TSV Bonn (lot 4), which has no starters and is deleted after the question.
        w.grid()->gehe_zu(1);
        knopf(w, "btnDelete")->click();
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Diesen Datensatz löschen ?")});
        QCOMPARE(verein(t, 4), QStringLiteral("(kein Verein)"));
        QCOMPARE(w.grid()->zeilen(), 2);
    }

    void meldeliste_als_pdf()
    {
        KV_TESTDB(t);
        drei_vereine(t);
        t.ausfuehren(Sql("update wettkampf set WKORT = 'Bonn', WKBEZ = 'Frühjahrsturnier' where WKWKNR = 1"));
        // Setting VEMLDG to the lot number gives distinct "gemeldet" values: 9, 3 and 4, which
        // total 16.
        t.ausfuehren(Sql("update vereine set VEMLDG = VELOS"));
        // Three starters in club 9 and one in club 4 give "anwesend" values of 3, 0 and 1, which
        // total 4.
        for (const char* name : {"A", "B", "C"})
            t.starter(QString::fromLatin1(name), QStringLiteral("x"), QStringLiteral("U18"), QStringLiteral("-50"), 9);
        t.starter(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("U18"), QStringLiteral("-50"), 4);
        Umgebung u(t);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("meldeliste.pdf"));
        // The file dialog is answered with the temporary path; it is reset after the menu call, so
        // later tests get no fixed answer.
        setze_dateiantwort([&](const QString&, const QString&) { return datei; });
        ModalSkript skript;
        // In the preview, the PDF button writes the file before the dialog is accepted.
        skript.dann([](QDialog& d) {
            knopf(d, "btnPdf")->click();
            d.accept();
        });
        u.menue.meldeliste_vereine();
        setze_dateiantwort({});
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmVorschau")});
        QCOMPARE(t.meldungen.nummern(), QList<int>());   // counted silently
        const QStringList seiten = pdf_seiten(datei);
        QCOMPARE(seiten.size(), 1);
        const QString text = seiten.first().simplified();
        const QString erwartet = QStringLiteral(
            "Frühjahrsturnier Am 15.03.2026 in Bonn 3 Vereine "
            "Los-Nr. Verein Verband gemeldet anwesend "
            "9 Budokan Köln X 9 3 "
            "3 JC Aachen X 3 0 "
            "4 TSV Bonn Y 4 1 "
            "Gesamtsumme 16 4 KORVALIS 5.4.00");
        // Only the start up to the totals and footer is compared, together with the ending "Seite
        // 1", so the text between them is not checked.
        QVERIFY2(text.startsWith(erwartet), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("Seite 1")));
    }

    void auswahl_aus_der_vereinsliste()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        // Each list entry is inserted with a name, its upper-case copy and an association.
        for (const auto& [name, verband] : {std::pair{"JC Bonn", "NWJV"}, {"Bonner JC", "NWJV"}, {"JC Mainz", "JVR"}})
            t.ausfuehren(Sql("insert into vereinsliste (VLNAME, VLNAME_UPC, VLVERB) values (?, ?, ?)",
                             {QString::fromUtf8(name), QString::fromUtf8(name).toUpper(), QString::fromUtf8(verband)}));
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Verein "));
            // The search text "bonn " is shown trimmed and upper-cased; it matches the two Bonn
            // entries, and row 1 is JC Bonn.
            QCOMPARE(feld(d, "edtAuswahl"), QStringLiteral("BONN"));
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdAuswahl"));
            QCOMPARE(grid->zeilen(), 2);
            grid->gehe_zu(1);
            knopf(d, "btnOK")->click();
        });
        vereinsliste_oeffnen(u.k, QStringLiteral("bonn "));
        QCOMPARE(t.lw.auswahl_zus1, QStringLiteral("JC Bonn"));
        QCOMPARE(t.lw.auswahl_zus2, QStringLiteral("NWJV"));
        skript.dann([](QDialog& d) { knopf(d, "btnCancel")->click(); });
        // No entry matches "Hamburg", so message 9901 is shown and auswahl_zus1 stays empty.
        vereinsliste_oeffnen(u.k, QStringLiteral("Hamburg"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{9901});
        QCOMPARE(t.lw.auswahl_zus1, QString());
        QCOMPARE(skript.unerwartet, 0);
    }
};

QTEST_MAIN(TstVereine)
#include "tst_vereine.moc"
