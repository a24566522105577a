// Master-data windows on a tournament day: closing with unsaved input asks
// (save, discard, stay), the age-class code shows that it cannot be changed,
// delete questions name the row, and a new competition is offered its age
// classes.

#include "core/rueckfragen.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmwettkampf.h"
#include "masterdata/altersklassen_vorlagen.h"
#include "masterdata/ui/altersklassen_fenster.h"
#include "masterdata/ui/vereine_fenster.h"
#include "tests/masterdata/fenstertest.h"
#include "tests/masterdata/umgebung.h"

#include <QComboBox>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

// Looks up a push button by its object name through kontrolle, so the tests can pass plain C
// string literals.
QPushButton* knopf(QWidget& w, const char* name)
{
    return kontrolle<QPushButton>(w, QString::fromLatin1(name));
}

// Collects the AKAKID values of competition wknr sorted by AKAKID, so the result can be compared
// with a fixed list in any insertion order; it yields an empty list when the query returns nothing
// or no row matches.
QStringList klassen(TestDatenbank& t, int wknr)
{
    QStringList l;
    auto q = t.dm.abfrage(Sql("select AKAKID from klassen where AKWKNR = ? order by AKAKID", {wknr}));
    while (q && q->next())
        l << q->value(0).toString();
    return l;
}

} // namespace

class TstStammdatenAlltag : public QObject {
    Q_OBJECT
private slots:
    // Makes German number formatting the default, so strings compared by the tests, such as
    // decimal commas, come out in German form.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Qt runs every test function once for each global data row added here, so each scenario is
    // repeated for every row that test_engines adds.
    void initTestCase_data() { test_engines(); }

    void schliessen_mit_ungespeicherter_eingabe_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("esc");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("gespeichert");
        // The answers are carried as int because the column is declared int; the test turns them
        // back into a Speicherfrage before queueing them.
        const int speichern = int(Speicherfrage::Speichern), verwerfen = int(Speicherfrage::Verwerfen),
                  bleiben = int(Speicherfrage::Bleiben);
        // Columns are: window (AK or VE), Esc instead of close(), the queued answer, whether the
        // window must still be visible, and the expected stored text, where "alt" means the value
        // from before the edit.
        QTest::newRow("Altersklassen Esc speichern") << "AK" << true << speichern << false << "neu";
        QTest::newRow("Altersklassen Esc bleiben") << "AK" << true << bleiben << true << "alt";
        QTest::newRow("Altersklassen Kreuz verwerfen") << "AK" << false << verwerfen << false << "alt";
        QTest::newRow("Vereine Kreuz bleiben") << "VE" << false << bleiben << true << "alt";
        QTest::newRow("Vereine Esc speichern") << "VE" << true << speichern << false << "neu";
        QTest::newRow("Vereine Esc verwerfen") << "VE" << true << verwerfen << false << "alt";
    }

    void schliessen_mit_ungespeicherter_eingabe()
    {
        QFETCH(QString, fenster);
        QFETCH(bool, esc);
        QFETCH(int, antwort);
        QFETCH(bool, offen);
        QFETCH(QString, gespeichert);
        KV_TESTDB(t);
        RueckfragenRekorder r;
        t.wettkampf(1);
        t.verein(3, QStringLiteral("JC Aachen"));
        // The age class is inserted with AKTEXT 'alt', so for the AK window the unchanged stored
        // text is literally "alt".
        t.ausfuehren(Sql("insert into klassen (AKWKNR, AKAKID, AKMW, AKGEWT, AKJGMI, AKJGMA, AKMSHD, AKRSTR, AKHGTM, AKHTG2, AKTEXT) "
                         "values (1, 'U18', 'M', 'M-U18', 2007, 2009, 3, '0', 20, 10, 'alt')"));
        Umgebung u(t);
        std::unique_ptr<QDialog> w;
        if (fenster == QLatin1String("AK"))
            w = std::make_unique<TfrmAltersklassen>(u.k);
        else
            w = std::make_unique<TfrmVereine>(u.k);
        aktivieren(*w);
        // nothing typed yet: no question
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(r.speicherfragen, 0);
        // The first Escape closed the window, so it is activated again before the dirty case is
        // tested.
        aktivieren(*w);

        // The AK window is edited through its text field and the VE window through its name field,
        // matching the two columns read back further down.
        QLineEdit* feld = kontrolle<QLineEdit>(*w, fenster == QLatin1String("AK") ? QStringLiteral("edtTEXT")
                                                                                 : QStringLiteral("edtNAME"));
        tippen(feld, QStringLiteral("neu"));
        // Exactly one answer is queued, because exactly one save question is expected.
        r.speicherantworten = {Speicherfrage(antwort)};
        if (esc)
            QTest::keyClick(w.get(), Qt::Key_Escape);
        else
            w->close();
        // Esc and close() must both lead to the same single question, whatever the answer is.
        QCOMPARE(r.speicherfragen, 1);
        QCOMPARE(w->isVisible(), offen);
        const char* sql = fenster == QLatin1String("AK") ? "select AKTEXT from klassen" : "select VENAME from vereine";
        // The clubs table has no literal "alt" value, so "alt" for VE maps to the stored name "JC
        // Aachen"; for example, row "Vereine Kreuz bleiben" expects "JC Aachen", and
        // "Altersklassen Esc bleiben" expects "alt".
        const QString erwartet = gespeichert == QLatin1String("alt") && fenster == QLatin1String("VE")
                                     ? QStringLiteral("JC Aachen") : gespeichert;
        QCOMPARE(t.dm.wert(Sql(sql))->toString(), erwartet);
        // The save and the discard must both run without any numbered message.
        QCOMPARE(t.meldungen.nummern(), QList<int>());
    }

    // In change mode the key field must be read-only, take the window colour as its base, be
    // skipped by Tab and ignore typing; after New it must be editable, look normal and hold the
    // focus.
    void kennung_sieht_im_aenderungsmodus_gesperrt_aus()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        Umgebung u(t);
        TfrmAltersklassen w(u.k);
        aktivieren(w);
        QLineEdit* akid = kontrolle<QLineEdit>(w, QStringLiteral("edtAKID"));
        QLineEdit* text = kontrolle<QLineEdit>(w, QStringLiteral("edtTEXT"));
        QVERIFY(akid->isReadOnly());
        // Equal Base and Window colours are what make the read-only key look locked, unlike the
        // editable text field checked on the next line.
        QCOMPARE(akid->palette().color(QPalette::Base), akid->palette().color(QPalette::Window));
        QVERIFY(text->palette().color(QPalette::Base) != text->palette().color(QPalette::Window));
        QCOMPARE(akid->focusPolicy() & Qt::TabFocus, 0);
        QTest::keyClicks(akid, QStringLiteral("X"));
        QCOMPARE(akid->text(), QStringLiteral("U18"));
        // Save stays disabled because nothing has been typed yet, including the ignored "X".
        QVERIFY(!knopf(w, "btnSave")->isEnabled());

        knopf(w, "btnNew")->click();
        QVERIFY(!akid->isReadOnly());
        QCOMPARE(akid->palette().color(QPalette::Base), text->palette().color(QPalette::Base));
        QCOMPARE(QApplication::focusWidget(), akid);
    }

    void loeschfragen_nennen_den_satz()
    {
        KV_TESTDB(t);
        RueckfragenRekorder r;
        t.wettkampf(1);
        t.altersklasse(QStringLiteral("U18"));
        t.verein(3, QStringLiteral("JC Aachen"), QStringLiteral("NW"));
        Umgebung u(t);
        // Every question is answered with no, so both deletes are declined and each table keeps
        // its single row.
        t.meldungen.standardantwort = false;
        {
            // Each window sits in its own block, so it is destroyed before the next one is opened.
            TfrmAltersklassen w(u.k);
            knopf(w, "btnDelete")->click();
        }
        {
            TfrmVereine w(u.k);
            knopf(w, "btnDelete")->click();
        }
        // Both windows ask the same generic question; the row-specific part is recorded separately
        // in r.einzelheiten.
        QCOMPARE(t.meldungen.fragen, QStringList(2, QStringLiteral("Diesen Datensatz löschen ?")));
        // The club detail combines lot number, name and association, for example "Verein Los-Nr.
        // 3: JC Aachen (NW)".
        QCOMPARE(r.einzelheiten, (QStringList{QStringLiteral("Altersklasse U18 mit ihren Gewichtsklassen"),
                                                        QStringLiteral("Verein Los-Nr. 3: JC Aachen (NW)")}));
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from klassen")), 1);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from vereine")), 1);
    }

    // Creating a competition offers its age classes: standard groups ticked
    // by the user, or those of another competition; editing offers nothing.
    void neuer_wettkampf_bekommt_altersklassen_data()
    {
        QTest::addColumn<QString>("wahl");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("Standard U18") << "rbStandard" << QStringList{"U18m", "U18w"};
        QTest::newRow("Kopie") << "rbKopie" << QStringList{"U15", "U18"};
        QTest::newRow("keine") << "rbLeer" << QStringList();
    }

    void neuer_wettkampf_bekommt_altersklassen()
    {
        QFETCH(QString, wahl);
        QFETCH(QStringList, erwartet);
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Vorjahr"));
        // Competition 1 becomes the copy source: standard classes are created, only U15m and U18m
        // are kept, and each id is cut to three characters, so 'U18m' becomes 'U18', giving
        // exactly the expected copy list U15, U18.
        QVERIFY(altersklassen_anlegen(t.dm, 1, standard_altersklassen(2025)).ok);
        t.ausfuehren(Sql("delete from klassen where AKWKNR = 1 and AKAKID not in ('U15m', 'U18m')"));
        t.ausfuehren(Sql("update klassen set AKAKID = substr(AKAKID, 1, 3) where AKWKNR = 1"));
        Umgebung u(t);
        // The scripts answer the modal dialogs in the order they appear: the first fills in and
        // saves the competition form, the second drives the age-class template.
        ModalSkript skript;
        skript.dann([](QDialog& d) {
            kontrolle<QLineEdit>(d, QStringLiteral("edtBEZ"))->setText(QStringLiteral("Pokal"));
            kontrolle<QLineEdit>(d, QStringLiteral("edtDATU"))->setText(QStringLiteral("14.03.2026"));
            knopf(d, "btnSpeichern")->click();
        });
        skript.dann([&](QDialog& d) {
            QCOMPARE(d.objectName(), QStringLiteral("TfrmAKVorlage"));
            auto* gruppen = kontrolle<QListWidget>(d, QStringLiteral("lstGruppen"));
            // The template lists 12 groups, and index 6 must be U18m with its birth-year range.
            QCOMPARE(gruppen->count(), 12);
            QVERIFY(gruppen->item(6)->text().startsWith(QStringLiteral("U18m  (Jahrgang 2009 - 2011")));
            // Every group not starting with U18 is unticked, so for rbStandard only U18m and U18w
            // remain.
            for (int i = 0; i < gruppen->count(); ++i)
                if (!gruppen->item(i)->text().startsWith(QStringLiteral("U18")))
                    gruppen->item(i)->setCheckState(Qt::Unchecked);
            // Only one other competition, competition 1, is offered as a copy source.
            QCOMPARE(kontrolle<QComboBox>(d, QStringLiteral("cbWettkampf"))->count(), 1);
            kontrolle<QRadioButton>(d, wahl)->click();
            knopf(d, "btnOK")->click();
        });
        // Setting akt_wknr to "0" beforehand shows that creating the competition switches the
        // current number to the new one, "2".
        t.lw.akt_wknr = QStringLiteral("0");
        QVERIFY(wettkampf_bearbeiten(u.k, nullptr, true));
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("2"));
        QCOMPARE(klassen(t, 2), erwartet);
        // One message is expected only when classes were actually created; with rbLeer there is
        // none.
        QCOMPARE(t.meldungen.meldungen.size(), erwartet.isEmpty() ? 0 : 1);

        // editing the competition offers nothing
        skript.dann([](QDialog& d) { knopf(d, "btnSpeichern")->click(); });
        QVERIFY(wettkampf_bearbeiten(u.k, nullptr, false));
        // Editing shows only the competition form, so the count rises from 2 to 3 and no template
        // dialog appears.
        QCOMPARE(skript.gezeigt.size(), 3);
    }
};

QTEST_MAIN(TstStammdatenAlltag)
#include "tst_stammdaten_alltag.moc"
