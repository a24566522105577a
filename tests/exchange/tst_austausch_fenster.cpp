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
        QVERIFY(klicken(f, "btnPruefen"));
        QCOMPARE(t.meldungen.letzte_nummer(), 9901);
        teil<QLineEdit>(f, "edtLOS")->setText(QStringLiteral("99 "));
        QVERIFY(klicken(f, "btnImport"));
        QCOMPARE(t.meldungen.letzte_nummer(), 21005);
        QVERIFY(!teil<QTableWidget>(f, "grdImport")->isVisibleTo(&f));
        teil<QLineEdit>(f, "edtLOS")->clear();
        teil<QLineEdit>(f, "edtfn")->setText(testdatei(QStringLiteral("meldungen_1252.csv")));
        QVERIFY(klicken(f, "btnImport"));
        auto* grid = teil<QTableWidget>(f, "grdImport");
        QVERIFY(grid->isVisibleTo(&f));
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Alterskl."));
        QVERIFY(protokoll(f).contains(QStringLiteral("5 Sätze importiert")));

        QVERIFY(klicken(f, "btnPruefen"));
        QCOMPARE(protokoll(f), QStringLiteral("Zeile 5: Fehler bei Name"));
        grid->item(4, 3)->setText(QStringLiteral("Nachname"));   // the user corrects the cell
        QVERIFY(klicken(f, "btnSpeichern"));
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(protokoll(f).contains(QStringLiteral("5 Sätze gespeichert")));
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 5);
    }

    // "neu" creates the competition and makes it the loaded one; no file: 303.
    void import_wettkampf_fenster()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Umgebung u(t);
        {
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
        Dateiwahl keine{QString()};
        t.lw.auswahl_key = t.lw.akt_wknr;
        TfrmImportWettkampf f(u.k);
        ModalSkript skript;
        skript.dann([](QDialog& d) { d.reject(); });
        zeige_modal(f);
        QCOMPARE(t.meldungen.letzte_nummer(), 303);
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
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
        alt.close();

        t.meldungen.antworten = {false};
        export_wettkampf(u.k, nullptr, QStringLiteral("*"));
        QCOMPARE(t.meldungen.fragen, QStringList({"Datei existiert - Überschreiben ?"}));
        QCOMPARE(testdaten_aus(pfad), QByteArray("alt"));

        t.meldungen.antworten = {true};
        export_wettkampf(u.k, nullptr, QStringLiteral("*"));
        QCOMPARE(t.meldungen.letzte_nummer(), 101);
        const QStringList zeilen = text_zeilen(testdaten_aus(pfad));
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
        server.antwort = "<html><body>Titel<br>4711;TSV Musterdorf (4711) Abt. Judo<br>ENDE</body></html>";
        Einstellungen ini("[download]\nadresse=" + server.basis().toString().toUtf8() + "\n");
        Umgebung u(t);
        TfrmDownload f(u.k);
        f.setze_wartezeit(100, 300);
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Web-Kommunikation"));
            QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 60000);
        });
        zeige_modal(f);
        QCOMPARE(t.meldungen.letzte_nummer(), 103);
        QVERIFY(teil<QPlainTextEdit>(f, "memText")->toPlainText().contains(QStringLiteral("ENDE")));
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
        QCOMPARE(t.meldungen.fragen.last(), QStringLiteral("1 von 1 Sätzen löschen"));
        QCOMPARE(t.meldungen.letzte_nummer(), 2002);
        QCOMPARE(zeilen_zahl(t.dm, QStringLiteral("starter")), 1);

        t.meldungen.antworten = {true};
        QVERIFY(klicken(f, "btnImport"));
        QCOMPARE(text(f, "edtAKID"), QStringLiteral("U18"));
        QVERIFY(protokoll(f).contains(QStringLiteral("1 Sätze gelöscht")));
        QVERIFY(protokoll(f).endsWith(QStringLiteral("Import beendet")));
        QCOMPARE(zeilen_von(t.dm, Sql("select STNAME from starter order by STSTNR")),
                 QStringList({"Adler", "Berg", "Cordes", "Ernst"}));
    }
};

QTEST_MAIN(TstAustauschFenster)
#include "tst_austausch_fenster.moc"
