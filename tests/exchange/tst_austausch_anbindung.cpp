// The exchange items of the main menu: "Export Altersklasse" takes the desk's
// age-class search field, "Export Judokas (lt. Auswahl)" its last search,
// "Import Wettkampf (neu)" makes the new competition the loaded one, the
// entries imports repeat the search when they close.
#include "austausch_hilfe.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "exchange/textdatei.h"
#include "exchange/ui/austausch_anbindung.h"
#include "tests/core/fenster_hilfen.h"

#include <QAction>
#include <QLocale>

namespace {

// Main window of the test program with the exchange menu items attached by exchange_anbinden.
struct Programm : TestHauptfenster {
    explicit Programm(TestDatenbank& t)
        : TestHauptfenster(t.daten(), t.dm, t.lw)
    {
        exchange_anbinden(kontext, haupt);
    }

    // Finds a menu action by its object name and triggers it; a missing or disabled action fails
    // the test with that name as the message.
    void menue(const char* name)
    {
        QAction* a = haupt.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
};

// While this object lives every file dialog answers pfad; the destructor clears the answer again.
struct Dateiwahl {
    explicit Dateiwahl(const QString& pfad)
    {
        setze_dateiantwort([pfad](const QString&, const QString&) { return pfad; });
    }
    ~Dateiwahl() { setze_dateiantwort({}); }
};

// Competition 1 with U18 -60 holding Adler and U15 -40 holding Berg, both in club 1.
void turnier(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Pokal"));
    t.altersklasse(QStringLiteral("U18"));
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.altersklasse(QStringLiteral("U15"));
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-40"), 1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    t.starter(QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
}

} // namespace

class TstAustauschAnbindung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    void exporte_aus_dem_menue()
    {
        KV_TESTDB(t);
        turnier(t);
        Programm p(t);
        QVERIFY(p.starten());
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("aus.txt"));
        Dateiwahl wahl(pfad);

        p.menue("mnuExportAltersklasse");
        // With the desk's age-class field empty the export stops with 3003; with 'U15 ' the
        // trailing blank does no harm and the file is written (101).
        QCOMPARE(t.meldungen.letzte_nummer(), 3003);
        setze_text(p.haupt, "edtAuswAKID", QStringLiteral("U15 "));
        p.menue("mnuExportAltersklasse");
        QCOMPARE(t.meldungen.letzte_nummer(), 101);
        QStringList zeilen = text_zeilen(testdaten_aus(pfad));
        // Only the U15 class, its one weight class and its one participant Berg are written; U18
        // and Adler are left out.
        QCOMPARE(zeilen.filter(QRegularExpression(QStringLiteral("^(AK|GK|ST);"))),
                 QStringList({"AK;U15;;0;0;;M", "GK;U15;-40;1;;40", "ST;U15;Berg;Bea;-40;0;1;0;;;0"}));

        // the participant list follows the desk's last search
        setze_text(p.haupt, "edtAuswAKID", QString());
        setze_text(p.haupt, "edtAuswName", QStringLiteral("adl"));
        klick(p.haupt, "btnSuche");
        t.meldungen.antworten = {true};   // the file exists: overwrite
        p.menue("mnuExportJudokas");
        // The search 'adl' matches only Adler, so the list holds the header and her line alone.
        QCOMPARE(text_zeilen(testdaten_aus(pfad)), QStringList({"AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.",
                                                                 "U18;-60;Adler;Anna;;JC Nord;NJV;0"}));
    }

    // "Import Wettkampf (neu)": the new competition is loaded and shown.
    void import_neu_laedt_wettkampf()
    {
        KV_TESTDB(t);
        turnier(t);
        Programm p(t);
        QVERIFY(p.starten());
        Dateiwahl wahl(testdatei(QStringLiteral("wettkampf_3.kv4")));
        ModalSkript skript;
        skript.dann([](QDialog& f) { klick(f, "btnVerlassen"); });
        p.menue("mnuImportWettkampfNeu");
        // gezeigt records the class of each modal dialog that opened, here just the import window.
        QCOMPARE(skript.gezeigt, QStringList({"TfrmImportWettkampf"}));
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("2"));
        QVERIFY(p.haupt.windowTitle().endsWith(QStringLiteral("Bezirksmeisterschaft Süd")));
        // 4 counts the participants of the new competition 2 only; the two of competition 1 are
        // not selected.
        QCOMPARE(p.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: 4"));
    }

    void meldungen_wiederholen_suche()
    {
        KV_TESTDB(t);
        turnier(t);
        Programm p(t);
        QVERIFY(p.starten());
        for (const char* menue : {"mnuImportMeldungenUniv", "mnuImportMeldungenStruktur", "mnuImportMeldungenDEM"}) {
            // A participant goes straight into the database before each import, so the status line
            // can only show the new total if closing the window repeats the search.
            t.starter(QStringLiteral("Neu"), QString(), QStringLiteral("U18"), QStringLiteral("-60"), 1);
            ModalSkript skript;
            skript.dann([](QDialog& f) { klick(f, "btnBeenden"); });
            p.menue(menue);
            // The script's step list is empty afterwards, so the window did open and was closed by
            // that step.
            QCOMPARE(skript.leer(), true);
            QCOMPARE(p.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: %1").arg(zeilen_zahl(t.dm, "starter")));
        }
    }
};

QTEST_MAIN(TstAustauschAnbindung)
#include "tst_austausch_anbindung.moc"
