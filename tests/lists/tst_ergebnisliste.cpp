// Results of an age class: the place limit compared as text, tie-break and
// friendly-fight classes left out, the weight class printed once per class,
// the export and evaluation files (code page, CR LF, overwrite question,
// files that cannot be written) and wins that count only real opponents.
#include "core/einstellungen.h"
#include "core/ui/bericht.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"
#include "lists/ergebnisliste.h"
#include "lists/ui/tfrmaufruf_ergliste.h"
#include "tests/lists/fensterhilfen.h"
#include "tests/masterdata/pdftext.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// U18: -66 with places 1., 2., 3.1, 3.2, 5.1 and one without; -73 with 1.;
// the tie-break class -66#1 with 1.; U15 -40 with 1.
QList<int> ergebnisse_anlegen(TestDatenbank& t)
{
    // The competition's name, its date and the place set on the next line make up the title lines
    // that bericht_klasse_einmal and drucken check.
    t.wettkampf(1, QStringLiteral("Landesmeisterschaft"), 20260510);
    t.ausfuehren(Sql("update wettkampf set WKORT = 'Hansestadt' where WKWKNR = 1"));
    // The current competition number is kept as text; the window tests below work on competition 1
    // through it.
    t.lw.akt_wknr = QStringLiteral("1");
    t.altersklasse(QStringLiteral("U18"));
    t.altersklasse(QStringLiteral("U15"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-73"), 3);
    // The tie-break class gets the same sort value as -66, yet platzgrenze and drucken expect its
    // winner to be left out although his place is "1.".
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66#1"), 2);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-40"), 1);
    t.verein(1, QStringLiteral("JC Süd"), QStringLiteral("NJV"));
    // A club without association: its participants show only the club name in the report and
    // export, and an empty association column in the evaluation.
    t.verein(2, QStringLiteral("TSV Nord"), QString());
    QList<int> nr;
    // Each entry holds surname, weight class, place text, club lot number and age class; lot 1 is
    // the club with association, lot 2 the one without.
    const QList<std::tuple<const char*, const char*, const char*, int, const char*>> starter{
        {"Müller", "-66", "3.2", 1, "U18"}, {"Schmidt", "-66", "1.", 2, "U18"}, {"Weber", "-66", "5.1", 1, "U18"},
        {"Fischer", "-66", "2.", 1, "U18"}, {"Becker", "-66", "3.1", 2, "U18"}, {"Koch", "-66", "", 1, "U18"},
        {"Wolf", "-73", "1.", 1, "U18"},    {"Braun", "-66#1", "1.", 1, "U18"}, {"Klein", "-40", "1.", 1, "U15"}};
    for (const auto& [name, gewk, platz, los, akid] : starter) {
        // Every participant gets the first name "Jan" and the year 2009, which is why the report
        // and evaluation rows differ only in surname, club and place.
        const int s = t.starter(QString::fromUtf8(name), QStringLiteral("Jan"), QString::fromLatin1(akid),
                                QString::fromLatin1(gewk), los, 2009);
        // The place text goes straight into STPLTZ without any fights, so the results read back
        // depend only on these texts; the empty text leaves one -66 participant without place.
        t.ausfuehren(Sql("update starter set STPLTZ = ? where STWKNR = 1 and STSTNR = ?", {QString::fromLatin1(platz), s}));
        // nr keeps the table's order, so nr[i] is the i-th entry above; auswertung builds its
        // fights on these indexes.
        nr << s;
    }
    return nr;
}

// One text per selected row, class, place and surname, so a data row can compare the whole
// selection and its order at once.
QStringList auswahl(const QList<Ergebniszeile>& zeilen)
{
    QStringList t;
    for (const Ergebniszeile& z : zeilen)
        t << z.gewk + QLatin1Char(' ') + z.platz + QLatin1Char(' ') + z.name;
    return t;
}

// An unreadable or missing file gives an empty array, which then differs from the expected bytes
// instead of stopping the test.
QByteArray lesen(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstErgebnisliste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    // Points the settings at a file that does not exist, so each test starts without settings;
    // export_datei relies on this for Windows-1252, and cleanup also drops its file answer.
    void init() { setze_ini_datei(QStringLiteral("/nonexistent/korvalis.ini")); }
    void cleanup()
    {
        setze_ini_datei(QString());
        setze_dateiantwort({});
    }

    void platzgrenze_data()
    {
        QTest::addColumn<QString>("grenze");
        QTest::addColumn<QStringList>("zeilen");
        // Limit 3: "5.1", the place-less participant, the tie-break class and U15 all drop out,
        // leaving both third places.
        QTest::newRow("3") << "3"
                           << QStringList{"-66 1. Schmidt", "-66 2. Fischer", "-66 3.1 Becker", "-66 3.2 Müller",
                                          "-73 1. Wolf"};
        // compared as text: "2." sorts after "10zz"
        QTest::newRow("10") << "10 " << QStringList{"-66 1. Schmidt", "-73 1. Wolf"};
        // "5.1" is kept although as plain text it sorts above "5".
        QTest::newRow("5") << "5" << QStringList{"-66 1. Schmidt", "-66 2. Fischer", "-66 3.1 Becker",
                                                 "-66 3.2 Müller", "-66 5.1 Weber", "-73 1. Wolf"};
    }

    void platzgrenze()
    {
        QFETCH(QString, grenze);
        QFETCH(QStringList, zeilen);
        KV_TESTDB(t);
        ergebnisse_anlegen(t);
        // The result is optional; the QVERIFY below fails the test when nothing could be read.
        const auto e = ergebnisse_lesen(t.dm, 1, QStringLiteral("U18"), grenze);
        QVERIFY(e);
        QCOMPARE(auswahl(*e), zeilen);
    }

    // Two third places: the weight class is printed once, on its first row.
    void bericht_klasse_einmal()
    {
        KV_TESTDB(t);
        ergebnisse_anlegen(t);
        const auto e = ergebnisse_lesen(t.dm, 1, QStringLiteral("U18"), QStringLiteral("3"));
        const QList<QStringList> zeilen = ergebnis_berichtszeilen(*e);
        // Five rows for limit 3: four in -66 and one in -73.
        QCOMPARE(zeilen.size(), 5);
        QCOMPARE(zeilen.at(0), (QStringList{"-66", "1.", "Jan Schmidt", "TSV Nord", "2009"}));
        // Third places print as "3." without the sub-number, and the class cell is empty after the
        // class's first row.
        QCOMPARE(zeilen.at(2), (QStringList{"", "3.", "Jan Becker", "TSV Nord", "2009"}));
        // The club column joins club and association with "/" when the club has one.
        QCOMPARE(zeilen.at(3), (QStringList{"", "3.", "Jan Müller", "JC Süd/NJV", "2009"}));
        QCOMPARE(zeilen.at(4).first(), QStringLiteral("-73"));
        QCOMPARE(ergebnis_titel(t.dm, 1, QStringLiteral("U18")),
                 (QStringList{"Landesmeisterschaft", "Am 10.05.2026 in Hansestadt", "U18"}));
    }

    // The window's preview and print: the report as the printer gets it.
    void drucken()
    {
        KV_TESTDB(t);
        ergebnisse_anlegen(t);
        // Umgebung wraps the test database for the window; the window is shown so the clicks below
        // reach its buttons.
        Umgebung u(t);
        TfrmAufruf_ErgListe f(u.k);
        f.show();
        QTemporaryDir ordner;
        const QString pdf = ordner.filePath(QStringLiteral("ergebnisse.pdf"));
        // The step runs on the next modal dialog: it must be the print dialog, which is switched
        // to PDF output in the temporary folder and accepted, so the print ends up in a file that
        // is read back below.
        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            auto* p = qobject_cast<QPrintDialog*>(&d);
            QVERIFY(p);
            p->printer()->setOutputFormat(QPrinter::PdfFormat);
            p->printer()->setOutputFileName(pdf);
            d.setResult(QDialog::Accepted);
        });
        QCOMPARE(text(f, "edtPLTZ"), QStringLiteral("3"));
        // "U1" is part of both U18 and U15; printing refuses with message 31002 and no dialog
        // appears.
        tippen(f, "edtAKID", QStringLiteral("U1"));  // several classes contain it
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
        QVERIFY(skript.gezeigt.isEmpty());
        // Lower case and a trailing space are accepted and the field is normalised to "U18" before
        // the print dialog opens.
        tippen(f, "edtAKID", QStringLiteral("u18 "));
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(text(f, "edtAKID"), QStringLiteral("U18"));
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("dlgDrucken")});
        const QString text = pdf_seiten(pdf).join(QString());
        for (const char* s : {"Landesmeisterschaft", "Am 10.05.2026 in Hansestadt", "Gew.-Klasse", "Jahrgang",
                              "Jan Becker", "JC Süd/NJV"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        // Exactly one "-66": the class prints on its first row only, and "-66#1" does not appear,
        // since it would also contain "-66".
        QCOMPARE(text.count(QStringLiteral("-66")), 1);
        // The tie-break winner and the fifth place are both missing at limit 3.
        QVERIFY(!text.contains(QStringLiteral("Braun")) && !text.contains(QStringLiteral("Weber")));
    }

    void export_datei()
    {
        KV_TESTDB(t);
        ergebnisse_anlegen(t);
        Umgebung u(t);
        TfrmAufruf_ErgListe f(u.k);
        f.show();
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("ergebnis"));
        // The file dialog answers with a path without extension; the export adds ".txt".
        setze_dateiantwort([&](const QString&, const QString&) { return datei; });
        tippen(f, "edtAKID", QStringLiteral("U18"));
        QVERIFY(klicken(f, "btnExport"));
        // Exactly one message, 101, and no error.
        QCOMPARE(t.meldungen.nummern(), QList<int>{101});
        // the default extension; Windows-1252 with CR LF
        const QByteArray erwartet = QByteArray("Gew.;Pl.;Name des Judoka;Verein/Verb.\r\n"
                                               "-66;1.;Jan Schmidt;TSV Nord\r\n"
                                               " ;2.;Jan Fischer;JC S\xfc" "d/NJV\r\n"
                                               " ;3.;Jan Becker;TSV Nord\r\n"
                                               " ;3.;Jan M\xfcller;JC S\xfc" "d/NJV\r\n"
                                               "-73;1.;Jan Wolf;JC S\xfc" "d/NJV\r\n");
        // Class text on the first row of a class only, a single space on the rows after it, byte
        // 0xFC for the umlaut, and the participants beyond limit 3 left out.
        QCOMPARE(lesen(datei + QStringLiteral(".txt")), erwartet);

        // an existing file stays when the question is answered "no"
        t.meldungen.leeren();
        t.meldungen.antworten = {false};
        // The export is replaced by a file holding "alt", so an overwrite shows up as changed
        // content.
        QFile::remove(datei + QStringLiteral(".txt"));
        QFile alt(datei + QStringLiteral(".txt"));
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alt");
        alt.close();
        QVERIFY(klicken(f, "btnExport"));
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Datei existiert - Überschreiben ?")});
        QCOMPARE(lesen(datei + QStringLiteral(".txt")), QByteArray("alt"));
        // Answered "yes", the same export overwrites the file with the expected bytes.
        t.meldungen.antworten = {true};
        QVERIFY(klicken(f, "btnExport"));
        QCOMPARE(lesen(datei + QStringLiteral(".txt")), erwartet);

        // UTF-8 when the settings ask for it
        QFile ini(ordner.filePath(QStringLiteral("korvalis.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // A settings file in the temporary folder selects UTF-8, so the umlaut becomes the two
        // bytes C3 BC checked below.
        ini.write("[Export]\nkodierung=UTF-8\n");
        ini.close();
        setze_ini_datei(ini.fileName());
        QVERIFY(klicken(f, "btnExport"));
        QVERIFY(lesen(datei + QStringLiteral(".txt")).contains("S\xc3\xbc" "d"));

        // a folder that does not exist: a message, nothing written
        t.meldungen.leeren();
        // The answer points into a folder that is missing: one message of kind "F" that names the
        // path.
        setze_dateiantwort([&](const QString&, const QString&) { return ordner.filePath(QStringLiteral("fehlt/x.txt")); });
        QVERIFY(klicken(f, "btnExport"));
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().art, QStringLiteral("F"));
        QVERIFY(t.meldungen.meldungen.first().text.contains(QStringLiteral("fehlt/x.txt")));
    }

    // Wins count real opponents only; tie-break classes stay in, "ohne" not.
    void auswertung()
    {
        KV_TESTDB(t);
        const QList<int> nr = ergebnisse_anlegen(t);
        // A class "ohne" with one participant; the last check expects him absent from the
        // evaluation.
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("ohne"), 9);
        t.starter(QStringLiteral("Ohne"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("ohne"), 1);
        // Schmidt beat Fischer and Becker; Müller won twice against byes
        const auto kampf = [&](int lpos, int blau, int weis, int sieger) {
            t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, "
                             "WLSTAT, WLSORT) values (1, 'U18', '-66', 'DOPPELKO16', ?, ?, ?, ?, 5, ?)",
                             {lpos, sieger, blau, weis, lpos}));
        };
        // nr[1] beats nr[3] and, at position 4, nr[4]: two wins.
        kampf(1, nr[1], nr[3], nr[1]);
        // nr[0] wins against 0 on white and then on blue; the expected 0 wins show a fight against
        // 0 does not count.
        kampf(2, nr[0], 0, nr[0]);
        kampf(3, 0, nr[0], nr[0]);
        kampf(4, nr[4], nr[1], nr[1]);
        // Position 1001 is a slot row with status 9, not a fight, so it adds nothing to nr[1]'s
        // two wins.
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, WLSORT) "
                         "values (1, 'U18', '-66', 'DOPPELKO16', 1001, ?, 9, 1001)",
                         {nr[1]}));
        const auto zeilen = auswertung_zeilen(t.dm, 1, QStringLiteral("U18"));
        QVERIFY(zeilen);
        QCOMPARE(zeilen->first(), QStringLiteral("Altersklasse; Gewicht; Name; Vorname; Verein; Verband; Platz; Siege"));
        // Header plus six -66, one -73 and one -66#1 participant: no place limit applies here,
        // while U15 and "ohne" stay out.
        QCOMPARE(zeilen->size(), 1 + 8);
        QVERIFY(zeilen->contains(QStringLiteral("U18;-66;Schmidt;Jan;TSV Nord;;1.;2")));
        QVERIFY(zeilen->contains(QStringLiteral("U18;-66;Müller;Jan;JC Süd;NJV;3.;0")));
        QVERIFY(zeilen->contains(QStringLiteral("U18;-66;Koch;Jan;JC Süd;NJV;;0")));
        QVERIFY(zeilen->contains(QStringLiteral("U18;-66#1;Braun;Jan;JC Süd;NJV;1.;0")));
        // The first data row belongs to nr[4], whose place 3.1 is printed as "3.", and whose club
        // without association leaves the association column empty.
        QCOMPARE(zeilen->at(1), QStringLiteral("U18;-66;Becker;Jan;TSV Nord;;3.;0"));
        QVERIFY(!zeilen->join(QLatin1Char('\n')).contains(QStringLiteral("Ohne")));
    }
};

QTEST_MAIN(TstErgebnisliste)
#include "tst_ergebnisliste.moc"
