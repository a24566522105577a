// The upgrade window: its log, its "OK", and the start of the program on an
// older database, on both engines.

#include "core/ui/modal.h"
#include "core/ui/tfrmdb_convert.h"
#include "core/ui/tfrmmain.h"
#include "fenster_hilfen.h"
#include "tests/core/altversion.h"
#include "tests/support/testdatenbank.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// Returns every line of the log list "memProt" in display order, blank lines included.
QStringList protokoll(QDialog& d)
{
    QStringList zeilen;
    const QListWidget* liste = kind<QListWidget>(d, "memProt");
    for (int i = 0; i < liste->count(); ++i)
        zeilen << liste->item(i)->text();
    return zeilen;
}

// Holds what the window showed at the moment of closing, so the test can check it after the modal
// call has returned.
struct Beobachtung {
    QStringList zeilen;
    bool ok_frei = false;
    QString ver1, ver2, titel;
};

// Reads the window as the user sees it when the upgrade is over, then closes it.
ModalHandler beobachten(Beobachtung& b, bool mit_ok)
{
    // b is captured by reference and must outlive the dialog. mit_ok chooses between clicking OK
    // and rejecting, which lets the tests see whether OK was enabled either way.
    return [&b, mit_ok](QDialog& d) {
        b.zeilen = protokoll(d);
        b.ok_frei = kind<QPushButton>(d, "btnOK")->isEnabled();
        b.ver1 = text_von(d, "edtVER1");
        b.ver2 = text_von(d, "edtVER2");
        b.titel = d.windowTitle();
        if (mit_ok)
            klick(d, "btnOK");
        else
            d.reject();
    };
}

} // namespace

// Each test builds a database at an older version with auf_version and scripts the modal window
// that the upgrade opens.
class TstTfrmDbConvert : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void alle_schritte_in_einem_fenster()
    {
        KV_TESTDB(t);
        auf_version(t, 5000);
        Beobachtung b;
        ModalSkript skript;
        skript.dann(beobachten(b, true));
        // All steps from 5000 up to Tdm::db_version run in one window, and the function returns
        // the version reached. The log frames one line per step with blank lines, and both version
        // fields show the final version.
        QCOMPARE(datenbank_konvertieren(t.dm, 5000, Tdm::db_version), Tdm::db_version);
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmDB_Convert")});
        QCOMPARE(b.titel, QStringLiteral("KORVALIS - Modifikation Datenbank"));
        QCOMPARE(b.zeilen, (QStringList{QStringLiteral("Datenbank-Modifikationen werden durchgeführt"), QString(),
                                        QStringLiteral("Update auf DB-Version 5.0.3.0"),
                                        QStringLiteral("Update auf DB-Version 5.0.5.0"),
                                        QStringLiteral("Update auf DB-Version 5.3.0.0"),
                                        QStringLiteral("Update auf DB-Version 5.3.0.1"),
                                        QStringLiteral("Update auf DB-Version 5.4.0.0"),
                                        QStringLiteral("Update auf DB-Version 5.4.1.0"),
                                        QStringLiteral("Update auf DB-Version 5.4.2.0"),
                                        QStringLiteral("Update auf DB-Version 5.4.3.0"),
                                        QStringLiteral("Update auf DB-Version 5.4.4.0"), QString(),
                                        QStringLiteral("Datenbank-Modifikationen erfolgreich beendet")}));
        QVERIFY(b.ok_frei);
        QCOMPARE(b.ver1, QStringLiteral("5.4.4.0"));
        QCOMPARE(b.ver2, QStringLiteral("5.4.4.0"));
        QCOMPARE(t.dm.pruefe_version().status, VersionsStatus::Ok);
    }

    // 5200 matches no step of the chain, so no step runs. The function returns 5200 unchanged, the
    // log holds only its header and blanks, OK stays disabled and the window is rejected.
    void version_ausserhalb_der_kette()
    {
        KV_TESTDB(t);
        auf_version(t, 5050);
        t.ausfuehren(Sql("update tabpos set TPKEY = '5.2.0.0', TPWERT = 5200 where TPTAB = 'DB-VER'"));
        Beobachtung b;
        ModalSkript skript;
        skript.dann(beobachten(b, false));
        QCOMPARE(datenbank_konvertieren(t.dm, 5200, Tdm::db_version), 5200);
        QCOMPARE(b.zeilen, (QStringList{QStringLiteral("Datenbank-Modifikationen werden durchgeführt"), QString(), QString()}));
        QVERIFY(!b.ok_frei);
        QCOMPARE(b.ver1, QStringLiteral("5.2.0.0"));
        QCOMPARE(t.dm.pruefe_version().nummer, 5200);
    }

    void fehler_nennt_den_schritt()
    {
        KV_TESTDB(t);
        auf_version(t, 5301);
        // a table where the step renews the medal view
        t.ausfuehren(Sql("drop view v_medaillen_verband"));
        t.ausfuehren(Sql("create table v_medaillen_verband (x integer)"));
        Beobachtung b;
        ModalSkript skript;
        skript.dann(beobachten(b, false));
        const int erreicht = datenbank_konvertieren(t.dm, 5301, Tdm::db_version);
        QCOMPARE(erreicht, 5301);
        QCOMPARE(b.zeilen.value(2), QStringLiteral("Update auf DB-Version 5.4.0.0"));
        QCOMPARE(b.zeilen.value(3), QStringLiteral("Fehler beim Update auf Version 5.4.0.0"));
        QVERIFY(!b.ok_frei);
        QCOMPARE(b.ver1, QStringLiteral("5.3.0.1"));
        // the templates of the failed step are not there
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from listkopf where LKLTYP = 'BESTOF3'")), 0);
    }

    void programmstart_geht_nach_der_aktualisierung_weiter()
    {
        KV_TESTDB(t);
        t.wettkampf(1, QStringLiteral("Pokal"));
        auf_version(t, 5300);
        TestHauptfenster s(t.daten(), t.dm, t.lw);
        // The main window reaches the upgrade only through this hook, so starten() goes through
        // datenbank_konvertieren with the main window as parent.
        s.haupt.setze_datenbankaktualisierung(
            [&](int aktuell, int ziel) { return datenbank_konvertieren(t.dm, aktuell, ziel, &s.haupt); });
        Beobachtung b;
        ModalSkript skript;
        skript.dann(beobachten(b, true));
        skript.dann([](QDialog& d) { klick(d, "btnOK"); });  // the competition
        s.haupt.show();
        QVERIFY(s.haupt.starten());
        QCOMPARE(skript.gezeigt.value(0), QStringLiteral("TfrmDB_Convert"));
        QVERIFY(b.ok_frei);
        QCOMPARE(t.dm.pruefe_version().status, VersionsStatus::Ok);
        // Start goes on past the upgrade to choosing the competition, and competition 1 becomes
        // current.
        QCOMPARE(t.lw.akt_wknr, QStringLiteral("1"));
    }

    // The database is set to 5200, which has no chain of steps to the target, so starten() fails.
    void programmstart_endet_wenn_das_ziel_fehlt()
    {
        KV_TESTDB(t);
        t.ausfuehren(Sql("update tabpos set TPKEY = '5.2.0.0', TPWERT = 5200 where TPTAB = 'DB-VER'"));
        TestHauptfenster s(t.daten(), t.dm, t.lw);
        s.haupt.setze_datenbankaktualisierung(
            [&](int aktuell, int ziel) { return datenbank_konvertieren(t.dm, aktuell, ziel, &s.haupt); });
        Beobachtung b;
        ModalSkript skript;
        skript.dann(beobachten(b, false));
        s.haupt.show();
        QVERIFY(!s.haupt.starten());
        QVERIFY(!b.ok_frei);
        // The start ends with message 99981 as the last one shown.
        QCOMPARE(t.meldungen.nummern().last(), 99981);
    }
};

QTEST_MAIN(TstTfrmDbConvert)
#include "tst_tfrmdb_convert.moc"
