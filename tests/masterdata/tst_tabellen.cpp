// Lookup tables: the editor on the record-window base, and the selection
// dialog behind get_matchcode.

#include "core/ui/modal.h"
#include "masterdata/ui/tabellen_fenster.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/masterdata/umgebung.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// Runs a parameterised query and returns its value as a string; value_or turns a missing result
// into an empty string, so a failed lookup shows up as a failed comparison rather than a crash.
QString wert(TestDatenbank& t, const char* sql, const QVariantList& werte)
{
    return t.dm.wert(Sql(sql, werte)).value_or(QVariant()).toString();
}

} // namespace

class TstTabellen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void initTestCase_data() { test_engines(); }

    // Covers the whole edit cycle of the editor: it opens in change mode, unsaved input locks
    // navigation, Save re-reads the saved row, and Cancel restores the stored row.
    void oeffnet_im_aenderungsmodus_und_schaltet_beim_tippen_um()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        TfrmTabEdit w(u.k, QStringLiteral("Matten"));
        aktivieren(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVALIS - Bearbeiten Tabelle <Matten> - Bezeichnungen für Wettkampfflächen"));
        auto* key = kontrolle<QLineEdit>(w, QStringLiteral("edtKEY"));
        auto* bez = kontrolle<QLineEdit>(w, QStringLiteral("edtBEZ"));
        // The window opens on the first row of Matten, M1, with the key locked because the mode is
        // change.
        QCOMPARE(key->text(), QStringLiteral("M1"));
        QVERIFY(key->isReadOnly());
        // The single group box has no object name, so it is found with an empty name; its title
        // shows the current mode.
        QCOMPARE(kontrolle<QGroupBox>(w, QString())->title(), QStringLiteral("Datensatz ändern"));

        auto knopf = [&](const char* name) { return kontrolle<QPushButton>(w, QString::fromLatin1(name)); };
        // These buttons may only be used while there is no unsaved input; the same list is checked
        // once enabled and once disabled.
        auto nur_wenn_unveraendert = {"btnClose", "btnNew", "btnCopy", "btnDelete"};
        for (const char* name : nur_wenn_unveraendert)
            QVERIFY2(knopf(name)->isEnabled(), name);
        QVERIFY(!knopf("btnSave")->isEnabled());
        QVERIFY(!knopf("btnCancel")->isEnabled());

        w.grid()->gehe_zu(1);
        QCOMPARE(key->text(), QStringLiteral("M2"));
        // Typing into the description makes the row dirty: the buttons in the list, the grid and
        // the key filter are all disabled, so the current row cannot change under unsaved input.
        tippen(bez, QStringLiteral("Matte Zwei"));
        for (const char* name : nur_wenn_unveraendert)
            QVERIFY2(!knopf(name)->isEnabled(), name);
        QVERIFY(!w.grid()->isEnabled());
        QVERIFY(!kontrolle<QLineEdit>(w, QStringLiteral("edtAuswKEY"))->isEnabled());
        QVERIFY(knopf("btnSave")->isEnabled());

        knopf("btnSave")->click();
        QCOMPARE(t.meldungen.meldungen.size(), 0);
        QCOMPARE(wert(t, "select TPBEZ from tabpos where TPTAB = 'Matten' and TPKEY = ?", {QStringLiteral("M2")}),
                 QStringLiteral("Matte Zwei"));
        // re-read returns to the saved row, unchanged
        QCOMPARE(key->text(), QStringLiteral("M2"));
        QVERIFY(knopf("btnNew")->isEnabled());
        // The save also writes TPAEDA, which the test only checks for exceeding 20000000.
        QVERIFY(wert(t, "select TPAEDA from tabpos where TPTAB = 'Matten' and TPKEY = ?", {QStringLiteral("M2")}).toInt() > 20000000);

        // cancel after typing brings the stored row back
        w.grid()->gehe_zu(2);
        tippen(bez, QStringLiteral("verworfen"));
        // Cancel must throw away "verworfen" and show the stored description "Matte 3" for M3
        // again.
        knopf("btnCancel")->click();
        QCOMPARE(key->text(), QStringLiteral("M3"));
        QCOMPARE(bez->text(), QStringLiteral("Matte 3"));
        QVERIFY(!knopf("btnSave")->isEnabled());
    }

    void neuer_satz_kopieren_und_schluesselpruefung_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<bool>("kopieren");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("meldung");   // empty = saved
        QTest::addColumn<QString>("gespeichert");
        // The key is trimmed and upper-cased before it is stored: "m9 " is saved as "M9".
        QTest::newRow("klein geschrieben wird gross gespeichert") << "Matten" << false << "m9 " << "" << "M9";
        // The row name gives the key length of Matten as 3, so the four-character "M100" must be
        // rejected.
        QTest::newRow("vier Zeichen bei Laenge 3") << "Matten" << false << "M100" << "Schlüsselfeld ist zu lang" << "";
        // "m1" is upper-cased to "M1", which already exists, so it counts as a duplicate.
        QTest::newRow("vorhandener Schluessel") << "Matten" << false << "m1" << "Eintrag ist bereits vorhanden" << "";
        QTest::newRow("Kopie unter neuem Schluessel") << "Matten" << true << "M4" << "" << "M4";
        // Strafen already holds key "X", which the filter tests below show, so the lower-case "x"
        // collides after upper-casing.
        QTest::newRow("Kopie ohne neuen Schluessel") << "Strafen" << true << "x" << "Eintrag ist bereits vorhanden" << "";
    }

    void neuer_satz_kopieren_und_schluesselpruefung()
    {
        QFETCH(QString, tabelle);
        QFETCH(bool, kopieren);
        QFETCH(QString, schluessel);
        QFETCH(QString, meldung);
        QFETCH(QString, gespeichert);
        KV_TESTDB(t);
        Umgebung u(t);
        TfrmTabEdit w(u.k, tabelle);
        aktivieren(w);
        auto* key = kontrolle<QLineEdit>(w, QStringLiteral("edtKEY"));
        auto* bez = kontrolle<QLineEdit>(w, QStringLiteral("edtBEZ"));
        // The description of the row shown on opening is what a copy must carry over.
        const QString quelle = bez->text();
        // New and Copy both clear the key, reset edtWERT to "0" and focus the key field; only Copy
        // keeps the description.
        kontrolle<QPushButton>(w, kopieren ? QStringLiteral("btnCopy") : QStringLiteral("btnNew"))->click();
        QCOMPARE(kontrolle<QGroupBox>(w, QString())->title(), QStringLiteral("Neuer Datensatz"));
        QVERIFY(!key->isReadOnly());
        QCOMPARE(key->text(), QString());
        QCOMPARE(bez->text(), kopieren ? quelle : QString());
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtWERT"))->text(), QStringLiteral("0"));
        QCOMPARE(QApplication::focusWidget(), key);

        tippen(key, schluessel);
        fokus(bez);   // leaving the key runs its check
        // On an error, one message of type "F" is shown and the focus returns to the key; Save
        // then repeats the same check, and nothing is stored, so the test ends there.
        if (!meldung.isEmpty()) {
            QCOMPARE(t.meldungen.meldungen.size(), 1);
            QCOMPARE(t.meldungen.meldungen.first().text, meldung);
            QCOMPARE(t.meldungen.meldungen.first().art, QStringLiteral("F"));
            QCOMPARE(QApplication::focusWidget(), key);
            t.meldungen.leeren();
            kontrolle<QPushButton>(w, QStringLiteral("btnSave"))->click();   // the save checks again
            QCOMPARE(t.meldungen.meldungen.size(), 1);
            QCOMPARE(t.meldungen.meldungen.first().text, meldung);
            return;
        }
        QCOMPARE(t.meldungen.meldungen.size(), 0);
        // A new row gets a description typed in, while a copy already has the source text.
        if (!kopieren)
            tippen(bez, QStringLiteral("neu"));
        kontrolle<QPushButton>(w, QStringLiteral("btnSave"))->click();
        QCOMPARE(t.meldungen.meldungen.size(), 0);
        QCOMPARE(wert(t, "select TPBEZ from tabpos where TPTAB = ? and TPKEY = ?", {tabelle, gespeichert}),
                 kopieren ? quelle : QStringLiteral("neu"));
        // After saving, the window shows the row just written under its normalised key.
        QCOMPARE(key->text(), gespeichert);
    }

    // The fields that can be edited follow the table's headings: Streichungen only offers BEZ,
    // while Matten also offers ZUS1, labelled "Shortcut", and WERT.
    void felder_nach_den_ueberschriften_der_tabelle()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        {
            TfrmTabEdit w(u.k, QStringLiteral("Streichungen"));
            QVERIFY(kontrolle<QLineEdit>(w, QStringLiteral("edtBEZ"))->isEnabled());
            QVERIFY(!kontrolle<QLineEdit>(w, QStringLiteral("edtZUS1"))->isEnabled());
            QVERIFY(!kontrolle<QLineEdit>(w, QStringLiteral("edtWERT"))->isEnabled());
        }
        TfrmTabEdit w(u.k, QStringLiteral("Matten"));
        QVERIFY(kontrolle<QLineEdit>(w, QStringLiteral("edtZUS1"))->isEnabled());
        QVERIFY(!kontrolle<QLineEdit>(w, QStringLiteral("edtZUS2"))->isEnabled());
        QVERIFY(kontrolle<QLineEdit>(w, QStringLiteral("edtWERT"))->isEnabled());
        QCOMPARE(kontrolle<QLabel>(w, QStringLiteral("lblZUS1"))->text(), QStringLiteral("Shortcut"));
        QCOMPARE(kontrolle<QLabel>(w, QStringLiteral("lblWERT"))->text(), QStringLiteral("Gesperrt (<>0)"));
    }

    // WERT is checked when the field is left: "zwei" is refused and the field keeps the focus,
    // while leaving it for Cancel skips the check; "1,5" is read with the German locale, stored as
    // 1.5 and shown back as "1,5".
    void wert_muss_eine_zahl_sein()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        TfrmTabEdit w(u.k, QStringLiteral("Matten"));
        aktivieren(w);
        auto* feld = kontrolle<QLineEdit>(w, QStringLiteral("edtWERT"));
        tippen(feld, QStringLiteral("zwei"));
        fokus(kontrolle<QLineEdit>(w, QStringLiteral("edtBEZ")));
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("Eingabe ist nicht numerisch"));
        QCOMPARE(QApplication::focusWidget(), feld);
        // leaving towards "&Abbrechen" checks nothing
        t.meldungen.leeren();
        fokus(kontrolle<QPushButton>(w, QStringLiteral("btnCancel")));
        QCOMPARE(t.meldungen.meldungen.size(), 0);

        tippen(feld, QStringLiteral("1,5"));
        kontrolle<QPushButton>(w, QStringLiteral("btnSave"))->click();
        QCOMPARE(t.meldungen.meldungen.size(), 0);
        QCOMPARE(t.dm.wert(Sql("select TPWERT from tabpos where TPTAB = 'Matten' and TPKEY = 'M1'"))->toDouble(), 1.5);
        QCOMPARE(feld->text(), QStringLiteral("1,5"));
    }

    void loeschen_nach_rueckfrage()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        TfrmTabEdit w(u.k, QStringLiteral("Matten"));
        auto anzahl = [&] { return t.dm.anzahl_Saetze(Sql("select * from tabpos where TPTAB = 'Matten'")); };
        // The first delete question is answered no and the second yes, so three Matten rows remain
        // after the first click and two after the second.
        t.meldungen.antworten = {false, true};
        kontrolle<QPushButton>(w, QStringLiteral("btnDelete"))->click();
        QCOMPARE(anzahl(), 3);
        kontrolle<QPushButton>(w, QStringLiteral("btnDelete"))->click();
        QCOMPARE(t.meldungen.fragen, QStringList(2, QStringLiteral("Diesen Datensatz löschen ?")));
        QCOMPARE(anzahl(), 2);
        // After M1 is deleted, the window shows M2.
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtKEY"))->text(), QStringLiteral("M2"));
    }

    // A key stored in lower case (by an import, say) is changed and deleted
    // as stored; deleting a row that another workstation deleted meanwhile
    // is reported.
    void schluessel_wie_gespeichert()
    {
        KV_TESTDB(t);
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) "
                         "values ('000', 'Matten', 'm9', 'Nebenmatte', 0)"));
        Umgebung u(t);
        TfrmTabEdit w(u.k, QStringLiteral("Matten"));
        aktivieren(w);
        auto* key = kontrolle<QLineEdit>(w, QStringLiteral("edtKEY"));
        // Counts rows by the key exactly as written, so "m9" and "M9" are counted apart.
        auto anzahl = [&](const char* schluessel) {
            return t.dm.anzahl_Saetze(Sql("select * from tabpos where TPTAB = 'Matten' and TPKEY = ?",
                                          {QString::fromLatin1(schluessel)}));
        };
        // finde returns the grid row whose TPKEY is "m9", and gehe_zu selects it.
        w.grid()->gehe_zu(w.grid()->finde(QStringLiteral("TPKEY"), QStringLiteral("m9")));
        QCOMPARE(key->text(), QStringLiteral("m9"));
        tippen(kontrolle<QLineEdit>(w, QStringLiteral("edtBEZ")), QStringLiteral("Matte Neun"));
        kontrolle<QPushButton>(w, QStringLiteral("btnSave"))->click();
        QCOMPARE(t.meldungen.meldungen.size(), 0);
        QCOMPARE(wert(t, "select TPBEZ from tabpos where TPTAB = 'Matten' and TPKEY = ?", {QStringLiteral("m9")}),
                 QStringLiteral("Matte Neun"));
        QCOMPARE(key->text(), QStringLiteral("m9"));
        // The lower-case key is deleted without any message, which shows it is matched as stored
        // and not upper-cased.
        kontrolle<QPushButton>(w, QStringLiteral("btnDelete"))->click();
        QCOMPARE(t.meldungen.meldungen.size(), 0);
        QCOMPARE(anzahl("m9"), 0);

        w.grid()->gehe_zu(w.grid()->finde(QStringLiteral("TPKEY"), QStringLiteral("M3")));
        // M3 is removed behind the window's back while it is still selected, so the following
        // delete hits a missing row.
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Matten' and TPKEY = 'M3'"));
        kontrolle<QPushButton>(w, QStringLiteral("btnDelete"))->click();
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("Fehler beim Datenzugriff"));
    }

    // With no Matten rows left, the editor must start in insert mode with Save enabled and the key
    // editable.
    void leere_tabelle_oeffnet_im_einfuegemodus()
    {
        KV_TESTDB(t);
        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Matten'"));
        Umgebung u(t);
        TfrmTabEdit w(u.k, QStringLiteral("Matten"));
        QCOMPARE(kontrolle<QGroupBox>(w, QString())->title(), QStringLiteral("Neuer Datensatz"));
        QVERIFY(kontrolle<QPushButton>(w, QStringLiteral("btnSave"))->isEnabled());
        QVERIFY(!kontrolle<QLineEdit>(w, QStringLiteral("edtKEY"))->isReadOnly());
    }

    void filter_nach_schluesselanfang()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        TfrmTabEdit w(u.k, QStringLiteral("Strafen"));
        // Strafen has four rows; the filter "x " is trimmed and matched case-insensitively against
        // the start of the key, leaving only row X.
        QCOMPARE(w.grid()->zeilen(), 4);
        auto* filter = kontrolle<QLineEdit>(w, QStringLiteral("edtAuswKEY"));
        tippen(filter, QStringLiteral("x "));
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(w.grid()->zeilen(), 1);
        QCOMPARE(kontrolle<QLineEdit>(w, QStringLiteral("edtKEY"))->text(), QStringLiteral("X"));
    }

    // get_matchcode returns the key picked with OK ("X"), an empty string on Cancel, and for an
    // empty table an empty string with one warning of type "W".
    void auswahl_ueber_get_matchcode()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS - Auswahl Tabelle <Strafen>"));
            auto* grid = kontrolle<Sqlgrid>(d, QStringLiteral("grdAuswahl"));
            QCOMPARE(grid->zeilen(), 4);
            auto* filter = kontrolle<QLineEdit>(d, QStringLiteral("edtAuswahl"));
            tippen(filter, QStringLiteral("x"));
            QTest::keyClick(filter, Qt::Key_Return);
            QCOMPARE(grid->zeilen(), 1);
            kontrolle<QPushButton>(d, QStringLiteral("btnOK"))->click();
        });
        skript.dann([](QDialog& d) { kontrolle<QPushButton>(d, QStringLiteral("btnCancel"))->click(); });
        QCOMPARE(t.dm.get_matchcode(QStringLiteral("Strafen")), QStringLiteral("X"));
        QCOMPARE(t.dm.get_matchcode(QStringLiteral("Strafen")), QString());
        QCOMPARE(t.meldungen.meldungen.size(), 0);

        t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Matten'"));
        // The queued script rejects any dialog shown for the empty table; the result checked is
        // the empty string and the warning.
        skript.dann([](QDialog& d) { d.reject(); });
        QCOMPARE(t.dm.get_matchcode(QStringLiteral("Matten")), QString());
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("Keinen Eintrag in dieser Tabelle gefunden"));
        QCOMPARE(t.meldungen.meldungen.first().art, QStringLiteral("W"));
        QCOMPARE(skript.unerwartet, 0);
    }

    // The menu entry opens the table list; OK on Strafen opens the editor from within the first
    // script, and its own script runs before Close ends the list, so gezeigt records both in that
    // order.
    void tabellenliste_oeffnet_den_editor()
    {
        KV_TESTDB(t);
        Umgebung u(t);
        ModalSkript skript;
        skript.dann([](QDialog& liste) {
            QCOMPARE(liste.windowTitle(), QStringLiteral("KORVALIS - Tabellenverwaltung"));
            auto* grid = kontrolle<Sqlgrid>(liste, QStringLiteral("grdTabellen"));
            grid->gehe_zu(grid->finde(QStringLiteral("TKTAB"), QStringLiteral("Strafen")));
            kontrolle<QPushButton>(liste, QStringLiteral("btnOK"))->click();
            kontrolle<QPushButton>(liste, QStringLiteral("btnClose"))->click();
        });
        skript.dann([](QDialog& editor) {
            QVERIFY(editor.windowTitle().startsWith(QStringLiteral("KORVALIS - Bearbeiten Tabelle <Strafen>")));
            editor.reject();
        });
        u.menue.tabellen();
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmTabAuswahl"), QStringLiteral("TfrmTabEdit")}));
        QCOMPARE(skript.unerwartet, 0);
    }
};

QTEST_MAIN(TstTabellen)
#include "tst_tabellen.moc"
