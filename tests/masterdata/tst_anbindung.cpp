// The master-data windows wired into the main window and the openers.

#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "masterdata/ui/anbindung.h"
#include "tests/support/testdatenbank.h"

#include <QAction>
#include <QTest>

class TstAnbindung : public QObject {
    Q_OBJECT
private slots:
    // Every slot in this class runs once for each data row that test_engines sets up.
    void initTestCase_data() { test_engines(); }

    void menuepunkte_oeffnen_die_fenster()
    {
        KV_TESTDB(t);
        t.wettkampf(1);
        Fensteraufrufe fenster;
        Kontext k{t.dm, t.lw, fenster};
        TfrmMain haupt(k);
        // The checks below show that wiring fills all three opener slots in the Fensteraufrufe and
        // installs the matchcode dialog on the data module.
        masterdata_anbinden(k, haupt);
        QVERIFY(fenster.matchcode_altersklassen);
        QVERIFY(fenster.matchcode_gewichtsklassen);
        QVERIFY(fenster.vereine);
        QVERIFY(t.dm.matchcode_dialog);

        const QStringList punkte = {"mnuVereine", "mnuAltersklassen", "mnuTabellen", "mnuMeldelisteVereine"};
        // One scripted reply is queued per menu item, and each reply rejects its dialog so that
        // trigger() returns; a further dialog would count as unexpected.
        ModalSkript skript;
        for (int i = 0; i < punkte.size(); ++i)
            skript.dann([](QDialog& d) { d.reject(); });
        // The key is preset to a non-empty value so that the last check can show that opening
        // clubs from the menu clears it.
        t.lw.auswahl_key = QStringLiteral("7");
        for (const QString& punkt : punkte) {
            QAction* a = haupt.aktion(punkt);
            QVERIFY2(a && a->isEnabled(), qPrintable(punkt));
            a->trigger();
        }
        // The dialogs appear in the order of the items; the club-list item opens the preview
        // window.
        QCOMPARE(skript.gezeigt, (QStringList{QStringLiteral("TfrmVereine"), QStringLiteral("TfrmAltersklassen"),
                                              QStringLiteral("TfrmTabAuswahl"), QStringLiteral("TfrmVorschau")}));
        QCOMPARE(skript.unerwartet, 0);
        QCOMPARE(t.lw.auswahl_key, QString());   // the menu opens the clubs window for maintenance
    }
};

QTEST_MAIN(TstAnbindung)
#include "tst_anbindung.moc"
