// The exchange windows driven through their controls: the entries import
// grid, the competition import, the exports with their file questions, the
// results export's section check, the download window and the championship
// import's deletion questions.
#include "austausch_hilfe.h"
#include "core/einstellungen.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"
#include "exchange/textdatei.h"
#include "exchange/ui/austausch_anbindung.h"
#include "exchange/ui/tfrmdownload.h"
#include "exchange/ui/tfrmexport_listen.h"
#include "exchange/ui/tfrmimport_meldungen_dem.h"
#include "exchange/ui/tfrmimport_meldungen_uni.h"
#include "exchange/ui/tfrmimportwettkampf.h"
#include "testserver.h"
#include "tests/lists/fensterhilfen.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// Every file dialog answers `pfad`.
struct Dateiwahl {
    explicit Dateiwahl(const QString& pfad)
    {
        setze_dateiantwort([pfad](const QString&, const QString&) { return pfad; });
    }
    ~Dateiwahl() { setze_dateiantwort({}); }
};

QString protokoll(QWidget& fenster)
{
    return teil<QPlainTextEdit>(fenster, "memProtokoll")->toPlainText();
}

// A file of the test's own.
struct Testdatei {
    // Writes inhalt as meldung.csv into this object's own temporary directory and stops the run on
    // a short write; ordner already exists here because members are built before the constructor
    // body, and the file goes away with it.
    explicit Testdatei(const QByteArray& inhalt)
    {
        QFile f(pfad());
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            qFatal("Testdatei nicht geschrieben");
    }
    QString pfad() const { return ordner.filePath(QStringLiteral("meldung.csv")); }
    QTemporaryDir ordner;
};

// The mapping of the window tests: the weight is the last field of a line.
const char* const gewicht_zuletzt_ini = "[Import]\ntitel=1\nspalten=8\n1=7\n2=8\n3=3\n4=4\n5=5\n6=6;m=M\n7=1\n8=2\n";
const QByteArray gewicht_zuletzt_kopf = "Verein;Verband;Name;Vorname;Jahrgang;MW;AK;Gewicht\r\n";

// Competition 1 with three age classes: U15 (born 2011 to 2012, male) with -48 and +48, U18w (2007
// to 2009, female) with the single weight ohne, and Frauen (1990 to 2006, female) with -57.
void klassen(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"), 2011, 2012, QStringLiteral("M"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-48"), 1);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("+48"), 2);
    t.altersklasse(QStringLiteral("U18w"), 2007, 2009, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("U18w"), QStringLiteral("ohne"), 1);
    t.altersklasse(QStringLiteral("Frauen"), 1990, 2006, QStringLiteral("W"));
    t.gewichtsklasse(QStringLiteral("Frauen"), QStringLiteral("-57"), 1);
}

} // namespace

class TstAustauschFenster : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once per global row from test_engines, so once per database engine.
    void initTestCase_data() { test_engines(); }

    // Read, correct a cell, check, save: the grid empties and the participants are there.
    void meldungen_universell()
    {
        KV_TESTDB(t);
        klassen(t);
        Einstellungen ini("[Import]\ntitel=1\nspalten=9\n1=8\n2=7\n3=3\n4=4\n5=5\n6=6;m=M\n7=1\n8=2\n10=9\n");
        Umgebung u(t);
        TfrmImport_Meldungen_uni f(u.k);
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Import Meldungen (universell)"));
        QCOMPARE(protokoll(f), QStringLiteral("Willkommen zum Import ...."));
        // Before any file is read, checking gives 9901; the first import, with no file name and
        // '99 ' in edtLOS, gives 21005 and keeps the grid hidden.
        QVERIFY(klicken(f, "btnPruefen"));
        QCOMPARE(t.meldungen.letzte_nummer(), 9901);
        teil<QLineEdit>(f, "edtLOS")->setText(QStringLiteral("99 "));
        QVERIFY(klicken(f, "btnImport"));
        QCOMPARE(t.meldungen.letzte_nummer(), 21005);
        QVERIFY(!teil<QTableWidget>(f, "grdImport")->isVisibleTo(&f));
        // Clearing edtLOS and naming the sample file lets the next import read its five lines into
        // the grid.
        teil<QLineEdit>(f, "edtLOS")->clear();
        teil<QLineEdit>(f, "edtfn")->setText(testdatei(QStringLiteral("meldungen_1252.csv")));
        QVERIFY(klicken(f, "btnImport"));
        auto* grid = teil<QTableWidget>(f, "grdImport");
        QVERIFY(grid->isVisibleTo(&f));
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Alterskl."));
        QVERIFY(protokoll(f).contains(QStringLiteral("5 Sätze importiert")));

        QVERIFY(klicken(f, "btnPruefen"));
        // Check messages count grid rows from 1, so the bad name in row index 4 is reported as
        // Zeile 5; fixing column 3 of that row lets all five rows save.
        QCOMPARE(protokoll(f), QStringLiteral("Zeile 5: Fehler bei Name"));
        grid->item(4, 3)->setText(QStringLiteral("Nachname"));   // the user corrects the cell
        QVERIFY(klicken(f, "btnSpeichern"));
        // Saved rows leave the grid, so saving every row empties it.
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(protokoll(f).contains(QStringLiteral("5 Sätze gespeichert")));
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 5);
    }

    // A file that mixes encodings is refused before the grid fills; the
    // message names the line.
    void meldungen_gemischte_kodierung()
    {
        KV_TESTDB(t);
        klassen(t);
        Einstellungen ini(gewicht_zuletzt_ini);
        Testdatei datei(gewicht_zuletzt_kopf + "JC;NJV;M\xc3\xbcller;Ali;2011;m;U15;-48\r\n"
                                               "TSV S\xfc""d;NJV;Berg;Bo;2011;m;U15;-48\r\n");
        Umgebung u(t);
        TfrmImport_Meldungen_uni f(u.k);
        teil<QLineEdit>(f, "edtfn")->setText(datei.pfad());
        QVERIFY(klicken(f, "btnImport"));
        const QString grund = QStringLiteral("Zeile 3 ist Windows-1252, Zeile 2 aber UTF-8 - die Datei mischt zwei Zeichensätze");
        // The refusal arrives as message 19905 with the reason after a line break, and the same
        // reason goes into the protocol.
        QCOMPARE(t.meldungen.meldungen.last().text, QStringLiteral("Datei fehlerhaft (19905)\n") + grund);
        QVERIFY(protokoll(f).contains(grund));
        QVERIFY(teil<QTableWidget>(f, "grdImport")->isHidden());
        // Nothing was read, so saving only reports 9901 and stores no participant.
        QVERIFY(klicken(f, "btnSpeichern"));
        QCOMPARE(t.meldungen.letzte_nummer(), 9901);
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 0);
    }

    // A cut last line stays as an error row; once the user has corrected the
    // doubted cell, the row is saved with what he typed.
    void meldungen_abgeschnitten_korrigieren()
    {
        KV_TESTDB(t);
        klassen(t);
        Einstellungen ini(gewicht_zuletzt_ini);
        // The second line has no line end and its weight is cut short to '4'.
        Testdatei datei(gewicht_zuletzt_kopf + "JC;NJV;Adler;Ali;2011;m;U15;-48\r\nJC;NJV;Berg;Bo;2011;m;U15;4");
        Umgebung u(t);
        TfrmImport_Meldungen_uni f(u.k);
        teil<QLineEdit>(f, "edtfn")->setText(datei.pfad());
        QVERIFY(klicken(f, "btnImport"));
        QVERIFY(klicken(f, "btnSpeichern"));
        // After the first row is saved the cut row is the only one left, so it is reported as
        // Zeile 1 of the grid.
        QCOMPARE(protokoll(f), QStringLiteral("Zeile 1: Fehler bei Gewichtsklasse unvollständig\n1 Sätze gespeichert"));
        auto* grid = teil<QTableWidget>(f, "grdImport");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("4"));   // not resolved to -45
        QVERIFY(klicken(f, "btnSpeichern"));   // unchanged: still refused
        QCOMPARE(grid->rowCount(), 1);
        // Column 2 holds the weight; once the user types +48 the row saves with exactly that
        // value.
        grid->item(0, 2)->setText(QStringLiteral("+48"));
        QVERIFY(klicken(f, "btnSpeichern"));
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME, STGEWK from starter order by STSTNR")),
                 QStringList({"Adler|-48", "Berg|+48"}));
    }

    // Closing with rows that were never saved asks; "no" keeps the window.
    void meldungen_schliessen_fragt()
    {
        KV_TESTDB(t);
        klassen(t);
        Einstellungen ini(gewicht_zuletzt_ini);
        Testdatei datei(gewicht_zuletzt_kopf + "JC;NJV;Adler;Ali;2011;m;U15;-48\r\nJC;NJV;;Bo;2011;m;U15;-48\r\n");
        Umgebung u(t);
        {
            TfrmImport_Meldungen_uni leer(u.k);
            QVERIFY(klicken(leer, "btnBeenden"));   // nothing read: no question
            QCOMPARE(leer.result(), int(QDialog::Accepted));
            QVERIFY(t.meldungen.fragen.isEmpty());
        }
        TfrmImport_Meldungen_uni f(u.k);
        teil<QLineEdit>(f, "edtfn")->setText(datei.pfad());
        QVERIFY(klicken(f, "btnImport"));
        // The second line has no name, so only the first row is saved and one row stays unsaved in
        // the grid.
        QVERIFY(klicken(f, "btnSpeichern"));
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 1);
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnBeenden"));
        QCOMPARE(t.meldungen.fragen, QStringList({"1 Zeilen sind nicht gespeichert und gehen verloren. "
                                                  "Fenster trotzdem schließen?"}));
        // Answering no keeps the window open: result() stays Rejected, the value a QDialog has
        // before any done() call, and the unsaved row remains.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(teil<QTableWidget>(f, "grdImport")->rowCount(), 1);
        t.meldungen.antworten = {true};
        f.reject();   // Esc or the window's close button ask as well
        // reject() goes through the same question, so a second question is recorded.
        QCOMPARE(t.meldungen.fragen.size(), 2);
        QVERIFY(klicken(f, "btnBeenden"));
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // Saving the same file again asks about the participants already there;
    // "no" leaves them unsaved in the grid, "yes" saves them again.
    void meldungen_nochmals_importiert()
    {
        KV_TESTDB(t);
        klassen(t);
        Einstellungen ini(gewicht_zuletzt_ini);
        Testdatei datei(gewicht_zuletzt_kopf + "JC;NJV;Adler;Ali;2011;m;U15;-48\r\nJC;NJV;Berg;Bo;2012;m;U15;+48\r\n");
        Umgebung u(t);
        TfrmImport_Meldungen_uni f(u.k);
        teil<QLineEdit>(f, "edtfn")->setText(datei.pfad());
        QVERIFY(klicken(f, "btnImport"));
        QVERIFY(klicken(f, "btnSpeichern"));
        QVERIFY(t.meldungen.fragen.isEmpty());
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 2);

        QVERIFY(klicken(f, "btnImport"));
        QVERIFY(klicken(f, "btnPruefen"));
        // The check compares each row with the participants already stored and names their start
        // numbers, 1 and 2.
        QCOMPARE(protokoll(f), QStringLiteral("Zeile 1: Teilnehmer gibt es schon (Startnummer 1)\n"
                                              "Zeile 2: Teilnehmer gibt es schon (Startnummer 2)"));
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnSpeichern"));
        QCOMPARE(t.meldungen.fragen, QStringList({"2 Teilnehmer gibt es schon im Wettkampf (gleicher Name, Vorname, "
                                                  "Jahrgang und Verein). Trotzdem nochmals speichern? Bei \"Nein\" "
                                                  "bleiben sie ungespeichert im Raster."}));
        // With no, both rows stay unsaved: still two participants in the table and two rows in the
        // grid.
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 2);
        QCOMPARE(teil<QTableWidget>(f, "grdImport")->rowCount(), 2);
        QVERIFY(protokoll(f).contains(QStringLiteral("Zeile 2: Teilnehmer gibt es schon (Startnummer 2) - nicht gespeichert")));

        t.meldungen.antworten = {true};
        QVERIFY(klicken(f, "btnSpeichern"));
        // With yes both are stored a second time, giving four, and the protocol counts the two
        // that were already there.
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 4);
        QVERIFY(protokoll(f).endsWith(QStringLiteral("2 Sätze gespeichert\n2 davon gab es schon")));
    }

    // "neu" creates the competition and makes it the loaded one; no file: 303.
    void import_wettkampf_fenster()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Umgebung u(t);
        {
            // Key 0 asks for a new competition: the file's competition 3 is stored as number 2
            // next to the existing 1, becomes the loaded one, and its four participants are
            // stored; the import leaves 104 as the last message.
            Dateiwahl wahl(testdatei(QStringLiteral("wettkampf_3.kv4")));
            t.lw.auswahl_key = QStringLiteral("0");
            ModalSkript skript;
            skript.dann([&](QDialog& f) {
                QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Import Wettkampf"));
                QVERIFY(protokoll(f).contains(QStringLiteral("Wettkampf 2 angelegt")));
                QVERIFY(klicken(f, "btnVerlassen"));
            });
            TfrmImportWettkampf f(u.k);
            zeige_modal(f);
            QCOMPARE(t.meldungen.letzte_nummer(), 104);
            QCOMPARE(t.lw.akt_wknr, QStringLiteral("2"));
            QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 4);
        }
        {
            // a file whose lines mix encodings: refused, and the message names the line
            QByteArray daten = testdaten(QStringLiteral("wettkampf_3.kv4"));
            // Only the WK line is rewritten from Windows-1252 to UTF-8, so the refusal names Zeile
            // 4, the line of the file holding that record.
            daten.replace("WK;3;Bezirksmeisterschaft S\xfc""d", "WK;3;Bezirksmeisterschaft S\xc3\xbc""d");
            Testdatei gemischt(daten);
            Dateiwahl wahl(gemischt.pfad());
            t.lw.auswahl_key = QStringLiteral("0");
            // bestand is taken before and compared after, so any row the refused import had
            // written would show.
            const QList<int> vorher = bestand(t.dm);
            TfrmImportWettkampf f(u.k);
            ModalSkript skript;
            skript.dann([](QDialog& d) { d.reject(); });
            zeige_modal(f);
            QCOMPARE(t.meldungen.meldungen.last().text,
                     QStringLiteral("Datei fehlerhaft (19905)\nZeile 4 mischt UTF-8 und Windows-1252"));
            QCOMPARE(bestand(t.dm), vorher);
        }
        // An empty answer from the file dialog, with the loaded competition as key, ends with 303.
        Dateiwahl keine{QString()};
        t.lw.auswahl_key = t.lw.akt_wknr;
        TfrmImportWettkampf f(u.k);
        ModalSkript skript;
        skript.dann([](QDialog& d) { d.reject(); });
        zeige_modal(f);
        QCOMPARE(t.meldungen.letzte_nummer(), 303);
    }

    void import_wettkampf_unvollstaendig_data()
    {
        // Halving the transfer file drops its end line; the Mischen file holds one club line and
        // the end line but no WK line.
        QTest::addColumn<bool>("mischen");
        QTest::addColumn<QString>("grund");
        QTest::newRow("neu, abgeschnitten") << false << "Endzeile fehlt - die Datei ist unvollständig";
        QTest::newRow("Mischen, keine Wettkampfdatei") << true
                                                      << "Kein Wettkampf (WK-Satz) in der Datei - keine Wettkampfdatei";
    }
    // A transfer file cut in half, or a file without competition for
    // "Mischen": "Datei fehlerhaft", the reason in the protocol, nothing saved.
    void import_wettkampf_unvollstaendig()
    {
        QFETCH(bool, mischen);
        QFETCH(QString, grund);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"));
        // VEALOS 5 on JC Nord, the club the Mischen file also names, shows whether the aborted
        // import touched an existing club.
        t.ausfuehren(Sql("update vereine set VEALOS = 5 where VEWKNR = 1"));
        Umgebung u(t);
        const QByteArray ganz = testdaten(QStringLiteral("wettkampf_3.kv4"));
        Testdatei datei(mischen ? "VE;4;JC Nord;NJV;;;JC NORD;0\r\nCo;ENDE\r\n" : ganz.left(ganz.size() / 2));
        Dateiwahl wahl(datei.pfad());
        // Key 0 imports as a new competition, key 1 into competition 1, which the Mischen case
        // needs.
        t.lw.auswahl_key = mischen ? QStringLiteral("1") : QStringLiteral("0");
        const QList<int> vorher = bestand(t.dm);
        QString gezeigt;
        ModalSkript skript;
        skript.dann([&](QDialog& f) {
            gezeigt = protokoll(f);
            QVERIFY(klicken(f, "btnVerlassen"));
        });
        TfrmImportWettkampf f(u.k);
        zeige_modal(f);
        QCOMPARE(t.meldungen.letzte_nummer(), 19905);
        // The protocol is read inside the modal step, before leaving, and must give the reason
        // followed by the abort line.
        QVERIFY2(gezeigt.contains(grund + QStringLiteral("\nImport abgebrochen - keine Daten gespeichert")),
                 qPrintable(gezeigt));
        QCOMPARE(bestand(t.dm), vorher);
        QCOMPARE(zeilen_von(t.dm, Sql("select VEALOS from vereine")), QStringList{QStringLiteral("5")});
        // Neither case changes the loaded competition.
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("1"));
    }

    // The overwrite question guards an existing file.
    void export_mit_rueckfrage()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Pokal"));
        Umgebung u(t);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("pokal.kv4"));
        Dateiwahl wahl(pfad);
        // An existing file with the content alt is what makes the export ask before overwriting.
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
        alt.close();

        t.meldungen.antworten = {false};
        export_wettkampf(u.k, nullptr, QStringLiteral("*"));
        QCOMPARE(t.meldungen.fragen, QStringList({"Datei existiert - Überschreiben ?"}));
        // Declining leaves the old bytes in place and writes nothing.
        QCOMPARE(testdaten_aus(pfad), QByteArray("alt"));

        t.meldungen.antworten = {true};
        export_wettkampf(u.k, nullptr, QStringLiteral("*"));
        QCOMPARE(t.meldungen.letzte_nummer(), 101);
        const QStringList zeilen = text_zeilen(testdaten_aus(pfad));
        // The written file has its WK line at index 3, with number and name of the competition,
        // and ends with the Co;ENDE line.
        QCOMPARE(zeilen.value(3), QStringLiteral("WK;1;Pokal;;20260315;;0;;0;0;0;0"));
        QCOMPARE(zeilen.last(), QStringLiteral("Co;ENDE"));
    }

    void export_listen_ohne_auswahl()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Umgebung u(t);
        TfrmExport_listen f(u.k);
        QCOMPARE(protokoll(f), QStringLiteral("Willkommen zum Export ...."));
        // With chkListe off and only chkVerband on, the export stops with 31048.
        teil<QCheckBox>(f, "chkListe")->setChecked(false);
        teil<QCheckBox>(f, "chkVerband")->setChecked(true);
        QVERIFY(klicken(f, "btnExport"));
        QCOMPARE(t.meldungen.letzte_nummer(), 31048);
    }

    // The window loads the list as it shows, reports 103 and closes.
    void download_fenster()
    {
        KV_TESTDB(t);
        Testserver server;
        // The answer body holds a title, one club line and ENDE, separated by line breaks.
        server.antwort = "<html><body>Titel<br>4711;TSV Musterdorf (4711) Abt. Judo<br>ENDE</body></html>";
        // The download address points the window at the test server's basis URL.
        Einstellungen ini("[download]\nadresse=" + server.basis().toString().toUtf8() + "\n");
        Umgebung u(t);
        TfrmDownload f(u.k);
        f.setze_wartezeit(100, 300);
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Web-Kommunikation"));
            // The window hides itself after loading; the step waits up to 60 seconds for that,
            // which lets zeige_modal return.
            QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 60000);
        });
        zeige_modal(f);
        QCOMPARE(t.meldungen.letzte_nummer(), 103);
        QVERIFY(teil<QPlainTextEdit>(f, "memText")->toPlainText().contains(QStringLiteral("ENDE")));
        // From '4711;TSV Musterdorf (4711) Abt. Judo' the stored club name is TSV Musterdorf: the
        // number in parentheses and what follows it are not kept.
        QCOMPARE(zeilen_von(t.dm, Sql("select VLNAME from vereinsliste where VLVERB = 'ZQ'")),
                 QStringList({"TSV Musterdorf"}));
    }

    // An empty deletion range stops with 31049, a declined question with 2002.
    void dem_loeschfragen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), 2007, 2009);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"));
        // Alt carries 150 as its last argument, so the range 200 to 300 holds no participant and
        // stops with 31049, while 100 to 300 holds Alt.
        t.starter(QStringLiteral("Alt"), QString(), QStringLiteral("U18"), QStringLiteral("-60"), 150);
        Umgebung u(t);
        TfrmImport_Meldungen_DEM f(u.k);
        teil<QLineEdit>(f, "edtfn")->setText(testdatei(QStringLiteral("dem.csv")));
        teil<QLineEdit>(f, "edtAKID")->setText(QStringLiteral("u18"));
        teil<QCheckBox>(f, "chkLoeschen")->setChecked(true);
        teil<QLineEdit>(f, "edtVon")->setText(QStringLiteral("200"));
        teil<QLineEdit>(f, "edtBis")->setText(QStringLiteral("300"));
        QVERIFY(klicken(f, "btnImport"));
        QCOMPARE(t.meldungen.letzte_nummer(), 31049);

        teil<QLineEdit>(f, "edtVon")->setText(QStringLiteral("100"));
        t.meldungen.antworten = {false};
        QVERIFY(klicken(f, "btnImport"));
        // Declining the deletion gives 2002 and keeps Alt.
        QCOMPARE(t.meldungen.fragen.last(), QStringLiteral("1 von 1 Sätzen löschen"));
        QCOMPARE(t.meldungen.letzte_nummer(), 2002);
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 1);

        t.meldungen.antworten = {true};
        QVERIFY(klicken(f, "btnImport"));
        // The age class typed as u18 is shown back as U18.
        QCOMPARE(text(f, "edtAKID"), QStringLiteral("U18"));
        QVERIFY(protokoll(f).contains(QStringLiteral("1 Sätze gelöscht")));
        QVERIFY(protokoll(f).endsWith(QStringLiteral("Import beendet")));
        // Alt was deleted and the four participants of dem.csv were imported in its place.
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME from starter order by STSTNR")),
                 QStringList({"Adler", "Berg", "Cordes", "Ernst"}));
    }

    // A file of which no line is a participant: the deletion is rolled back
    // and the window says so in a message, not only in the protocol.
    void dem_ohne_import_nichts_geloescht()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), 2007, 2009);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"));
        // Three participants at 100, 150 and 199, all inside the range 100 to 200, so the question
        // counts 3 of 3.
        for (int los : {100, 150, 199})
            t.starter(QStringLiteral("L%1").arg(los), QString(), QStringLiteral("U18"), QStringLiteral("-60"), los);
        QByteArray komma = testdaten(QStringLiteral("dem.csv"));
        // With commas instead of semicolons no line of the sample parses as a participant.
        komma.replace(';', ',');
        Testdatei datei(komma);
        Umgebung u(t);
        TfrmImport_Meldungen_DEM f(u.k);
        teil<QLineEdit>(f, "edtfn")->setText(datei.pfad());
        teil<QLineEdit>(f, "edtAKID")->setText(QStringLiteral("U18"));
        teil<QCheckBox>(f, "chkLoeschen")->setChecked(true);
        teil<QLineEdit>(f, "edtVon")->setText(QStringLiteral("100"));
        teil<QLineEdit>(f, "edtBis")->setText(QStringLiteral("200"));
        t.meldungen.antworten = {true};
        QVERIFY(klicken(f, "btnImport"));
        QCOMPARE(t.meldungen.fragen.last(), QStringLiteral("3 von 3 Sätzen löschen"));
        QCOMPARE(t.meldungen.meldungen.last().text,
                 QStringLiteral("Datei fehlerhaft (19905)\nKeine Zeile der Datei ist ein Teilnehmer (9 Felder, getrennt "
                                "durch \";\", Feld 4 eine Zahl)"));
        // The accepted deletion is undone: all three participants remain.
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 3);
        QVERIFY(protokoll(f).contains(QStringLiteral("nichts gelöscht, keine Daten gespeichert")));
        QVERIFY(!protokoll(f).contains(QStringLiteral("Sätze gelöscht")));
    }
};

QTEST_MAIN(TstAustauschFenster)
#include "tst_austausch_fenster.moc"
