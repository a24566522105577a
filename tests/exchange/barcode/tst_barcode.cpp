// Label barcodes decoded through the table bc_convert, and the window in
// which the organiser keeps that table; on both engines.
#include "core/ui/modal.h"
#include "exchange/barcode/barcode.h"
#include "exchange/barcode/ui/tfrmsonderzeichen.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/support/testdatenbank.h"

class TstBarcode : public QObject {
    Q_OBJECT
private slots:
    // QTest runs every test function of this class once for each global row that test_engines
    // adds, so each decoding and window case is checked on each database engine.
    void initTestCase_data() { test_engines(); }

    // The shipped rows, plus a row that claims "B" and two rows that share "Y".
    void decodieren_data()
    {
        // Worked case 'mehrere': %S, %O and %1 are each looked up in the table and replaced,
        // giving WEIßE Öä, while characters outside a %-pair pass unchanged. A code that no row
        // resolves is dropped from the text and listed in nicht_umsetzbar once per occurrence, so
        // 'A%?B%?' lists '?' twice. Codes match case-sensitively: %u resolves to nothing, although
        // %U gives Ü. A lone % at the end is dropped and listed as an empty code.
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("nicht_umsetzbar");
        QTest::newRow("Umlaut") << "M%ULLER" << "MÜLLER" << QStringList{};
        QTest::newRow("ohne Ersatz") << "JC 1860+-/" << "JC 1860+-/" << QStringList{};
        QTest::newRow("mehrere") << "WEI%SE %O%1" << "WEIßE Öä" << QStringList{};
        // %B still gives a blank even though the test adds a row that claims B.
        QTest::newRow("%B ist ein Blank") << "JC%BNORD" << "JC NORD" << QStringList{};
        // Two rows share Y, so neither is taken: Y is dropped from the text and reported as
        // unresolved.
        QTest::newRow("Ersatz in zwei Zeilen") << "A%YB" << "AB" << QStringList{"Y"};
        QTest::newRow("Ersatz unbekannt") << "A%?B%?" << "AB" << QStringList{"?", "?"};
        QTest::newRow("Kleinbuchstabe ist anderes Zeichen") << "M%uLLER" << "MLLER" << QStringList{"u"};
        QTest::newRow("% am Ende") << "ABC%" << "ABC" << QStringList{""};
        QTest::newRow("nur %") << "%" << "" << QStringList{""};
        QTest::newRow("Apostroph") << "O%QNEIL" << "O'NEIL" << QStringList{};
    }

    void decodieren()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, text);
        QFETCH(QStringList, nicht_umsetzbar);
        KV_TESTDB(t);
        t.ausfuehren(Sql("insert into bc_convert (CDORG, CDBARC) values ('#', 'B'), ('Ÿ', 'Y'), ('¥', 'Y')"));
        const Barcodetext e = convbarc2text(t.dm, barcode);
        QCOMPARE(e.text, text);
        QCOMPARE(e.nicht_umsetzbar, nicht_umsetzbar);
    }

    void meldung_fuer_unbekanntes_zeichen()
    {
        // melde_nicht_umsetzbar raises a message of art W with the code in parentheses; an empty
        // code, as a trailing % yields, still gives a message, with empty parentheses.
        MeldungsRekorder rekorder;
        melde_nicht_umsetzbar(QStringLiteral("Y"));
        melde_nicht_umsetzbar(QString());
        QCOMPARE(rekorder.meldungen.size(), 2);
        QCOMPARE(rekorder.meldungen[0].text, QStringLiteral("Zeichen nicht umsetzbar (Y)"));
        QCOMPARE(rekorder.meldungen[0].art, QStringLiteral("W"));
        QCOMPARE(rekorder.meldungen[1].text, QStringLiteral("Zeichen nicht umsetzbar ()"));
    }

    // Rows the window refuses, and the field that gets the focus back.
    void tabelle_pruefen_data()
    {
        // Each row is typed into a new record and saved, and the window must refuse it with the
        // message number in meldung and give the focus to the field in feld. A blank counts as no
        // character (21001). 'u' is refused as already taken (18001) because the window keeps
        // codes in capitals, as the typed 'e' decoding %E in tabelle_pflegen shows, and U is
        // already a shipped code.
        QTest::addColumn<QString>("org");
        QTest::addColumn<QString>("barc");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("feld");
        QTest::newRow("ohne Zeichen") << " " << "E" << 21001 << "edtORG";
        QTest::newRow("ohne Ersatz") << "é" << "" << 21001 << "edtBARC";
        QTest::newRow("Zeichen schon da") << "Ü" << "E" << 18001 << "edtORG";
        QTest::newRow("Ersatz schon vergeben") << "é" << "u" << 18001 << "edtBARC";
        QTest::newRow("B ist der Blank") << "é" << "B" << 21005 << "edtBARC";
        QTest::newRow("nicht im Barcode") << "é" << "?" << 21005 << "edtBARC";
    }

    void tabelle_pruefen()
    {
        QFETCH(QString, org);
        QFETCH(QString, barc);
        QFETCH(int, meldung);
        QFETCH(QString, feld);
        KV_TESTDB(t);
        Fensteraufrufe f;
        Kontext k{t.dm, t.lw, f};
        TfrmSonderzeichen fenster(k);
        fenster.show();
        // focusWidget only reports a widget of the active window, so the window is made active and
        // the test waits for that before asking where the focus went.
        QApplication::setActiveWindow(&fenster);
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        klick(fenster, "btnNew");
        setze_text(fenster, "edtORG", org);
        setze_text(fenster, "edtBARC", barc);
        klick(fenster, "btnSave");
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(QApplication::focusWidget()->objectName(), feld);
        // 15 is the shipped table with no rows added in this test; a refused save must leave that
        // count unchanged.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from bc_convert")), 15);
    }

    // A row added in the window decodes at once; changed and deleted rows too.
    void tabelle_pflegen()
    {
        KV_TESTDB(t);
        Fensteraufrufe f;
        Kontext k{t.dm, t.lw, f};
        TfrmSonderzeichen fenster(k);
        QCOMPARE(fenster.windowTitle(), QStringLiteral("KORVALIS - Umsetzung Sonderzeichen"));
        klick(fenster, "btnNew");
        setze_text(fenster, "edtORG", QStringLiteral("é"));
        setze_text(fenster, "edtBARC", QStringLiteral("e"));   // the scanner has capitals only
        klick(fenster, "btnSave");
        QVERIFY(t.meldungen.meldungen.isEmpty());
        // The next decode uses the new row without reopening anything: CAF%E gives CAFé because
        // the typed 'e' was stored as E.
        QCOMPARE(convbarc2text(t.dm, QStringLiteral("CAF%E")).text, QStringLiteral("CAFé"));

        auto* grid = kind<Sqlgrid>(fenster, "grdDaten");
        // The grid is moved to the é row first, so that the edit, and later the deletion, act on
        // that row.
        grid->gehe_zu(grid->finde(QStringLiteral("CDORG"), QStringLiteral("é")));
        setze_text(fenster, "edtBARC", QStringLiteral("F"));
        fenster.steuerung().aendern();
        klick(fenster, "btnSave");
        QCOMPARE(convbarc2text(t.dm, QStringLiteral("CAF%F")).text, QStringLiteral("CAFé"));

        grid->gehe_zu(grid->finde(QStringLiteral("CDORG"), QStringLiteral("é")));
        klick(fenster, "btnDelete");
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Diesen Datensatz löschen ?")});
        // With the row deleted, %F no longer resolves and is listed as unresolved, which shows the
        // deletion reached the table.
        QCOMPARE(convbarc2text(t.dm, QStringLiteral("CAF%F")).nicht_umsetzbar, QStringList{"F"});
    }
};

QTEST_MAIN(TstBarcode)
#include "tst_barcode.moc"
