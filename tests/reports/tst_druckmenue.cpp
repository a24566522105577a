// The participant prints reached from the main menu "Drucken" and from the
// clubs window, through the program's own wiring: questions, counts, what goes
// to the printer and what opens as a preview.

#include "core/hilfen.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"
#include "core/ui/sqlgrid.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "masterdata/ui/anbindung.h"
#include "masterdata/ui/vereine_fenster.h"
#include "reports/libreoffice.h"
#include "reports/ui/berichte_anbindung.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/reports/berichtshilfe.h"

#include <QAction>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {

// A test main window wired with the master-data and report connections, so its menu actions reach
// the same handlers as in the program.
struct Programm : TestHauptfenster {
    explicit Programm(TestDatenbank& t)
        : TestHauptfenster(t.daten(), t.dm, t.lw)
    {
        masterdata_anbinden(kontext);
        reports_anbinden(kontext, haupt);
    }

    // Triggers a menu action found by object name. QVERIFY2 records a failure and returns from
    // this helper only when the action is missing or disabled, so the caller carries on after it.
    void menue(const char* name)
    {
        QAction* a = haupt.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }

    // Sets the age-class filter and rereads the participant panel, so the selection-based prints
    // that follow see only that age class.
    void suchen(const QString& akid)
    {
        setze_text(haupt, "edtAuswAKID", akid);
        haupt.pult().daten_lesen();
    }
};

// `vereine` clubs and `klassen` age classes, one participant per club in each
// of the first two age classes (weight classes -60 and -66).
void turnier(TestDatenbank& t, int vereine, int klassen)
{
    t.wettkampf(1, QStringLiteral("Pokal"));
    // Age classes are named U11, U13, U15, … for k = 1, 2, 3, …, so five classes run from U11 to
    // U19.
    for (int k = 1; k <= klassen; ++k)
        t.altersklasse(QStringLiteral("U%1").arg(9 + 2 * k));
    for (int v = 1; v <= vereine; ++v) {
        t.verein(v, QStringLiteral("Verein %1").arg(v), QStringLiteral("BAY"));
        // Each club v gets a U11 participant in -60 and a U13 participant with lot number v. The
        // U13 one goes to -60 for odd v and -66 for even v, so four clubs give two participants in
        // each U13 weight class.
        t.starter(QStringLiteral("Erster%1").arg(v), QStringLiteral("A"), QStringLiteral("U11"), QStringLiteral("-60"), v);
        t.starter(QStringLiteral("Zweiter%1").arg(v), QStringLiteral("B"), QStringLiteral("U13"),
                  v % 2 ? QStringLiteral("-60") : QStringLiteral("-66"), v);
    }
}

// The dark points of the first page of a PDF, drawn small in grey.
int dunkle_punkte(const QString& pdf)
{
    // With -gray and no image-type option, pdftoppm writes a PGM. Because of -singlefile the name
    // carries no page suffix, which is why ".pgm" is appended below.
    QTemporaryDir ordner;
    const QString bild = ordner.filePath(QStringLiteral("seite"));
    // A pdftoppm failure gives -1, which fails any "> n" check for n ≥ -1.
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-gray"),
                                                        QStringLiteral("-singlefile"), pdf, bild})
        != 0)
        return -1;
    const QImage seite(bild + QStringLiteral(".pgm"));
    // Counts pixels darker than mid-grey at 30 dpi. This is enough to tell a blank page from one
    // with content.
    int n = 0;
    for (int y = 0; y < seite.height(); ++y)
        for (int x = 0; x < seite.width(); ++x)
            n += qGray(seite.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

// "Drucker wählen" with its print dialog left on the PDF printer and `datei`.
void pdf_drucker_waehlen(Programm& p, const QString& datei)
{
    ModalSkript skript;
    // The handler runs for the next modal dialog. It switches the print dialog to PDF output into
    // `datei` and marks it accepted, so the run remembers the PDF printer and that file.
    skript.dann([&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        QVERIFY(dialog);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(datei);
        d.setResult(QDialog::Accepted);
    });
    p.menue("mnuDruckerWaehlen");
    // Exactly one dialog, the one named dlgDrucker, may appear.
    QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("dlgDrucker")});
}

// The number-entry dialog answered with `text`, or cancelled.
ModalHandler anzahl(const QString& text)
{
    return [text](QDialog& d) {
        // A null QString (QString()) means cancel, while "" is an empty but non-null answer that
        // is typed in. The data rows depend on this difference.
        if (text.isNull()) {
            d.reject();
            return;
        }
        setze_text(d, "edtFeld", text);
        klick(d, "btnOK");
    };
}

} // namespace

class TstDruckmenue : public QObject {
    Q_OBJECT
private slots:
    // German formatting, so the expected texts such as amounts and lot labels match the printed
    // ones.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // The global data rows added here make every test function run once for each of them.
    void initTestCase_data() { test_engines(); }

    void alle_menuepunkte_sind_angebunden()
    {
        KV_TESTDB(t);
        turnier(t, 1, 1);
        Programm p(t);
        // Every print entry must be enabled once both wirings are done. A missing action would
        // crash on the null pointer rather than fail.
        for (const char* name : {"mnuStartkarteEinzeln", "mnuStartkarteAuswahl", "mnuStartkarteAuswahlA4",
                                 "mnuTeilnehmerNameGewicht", "mnuTeilnehmerProGewichtsklasse", "mnuWiegelistenKomplett",
                                 "mnuWiegelisteBlanko", "mnuStartgeldbelegeKomplett", "mnuStartgeldbelegBlanko",
                                 "mnuListeFinalkaempfe", "mnuListeKampfPlatz3", "mnuUrkundeEinzeln", "mnuUrkundeAuswahl",
                                 "mnuTeamwertung", "mnuMedaillenspiegel"})
            QVERIFY2(p.haupt.aktion(QString::fromLatin1(name))->isEnabled(), name);
    }

    void wiegelisten_komplett_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("los");
        QTest::addColumn<bool>("antwort");
        QTest::addColumn<int>("listen");
        // 12 clubs times 5 age classes gives 60 lists, even though only U11 and U13 have
        // participants. Filtering U13 leaves 12, lot 3 leaves that club's 5, and a lot that is not
        // a number is ignored, giving 60 again.
        QTest::newRow("zwoelf vereine fuenf klassen") << "" << "" << true << 60;
        // Refusing still shows the question with the full count but prints nothing.
        QTest::newRow("abgelehnt") << "" << "" << false << 60;
        QTest::newRow("eine altersklasse") << "U13" << "" << true << 12;
        QTest::newRow("ein verein") << "" << "3" << true << 5;
        QTest::newRow("los keine zahl gilt nicht") << "" << "x" << true << 60;
    }
    void wiegelisten_komplett()
    {
        QFETCH(QString, akid);
        QFETCH(QString, los);
        QFETCH(bool, antwort);
        QFETCH(int, listen);
        KV_TESTDB(t);
        turnier(t, 12, 5);
        Programm p(t);
        QVERIFY(p.starten());
        setze_text(p.haupt, "edtAuswAKID", akid);
        setze_text(p.haupt, "edtAuswLos", los);
        // Queues the answer to the single yes/no question the menu entry asks.
        t.meldungen.antworten = {antwort};
        Druckfang fang;
        p.menue("mnuWiegelistenKomplett");
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Es werden %1 Wiegelisten gedruckt").arg(listen)});
        QCOMPARE(fang.auftraege.size(), antwort ? listen : 0);
        if (!antwort)
            return;
        const QString erste = fang.text(0);
        // Without a filter the first list is U11. The lot is 1 unless lot 3 was filtered,
        // including the "x" row.
        QVERIFY2(erste.contains(QStringLiteral("Wiegeliste ") + (akid.isEmpty() ? QStringLiteral("U11") : akid)),
                 qPrintable(erste));
        QVERIFY2(erste.contains(QStringLiteral("Los-Nr.: ") + (los == QLatin1String("3") ? los : QStringLiteral("1"))),
                 qPrintable(erste));
    }

    void startgeldbelege_blanko_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<int>("seiten");
        // Up to 50 forms are accepted and come as one job with one page each. 51 is refused with
        // message 2005, and a cancelled entry gives neither a message nor a job.
        QTest::newRow("drei") << "3" << QList<int>{} << 3;
        QTest::newRow("fuenfzig") << "50" << QList<int>{} << 50;
        QTest::newRow("einundfuenfzig") << "51" << QList<int>{2005} << 0;
        QTest::newRow("abgebrochen") << QString() << QList<int>{} << 0;
    }
    void startgeldbelege_blanko()
    {
        QFETCH(QString, eingabe);
        QFETCH(QList<int>, meldungen);
        QFETCH(int, seiten);
        KV_TESTDB(t);
        turnier(t, 2, 1);
        Programm p(t);
        QVERIFY(p.starten());
        Druckfang fang;
        ModalSkript skript;
        skript.dann(anzahl(eingabe));
        p.menue("mnuStartgeldbelegBlanko");
        QCOMPARE(t.meldungen.nummern(), meldungen);
        QCOMPARE(fang.auftraege.size(), seiten > 0 ? 1 : 0);
        if (seiten > 0) {
            const QStringList text = fang.seiten(0);
            QCOMPARE(text.size(), seiten);
            // The last page must still end with the amount line, so the final form is complete.
            QVERIFY2(text.last().contains(QStringLiteral("_____________________________________________ Betrag:")),
                     qPrintable(text.last()));
        }
    }

    void startgeldbelege_komplett_einer_je_verein()
    {
        KV_TESTDB(t);
        turnier(t, 3, 1);
        Programm p(t);
        QVERIFY(p.starten());
        Druckfang fang;
        p.menue("mnuStartgeldbelegeKomplett");
        // One receipt job for each club, in club order. The third is for club 3, whose
        // participants carry lot number 3.
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("3 Belege drucken ?")});
        QCOMPARE(fang.auftraege.size(), 3);
        QVERIFY(fang.text(2).contains(QStringLiteral("Verein 3 LosNr. 3")));
    }

    void startkarten_nach_auswahl_data()
    {
        QTest::addColumn<QString>("menue");
        QTest::addColumn<bool>("antwort");
        QTest::addColumn<int>("auftraege");
        // With five clubs and U13 selected there are five cards. Single cards give one job each,
        // while the A4 entry puts all five into one job of two pages.
        QTest::newRow("eine karte je auftrag") << "mnuStartkarteAuswahl" << true << 5;
        QTest::newRow("a4 ein auftrag") << "mnuStartkarteAuswahlA4" << true << 1;
        QTest::newRow("abgelehnt") << "mnuStartkarteAuswahl" << false << 0;
    }
    void startkarten_nach_auswahl()
    {
        QFETCH(QString, menue);
        QFETCH(bool, antwort);
        QFETCH(int, auftraege);
        KV_TESTDB(t);
        turnier(t, 5, 2);
        Programm p(t);
        QVERIFY(p.starten());
        t.lw.drucker_index = 0;
        t.lw.drucker_name = QStringLiteral("Waage");
        p.suchen(QStringLiteral("U13"));
        t.meldungen.antworten = {antwort};
        Druckfang fang;
        p.menue(qPrintable(menue));
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Es werden jetzt 5 Startkarten gedruckt")});
        QCOMPARE(fang.auftraege.size(), auftraege);
        // QStringList(n, s) holds n copies of s, so a refused run expects an empty list.
        QCOMPARE(fang.drucker_namen, QStringList(auftraege, QStringLiteral("Waage")));
        if (auftraege == 1)
            QCOMPARE(fang.seiten(0).size(), 2);
    }

    void leere_auswahl_meldet_9901()
    {
        KV_TESTDB(t);
        turnier(t, 2, 1);
        Programm p(t);
        QVERIFY(p.starten());
        // U99 matches nobody. Each of the five entries must then report 9901 on its own, with no
        // question, no job and no dialog.
        p.suchen(QStringLiteral("U99"));
        Druckfang fang;
        ModalSkript skript;
        for (const char* name : {"mnuStartkarteAuswahl", "mnuStartkarteAuswahlA4", "mnuTeilnehmerNameGewicht",
                                 "mnuListeFinalkaempfe", "mnuListeKampfPlatz3"})
            p.menue(name);
        QCOMPARE(t.meldungen.nummern(), (QList<int>{9901, 9901, 9901, 9901, 9901}));
        QCOMPARE(t.meldungen.fragen, QStringList{});
        QCOMPARE(fang.auftraege.size(), 0);
        QCOMPARE(skript.gezeigt, QStringList{});
    }

    void liste_pro_gewichtsklasse()
    {
        KV_TESTDB(t);
        turnier(t, 4, 2);
        Programm p(t);
        QVERIFY(p.starten());
        // The lower-case "u13" still selects U13. Four clubs split two to -60 and two to -66,
        // giving one job per weight class with two participants each.
        setze_text(p.haupt, "edtAuswAKID", QStringLiteral("u13"));
        Druckfang fang;
        p.menue("mnuTeilnehmerProGewichtsklasse");
        QCOMPARE(fang.auftraege.size(), 2);
        QVERIFY2(fang.text(0).contains(QStringLiteral("2 Teilnehmer Altersklasse U13, Gew.-Kl. -60 ")), qPrintable(fang.text(0)));
        QVERIFY2(fang.text(1).contains(QStringLiteral("2 Teilnehmer Altersklasse U13, Gew.-Kl. -66 ")), qPrintable(fang.text(1)));
        // The weight-class filter field is expected to be empty after the per-class print.
        QCOMPARE(text_von(p.haupt, "edtAuswGEWK"), QString());
    }

    void startkarte_einzeln_als_vorschau()
    {
        KV_TESTDB(t);
        turnier(t, 2, 1);
        Programm p(t);
        QVERIFY(p.starten());
        auto* grid = kind<Sqlgrid>(p.haupt, "grdStarter");
        grid->gehe_zu(grid->finde(QStringLiteral("STNAME"), QStringLiteral("Erster2")));
        const QString stnr = text_von(p.haupt, "edtSTNR");
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("karte.pdf"));
        // Every file question gets `datei` until the hook is reset below, so later tests start
        // without this answer.
        setze_dateiantwort([&](const QString&, const QString&) { return datei; });
        ModalSkript skript;
        // The preview is answered by pressing its PDF button, which writes the card into the
        // answered file, and then closing it.
        skript.dann([](QDialog& d) {
            klick(d, "btnPdf");
            d.accept();
        });
        p.menue("mnuStartkarteEinzeln");
        setze_dateiantwort({});
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmVorschau")});
        const QString text = pdf_seiten(datei).join(QLatin1Char(' ')).simplified();
        QVERIFY2(text.contains(QStringLiteral("Name: Erster2, A")), qPrintable(text));
        // The card prints the start number, a dot and its check digit as one word. For start
        // number n this is " n.d " with d = pruefziffer(n).
        const QString gedruckt = stnr + QLatin1Char('.') + QString::number(pruefziffer(stnr.toInt()));
        QVERIFY2(text.contains(QLatin1Char(' ') + gedruckt + QLatin1Char(' ')), qPrintable(text));
    }

    // "Urkunde (einzeln)": without a document the chooser runs first; a start
    // number that is not a whole number or names nobody prints nothing and
    // says why.
    void urkunde_einzeln_data()
    {
        QTest::addColumn<bool>("mit_dokument");
        QTest::addColumn<QString>("stnr");
        QTest::addColumn<int>("meldung");
        QTest::newRow("kein dokument gewaehlt") << false << "1" << 21006;
        QTest::newRow("start-nr keine zahl") << true << "x" << 9901;
        QTest::newRow("start-nr leer") << true << "" << 9901;
        QTest::newRow("unbekannte start-nr") << true << "999" << 31009;
    }
    void urkunde_einzeln()
    {
        QFETCH(bool, mit_dokument);
        QFETCH(QString, stnr);
        QFETCH(int, meldung);
        // Only the unknown-number row gets as far as LibreOffice, so only that row is skipped
        // without it.
        if (meldung == 31009 && soffice_programm().isEmpty())
            QSKIP("LibreOffice ist nicht installiert (tools/deps.sh installiert es)");
        KV_TESTDB(t);
        turnier(t, 1, 1);
        Programm p(t);
        QVERIFY(p.starten());
        const QString dokument = mit_dokument ? QStringLiteral(KV_DOCS_DIR "/Urkunde_Muster.odt") : QString();
        QString titel;
        // Records the title of the file question and answers with the template, or with nothing
        // for the row without a document.
        setze_dateiantwort([&](const QString& t, const QString&) {
            titel = t;
            return dokument;
        });
        setze_text(p.haupt, "edtSTNR", stnr);
        Druckfang fang;
        p.menue("mnuUrkundeEinzeln");
        setze_dateiantwort({});
        // No document is set at start, so every row must first ask with this title, even the rows
        // that later fail on the start number.
        QCOMPARE(titel, QStringLiteral("Dokument für Urkunden"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(fang.auftraege.size(), 0);
        // The chosen document is kept in the run-time values even when the certificate is then
        // refused.
        QCOMPARE(t.lw.urkunde_dokument, dokument);
    }

    // "Drucker wählen" left on the PDF printer (it has no printer name):
    // "Urkunde (einzeln)" asks for the file and writes the certificate into
    // it; the choice stays for the run.
    void urkunde_einzeln_auf_dem_pdf_drucker()
    {
        if (soffice_programm().isEmpty())
            QSKIP("LibreOffice ist nicht installiert (tools/deps.sh installiert es)");
        KV_TESTDB(t);
        turnier(t, 1, 1);
        Programm p(t);
        QVERIFY(p.starten());
        QTemporaryDir ordner;
        // Choosing the PDF printer must set drucker_pdf. The certificate then asks for a target
        // file instead of printing.
        pdf_drucker_waehlen(p, ordner.filePath(QStringLiteral("druck.pdf")));
        QVERIFY(t.lw.drucker_pdf);
        // A preset document skips the chooser, so the only file question is the PDF target.
        t.lw.urkunde_dokument = QStringLiteral(KV_DOCS_DIR "/Urkunde_Muster.odt");
        auto* grid = kind<Sqlgrid>(p.haupt, "grdStarter");
        grid->gehe_zu(grid->finde(QStringLiteral("STNAME"), QStringLiteral("Erster1")));
        const QString ziel = ordner.filePath(QStringLiteral("urkunde erster.pdf"));
        QStringList gefragt;
        setze_dateiantwort([&](const QString& titel, const QString& vorschlag) {
            gefragt << titel << vorschlag;
            return ziel;
        });
        p.menue("mnuUrkundeEinzeln");
        setze_dateiantwort({});
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        // The proposed name is "Urkunden.pdf" in the folder of the PDF file chosen before.
        QCOMPARE(gefragt, (QStringList{QStringLiteral("Drucken in PDF-Datei"), ordner.filePath(QStringLiteral("Urkunden.pdf"))}));
        // the certificate travels as a picture of LibreOffice's page
        QCOMPARE(pdf_seiten(ziel).size(), 1);
        // The page is a picture, so its text cannot be read back. More than 100 dark points at 30
        // dpi shows that the certificate was really drawn.
        QVERIFY2(dunkle_punkte(ziel) > 100, "die Seite ist leer");
    }

    // Printing at once on a printer that is not there names the printer (or
    // says that there is none) and never reports a damaged file; a PDF file
    // that cannot be written names the file. Nothing is printed.
    void druckfehler_nennen_die_ursache_data()
    {
        QTest::addColumn<QString>("drucker");   // "PDF" for the PDF printer
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("text");
        QTest::newRow("Drucker gibt es nicht") << "KV_Drucker_fehlt" << 31093
                                               << "Drucker nicht bereit (31093)\nDen Drucker „KV_Drucker_fehlt“ gibt es nicht.";
        QTest::newRow("kein Drucker eingerichtet") << "" << 31093
                                                   << "Drucker nicht bereit (31093)\nEs ist kein Drucker eingerichtet.";
        QTest::newRow("PDF-Ordner fehlt") << "PDF" << 31094
                                          << "PDF-Datei kann nicht geschrieben werden (31094)\nDie Datei „karten.pdf“";
    }
    void druckfehler_nennen_die_ursache()
    {
        QFETCH(QString, drucker);
        QFETCH(int, meldung);
        QFETCH(QString, text);
        // The "no printer" row only holds on a machine with no default printer.
        if (drucker.isEmpty() && !QPrinterInfo::defaultPrinterName().isEmpty())
            QSKIP("Dieser Rechner hat einen Drucker");
        KV_TESTDB(t);
        turnier(t, 2, 1);
        Programm p(t);
        QVERIFY(p.starten());
        QTemporaryDir ordner;
        // The PDF row chooses the PDF printer, a named row sets a printer that does not exist, and
        // the empty row leaves the printer unset.
        if (drucker == QLatin1String("PDF"))
            pdf_drucker_waehlen(p, ordner.filePath(QStringLiteral("druck.pdf")));
        else if (!drucker.isEmpty())
            t.lw.drucker_name = drucker;
        if (!drucker.isEmpty())
            t.lw.drucker_index = 0;
        // The file lies in a folder that does not exist, so the PDF row cannot write it.
        const QString fehlt = ordner.filePath(QStringLiteral("fehlt/karten.pdf"));
        setze_dateiantwort([&](const QString&, const QString&) { return fehlt; });
        t.meldungen.antworten = {true};
        p.menue("mnuStartkarteAuswahlA4");
        setze_dateiantwort({});
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        // Only the start of the text is compared. For the PDF row it stops after the file name,
        // which is what the message must name.
        QVERIFY2(t.meldungen.meldungen.first().text.startsWith(text), qPrintable(t.meldungen.meldungen.first().text));
        // The failing print must not leave a file behind.
        QVERIFY(!QFileInfo::exists(fehlt));
    }

    // The preview's "&Drucken" presets the PDF printer in the print dialog,
    // with a file named for the print beside the one chosen before.
    void vorschau_druckt_auf_den_pdf_drucker()
    {
        KV_TESTDB(t);
        turnier(t, 2, 1);
        Programm p(t);
        QVERIFY(p.starten());
        QTemporaryDir ordner;
        pdf_drucker_waehlen(p, ordner.filePath(QStringLiteral("druck.pdf")));
        auto* grid = kind<Sqlgrid>(p.haupt, "grdStarter");
        grid->gehe_zu(grid->finde(QStringLiteral("STNAME"), QStringLiteral("Erster2")));
        QString vorgeschlagen;
        ModalSkript skript;
        // The first dialog is the preview, whose print button opens the print dialog checked by
        // the second handler.
        skript.dann([](QDialog& d) { klick(d, "btnDrucken"); d.accept(); });
        skript.dann([&](QDialog& d) {
            auto* dialog = qobject_cast<QPrintDialog*>(&d);
            QVERIFY(dialog);
            QCOMPARE(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
            vorgeschlagen = dialog->printer()->outputFileName();
            d.setResult(QDialog::Accepted);
        });
        p.menue("mnuStartkarteEinzeln");
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmVorschau"), QStringLiteral("dlgDrucken")}));
        // The print dialog proposes a file named for the print, in the folder of the file chosen
        // before.
        QCOMPARE(vorgeschlagen, ordner.filePath(QStringLiteral("Wiegekarte.pdf")));
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
        // Accepting the print dialog writes the card into the proposed file.
        const QString text = pdf_seiten(vorgeschlagen).join(QLatin1Char(' ')).simplified();
        QVERIFY2(text.contains(QStringLiteral("Name: Erster2, A")), qPrintable(text));
    }

    void vereinsfenster_quittung_und_wiegelisten()
    {
        KV_TESTDB(t);
        turnier(t, 3, 4);
        Programm p(t);
        QVERIFY(p.starten());
        t.lw.auswahl_key.clear();
        TfrmVereine vereine(p.kontext);
        auto* grid = vereine.findChild<Sqlgrid*>();
        QVERIFY(grid);
        // Selects the club with lot number 2, which is the basis for both buttons.
        grid->gehe_zu(grid->finde(QStringLiteral("VELOS"), QStringLiteral("2")));
        auto* quittung = kind<QPushButton>(vereine, "btnQuittung");
        auto* wiegelisten = kind<QPushButton>(vereine, "btnWiegelisten");
        QVERIFY(quittung->isEnabled());
        QVERIFY(wiegelisten->isEnabled());

        Druckfang fang;
        wiegelisten->click();
        // Four age classes give four lists for club 2, even where it has nobody. The fourth is
        // U17.
        QCOMPARE(fang.auftraege.size(), 4);
        QVERIFY2(fang.text(3).contains(QStringLiteral("Wiegeliste U17")), qPrintable(fang.text(3)));
        QVERIFY(fang.text(3).contains(QStringLiteral("Verein 2/BAY")));
        // The main window's age-class filter also limits this button, so the next click adds a
        // single U13 list.
        setze_text(p.haupt, "edtAuswAKID", QStringLiteral("U13"));
        wiegelisten->click();
        QCOMPARE(fang.auftraege.size(), 5);
        QVERIFY(fang.text(4).contains(QStringLiteral("Zweiter2 B")));

        ModalSkript skript;
        // The receipt opens as a preview with this title, not as a direct print.
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Vorschau Startgeldbeleg"));
            d.accept();
        });
        quittung->click();
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmVorschau")});
        QCOMPARE(t.meldungen.nummern(), QList<int>{});
    }
};

// QTEST_MAIN creates the application object that the windows and print dialogs need, then runs
// every slot.
QTEST_MAIN(TstDruckmenue)
#include "tst_druckmenue.moc"
