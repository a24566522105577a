// The small dialogs: start-number entry, input dialog, date dialog, SQL console.

#include "core/kontext.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmeingabe.h"
#include "core/ui/tfrmeingabe_stnr.h"
#include "core/ui/tfrmgetdate.h"
#include "core/ui/tfrmservicesql.h"
#include "fenster_hilfen.h"
#include "tests/support/testdatenbank.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

// Each test drives a dialog through a ModalSkript: handlers queued with dann receive the dialogs
// in the order they are shown. The test then checks the dialog's result code, the message numbers
// recorded in t.meldungen and the values left in t.lw.
class TstDialoge : public QObject {
    Q_OBJECT
private slots:
    // German is the default locale, so locale-dependent number and date text matches the German
    // strings the rows expect.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // QTest runs every test function below once for each global row that test_engines adds.
    void initTestCase_data() { test_engines(); }

    // Each row gives the typed text, the one message number expected (0 for none) and the start
    // number left in t.lw.auswahl_zahl. "1239" is accepted as start number 123, with the last
    // digit as check digit. A trailing blank is tolerated, while a leading sign or a letter is
    // refused.
    void startnummer_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("meldung");
        QTest::addColumn<int>("startnummer");
        QTest::newRow("mit Prüfziffer") << QStringLiteral("1239") << 0 << 123;
        QTest::newRow("Blank am Ende") << QStringLiteral("1239 ") << 0 << 123;
        QTest::newRow("Prüfziffer falsch") << QStringLiteral("1238") << 31008 << 0;
        QTest::newRow("eine Ziffer") << QStringLiteral("7") << 21005 << 0;
        QTest::newRow("leer") << QString() << 21005 << 0;
        QTest::newRow("keine Zahl") << QStringLiteral("12a9") << 21003 << 0;
        QTest::newRow("Vorzeichen") << QStringLiteral("-1239") << 21003 << 0;
        // 124 has check digit 8 but no participant here; 77 exists only in another competition
        QTest::newRow("nicht vorhanden") << QStringLiteral("1248") << 31009 << 0;
        QTest::newRow("anderer Wettkampf") << QStringLiteral("771") << 31009 << 0;
    }

    void startnummer()
    {
        QFETCH(QString, eingabe);
        QFETCH(int, meldung);
        QFETCH(int, startnummer);
        KV_TESTDB(t);
        // Participant 77 is inserted under competition 2 and 123 under competition 1, the one set
        // up last. Row "anderer Wettkampf" expects 771 to be refused, so a number that exists only
        // in another competition must not match.
        t.wettkampf(2);
        t.ausfuehren(Sql("insert into starter (STWKNR, STSTNR, STNAME) values (2, 77, 'Anders')"));
        t.wettkampf(1);
        t.ausfuehren(Sql("insert into starter (STWKNR, STSTNR, STNAME) values (1, 123, 'Meier')"));
        Fensteraufrufe fenster;
        TfrmEingabe_STNR dialog(Kontext{t.dm, t.lw, fenster});
        // The value is seeded with 99 so the handler can show that opening the dialog resets it to
        // 0. A refused entry must then leave 0 rather than the stale value.
        t.lw.auswahl_zahl = 99;

        ModalSkript skript;
        bool offen = false;
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS"));
            QCOMPARE(text_von(d, "edtSTNR"), QString());
            QCOMPARE(t.lw.auswahl_zahl, 0);
            setze_text(d, "edtSTNR", eingabe);
            // Enter in the field is "&OK"
            QTest::keyClick(kind<QLineEdit>(d, "edtSTNR"), Qt::Key_Return);
            // If Enter did not accept the entry, the dialog is still visible. Escape then closes
            // it so the modal call can return.
            offen = d.isVisible();
            if (offen)
                QTest::keyClick(kind<QLineEdit>(d, "edtSTNR"), Qt::Key_Escape);
        });
        const int ergebnis = zeige_modal(dialog);
        // The dialog is accepted exactly when no message is expected. It stays open exactly when
        // one is, and exactly that one message number is recorded.
        QCOMPARE(ergebnis == QDialog::Accepted, meldung == 0);
        QCOMPARE(offen, meldung != 0);
        QCOMPARE(t.meldungen.nummern(), meldung ? QList<int>{meldung} : QList<int>());
        QCOMPARE(t.lw.auswahl_zahl, startnummer);
    }

    // One TfrmEingabe instance is reused, first as password prompt and then as number prompt.
    // Between uses the echo mode, label and field text must switch.
    void passwort_und_danach_anzahl()
    {
        KV_TESTDB(t);
        TfrmEingabe eingabe(t.lw);
        ModalSkript skript;
        // tippen builds a handler that checks the caption, the empty field and whether input is
        // masked. It then types the text and presses OK. If OK was refused the dialog stays
        // visible and Abbrechen closes it.
        auto tippen = [](const QString& text, bool verdeckt) {
            return [text, verdeckt](QDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("KORVALIS"));
                auto* feld = kind<QLineEdit>(d, "edtFeld");
                QCOMPARE(feld->text(), QString());
                QCOMPARE(feld->echoMode() == QLineEdit::Password, verdeckt);
                feld->setText(text);
                klick(d, "btnOK");
                if (d.isVisible())
                    klick(d, "btnAbbrechen");
            };
        };
        // A leading blank makes the password invalid: the call returns false, one message is
        // recorded and the field is empty afterwards.
        skript.dann(tippen(QStringLiteral(" R4kwPT"), true));
        QVERIFY(!passwort_abfragen(eingabe, t.lw));
        QCOMPARE(t.meldungen.nummern(), QList<int>{21005});
        QCOMPARE(eingabe.text(), QString());

        // A trailing blank is accepted, and the label reads "Passwort:" for this mode.
        skript.dann(tippen(QStringLiteral("R4kwPT "), true));
        QVERIFY(passwort_abfragen(eingabe, t.lw));
        QCOMPARE(kind<QLabel>(eingabe, "lblText")->text(), QStringLiteral("Passwort:"));
        // the password does not stay in the dialog
        QCOMPARE(eingabe.text(), QString());

        // the next number entry shows its digits in clear
        skript.dann(tippen(QStringLiteral("12"), false));
        // 12 is returned as typed, and the label switches to "Anzahl:".
        QCOMPARE(getAnzahl(eingabe, t.lw), 12);
        QCOMPARE(kind<QLabel>(eingabe, "lblText")->text(), QStringLiteral("Anzahl:"));
        // 51 is above the accepted maximum, so the call returns 0 and records a message.
        skript.dann(tippen(QStringLiteral("51"), false));
        QCOMPARE(getAnzahl(eingabe, t.lw), 0);
        skript.dann(tippen(QStringLiteral("zwölf"), false));
        QCOMPARE(getAnzahl(eingabe, t.lw), 0);
        // t.meldungen is not cleared between steps, so the list is cumulative. It holds one entry
        // from the password attempt, then one each for 51 and the word.
        QCOMPARE(t.meldungen.nummern(), (QList<int>{21005, 2005, 21005}));
        // An empty script shows that every queued handler met a dialog.
        QVERIFY(skript.leer());
    }

    // The rows give whether past dates are allowed, the chosen day as an offset from a fixed
    // today, and whether OK accepts it.
    void datum_data()
    {
        QTest::addColumn<bool>("vergangenheit");
        QTest::addColumn<int>("tage");          // chosen day relative to today
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("gestern verboten") << false << -1 << false;
        QTest::newRow("heute") << false << 0 << true;
        QTest::newRow("morgen") << false << 1 << true;
        QTest::newRow("gestern erlaubt") << true << -1 << true;
        QTest::newRow("vor Jahren erlaubt") << true << -4000 << true;
    }

    void datum()
    {
        QFETCH(bool, vergangenheit);
        QFETCH(int, tage);
        QFETCH(bool, angenommen);
        MeldungsRekorder rekorder;
        Laufzeitwerte lw;
        // A fixed today, passed in through setze_heute, keeps the rows independent of the real
        // date. An offset of -4000 days from 15.03.2026 lands about eleven years earlier and is
        // still accepted when past dates are allowed.
        const QDate heute(2026, 3, 15);
        const QDate tag = heute.addDays(tage);
        TfrmGetDate dialog(lw, QStringLiteral("Termin"), vergangenheit);
        dialog.setze_heute(heute);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Termin"));
        // The calendar must open on the injected today, not on the system date.
        QCOMPARE(kind<QCalendarWidget>(dialog, "calAuswahl")->selectedDate(), heute);

        ModalSkript skript;
        bool offen = false;
        skript.dann([&](QDialog& d) {
            kind<QCalendarWidget>(d, "calAuswahl")->setSelectedDate(tag);
            klick(d, "btnOK");
            offen = d.isVisible();
            if (offen)
                klick(d, "btnAbbrechen");
        });
        zeige_modal(dialog);
        QCOMPARE(offen, !angenommen);
        // On acceptance the chosen day is stored as dd.MM.yyyy, so offset 1 gives "16.03.2026". A
        // refusal leaves the value empty.
        QCOMPARE(lw.auswahl_datum, angenommen ? tag.toString(QStringLiteral("dd.MM.yyyy")) : QString());
        if (angenommen) {
            QVERIFY(rekorder.meldungen.isEmpty());
        } else {
            // A refused past date raises exactly one message of kind "F" with this text.
            QCOMPARE(rekorder.meldungen.size(), 1);
            QCOMPARE(rekorder.meldungen.first().text, QStringLiteral("Ausgewähltes Datum liegt in der Vergangenheit"));
            QCOMPARE(rekorder.meldungen.first().art, QStringLiteral("F"));
        }
    }

    void sql_konsole()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
        t.starter(QStringLiteral("Meier"), QStringLiteral("Jan"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2008);
        t.starter(QStringLiteral("Kurz"), QStringLiteral("Ida"), QStringLiteral("U18"), QStringLiteral("-60"), 1, 2009);
        Fensteraufrufe fenster;
        TfrmServiceSQL konsole(Kontext{t.dm, t.lw, fenster});
        QCOMPARE(konsole.windowTitle(), QStringLiteral("KORVALIS - Import Wettkampf"));

        ModalSkript skript;
        skript.dann([&](QDialog& d) {
            auto* sql = kind<QPlainTextEdit>(d, "memSQL");
            auto* beispiele = kind<QComboBox>(d, "cbExample");
            // The example combo holds six entries, and choosing "Join" and pressing btnBeispiel
            // replaces the editor text.
            QCOMPARE(beispiele->count(), 6);
            beispiele->setCurrentText(QStringLiteral("Join"));
            klick(d, "btnBeispiel");
            QVERIFY(sql->toPlainText().startsWith(QLatin1String("select * from starter st inner join vereine ve")));

            auto* raster = kind<QTableView>(d, "grdSQL");
            sql->setPlainText(QStringLiteral("select STNAME from starter where STWKNR = 1 order by STNAME"));
            klick(d, "btnAusfuehren");
            // Ordering by STNAME puts Kurz before Meier, so row 0 must be Kurz.
            QCOMPARE(raster->model()->rowCount(), 2);
            QCOMPARE(raster->model()->index(0, 0).data().toString(), QStringLiteral("Kurz"));

            sql->setPlainText(QStringLiteral("select * from gibtsnicht"));
            klick(d, "btnAusfuehren");
            // A select on a missing table reports one message of kind "F" instead of filling the
            // grid.
            QCOMPARE(t.meldungen.meldungen.size(), 1);
            QCOMPARE(t.meldungen.meldungen.last().art, QStringLiteral("F"));

            // other statements run only after the question is answered with OK
            sql->setPlainText(QStringLiteral("update starter set STJG = 2000 where STNAME = 'Meier'"));
            // Only the first question is answered with no. After it one question was asked and
            // nothing ran. The second click does run the update, which reports one changed row.
            t.meldungen.antworten = {false};
            klick(d, "btnAusfuehren");
            QCOMPARE(t.meldungen.fragen.size(), 1);
            klick(d, "btnAusfuehren");
            QCOMPARE(t.meldungen.meldungen.last().text, QStringLiteral("1 Datensätze geändert"));
            klick(d, "btnVerlassen");
            QCOMPARE(raster->model()->rowCount(), 0);
        });
        QCOMPARE(zeige_modal(konsole), int(QDialog::Accepted));
        // Only Meier's year changed. Kurz keeps 2009, showing that the where clause was applied.
        QCOMPARE(t.dm.wert(Sql("select STJG from starter where STNAME = 'Meier'"))->toInt(), 2000);
        QCOMPARE(t.dm.wert(Sql("select STJG from starter where STNAME = 'Kurz'"))->toInt(), 2009);
    }

    // The result grid's navigator: a changed row is saved only after the
    // question, rows are inserted and deleted; a join stays read-only.
    void sql_konsole_bearbeiten()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NW"));
        t.verein(2, QStringLiteral("JC Süd"), QStringLiteral("BY"));
        Fensteraufrufe fenster;
        TfrmServiceSQL konsole(Kontext{t.dm, t.lw, fenster});
        // The console is shown non-modally, so its navigator buttons can be clicked directly
        // without a ModalSkript.
        konsole.show();
        auto* raster = kind<QTableView>(konsole, "grdSQL");
        auto* modell = raster->model();
        auto nav = [&](const char* name) { return kind<QToolButton>(konsole, name); };
        // name_von reads the club name straight from the database and is empty when the row is
        // missing. Each step therefore checks what was stored, not what the grid shows.
        auto name_von = [&](int los) {
            return t.dm.wert(Sql("select VENAME from vereine where VELOS = ?", {los})).value_or(QVariant()).toString();
        };
        kind<QPlainTextEdit>(konsole, "memSQL")->setPlainText(QStringLiteral("select VEWKNR, VELOS, VENAME from vereine order by VELOS"));
        klick(konsole, "btnAusfuehren");
        QCOMPARE(modell->rowCount(), 2);
        QVERIFY(!nav("navZurueck")->isEnabled());
        nav("navLetzter")->click();
        QCOMPARE(raster->currentIndex().row(), 1);
        QVERIFY(!nav("navSpeichern")->isEnabled());

        QVERIFY(modell->setData(modell->index(1, 2), QStringLiteral("JC West")));
        QVERIFY(nav("navSpeichern")->isEnabled());
        // The first save is answered with no and the database keeps "JC Süd". The second save
        // writes "JC West" and disables the button again.
        t.meldungen.antworten = {false};
        nav("navSpeichern")->click();
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Geänderten Datensatz speichern ?")});
        QCOMPARE(name_von(2), QStringLiteral("JC Süd"));
        nav("navSpeichern")->click();
        QCOMPARE(name_von(2), QStringLiteral("JC West"));
        QVERIFY(!nav("navSpeichern")->isEnabled());

        // leaving a changed row asks as well
        t.meldungen.leeren();
        // Moving to the first row while row 1 is changed asks one question and stores "JC Ost"
        // before the cursor moves.
        QVERIFY(modell->setData(modell->index(1, 2), QStringLiteral("JC Ost")));
        nav("navErster")->click();
        QCOMPARE(t.meldungen.fragen.size(), 1);
        QCOMPARE(name_von(2), QStringLiteral("JC Ost"));
        QCOMPARE(raster->currentIndex().row(), 0);

        nav("navEinfuegen")->click();
        QCOMPARE(modell->rowCount(), 3);
        // the cell editor the insertion opened is left with Escape; the values come straight
        if (QWidget* editor = raster->indexWidget(raster->currentIndex()))
            QTest::keyClick(editor, Qt::Key_Escape);
        // The inserted row sits at index 1, below the current row 0. It is filled with competition
        // 1, number 5 and a name, then saved.
        modell->setData(modell->index(1, 0), 1);
        modell->setData(modell->index(1, 1), 5);
        modell->setData(modell->index(1, 2), QStringLiteral("TSV Mitte"));
        nav("navSpeichern")->click();
        QCOMPARE(name_von(5), QStringLiteral("TSV Mitte"));

        t.meldungen.leeren();
        // Deleting asks once, removes club 5 from the table and the grid, and records no message.
        nav("navLoeschen")->click();
        QCOMPARE(t.meldungen.fragen, QStringList{QStringLiteral("Den ausgewählten Datensatz löschen ?")});
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine where VELOS = 5")), 0);
        QCOMPARE(modell->rowCount(), 2);
        QVERIFY(t.meldungen.meldungen.isEmpty());

        kind<QPlainTextEdit>(konsole, "memSQL")->setPlainText(
            QStringLiteral("select * from starter st inner join vereine ve on st.stlos = ve.velos"));
        klick(konsole, "btnAusfuehren");
        // After a join, insert, delete and edit all stay disabled. The button name is given as the
        // failure text.
        for (const char* name : {"navEinfuegen", "navLoeschen", "navBearbeiten"})
            QVERIFY2(!nav(name)->isEnabled(), name);
    }
};

// QTEST_MAIN is used rather than the GUI-less variant because the dialogs need a widget
// application.
QTEST_MAIN(TstDialoge)
#include "tst_dialoge.moc"
