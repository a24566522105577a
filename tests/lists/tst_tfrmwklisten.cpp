// The list window driven through its controls, offscreen: the system choice
// that follows the participant count, "&Drucken" with its checks, tie-break
// classes, and "Alle drucken".

#include "core/einstellungen.h"
#include "core/ui/modal.h"
#include "lists/listenerzeugung.h"
#include "lists/ui/listenvorschau.h"
#include "lists/ui/tfrmwklisten.h"
#include "tests/lists/fensterhilfen.h"
#include "tests/masterdata/pdftext.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The order in which systeme lists the buttons; mid(2) drops the "rb" prefix from each name.
const QStringList systemknoepfe{QStringLiteral("rbJeder"), QStringLiteral("rbBestOf3"), QStringLiteral("rbPool8"),
                                QStringLiteral("rbDoppelKO16"), QStringLiteral("rbDoppelKO32"), QStringLiteral("rbKO32"),
                                QStringLiteral("rbDoppelKO64"), QStringLiteral("rbKO64"), QStringLiteral("rbKO128")};

// U15 with -40 (n participants), -46 (none), "ohne" (two), a tie-break class
// and -55 (two).
void turnier(TestDatenbank& t, int n)
{
    // Builds tournament 1 with one age class and five weight classes in sort order 1 to 5.
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U15"));
    int sort = 0;
    for (const char* gewk : {"-40", "-46", "ohne", "-50#A", "-55"})
        t.gewichtsklasse(QStringLiteral("U15"), QString::fromLatin1(gewk), ++sort);
    t.verein(1, QStringLiteral("JC"), QStringLiteral("N"));
    // Adds anzahl starters S0, S1, … of club 1 to the given weight class.
    auto starter = [&](const char* gewk, int anzahl) {
        for (int i = 0; i < anzahl; ++i)
            t.starter(QStringLiteral("S%1").arg(i), QStringLiteral("v"), QStringLiteral("U15"),
                      QString::fromLatin1(gewk), 1);
    };
    starter("-40", n);
    starter("ohne", 2);
    starter("-55", 2);
    starter("-50#A", 3);
}

// The enabled system buttons and the one checked.
QString systeme(QWidget& f)
{
    // The result reads "enabled names / checked name", for instance " / " when every button is
    // disabled and none is checked.
    QStringList aktiv;
    QString gewaehlt;
    for (const QString& name : systemknoepfe) {
        auto* r = teil<QRadioButton>(f, qPrintable(name));
        if (r->isEnabled())
            aktiv << name.mid(2);
        if (r->isChecked())
            gewaehlt = name.mid(2);
    }
    return aktiv.join(QLatin1Char(' ')) + QStringLiteral(" / ") + gewaehlt;
}

void ankreuzen(QWidget& f, const char* name)
{
    // setChecked changes the state without the clicked signal that a mouse click sends.
    teil<QCheckBox>(f, name)->setChecked(true);
}

int listenzeilen(TestDatenbank& t, const QString& gewk)
{
    // Counts rows by weight class alone; the tournament built by turnier has a single age class.
    return t.dm.wert(Sql("select count(*) from wk_liste where WLGEWK = ?", {gewk}))->toInt();
}

// Answers the dialogs of printing: a preview is recorded as its job's title
// and the part names of its sheets; the print dialog chooses a PDF file.
struct Druckaufzeichnung {
    QStringList auftraege;
    // The directory and the PDF in it are removed when the recording is destroyed.
    QTemporaryDir ordner;
    // ordner is declared first and so constructed first; swapping the two fields would take a path
    // from a directory not yet built.
    QString pdf = ordner.filePath(QStringLiteral("alle.pdf"));
    ModalSkript skript;
    Druckaufzeichnung()
    {
        // The same handler is added eight times with dann; it tells previews and print dialogs
        // apart by type and leaves any other dialog alone.
        for (int i = 0; i < 8; ++i)
            skript.dann([this](QDialog& d) {
                if (auto* v = qobject_cast<TfrmListenvorschau*>(&d)) {
                    QStringList teile;
                    for (const Druckblatt& b : v->auftrag().blaetter)
                        teile << b.teil;
                    // One entry per preview: "Wettkampfliste_U15_-40: " has no part names, "…:
                    // Trostrunde|Finalrunde" has two sheets.
                    auftraege << v->auftrag().titel + QStringLiteral(": ") + teile.join(QLatin1Char('|'));
                } else if (auto* p = qobject_cast<QPrintDialog*>(&d)) {
                    // The print goes to the PDF file instead of a printer, and the dialog is
                    // marked as accepted.
                    p->printer()->setOutputFormat(QPrinter::PdfFormat);
                    p->printer()->setOutputFileName(pdf);
                    d.setResult(QDialog::Accepted);
                }
            });
    }
};

} // namespace

class TstTfrmWKListen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // Each test reads its settings from a path that does not exist; cleanup sets the path back to
    // empty.
    void init() { setze_ini_datei(QStringLiteral("/nonexistent/korvalis.ini")); }
    void cleanup() { setze_ini_datei(QString()); }

    void oeffnen_ohne_klasse()
    {
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Drucken Wettkampflisten"));
        QCOMPARE(text(f, "edtAKID"), QString());
        QCOMPARE(systeme(f), QStringLiteral(" / "));
        QVERIFY(teil<QRadioButton>(f, "rbAuto")->isEnabled());
        // Enter in the weight class completes it and counts its participants
        tippen(f, "edtAKID", QStringLiteral("u15"));
        tippen(f, "edtGEWK", QStringLiteral("40"));
        // Return turns "40" into "-40" and fills the participant count.
        QTest::keyClick(f.edtGEWK, Qt::Key_Return);
        QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-40"));
        QCOMPARE(text(f, "edtANZA"), QStringLiteral("3"));
        // With three participants BestOf3 and Pool8 stay disabled and Jeder is chosen.
        QCOMPARE(systeme(f), QStringLiteral("Jeder DoppelKO16 DoppelKO32 KO32 DoppelKO64 KO64 KO128 / Jeder"));
        // a new age class empties weight class and count
        tippen(f, "edtAKID", QStringLiteral("U1"));
        QCOMPARE(text(f, "edtGEWK"), QString());
        QCOMPARE(text(f, "edtANZA"), QString());
        QCOMPARE(systeme(f), QStringLiteral(" / "));
    }

    // A check box clicked while the weight class is empty: nobody typed one,
    // so there is nothing to check; typed wrong, 31003 comes once and the
    // focus goes back to the field.
    void kaestchen_bei_leerer_gewichtsklasse()
    {
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.show();
        // Focus moves only inside an active window, so the focus checks below depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        tippen(f, "edtAKID", QStringLiteral("U15"));
        f.edtGEWK->setFocus();
        QCheckBox* neu = teil<QCheckBox>(f, "chkNew");
        // The weight class is still empty: no message, the box gets checked and keeps the focus.
        QTest::mouseClick(neu, Qt::LeftButton);
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QVERIFY(neu->isChecked());
        QCOMPARE(QApplication::focusWidget(), neu);

        f.edtGEWK->setFocus();
        // "x" names no weight class of U15.
        QTest::keyClicks(f.edtGEWK, QStringLiteral("x"));
        QTest::mouseClick(neu, Qt::LeftButton);
        QCOMPARE(t.meldungen.nummern(), QList<int>{31003});
        QCOMPARE(QApplication::focusWidget(), f.edtGEWK);
    }

    void systeme_nach_anzahl_data()
    {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("systeme");
        // Six participants enable Pool8 and preselect it; among these rows BestOf3 is enabled only
        // with two.
        QTest::newRow("6: Pool vorgewählt") << 6
            << QStringLiteral("Jeder Pool8 DoppelKO16 DoppelKO32 KO32 DoppelKO64 KO64 KO128 / Pool8");
        QTest::newRow("2") << 2
            << QStringLiteral("Jeder BestOf3 DoppelKO16 DoppelKO32 KO32 DoppelKO64 KO64 KO128 / Jeder");
        // Zero participants disable every system and check none.
        QTest::newRow("0") << 0 << QStringLiteral(" / ");
    }

    void systeme_nach_anzahl()
    {
        QFETCH(int, anzahl);
        QFETCH(QString, systeme);
        KV_TESTDB(t);
        turnier(t, anzahl);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.setze_klasse(QStringLiteral("U15"), QStringLiteral("-40"));
        f.show();
        QCOMPARE(text(f, "edtANZA"), QString::number(anzahl));
        // The fetched QString named systeme hides the helper function, hence the scope operator.
        QCOMPARE(::systeme(f), systeme);
    }

    void drucken_data()
    {
        QTest::addColumn<QStringList>("kreuze");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QStringList>("auftraege");
        QTest::addColumn<int>("zeilen");
        // Each row gives the boxes to tick, the system to choose, the expected messages, the
        // previews and the wk_liste rows of -40 afterwards.
        QTest::newRow("Hauptrunde") << QStringList{QStringLiteral("chkHauptrunde")} << QString() << QList<int>{}
                                    << QStringList{QStringLiteral("Wettkampfliste_U15_-40: ")} << 6;
        QTest::newRow("nur erzeugen") << QStringList{QStringLiteral("chkNew")} << QString() << QList<int>{}
                                      << QStringList{} << 6;
        QTest::newRow("KO gewählt") << QStringList{QStringLiteral("chkTrostrunde"), QStringLiteral("chkFinalrunde")}
                                    << QStringLiteral("rbKO32") << QList<int>{}
                                    << QStringList{QStringLiteral("Wettkampfliste_U15_-40: Trostrunde|Finalrunde")}
                                    << 32 + 14 + 43;
        // Nothing ticked: message 307, no preview and no list rows.
        QTest::newRow("keine Aktion") << QStringList{} << QString() << QList<int>{307} << QStringList{} << 0;
    }

    void drucken()
    {
        QFETCH(QStringList, kreuze);
        QFETCH(QString, system);
        QFETCH(QList<int>, meldungen);
        QFETCH(QStringList, auftraege);
        QFETCH(int, zeilen);
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        Druckaufzeichnung druck;
        f.setze_klasse(QStringLiteral("U15"), QStringLiteral("-40"));
        f.show();
        for (const QString& k : kreuze)
            ankreuzen(f, qPrintable(k));
        if (!system.isEmpty())
            teil<QRadioButton>(f, qPrintable(system))->setChecked(true);
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), meldungen);
        QCOMPARE(druck.auftraege, auftraege);
        QCOMPARE(listenzeilen(t, QStringLiteral("-40")), zeilen);
    }

    void drucken_pruefungen_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<int>("meldung");
        QTest::newRow("Altersklasse") << QStringLiteral("U99") << QStringLiteral("-40") << 31002;
        QTest::newRow("Gewichtsklasse") << QStringLiteral("U15") << QStringLiteral("-99") << 31003;
        // -46 exists but has no participants.
        QTest::newRow("ohne Teilnehmer") << QStringLiteral("U15") << QStringLiteral("-46") << 31007;
    }

    void drucken_pruefungen()
    {
        QFETCH(QString, akid);
        QFETCH(QString, gewk);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        turnier(t, 3);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        f.setze_klasse(akid, gewk);
        f.show();
        ankreuzen(f, "chkHauptrunde");
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        // None of the refused prints writes a list row in any class.
        QCOMPARE(t.dm.wert(Sql("select count(*) from wk_liste"))->toInt(), 0);
    }

    // A class with a tie-break list is printed as it is and never regenerated here.
    void stichkampfliste()
    {
        KV_TESTDB(t);
        turnier(t, 3);
        t.lw.akt_wknr = QStringLiteral("1");
        QString ltyp = QStringLiteral("STICHUP");
        QVERIFY(Listenerzeugung(t.dm).schreiben_liste(QStringLiteral("U15"), QStringLiteral("-50#A"), ltyp, true));
        // Row count of the tie-break list before the window touches it.
        const int zeilen = listenzeilen(t, QStringLiteral("-50#A"));
        Umgebung u(t);
        TfrmWKListen f(u.k);
        Druckaufzeichnung druck;
        f.setze_klasse(QStringLiteral("U15"), QStringLiteral("-50#A"));
        f.show();
        ankreuzen(f, "chkHauptrunde");
        QVERIFY(klicken(f, "btnPrint"));
        // A tie-break list prints under its own title.
        QCOMPARE(druck.auftraege, QStringList{QStringLiteral("Stichkampfliste_U15_-50#A: ")});
        // chkHauptrunde stays ticked; adding chkNew asks for regeneration, which is refused with
        // 31073 and prints nothing more.
        ankreuzen(f, "chkNew");
        QVERIFY(klicken(f, "btnPrint"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31073});
        QCOMPARE(druck.auftraege.size(), 1);
        // The rows stay exactly as written before.
        QCOMPARE(listenzeilen(t, QStringLiteral("-50#A")), zeilen);
    }

    void alle_drucken_data()
    {
        QTest::addColumn<bool>("hauptrunde");
        QTest::addColumn<bool>("abbrechen");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QStringList>("seiten");  // the weight class on each page of the one PDF
        QTest::addColumn<QString>("letzte");
        // every weight class of the age class with participants, except "ohne"
        // and the tie-break class, each with its default system, into one file
        QTest::newRow("Hauptrunde") << true << false << QList<int>{} << QStringList{"-40", "-55"}
                                    << QStringLiteral("-55");
        // cancelled after the first class: nothing more is generated or printed
        QTest::newRow("abgebrochen") << true << true << QList<int>{} << QStringList{"-40"} << QStringLiteral("-40");
        // without a ticked part the run stops at the first class with participants
        QTest::newRow("keine Aktion") << false << false << QList<int>{307} << QStringList{} << QStringLiteral("-40");
    }

    void alle_drucken()
    {
        QFETCH(bool, hauptrunde);
        QFETCH(bool, abbrechen);
        QFETCH(QList<int>, meldungen);
        QFETCH(QStringList, seiten);
        QFETCH(QString, letzte);
        KV_TESTDB(t);
        turnier(t, 7);
        Umgebung u(t);
        TfrmWKListen f(u.k);
        Druckaufzeichnung druck;
        if (abbrechen)
            f.nach_klasse = [&f] { teil<QProgressDialog>(f, "prgDrucken")->cancel(); };
        f.show();
        tippen(f, "edtAKID", QStringLiteral("U15"));
        teil<QCheckBox>(f, "chkHauptrunde")->setChecked(hauptrunde);
        QVERIFY(klicken(f, "btnPrintAll"));
        QCOMPARE(t.meldungen.nummern(), meldungen);
        // One print dialog serves the whole run; none opens when nothing is ticked.
        QCOMPARE(druck.skript.gezeigt, hauptrunde ? QStringList{QStringLiteral("dlgDrucken")} : QStringList{});
        // One text per page of the single PDF.
        const QStringList pdf = pdf_seiten(druck.pdf);
        QCOMPARE(pdf.size(), seiten.size());
        for (int i = 0; i < seiten.size(); ++i)
            QVERIFY(pdf.at(i).contains(QStringLiteral("U15")) && pdf.at(i).contains(seiten.at(i)));
        // -55 has rows only when its page was printed, so cancelling also stops generation.
        QCOMPARE(listenzeilen(t, QStringLiteral("-55")) > 0, seiten.size() == 2);
        // The weight class field is left on the last class handled.
        QCOMPARE(text(f, "edtGEWK"), letzte);
        QCOMPARE(listenzeilen(t, QStringLiteral("ohne")), 0);
        QCOMPARE(listenzeilen(t, QStringLiteral("-50#A")), 0);
    }
};

QTEST_MAIN(TstTfrmWKListen)
#include "tst_tfrmwklisten.moc"
