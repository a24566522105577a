// The age-class window: defaults, settings, the checks in their order with
// their messages, saving with weight-class generation and the correction of
// invalid weight classes, copy, delete, pickers.

#include "core/einstellungen.h"
#include "core/ui/modal.h"
#include "masterdata/altersklassen.h"
#include "masterdata/ui/altersklassen_fenster.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/masterdata/umgebung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Looks up a push button by its object name through kontrolle, which ends the whole run with
// qFatal when no such button exists, so a renamed button shows up as a fatal error rather than a
// null pointer.
QPushButton* knopf(QWidget& w, const char* name)
{
    return kontrolle<QPushButton>(w, QString::fromLatin1(name));
}

// A valid new class, then the changes of the case.
void neue_klasse(TfrmAltersklassen& w, const QStringList& aenderungen)
{
    // Clicking btnNew first puts the window into insert mode, so the values below fill a new
    // record and not the one shown.
    knopf(w, "btnNew")->click();
    // The table key and the penalty field are given in lower case on purpose: the row "gueltig"
    // expects them stored as W-U15 and X, so saving upper-cases them.
    const QStringList gueltig = {"edtAKID=U15", "cbMW=W", "edtGEWT=w-u15", "edtJGMI=2012", "edtJGMA=2014",
                                 "edtKATI=180", "edtGSTI=60", "edtMSHD=3", "edtRSTR=x", "edtHGTM=20", "edtHTG2=10"};
    // The case's changes are appended after the valid values; the rows of
    // pruefungen_beim_speichern_data rely on a change replacing the valid value of the same field,
    // e.g. edtAKID=U18 must yield message 18001.
    setze_felder(w, gueltig + aenderungen);
}

// Reads the given columns of one class of the current competition (t.lw.wknr()) as a comma-joined
// string. The column list is pasted into the SQL text with arg, so namen must be column names,
// while the number and identifier are bound values; no row gives "(keine Zeile)".
QString spalten(TestDatenbank& t, const QString& akid, const QString& namen)
{
    auto q = t.dm.abfrage(Sql(QStringLiteral("select %1 from klassen where AKWKNR = ? and AKAKID = ?").arg(namen),
                              {t.lw.wknr(), akid}));
    if (!q || !q->next())
        return QStringLiteral("(keine Zeile)");
    QStringList werte;
    for (int i = 0; i < q->record().count(); ++i)
        werte.append(q->value(i).toString());
    return werte.join(QLatin1Char(','));
}

// Row count of a whole query, used to check how many classes or weight classes exist after an
// action.
int anzahl(TestDatenbank& t, const char* sql)
{
    return t.dm.anzahl_Saetze(Sql(sql));
}

} // namespace

class TstAltersklassen : public QObject {
    Q_OBJECT
private:
    // Holds the ini file written by einstellungen; QTemporaryDir deletes the folder and the file
    // when the test object is destroyed.
    QTemporaryDir m_ordner;

    // Overwrites korvalis.ini with the given content (Truncate empties an older file) and makes
    // the settings read that file through setze_ini_datei.
    void einstellungen(const QByteArray& inhalt)
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("korvalis.ini"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(inhalt);
        datei.close();
        setze_ini_datei(pfad);
    }

private slots:
    // initTestCase runs once before all tests, so the German locale holds for every window and
    // check below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Qt Test runs every test function once for each global data row that test_engines adds.
    void initTestCase_data() { test_engines(); }
    // init runs before each test function, so each one starts from an empty ini file;
    // einstellungen_fuer_eine_neue_klasse overwrites it with its own content afterwards.
    void init() { einstellungen(QByteArray()); }

    // A competition without classes opens straight into insert mode: defaults in every field, Save
    // enabled, Close disabled, focus on the identifier.
    void leerer_wettkampf_oeffnet_im_einfuegemodus_mit_vorgaben()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Umgebung u(t);
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVALIS - Altersklassen"));
        // An empty name makes findChild match any object name, so this returns the first QGroupBox
        // of the window, whose title shows the mode.
        QCOMPARE(kontrolle<QGroupBox>(w, QString())->title(), QStringLiteral("Neuer Datensatz"));
        // edtRSTR defaults to a single space, not to an empty text; edtJGMA defaults to 9999 and
        // edtMSHD to 4.
        const QStringList vorgaben = {"edtAKID=", "edtGEWT=", "edtJGMI=0", "edtJGMA=9999", "edtKATI=0", "edtGSTI=0",
                                      "edtMSHD=4", "edtRSTR= ", "edtHGTM=0", "edtHTG2=0", "edtTEXT="};
        // Comparing "name=text" against the whole pair makes a failing message show which field
        // differs.
        for (const QString& paar : vorgaben)
            QCOMPARE(paar.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')
                         + kontrolle<QLineEdit>(w, paar.section(QLatin1Char('='), 0, 0))->text(), paar);
        QCOMPARE(kontrolle<QComboBox>(w, QStringLiteral("cbMW"))->currentText(), QStringLiteral("M"));
        for (const char* box : {"chkWAZA", "chk2WAZ", "chkYUKO"})
            QVERIFY(!kontrolle<QCheckBox>(w, QString::fromLatin1(box))->isChecked());
        QVERIFY(knopf(w, "btnSave")->isEnabled());
        QVERIFY(!knopf(w, "btnClose")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), kontrolle<QLineEdit>(w, QStringLiteral("edtAKID")));
    }

    void einstellungen_fuer_eine_neue_klasse()
    {
        // Each key feeds one field: haltegr_ippon=20 gives edtHGTM 20, haltegr_waza=10 gives
        // edtHTG2 10, Max_Shido=3 gives edtMSHD 3, strafen=2 gives edtRSTR 2 with its description,
        // ohne_waza=1 and waza2ippon=1 check their boxes, and ohne_yuko=2 leaves chkYUKO
        // unchecked.
        einstellungen("[anzeige]\nhaltegr_ippon=20\nhaltegr_waza=10\n[control]\nMax_Shido=3\nohne_waza=1\n"
                      "ohne_yuko=2\nwaza2ippon=1\n[sieger]\nstrafen=2\n");
        KV_TESTDB(t);
        t.wettkampf(1);
        Umgebung u(t);
        TfrmAltersklassen w(u.k);
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtHGTM"))->text(), QStringLiteral("20"));
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtHTG2"))->text(), QStringLiteral("10"));
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtMSHD"))->text(), QStringLiteral("3"));
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtRSTR"))->text(), QStringLiteral("2"));
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtRSTRBez"))->text(), QStringLiteral("werden immer berücksichtigt"));
        QVERIFY(kontrolle<QCheckBox>(w, QStringLiteral("chkWAZA"))->isChecked());
        QVERIFY(!kontrolle<QCheckBox>(w, QStringLiteral("chkYUKO"))->isChecked());   // only exactly 1 checks
        QVERIFY(kontrolle<QCheckBox>(w, QStringLiteral("chk2WAZ"))->isChecked());
    }

    // Each row changes the valid class, then lists the message numbers expected from one click on
    // Save. A row with messages but an empty focus still saves: swapped birth years are stored as
    // 1998,2001 with message 301, and a waza hold time that is empty or above the ippon time (25 >
    // 20) is replaced by 20 with message 3015.
    void pruefungen_beim_speichern_data()
    {
        QTest::addColumn<QStringList>("aenderungen");
        QTest::addColumn<QList<int>>("meldungen");
        QTest::addColumn<QString>("fokus");        // field of the failure; empty = saved
        QTest::addColumn<QString>("gespeichert");  // AKGEWT,AKMW,AKJGMI,AKJGMA,AKRSTR,AKHGTM,AKHTG2
        const QList<int> keine;
        QTest::newRow("gueltig, Schluessel werden vervollstaendigt")
            << QStringList() << keine << "" << "W-U15,W,2012,2014,X,20,10";
        QTest::newRow("vorhandene Altersklasse") << QStringList{"edtAKID=U18"} << QList<int>{18001} << "edtAKID" << "";
        QTest::newRow("leere Altersklasse") << QStringList{"edtAKID=  "} << QList<int>{21001} << "edtAKID" << "";
        // The empty identifier and the invalid shido count are both wrong, yet only 21001 comes
        // back: checking stops at the first failure, and the identifier is checked before the
        // shido count.
        QTest::newRow("erste Pruefung entscheidet")
            << QStringList{"edtAKID=", "edtMSHD=1"} << QList<int>{21001} << "edtAKID" << "";
        QTest::newRow("Geschlecht ungueltig") << QStringList{"cbMW=x"} << QList<int>{21005} << "cbMW" << "";
        QTest::newRow("Geschlecht klein geschrieben")
            << QStringList{"cbMW=m"} << keine << "" << "W-U15,M,2012,2014,X,20,10";
        QTest::newRow("Gewichtstabelle unbekannt") << QStringList{"edtGEWT=XY"} << QList<int>{31001} << "edtGEWT" << "";
        // "W-U1" is rejected with the same number as an unknown table.
        QTest::newRow("Gewichtstabelle mehrdeutig") << QStringList{"edtGEWT=W-U1"} << QList<int>{31001} << "edtGEWT" << "";
        QTest::newRow("Jahrgang keine Zahl") << QStringList{"edtJGMI=20a2"} << QList<int>{21004} << "edtJGMI" << "";
        QTest::newRow("Jahrgaenge getauscht")
            << QStringList{"edtJGMI=2001", "edtJGMA=1998"} << QList<int>{301} << "" << "W-U15,W,1998,2001,X,20,10";
        QTest::newRow("Kampfzeit keine Zahl") << QStringList{"edtKATI=3:00"} << QList<int>{21004} << "edtKATI" << "";
        // Shido counts 3 and 4 pass elsewhere in this file while 1, 10 and 12 are refused with
        // 31063.
        QTest::newRow("ein Shido") << QStringList{"edtMSHD=1"} << QList<int>{31063} << "edtMSHD" << "";
        QTest::newRow("zehn Shidos") << QStringList{"edtMSHD=10"} << QList<int>{31063} << "edtMSHD" << "";
        QTest::newRow("Strafen leer") << QStringList{"edtRSTR= "} << QList<int>{31064} << "edtRSTR" << "";
        // init leaves the ini file empty, so no setting allows a hold time of 0 here; 20 passes
        // and 61 fails.
        QTest::newRow("Haltegriff 0 ohne Einstellung") << QStringList{"edtHGTM=0"} << QList<int>{31065} << "edtHGTM" << "";
        QTest::newRow("Haltegriff 61") << QStringList{"edtHGTM=61"} << QList<int>{31065} << "edtHGTM" << "";
        QTest::newRow("Waza-Haltegriff leer wird ersetzt")
            << QStringList{"edtHTG2="} << QList<int>{3015} << "" << "W-U15,W,2012,2014,X,20,20";
        QTest::newRow("Waza-Haltegriff ueber Ippon wird ersetzt")
            << QStringList{"edtHTG2=25"} << QList<int>{3015} << "" << "W-U15,W,2012,2014,X,20,20";
        QTest::newRow("Waza-Haltegriff unter 10") << QStringList{"edtHTG2=5"} << QList<int>{31065} << "edtHTG2" << "";
    }

    // A U18 class exists before the window opens, which gives the "vorhandene Altersklasse" row
    // its duplicate and keeps klassen at one row whenever saving fails.
    void pruefungen_beim_speichern()
    {
        QFETCH(QStringList, aenderungen);
        QFETCH(QList<int>, meldungen);
        QFETCH(QString, fokus);
        QFETCH(QString, gespeichert);
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        Umgebung u(t);
        // No steps are given to the script, and unerwartet is then expected to stay 0.
        ModalSkript skript;
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        neue_klasse(w, aenderungen);
        knopf(w, "btnSave")->click();
        QCOMPARE(t.meldungen.nummern(), meldungen);
        QCOMPARE(skript.unerwartet, 0);
        // On a failed check the focus must be in the field named by the row, Save stays enabled so
        // the user can correct and retry, and nothing is written.
        if (!fokus.isEmpty()) {
            QCOMPARE(QApplication::focusWidget()->objectName(), fokus);
            QVERIFY(knopf(w, "btnSave")->isEnabled());
            QCOMPARE(anzahl(t, "select * from klassen"), 1);
            return;
        }
        QCOMPARE(spalten(t, QStringLiteral("U15"), QStringLiteral("AKGEWT, AKMW, AKJGMI, AKJGMA, AKRSTR, AKHGTM, AKHTG2")),
                 gespeichert);
        // Saving a valid class also generates its weight classes from table W-U15, nine of them.
        QCOMPARE(anzahl(t, "select * from gew_klassen where GKAKID = 'U15'"), 9);
        // the window shows the saved class, in change mode with the identifier read-only
        QCOMPARE(w.grid()->satz().value(QStringLiteral("AKAKID")).toString(), QStringLiteral("U15"));
        QCOMPARE(kontrolle<QGroupBox>(w, QString())->title(), QStringLiteral("Datensatz ändern"));
        QVERIFY(kontrolle<QLineEdit>(w, QStringLiteral("edtAKID"))->isReadOnly());
        // The description lists the same nine classes of W-U15, joined by ';'.
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtGEWTBez"))->text(),
                 QStringLiteral("-33;-36;-40;-44;-48;-52;-57;-63;+63"));
    }

    void pruefung_beim_verlassen_eines_feldes()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        Umgebung u(t);
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        auto* shidos = kontrolle<QLineEdit>(w, QStringLiteral("edtMSHD"));
        // Typing 12 into the shido field and then tabbing to the penalty field triggers the field
        // check: message 31063 and the focus sent back to the shido field.
        tippen(shidos, QStringLiteral("12"));
        fokus(kontrolle<QLineEdit>(w, QStringLiteral("edtRSTR")));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31063});
        QCOMPARE(QApplication::focusWidget(), shidos);
        // The single message afterwards shows that leaving towards the cancel button skips the
        // check.
        fokus(knopf(w, "btnCancel"));   // towards "&Abbrechen": no check
        QCOMPARE(t.meldungen.nummern(), QList<int>{31063});
        knopf(w, "btnCancel")->click();
        // Cancel restores the default 4 of an empty ini file and leaves insert mode, which
        // disables Save.
        QCOMPARE(shidos->text(), QStringLiteral("4"));
        QVERIFY(!knopf(w, "btnSave")->isEnabled());
    }

    // Switching U18 from table ALT to M-U18 leaves the +50 starter in a class the new table lacks,
    // while the -50 and -100 starters pass. The correction dialog offers only +50, and moving it
    // to +90 updates that starter before the weight classes are regenerated.
    void geaenderte_tabelle_bietet_die_korrektur_an()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        t.ausfuehren(Sql("update klassen set AKGEWT = 'ALT', AKRSTR = 'X' where AKAKID = 'U18'"));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-50"), 1);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("+50"), 2);
        t.gewichtsklasse(QStringLiteral("U21"), QStringLiteral("-100"), 1);
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-50"), 1);
        const int schwer = t.starter(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("U18"), QStringLiteral("+50"), 1);
        // a class that another age class has is valid
        t.starter(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("U18"), QStringLiteral("-100"), 1);
        Umgebung u(t);
        ModalSkript skript;
        // This step drives the dialog opened by the save below; the window is created only
        // afterwards.
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Ungültige Gewichtsklassen ändern"));
            QCOMPARE(kontrolle<QLineEdit>(d, QStringLiteral("edtAKID"))->text(), QStringLiteral("U18"));
            auto* liste = kontrolle<QListWidget>(d, QStringLiteral("lstGEWK"));
            QCOMPARE(liste->count(), 1);
            // Ändern stays disabled until a row of the list is selected.
            QVERIFY(!kontrolle<QPushButton>(d, QStringLiteral("btnAendern"))->isEnabled());
            liste->setCurrentRow(0);
            QCOMPARE(kontrolle<QLineEdit>(d, QStringLiteral("edtGEWK"))->text(), QStringLiteral("+50"));
            QCOMPARE(kontrolle<QLineEdit>(d, QStringLiteral("edtANZA"))->text(), QStringLiteral("1"));
            setze_feld(d, QStringLiteral("edtNEU"), QStringLiteral("+90"));
            kontrolle<QPushButton>(d, QStringLiteral("btnAendern"))->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));   // nothing left: it closed itself
        });
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        tippen(kontrolle<QLineEdit>(w, QStringLiteral("edtGEWT")), QStringLiteral("M-U18"));
        knopf(w, "btnSave")->click();
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmTestGew")});
        QCOMPARE(skript.unerwartet, 0);
        // 3001 is recorded before the correction and 0 after it; the last message carries the
        // count of changed starters, here 1.
        QCOMPARE(t.meldungen.nummern(), (QList<int>{3001, 0}));
        QCOMPARE(t.meldungen.meldungen.last().text, QStringLiteral("1 Datensätze geändert"));
        QCOMPARE(t.dm.wert(Sql("select STGEWK from starter where STSTNR = ?", {schwer}))->toString(), QStringLiteral("+90"));
        QCOMPARE(anzahl(t, "select * from gew_klassen where GKAKID = 'U18'"), 9);
    }

    // Only the text changes, so the table M-U11 stays, and saving shows no message and no dialog.
    // U11 keeps its two weight classes -99 and P1 instead of being regenerated.
    void unveraenderte_tabelle_laesst_die_gewichtsklassen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U11"));
        t.ausfuehren(Sql("update klassen set AKGEWT = 'M-U11', AKRSTR = 'X' where AKAKID = 'U11'"));
        t.gewichtsklasse(QStringLiteral("U11"), QStringLiteral("-99"), 1);
        t.gewichtsklasse(QStringLiteral("U11"), QStringLiteral("P1"), 101);
        Umgebung u(t);
        ModalSkript skript;
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        tippen(kontrolle<QLineEdit>(w, QStringLiteral("edtTEXT")), QStringLiteral("Pools"));
        knopf(w, "btnSave")->click();
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QCOMPARE(spalten(t, QStringLiteral("U11"), QStringLiteral("AKTEXT")), QStringLiteral("Pools"));
        QCOMPARE(anzahl(t, "select * from gew_klassen where GKAKID = 'U11'"), 2);
        QCOMPARE(skript.gezeigt, QStringList());
    }

    // Copy empties the identifier, makes it editable and focuses it. The saved copy takes every
    // other field of the source, but its weight classes are generated from the table, nine of
    // them, so the source's P1 is not carried over and the source keeps its own one.
    void kopie_unter_neuer_kennung()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"), 2008, 2010, QStringLiteral("W"));
        t.ausfuehren(Sql("update klassen set AKGEWT = 'W-U18', AKRSTR = '1', AKTEXT = 'Quelle' where AKAKID = 'U18'"));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("P1"), 101);
        Umgebung u(t);
        ModalSkript skript;
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        knopf(w, "btnCopy")->click();
        auto* kennung = kontrolle<QLineEdit>(w, QStringLiteral("edtAKID"));
        QCOMPARE(kennung->text(), QString());
        QVERIFY(!kennung->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), kennung);
        tippen(kennung, QStringLiteral("U21w"));
        knopf(w, "btnSave")->click();
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QCOMPARE(spalten(t, QStringLiteral("U21w"), QStringLiteral("AKGEWT, AKMW, AKJGMI, AKJGMA, AKRSTR, AKTEXT")),
                 QStringLiteral("W-U18,W,2008,2010,1,Quelle"));
        QCOMPARE(anzahl(t, "select * from gew_klassen where GKAKID = 'U21w'"), 9);   // afresh, without P1
        QCOMPARE(anzahl(t, "select * from gew_klassen where GKAKID = 'U18'"), 1);
        QCOMPARE(anzahl(t, "select * from klassen"), 2);
    }

    // Row 1 is U18, which has a starter: deleting it gives 18002 and asks no question. Row 0 is
    // U15 without starters: after the question it is removed together with its weight class, and
    // the window then shows U18, the remaining class.
    void loeschen_nur_ohne_teilnehmer()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U15"));
        t.altersklasse(QStringLiteral("U18"));
        t.gewichtsklasse(QStringLiteral("U15"), QStringLiteral("-40"), 1);
        t.starter(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("U18"), QStringLiteral("-50"), 1);
        Umgebung u(t);
        TfrmAltersklassen w(u.k);
        w.grid()->gehe_zu(1);
        knopf(w, "btnDelete")->click();
        QCOMPARE(t.meldungen.nummern(), QList<int>{18002});
        QCOMPARE(t.meldungen.fragen, QStringList());
        w.grid()->gehe_zu(0);
        knopf(w, "btnDelete")->click();
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Diesen Datensatz löschen ?")});
        QCOMPARE(anzahl(t, "select * from klassen"), 1);
        QCOMPARE(anzahl(t, "select * from gew_klassen"), 0);
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtAKID"))->text(), QStringLiteral("U18"));
    }

    // F4 in the table field opens the table picker; the filter w-u1 confirmed with Return leaves
    // four rows, and OK takes W-U13 into the field.
    void f4_in_der_gewichtstabelle_oeffnet_die_auswahl()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Tabelle <Gewichtsklassen>"));
            auto* filter = kontrolle<QLineEdit>(d, QStringLiteral("edtAuswahl"));
            tippen(filter, QStringLiteral("w-u1"));
            QTest::keyClick(filter, Qt::Key_Return);
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdAuswahl"));
            QCOMPARE(grid->zeilen(), 4);
            grid->gehe_zu(grid->finde(QStringLiteral("TPKEY"), QStringLiteral("W-U13")));
            kontrolle<QPushButton>(d, QStringLiteral("btnOK"))->click();
        });
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        auto* tabelle = kontrolle<QLineEdit>(w, QStringLiteral("edtGEWT"));
        tabelle->setFocus();
        QTest::keyClick(tabelle, Qt::Key_F4);
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(tabelle->text(), QStringLiteral("W-U13"));
        // Save stays enabled after the pick, so the chosen table can be saved at once.
        QVERIFY(knopf(w, "btnSave")->isEnabled());
    }

    // Three classes and three U18 weight classes are inserted in a different order than their sort
    // numbers (3, 1, 2).
    void auswahl_der_alters_und_gewichtsklassen()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        for (const char* ak : {"U15", "U18", "U21"})
            t.altersklasse(QString::fromLatin1(ak));
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("+90"), 3);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-46"), 1);
        t.gewichtsklasse(QStringLiteral("U18"), QStringLiteral("-90"), 2);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Altersklasse"));
            // The filter shows "U1" for the typed "u1 ", trimmed and upper-cased; it matches U15
            // and U18 but not U21, hence two rows, and Return on row 1 returns U18.
            QCOMPARE(kontrolle<QLineEdit>(d, QStringLiteral("edtAuswahl"))->text(), QStringLiteral("U1"));
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdAuswahl"));
            QCOMPARE(grid->zeilen(), 2);
            grid->gehe_zu(1);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QCOMPARE(u.fenster.matchcode_altersklassen(QStringLiteral("u1 ")), QStringLiteral("U18"));
        skript.dann([](QDialog& d) { kontrolle<QPushButton>(d, QStringLiteral("btnCancel"))->click(); });
        // Cancelling the picker returns an empty string and leaves auswahl_key empty.
        QCOMPARE(u.fenster.matchcode_altersklassen(QString()), QString());
        QCOMPARE(t.lw.auswahl_key, QString());

        // The weight classes come in sort-number order, -46, -90, +90, not in the order they were
        // inserted, and OK on row 2 returns +90.
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Gewichtsklasse <U18>"));
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdAuswahl"));
            QStringList reihe;
            for (int i = 0; i < grid->zeilen(); ++i)
                reihe.append(grid->satz(i).value(QStringLiteral("GKGEWK")).toString());
            QCOMPARE(reihe, (QStringList{QStringLiteral("-46"), QStringLiteral("-90"), QStringLiteral("+90")}));
            grid->gehe_zu(2);
            kontrolle<QPushButton>(d, QStringLiteral("btnOK"))->click();
        });
        QCOMPARE(u.fenster.matchcode_gewichtsklassen(QStringLiteral("U18"), QString()), QStringLiteral("+90"));
        QCOMPARE(t.meldungen.nummern(), QList<int>());

        // Rejecting the picker for "X" gives an empty result and records message 9901.
        skript.dann([](QDialog& d) { d.reject(); });
        QCOMPARE(u.fenster.matchcode_altersklassen(QStringLiteral("X")), QString());
        QCOMPARE(t.meldungen.nummern(), QList<int>{9901});
        QCOMPARE(skript.unerwartet, 0);

        // a typed "_" or "%" matches only itself
        const int wknr = t.lw.wknr();
        // U1 matches U15 and U18, 2 rows; U_ would match both if the underscore were a wildcard,
        // yet gives 0.
        QCOMPARE(t.dm.anzahl_Saetze(altersklassen_auswahl(wknr, QStringLiteral("U1"))), 2);
        QCOMPARE(t.dm.anzahl_Saetze(altersklassen_auswahl(wknr, QStringLiteral("U_"))), 0);
        QCOMPARE(t.dm.anzahl_Saetze(altersklassen_auswahl(wknr, QStringLiteral("%"))), 0);
        // _9 finds no weight class, while +9 finds exactly +90, 1 row.
        QCOMPARE(t.dm.anzahl_Saetze(gewichtsklassen_auswahl(wknr, QStringLiteral("U18"), QStringLiteral("_9"))), 0);
        QCOMPARE(t.dm.anzahl_Saetze(gewichtsklassen_auswahl(wknr, QStringLiteral("U18"), QStringLiteral("+9"))), 1);
    }
};

// QTEST_MAIN creates a full QApplication, which the windows and dialogs of these tests need.
QTEST_MAIN(TstAltersklassen)
#include "tst_altersklassen.moc"
