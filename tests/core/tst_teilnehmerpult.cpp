// The participant desk of the main window: search, edit panel, checks, save,
// copy, delete, find by start number, quick reassignment, SQL console entry.

#include "core/hilfen.h"
#include "core/kontext.h"
#include "core/ui/modal.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "fenster_hilfen.h"
#include "tests/support/testdatenbank.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// The main window on a competition "Pokal" with two age classes, three
// weight classes and two clubs; pickers and the clubs window are test doubles.
struct Pult : TestHauptfenster {
    // Wires the three window hooks to lambdas that only record how they were called and answer
    // with values the test sets beforehand, so no real picker or clubs window ever opens; db is
    // held by reference, so the TestDatenbank must outlive the Pult.
    explicit Pult(TestDatenbank& t)
        : TestHauptfenster(t.daten(), t.dm, t.lw), db(t)
    {
        // Each call to the age class picker appends its filter to ak_filter and returns ak_antwort
        // unchanged; altersklasse_mit_auswahl_und_jahrgang sets ak_antwort to "U18" and then
        // expects the single filter "%U1".
        fenster.matchcode_altersklassen = [this](const QString& filter) {
            ak_filter << filter;
            return ak_antwort;
        };
        // Each call is logged as "class|filter", so a call for U18 with an empty filter is logged
        // as "U18|"; the answer is whatever gk_antwort holds at that moment, e.g. "-66" in the
        // quick-change cases.
        fenster.matchcode_gewichtsklassen = [this](const QString& akid, const QString& filter) {
            gk_filter << akid + QLatin1Char('|') + filter;
            return gk_antwort;
        };
        // The clubs window only logs the desk's selection key and text as "key|text", e.g. "7|"
        // for lot 7. Unless vereine_anlegen is set, it adds nothing, and the desk then saves
        // nothing.
        fenster.vereine = [this] {
            vereine_modus << db.lw.auswahl_key + QLatin1Char('|') + db.lw.auswahl_text;
            // With vereine_anlegen set, it creates a club whose lot number is the selection key.
            // It also copies the key into auswahl_text, and after that losnummer_ohne_verein finds
            // the participant saved with that lot.
            if (vereine_anlegen) {
                db.verein(db.lw.auswahl_key.toInt(), QStringLiteral("Neuer Club"), QStringLiteral("HE"));
                db.lw.auswahl_text = db.lw.auswahl_key;
            }
        };
    }

    // Looks up a child of the main window by object name; QLineEdit is the default type because
    // most lookups here are edit fields.
    template <typename T = QLineEdit>
    T* w(const char* name) { return kind<T>(haupt, name); }
    QString text(const char* name) { return text_von(haupt, name); }
    // Clears the field and then types key by key, so the desk reacts as it would to a user. qFatal
    // stops the whole run when the field is disabled, so a locked field can never silently swallow
    // input.
    void tippe(const char* name, const QString& text)
    {
        QLineEdit* f = w(name);
        if (!f->isEnabled())
            qFatal("%s ist gesperrt", name);
        f->clear();
        QTest::keyClicks(f, text);
    }
    // The participant grid of the desk, found by its object name.
    Sqlgrid* grid() { return w<Sqlgrid>("grdStarter"); }
    // Collects STNAME from each grid row in display order; tests compare this list to see which
    // participants the current selection shows.
    QStringList namen()
    {
        QStringList l;
        for (int z = 0; z < grid()->zeilen(); ++z)
            l << grid()->satz(z).value(QStringLiteral("STNAME")).toString();
        return l;
    }
    Teilnehmerpult& pult() { return haupt.pult(); }

    // Shared with the constructor's lambdas, which create clubs through it.
    TestDatenbank& db;
    // Call logs of the three test doubles, in call order.
    QStringList ak_filter, gk_filter, vereine_modus;
    QString ak_antwort, gk_antwort;
    // Switches the clubs window double from merely logging to creating the club asked for.
    bool vereine_anlegen = false;
};

// Competition 1 with U15 and with U18 limited to birth years 2007 to 2009. U18 has the weight
// classes -60 and -66, U15 has -40, and the clubs hold lots 1 and 2, so any other lot number has
// no club row.
void grunddaten(TestDatenbank& t)
{
    t.wettkampf(1, QStringLiteral("Pokal"));
    t.altersklasse(QStringLiteral("U15"));
    t.altersklasse(QStringLiteral("U18"), 2007, 2009);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-60"), 1);
    t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-66"), 2);
    t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-40"), 1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
    t.verein(2, QStringLiteral("JC Süd"), QStringLiteral("BY"));
}

} // namespace

class TstTeilnehmerpult : public QObject {
    Q_OBJECT
private slots:
    // German locale, so weights are shown and read with a decimal comma ("0,0", "61,5") and
    // "1.234,5" carries a group separator.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Supplies the global data rows, so every test function runs once per database engine returned
    // by test_engines.
    void initTestCase_data() { test_engines(); }

    // Three participants, one of them on lot 9, which has no club, and Meier with status 11; the
    // first shown row is selected at start.
    void suche_und_raster()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        t.starter(QStringLiteral("Obermeier"), QStringLiteral("Eva"), QStringLiteral("U15"), QStringLiteral("-40"), 2);
        t.starter(QStringLiteral("Ohneclub"), QStringLiteral("Tom"), QStringLiteral("U18"), QStringLiteral("-60"), 9);
        t.ausfuehren(Sql("update starter set STSTAT = 11 where STNAME = 'Meier'"));
        Pult p(t);
        QVERIFY(p.starten());

        // a participant whose lot number has no club row is not shown
        QCOMPARE(p.namen(), (QStringList{QStringLiteral("Meier"), QStringLiteral("Obermeier")}));
        // The status bar counts only the rows the selection returns, i.e. the two participants
        // with a club.
        QCOMPARE(p.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: 2"));
        // logicalIndex(0) picks the column shown first on screen, which may differ from model
        // column 0 when sections are moved.
        QCOMPARE(p.grid()->model()->headerData(p.grid()->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString(),
                 QStringLiteral("Name"));
        // The panel shows the first row, Meier; his club fields come from the joined Vereine row
        // and his weight 0 is formatted with the German comma.
        QCOMPARE(p.text("edtNAME"), QStringLiteral("Meier"));
        QCOMPARE(p.text("edtVENAME"), QStringLiteral("JC Nord"));
        QCOMPARE(p.text("edtVEVERB"), QStringLiteral("NW"));
        QCOMPARE(p.text("edtGEWN"), QStringLiteral("0,0"));
        QCOMPARE(p.text("edtSetz"), QString());
        QCOMPARE(p.w<QLabel>("lblSTAT")->text(), QStringLiteral("verletzt"));
        QCOMPARE(p.w<QGroupBox>("grpSatz")->title(), QStringLiteral("Datensatz ändern"));

        // The name filter has a trailing space and the lot filter is not a number; pressing Enter
        // in the name field runs the search.
        p.w("edtAuswName")->setText(QStringLiteral("ober "));
        p.w("edtAuswLos")->setText(QStringLiteral("x"));
        QTest::keyClick(p.w("edtAuswName"), Qt::Key_Return);
        QCOMPARE(p.namen(), QStringList{QStringLiteral("Obermeier")});
        // The name filter is written back trimmed and in upper case, and the unusable lot filter
        // is cleared rather than reported.
        QCOMPARE(p.text("edtAuswName"), QStringLiteral("OBER"));
        QCOMPARE(p.text("edtAuswLos"), QString());
        QCOMPARE(p.w<QLabel>("lblSTAT")->text(), QString());
        // The selection query joins Starter and Vereine without ordering. Counting it again with
        // the same bound values gives the same single row the grid shows.
        QVERIFY(t.lw.auswahl_sql.startsWith(QLatin1String("select * from Starter s, Vereine v  where")));
        QVERIFY(!t.lw.auswahl_sql.contains(QLatin1String("order by")));
        QCOMPARE(t.dm.anzahl_Saetze(Sql(t.lw.auswahl_sql, t.lw.auswahl_werte)), 1);
        QCOMPARE(p.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: 1"));

        // The new search resets the filter fields and shows both participants again.
        klick(p.haupt, "btnNeueSuche");
        QCOMPARE(p.text("edtAuswName"), QString());
        QCOMPARE(p.namen().size(), 2);

        // typing switches to change mode: search, grid and the other buttons wait
        QTest::keyClicks(p.w("edtVNAM"), QStringLiteral("a"));
        QVERIFY(p.w<QPushButton>("btnSave")->isEnabled());
        QVERIFY(!p.w<QGroupBox>("grpSuche")->isEnabled());
        QVERIFY(!p.grid()->isEnabled());
        QVERIFY(!p.w<QPushButton>("btnNew")->isEnabled());
        // Cancel leaves change mode and reloads the field from the selected row, so the typed "a"
        // is gone.
        klick(p.haupt, "btnCancel");
        QVERIFY(p.w<QGroupBox>("grpSuche")->isEnabled());
        QCOMPARE(p.text("edtVNAM"), QStringLiteral("Jan"));
    }

    // Starts on a competition that has classes but no participants and creates the first one
    // through the panel.
    void erster_teilnehmer()
    {
        KV_TESTDB(t);
        grunddaten(t);
        // Deleting U15 leaves U18 as the only age class, so the "u1" typed below resolves without
        // asking a picker.
        t.ausfuehren(Sql("delete from klassen where AKAKID = 'U15'"));
        Pult p(t);
        QVERIFY(p.starten());
        QCOMPARE(p.grid()->zeilen(), 0);
        // an empty competition: the panel holds a new participant, the search stays usable
        QCOMPARE(p.w<QGroupBox>("grpSatz")->title(), QStringLiteral("Neuer Datensatz"));
        QVERIFY(p.w<QGroupBox>("grpSuche")->isEnabled());
        // The weight field stays locked until the weight checkbox of the competition is ticked.
        QVERIFY(!p.w("edtGEWN")->isEnabled());

        // weight and year of birth are switched on for this competition
        p.w<QCheckBox>("chkFLDL")->click();
        p.w<QCheckBox>("chkFLDJ")->click();
        QVERIFY(p.w("edtGEWN")->isEnabled());
        QCOMPARE(t.dm.wert(Sql("select WKFLDL from wettkampf where WKWKNR = 1"))->toInt(), 1);

        p.tippe("edtAKID", QStringLiteral("u1"));   // the only class containing U1
        p.tippe("edtNAME", QStringLiteral("Neu"));
        // The short inputs are completed on save. Year "8" is stored as 2008, weight class "60" as
        // "-60", and "61,5" is parsed as 61.5 under the German locale.
        p.tippe("edtJG", QStringLiteral("8"));
        p.tippe("edtGEWK", QStringLiteral("60"));
        // Lot 2 belongs to JC Süd, which the panel shows after the save.
        p.tippe("edtLOS", QStringLiteral("2"));
        p.tippe("edtGEWN", QStringLiteral("61,5"));
        klick(p.haupt, "btnSave");
        // A save without messages; the following query shows the single stored row.
        QCOMPARE(t.meldungen.nummern(), QList<int>());

        auto q = t.dm.abfrage(Sql("select STSTNR, STAKID, STGEWK, STJG, STGEWN, STSETZ, STLOS from starter"));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toInt(), 1);
        QCOMPARE(q->value(1).toString(), QStringLiteral("U18"));
        QCOMPARE(q->value(2).toString(), QStringLiteral("-60"));
        QCOMPARE(q->value(3).toInt(), 2008);
        QCOMPARE(q->value(4).toDouble(), 61.5);
        // An empty seeding field is stored as 0.
        QCOMPARE(q->value(5).toInt(), 0);
        QCOMPARE(q->value(6).toInt(), 2);
        QVERIFY(!q->next());
        // After the save the panel holds the stored row with its assigned start number 1 and
        // switches from new to change mode.
        QCOMPARE(p.text("edtSTNR"), QStringLiteral("1"));
        QCOMPARE(p.text("edtVENAME"), QStringLiteral("JC Süd"));
        QCOMPARE(p.w<QGroupBox>("grpSatz")->title(), QStringLiteral("Datensatz ändern"));
        QCOMPARE(p.haupt.statuszeile(1), QStringLiteral(" Ausgewählte Datensätze: 1"));
    }

    // Each row leaves exactly one field faulty and expects exactly one message number and the
    // field that gets focus. In the first row both the age class and the name are wrong, and only
    // the age class is reported, so the age class is checked before the name.
    void pruefungen_beim_speichern_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("jahrgang");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QString>("los");
        QTest::addColumn<QString>("setz");
        QTest::addColumn<QString>("gewicht");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<QString>("fokus");
        const QString u18 = QStringLiteral("U18"), n = QStringLiteral("Neu"), jg = QStringLiteral("2008"),
                      gk = QStringLiteral("-66"), los = QStringLiteral("1"), leer, gw = QStringLiteral("0,0");
        QTest::newRow("Altersklasse vor Name") << QStringLiteral("U99") << leer << jg << gk << los << leer << gw << 31002 << "edtAKID";
        QTest::newRow("Name leer") << u18 << QStringLiteral("  ") << jg << gk << los << leer << gw << 21001 << "edtNAME";
        QTest::newRow("Jahrgang keine Zahl") << u18 << n << QStringLiteral("x") << gk << los << leer << gw << 21003 << "edtJG";
        // A year of 0 is not accepted when the age class has a year range (U18: 2007 to 2009).
        QTest::newRow("Jahrgang 0 mit Bereich") << u18 << n << QStringLiteral("0") << gk << los << leer << gw << 31004 << "edtJG";
        QTest::newRow("Jahrgang zu jung") << u18 << n << QStringLiteral("11") << gk << los << leer << gw << 31004 << "edtJG";
        // This value does not fit into an int, and it gets a message of its own rather than the
        // one for out-of-range years.
        QTest::newRow("Jahrgang nicht plausibel") << u18 << n << QStringLiteral("99999999999") << gk << los << leer << gw
                                                  << 31039 << "edtJG";
        QTest::newRow("Gewichtsklasse fremd") << u18 << n << jg << QStringLiteral("-40") << los << leer << gw << 31003 << "edtGEWK";
        QTest::newRow("Los keine Zahl") << u18 << n << jg << gk << QStringLiteral("a") << leer << gw << 21003 << "edtLOS";
        QTest::newRow("Setzplatz keine Zahl") << u18 << n << jg << gk << los << QStringLiteral("x") << gw << 21003 << "edtSetz";
        QTest::newRow("Gewicht keine Zahl") << u18 << n << jg << gk << los << leer << QStringLiteral("6x") << 21003 << "edtGEWN";
        // "nan", a grouped number and a negative value are all refused with the same message as
        // plain non-numbers.
        QTest::newRow("Gewicht nan") << u18 << n << jg << gk << los << leer << QStringLiteral("nan") << 21003 << "edtGEWN";
        QTest::newRow("Gewicht mit Tausenderpunkt") << u18 << n << jg << gk << los << leer << QStringLiteral("1.234,5") << 21003
                                                    << "edtGEWN";
        QTest::newRow("Gewicht negativ") << u18 << n << jg << gk << los << leer << QStringLiteral("-3") << 21003 << "edtGEWN";
    }

    // A failed save stores nothing, puts focus on the field at fault and stays in change mode, so
    // the user can correct the value and save again.
    void pruefungen_beim_speichern()
    {
        QFETCH(QString, akid);
        QFETCH(QString, name);
        QFETCH(QString, jahrgang);
        QFETCH(QString, gewk);
        QFETCH(QString, los);
        QFETCH(QString, setz);
        QFETCH(QString, gewicht);
        QFETCH(int, meldung);
        QFETCH(QString, fokus);
        KV_TESTDB(t);
        grunddaten(t);
        Pult p(t);
        QVERIFY(p.starten());
        // Year, weight and seeding are switched on so that all seven fields are enabled; tippe
        // would otherwise abort on a locked field.
        for (const char* f : {"chkFLDJ", "chkFLDL", "chkFLDS"})
            p.w<QCheckBox>(f)->click();
        p.tippe("edtAKID", akid);
        p.tippe("edtNAME", name);
        p.tippe("edtJG", jahrgang);
        p.tippe("edtGEWK", gewk);
        p.tippe("edtLOS", los);
        p.tippe("edtSetz", setz);
        p.tippe("edtGEWN", gewicht);
        klick(p.haupt, "btnSave");
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 0);
        QVERIFY(p.w<QPushButton>("btnSave")->isEnabled());  // still in change mode
    }

    // The edit fields take no more than their columns: the widths of the schema.
    void felder_so_breit_wie_spalten()
    {
        // The expected limits are the column widths of the schema; fields not listed are not
        // checked here.
        KV_TESTDB(t);
        grunddaten(t);
        Pult p(t);
        QVERIFY(p.starten());
        const std::pair<const char*, int> breiten[] = {{"edtAKID", 20}, {"edtNAME", 30}, {"edtVNAM", 30},
                                                       {"edtGEWK", 10}, {"edtPLTZ", 10}, {"edtTEXT", 20}};
        for (const auto& [feld, breite] : breiten)
            QCOMPARE(p.w(feld)->maxLength(), breite);
        // Typing 40 characters into the name field keeps only the first 30, because maxLength cuts
        // off the rest.
        klick(p.haupt, "btnNew");
        p.tippe("edtNAME", QString(40, QLatin1Char('x')));
        QCOMPARE(p.text("edtNAME"), QString(30, QLatin1Char('x')));
    }

    // Leaving a field checks it, except when focus moves to the cancel button.
    void verlassen_prueft_das_feld()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        Pult p(t);
        QVERIFY(p.starten());
        QLineEdit* akid = p.w("edtAKID");
        // Focus is placed in the age class field first, so the following focus changes count as
        // leaving it.
        akid->setFocus();
        p.tippe("edtAKID", QStringLiteral("U99"));
        // to "&Abbrechen": no check
        p.w<QPushButton>("btnCancel")->setFocus();
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        akid->setFocus();
        // Moving to another field reports the unknown class once and puts focus back into the age
        // class field.
        p.w("edtNAME")->setFocus();
        QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
        QCOMPARE(QApplication::focusWidget(), akid);
        // A valid class in lower case passes without a further message and is written back in
        // upper case.
        p.tippe("edtAKID", QStringLiteral("u15"));
        p.w("edtNAME")->setFocus();
        QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
        QCOMPARE(akid->text(), QStringLiteral("U15"));
    }

    // A third class with the same year range makes "u1" match several classes, so the desk has to
    // ask the picker.
    void altersklasse_mit_auswahl_und_jahrgang()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.altersklasse(QStringLiteral("U18W"), 2007, 2009, QStringLiteral("W"));
        Pult p(t);
        QVERIFY(p.starten());
        p.w<QCheckBox>("chkFLDJ")->click();
        p.ak_antwort = QStringLiteral("U18");
        p.tippe("edtAKID", QStringLiteral("u1"));
        p.tippe("edtNAME", QStringLiteral("Neu"));
        // The two-digit year "07" is completed to 2007, inside U18's range.
        p.tippe("edtJG", QStringLiteral("07"));
        p.tippe("edtGEWK", QStringLiteral("-66"));
        p.tippe("edtLOS", QStringLiteral("1"));
        klick(p.haupt, "btnSave");
        // The picker is called once, with the typed text behind a leading "%".
        QCOMPARE(p.ak_filter, QStringList{QStringLiteral("%U1")});
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QCOMPARE(t.dm.wert(Sql("select STAKID from starter"))->toString(), QStringLiteral("U18"));
        QCOMPARE(t.dm.wert(Sql("select STJG from starter"))->toInt(), 2007);

        // without a picker wired several classes stay ambiguous
        p.fenster.matchcode_altersklassen = nullptr;
        klick(p.haupt, "btnNew");
        p.tippe("edtAKID", QStringLiteral("u1"));
        p.tippe("edtNAME", QStringLiteral("Zwei"));
        klick(p.haupt, "btnSave");
        QCOMPARE(t.meldungen.nummern(), QList<int>{31002});
    }

    // Lot 7 has no club row; saving a participant with it opens the clubs window with that lot as
    // the selection key.
    void losnummer_ohne_verein()
    {
        KV_TESTDB(t);
        grunddaten(t);
        Pult p(t);
        QVERIFY(p.starten());
        auto neuer = [&] {
            p.tippe("edtAKID", QStringLiteral("U15"));
            p.tippe("edtNAME", QStringLiteral("Neu"));
            p.tippe("edtGEWK", QStringLiteral("-40"));
            p.tippe("edtLOS", QStringLiteral("7"));
            klick(p.haupt, "btnSave");
        };
        // the clubs window is cancelled
        neuer();
        QCOMPARE(p.vereine_modus, QStringList{QStringLiteral("7|")});
        QCOMPARE(t.meldungen.nummern(), QList<int>{31005});
        QCOMPARE(QApplication::focusWidget(), p.w("edtLOS"));
        QCOMPARE(p.text("edtVENAME"), QString());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 0);

        // the clubs window creates club 7
        p.vereine_anlegen = true;
        // The fields still hold the typed values, so only save is clicked again. The message list
        // keeps its single entry, which shows the second attempt added none.
        klick(p.haupt, "btnSave");
        QCOMPARE(t.meldungen.nummern(), QList<int>{31005});
        QCOMPARE(t.dm.wert(Sql("select STLOS from starter"))->toInt(), 7);
        QCOMPARE(p.text("edtVENAME"), QStringLiteral("Neuer Club"));
        QCOMPARE(p.text("edtVEVERB"), QStringLiteral("HE"));
    }

    // Copy, saving a place, and deleting with a declined and then an accepted question.
    void kopieren_loeschen_und_platz()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        t.starter(QStringLiteral("Zander"), QStringLiteral("Udo"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        Pult p(t);
        QVERIFY(p.starten());
        // Copy keeps the fields of the selected row but makes it a new record: start number 0,
        // focus on the age class.
        klick(p.haupt, "btnCopy");
        QCOMPARE(p.text("edtSTNR"), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), p.w("edtAKID"));
        QCOMPARE(p.w<QGroupBox>("grpSatz")->title(), QStringLiteral("Neuer Datensatz"));
        p.tippe("edtVNAM", QStringLiteral("Jens"));
        klick(p.haupt, "btnSave");
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STNAME = 'Meier'")), 2);
        // the copy is the selected row
        QCOMPARE(p.text("edtSTNR"), QStringLiteral("3"));
        QCOMPARE(p.text("edtVNAM"), QStringLiteral("Jens"));

        // a place typed as a number gets its point; Enter saves
        p.w<QCheckBox>("chkFLDP")->click();
        p.tippe("edtPLTZ", QStringLiteral("3"));
        QTest::keyClick(p.w("edtPLTZ"), Qt::Key_Return);
        QCOMPARE(t.dm.wert(Sql("select STPLTZ from starter where STSTNR = 3"))->toString(), QStringLiteral("3."));

        // The queued answer declines the first question. With the queue empty, the second delete
        // goes through.
        t.meldungen.antworten = {false};
        klick(p.haupt, "btnDelete");
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Den ausgewählten Datensatz löschen ?")});
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 3);
        klick(p.haupt, "btnDelete");
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 2);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STSTNR = 3")), 0);
        QCOMPARE(p.namen().size(), 2);
    }

    // Deleting everything the age class filter selects. One U18 participant has lot 9, which has
    // no club row.
    void loeschen_auswahl_mit_teilnehmer_ohne_verein()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1);
        t.starter(QStringLiteral("Kurz"), QStringLiteral("Ida"), QStringLiteral("U18"), QStringLiteral("-66"), 2);
        t.starter(QStringLiteral("Ohneclub"), QStringLiteral("Tom"), QStringLiteral("U18"), QStringLiteral("-60"), 9);
        t.starter(QStringLiteral("Klein"), QStringLiteral("Lea"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        Pult p(t);
        QVERIFY(p.starten());
        // The filter is only typed, not searched; the menu action still uses it.
        p.w("edtAuswAKID")->setText(QStringLiteral("u18"));
        p.haupt.aktion(QStringLiteral("mnuLoeschenAuswahl"))->trigger();
        // The question counts three rows, including the participant without a club, and all three
        // are removed, leaving only Klein.
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("3 angezeigte Datensätze löschen ?")});
        QCOMPARE(t.meldungen.nummern(), QList<int>{308});
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter")), 1);
        // After the bulk delete the filter is cleared and the grid shows the remaining
        // participant.
        QCOMPARE(p.text("edtAuswAKID"), QString());
        QCOMPARE(p.namen(), QStringList{QStringLiteral("Klein")});

        // The same filter again now matches nothing, and a different message number is reported.
        p.w("edtAuswAKID")->setText(QStringLiteral("U18"));
        p.haupt.aktion(QStringLiteral("mnuLoeschenAuswahl"))->trigger();
        QCOMPARE(t.meldungen.letzte_nummer(), 9901);
    }

    // Finding a participant by start number, and the chain that asks for the next number after
    // each save.
    void auffinden_und_kette()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Adam"), QStringLiteral("A"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        t.starter(QStringLiteral("Berg"), QStringLiteral("B"), QStringLiteral("U18"), QStringLiteral("-60"), 2, 2008);
        Pult p(t);
        QVERIFY(p.starten());
        // The name filter would hide Berg; finding by number clears it, so the found row can be
        // shown.
        p.w("edtAuswName")->setText(QStringLiteral("ADAM"));
        // The queued step answers the next modal dialog, the start number entry.
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            setze_text(d, "edtSTNR", QStringLiteral("27"));  // start number 2 with its check digit
            klick(d, "btnOK");
        });
        p.haupt.aktion(QStringLiteral("mnuAuffinden"))->trigger();
        QCOMPARE(p.text("edtAuswName"), QString());
        QCOMPARE(p.text("edtNAME"), QStringLiteral("Berg"));
        // After finding, focus goes to the weight class field for the correction.
        QCOMPARE(QApplication::focusWidget(), p.w("edtGEWK"));

        // correct the weight class and save: the entry asks for the next card
        bool wieder_gefragt = false;
        skript.dann([&](QDialog& d) {
            wieder_gefragt = true;
            klick(d, "btnAbbrechen");
        });
        // "66" is completed to "-66" on save.
        p.tippe("edtGEWK", QStringLiteral("66"));
        klick(p.haupt, "btnSave");
        QVERIFY(wieder_gefragt);
        QCOMPARE(t.dm.wert(Sql("select STGEWK from starter where STSTNR = 2"))->toString(), QStringLiteral("-66"));
        // No dialog opened without a queued step.
        QCOMPARE(skript.unerwartet, 0);

        // after a cancelled entry the chain has ended
        p.tippe("edtVNAM", QStringLiteral("Bea"));
        klick(p.haupt, "btnSave");
        QCOMPARE(skript.gezeigt.size(), 2);
    }

    // Start numbers 5, 50 and 51: the desk returns to a participant by his
    // whole start number. One the result does not hold is reported and
    // nothing is selected, so that no other participant is edited instead.
    void positionieren_nur_auf_ganze_startnummer()
    {
        // Fuchs is on lot 9, which has no club, so he is not in the selection at first.
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Fuchs"), QStringLiteral("F"), QStringLiteral("U18"), QStringLiteral("-60"), 9, 2008);
        t.starter(QStringLiteral("Adam"), QStringLiteral("A"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        t.starter(QStringLiteral("Berg"), QStringLiteral("B"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        // Start numbers 1, 2 and 3 become 5, 50 and 51. Looking for 5 must not land on 50 or 51,
        // whose digits begin with 5.
        for (const auto& [alt, neu] : {std::pair{1, 5}, std::pair{2, 50}, std::pair{3, 51}})
            t.ausfuehren(Sql("update starter set STSTNR = ? where STSTNR = ?", {neu, alt}));
        const QString nicht_enthalten = QStringLiteral("Der Datensatz ist in der aktuellen Auswahl nicht enthalten");
        Pult p(t);
        QVERIFY(p.starten());

        // "Auffinden" of 5, whose club row is missing: not 50 instead, and the chain ends
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            // The entry expects the start number followed by its check digit, computed here by
            // pruefziffer.
            setze_text(d, "edtSTNR", QStringLiteral("5") + QString::number(pruefziffer(5)));
            klick(d, "btnOK");
        });
        p.haupt.aktion(QStringLiteral("mnuAuffinden"))->trigger();
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text, nicht_enthalten);
        // Row -1 means no grid row is selected and the panel is empty, so the next save cannot
        // change another participant.
        QCOMPARE(p.grid()->zeile(), -1);
        QCOMPARE(p.text("edtNAME"), QString());
        QVERIFY(QApplication::focusWidget() != p.w("edtGEWK"));

        // quick change of 5 out of the searched class: no jump to 50 and on to 51
        t.meldungen.leeren();
        // Lot 2 puts Fuchs into the selection; the weight filter -60 then limits it to that class.
        t.ausfuehren(Sql("update starter set STLOS = 2 where STSTNR = 5"));
        p.w("edtAuswGEWK")->setText(QStringLiteral("-60"));
        klick(p.haupt, "btnSuche");
        p.grid()->gehe_zu(p.grid()->finde(QStringLiteral("STSTNR"), QStringLiteral("5")));
        QCOMPARE(p.text("edtNAME"), QStringLiteral("Fuchs"));
        p.gk_antwort = QStringLiteral("-66");
        // A right click on the weight class field asks the picker and stores its answer at once.
        // Moving Fuchs to -66 takes him out of the searched class, so he is no longer found.
        QContextMenuEvent rechts(QContextMenuEvent::Mouse, QPoint(2, 2), p.w("edtGEWK")->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(p.w("edtGEWK"), &rechts);
        QCOMPARE(t.dm.wert(Sql("select STGEWK from starter where STSTNR = 5"))->toString(), QStringLiteral("-66"));
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text, nicht_enthalten);
        QCOMPARE(p.grid()->zeile(), -1);
        QCOMPARE(p.text("edtNAME"), QString());
        // Still only the dialog from the start: the quick change opens no start number entry.
        QCOMPARE(skript.gezeigt.size(), 1);

        // a participant deleted at another workstation is not saved as a success
        t.meldungen.leeren();
        // The row is deleted directly in the database while the desk still shows it.
        p.grid()->gehe_zu(p.grid()->finde(QStringLiteral("STSTNR"), QStringLiteral("51")));
        t.ausfuehren(Sql("delete from starter where STSTNR = 51"));
        p.tippe("edtVNAM", QStringLiteral("Bea"));
        klick(p.haupt, "btnSave");
        // Saving that row reports a message instead of success and does not create it again.
        QCOMPARE(t.meldungen.nummern(), QList<int>{19902});
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STSTNR = 51")), 0);
    }

    // Quick reassignment through the context menu, and counting participants per club.
    void schnell_umsetzen_und_zaehlen()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Adam"), QStringLiteral("A"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        t.starter(QStringLiteral("Berg"), QStringLiteral("B"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        Pult p(t);
        QVERIFY(p.starten());
        p.gk_antwort = QStringLiteral("-66");
        QContextMenuEvent rechts(QContextMenuEvent::Mouse, QPoint(2, 2), p.w("edtGEWK")->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(p.w("edtGEWK"), &rechts);
        // The picker is asked for the class of the shown participant, with an empty filter.
        QCOMPARE(p.gk_filter, QStringList{QStringLiteral("U18|")});
        QCOMPARE(t.dm.wert(Sql("select STGEWK from starter where STNAME = 'Adam'"))->toString(), QStringLiteral("-66"));
        // the grid moved on to the next participant
        QCOMPARE(p.text("edtNAME"), QStringLiteral("Berg"));

        // Every club first gets a count of 9. Counting then sets club 1 to its two participants
        // but leaves club 2, which has none, at 9.
        t.ausfuehren(Sql("update vereine set VEANZA = 9"));
        p.haupt.aktion(QStringLiteral("mnuTeilnehmerZaehlen"))->trigger();
        QCOMPARE(t.meldungen.nummern(), QList<int>{302});
        QCOMPARE(t.dm.wert(Sql("select VEANZA from vereine where VELOS = 1"))->toInt(), 2);
        QCOMPARE(t.dm.wert(Sql("select VEANZA from vereine where VELOS = 2"))->toInt(), 9);
    }

    // Berg is added after the desk has started. The reconnect button connects again and repeats
    // the search, so he appears.
    void reconnect_sucht_erneut()
    {
        KV_TESTDB(t);
        grunddaten(t);
        t.starter(QStringLiteral("Adam"), QStringLiteral("A"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        Pult p(t);
        QVERIFY(p.starten());
        t.starter(QStringLiteral("Berg"), QStringLiteral("B"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        klick(p.haupt, "btnReconnect");
        QVERIFY(t.dm.verbunden());
        QCOMPARE(p.namen(), (QStringList{QStringLiteral("Adam"), QStringLiteral("Berg")}));
        QCOMPARE(t.meldungen.nummern(), QList<int>());
    }

    // The server ends the connection (here: an administrator): the next
    // access makes it again by itself, the status bar says so, and the desk
    // searches again.
    void verbindung_von_selbst_erneuert()
    {
        // Only runs against PostgreSQL, because only a server connection can be ended from
        // outside.
        KV_TESTDB(t);
        if (t.daten().typ != Dialekt::PostgreSQL)
            QSKIP("eine Verbindung, die abreißen kann, gibt es nur zu einem Server");
        grunddaten(t);
        t.starter(QStringLiteral("Adam"), QStringLiteral("A"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        Pult p(t);
        QVERIFY(p.starten());
        t.starter(QStringLiteral("Berg"), QStringLiteral("B"), QStringLiteral("U15"), QStringLiteral("-40"), 1);
        // The server process of the desk's connection; value_or(0) keeps the test going if the
        // query fails.
        const int pid = t.dm.wert(Sql("select pg_backend_pid()")).value_or(0).toInt();
        {
            // A second, separate connection ends the desk's process. pg_terminate_backend waits up
            // to 10000 ms for it to stop, and the block closes this connection again before the
            // next query.
            Laufzeitwerte lw;
            Tdm admin(lw);
            QVERIFY(admin.verbinden(t.daten()));
            QVERIFY(admin.wert(Sql("select pg_terminate_backend(?, 10000)", {pid})).value_or(false).toBool());
        }
        // The next query of the desk succeeds although its old connection is gone, and the status
        // bar reports the renewed connection.
        QCOMPARE(t.dm.wert(Sql("select count(*) from starter"))->toInt(), 2);
        QCOMPARE(kind<QLabel>(p.haupt, "lblVerbindung")->text(), QStringLiteral("Verbindung zur Datenbank wiederhergestellt"));
        // The repeated search is awaited with QTRY, up to 30 s, instead of being expected right
        // away.
        QTRY_COMPARE_WITH_TIMEOUT(p.namen(), (QStringList{QStringLiteral("Adam"), QStringLiteral("Berg")}), 30000);
        QCOMPARE(t.meldungen.nummern(), QList<int>());
    }

    // The desk fills check hooks that other windows call. They normalize their argument in place
    // and return whether it is valid.
    void pruefungen_fuer_andere_fenster()
    {
        KV_TESTDB(t);
        grunddaten(t);
        Pult p(t);
        QVERIFY(p.starten());
        QVERIFY(p.fenster.pruefen_altersklasse && p.fenster.pruefen_gewichtsklasse && p.fenster.pruefen_jahrgang);
        QString akid = QStringLiteral("u15");
        QVERIFY(p.fenster.pruefen_altersklasse(akid));
        QCOMPARE(akid, QStringLiteral("U15"));
        QString gewk = QStringLiteral("40");
        // The weight class check completes "40" to "-40" and also writes the result into the
        // desk's weight class field.
        QVERIFY(p.fenster.pruefen_gewichtsklasse(QStringLiteral("U15"), gewk));
        QCOMPARE(gewk, QStringLiteral("-40"));
        QCOMPARE(p.text("edtGEWK"), QStringLiteral("-40"));
        // 2008 lies within U18's years 2007 to 2009, while 2010 does not.
        QVERIFY(p.fenster.pruefen_jahrgang(QStringLiteral("U18"), 2008));
        QVERIFY(!p.fenster.pruefen_jahrgang(QStringLiteral("U18"), 2010));
    }

    // A double-click on the name filter opens a password prompt only when the field holds exactly
    // "Zb".
    void sql_konsole_nur_mit_passwort()
    {
        KV_TESTDB(t);
        grunddaten(t);
        Pult p(t);
        QVERIFY(p.starten());
        QLineEdit* name = p.w("edtAuswName");
        auto doppelklick = [&] {
            QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(3, 3), name->mapToGlobal(QPointF(3, 3)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(name, &e);
        };
        ModalSkript skript;
        // With a trailing space no dialog appears; this text is not trimmed before the comparison.
        name->setText(QStringLiteral("Zb "));
        doppelklick();
        QCOMPARE(skript.gezeigt, QStringList());

        // A cancelled password prompt clears the field and reports a message.
        skript.dann([](QDialog& d) {
            QCOMPARE(kind<QLabel>(d, "lblText")->text(), QStringLiteral("Passwort:"));
            klick(d, "btnAbbrechen");
        });
        name->setText(QStringLiteral("Zb"));
        doppelklick();
        QCOMPARE(name->text(), QString());
        QCOMPARE(t.meldungen.nummern(), QList<int>{9999});

        // Two steps are queued: one answers the password prompt, the other closes the SQL console
        // that follows.
        skript.dann([](QDialog& d) {
            setze_text(d, "edtFeld", QStringLiteral("R4kwPT"));
            klick(d, "btnOK");
        });
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Import Wettkampf"));
            klick(d, "btnVerlassen");
        });
        name->setText(QStringLiteral("Zb"));
        doppelklick();
        // gezeigt holds the class names of all dialogs shown so far, the cancelled prompt
        // included; a correct password adds no further message.
        QCOMPARE(skript.gezeigt,
                 (QStringList{QStringLiteral("TfrmEingabe"), QStringLiteral("TfrmEingabe"), QStringLiteral("TfrmServiceSQL")}));
        QCOMPARE(t.meldungen.nummern(), QList<int>{9999});
    }
};

QTEST_MAIN(TstTeilnehmerpult)
#include "tst_teilnehmerpult.moc"
