// The protocol editor and the fights window of a participant, offscreen.
#include "core/ui/modal.h"
#include "lists/protokoll.h"
#include "lists/ui/tfrmeditprotokoll.h"
#include "lists/ui/tfrmkaempfe_starter.h"
#include "tests/lists/fensterhilfen.h"
#include "tests/lists/listenzeilen.h"

namespace {

// Drives the protocol editor and the window showing one participant's fights on a test database
// holding two fights and a protocol for fight 1. zwei_kaempfe builds that data and returns both
// start numbers in a Paar, while zelle_setzen and pz write and read cells of the grdProtokoll
// grid. Windows shown modally are answered by ModalSkript callbacks, which must be queued before
// the call that opens them. Every test runs once for each data row that test_engines() supplies.
struct Paar {
    int a = 0, b = 0;
};

// Fight 1 of U18 -52: Adler beat Berg; fight 2: Berg against a bye.
Paar zwei_kaempfe(TestDatenbank& t)
{
    t.wettkampf(1);
    t.verein(1, QStringLiteral("JC Nord"), QStringLiteral("NJV"));
    t.verein(2, QStringLiteral("TSV Süd"), QStringLiteral("WJV"));
    Paar p;
    p.a = t.starter(QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("U18"), QStringLiteral("-52"), 1);
    p.b = t.starter(QStringLiteral("Berg"), QStringLiteral("Bea"), QStringLiteral("U18"), QStringLiteral("-52"), 2);
    kampf_einfuegen(t, QStringLiteral("-52"), 1, p.a, p.b, p.a, 5, 1);
    // Start number 0 is the bye, which the fights window later shows as " - kampflos - ".
    kampf_einfuegen(t, QStringLiteral("-52"), 2, 0, p.b, p.b, 5, 2);
    // The times are in seconds, and the editor orders the rows by time: 0:40, 0:41, then 1:35 for
    // this 95-second ippon, which therefore comes last.
    protokoll_einfuegen(t, QStringLiteral("-52"), 1, 95, QStringLiteral("Ippon für blau "), QStringLiteral("4"));
    protokoll_einfuegen(t, QStringLiteral("-52"), 1, 40, QStringLiteral("Wazaari für weiss "), QStringLiteral("3"));
    protokoll_einfuegen(t, QStringLiteral("-52"), 1, 41, QStringLiteral("Rücknahme: Wazaari weiss "), QStringLiteral("-3"));
    return p;
}

// Writes through the existing item of the cell, so the cell must already hold one. The editor's
// empty last row does, since the tests fill it this way.
void zelle_setzen(QWidget& f, int zeile, int spalte, const QString& text)
{
    auto* raster = teil<QTableWidget>(f, "grdProtokoll");
    raster->item(zeile, spalte)->setText(text);
}

QString pz(QWidget& f, int zeile, int spalte)
{
    return zelle(f, "grdProtokoll", zeile, spalte);
}

} // namespace

class TstProtokollfenster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void editor_liest_und_speichert()
    {
        KV_TESTDB(t);
        zwei_kaempfe(t);
        Umgebung u(t);
        TfrmEditProtokoll f(u.k, QStringLiteral("U18"), QStringLiteral("-52"), 1);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Editieren Wettkampfprotokoll"));
        QCOMPARE(text(f, "edtKampf"), QStringLiteral("Adler, Anna - Berg, Bea"));
        QCOMPARE(text(f, "edtLPOS"), QStringLiteral("1"));
        auto* raster = teil<QTableWidget>(f, "grdProtokoll");
        QCOMPARE(raster->rowCount(), 4);  // three rows and an empty one
        QCOMPARE(pz(f, 0, 0), QStringLiteral("0:40"));
        QCOMPARE(pz(f, 1, 2), QStringLiteral("X"));
        QCOMPARE(pz(f, 2, 1), QStringLiteral("Ippon für blau "));
        QCOMPARE(pz(f, 3, 1), QString());

        // Before saving, row 0 is 0:40, row 1 is 0:41, row 2 is the 1:35 ippon and row 3 is empty.
        zelle_setzen(f, 2, 0, QStringLiteral("12:30"));     // beyond the clock: 9:59
        zelle_setzen(f, 1, 1, QString());                    // emptied: dropped
        zelle_setzen(f, 3, 0, QStringLiteral("1:10"));       // the empty row filled
        zelle_setzen(f, 3, 1, QStringLiteral("Shido für weiss "));
        zelle_setzen(f, 3, 2, QStringLiteral("j"));
        // After saving, the rows are read back in time order: 0:40, the new 1:10 row, then 9:59,
        // plus a fresh empty row. The emptied 0:41 row is gone, and the "j" typed in column 2
        // comes back as X.
        QVERIFY(klicken(f, "btnSave"));
        QVERIFY(t.meldungen.meldungen.isEmpty());
        QCOMPARE(raster->rowCount(), 4);
        QCOMPARE(pz(f, 0, 0), QStringLiteral("0:40"));
        QCOMPARE(pz(f, 1, 0), QStringLiteral("1:10"));
        QCOMPARE(pz(f, 1, 2), QStringLiteral("X"));
        QCOMPARE(pz(f, 2, 0), QStringLiteral("9:59"));
        const auto gespeichert = protokoll_lesen(t.dm, QStringLiteral("U18"), QStringLiteral("-52"), 1);
        QCOMPARE(gespeichert->size(), 3);
        // 599 seconds is the 9:59 limit that replaced 12:30.
        QCOMPARE(gespeichert->at(2).sekunden, 599);
        // saving replaces the scoreboard's event codes by 1 and -1
        QCOMPARE(gespeichert->at(0).code.trimmed(), QStringLiteral("1"));
        QCOMPARE(gespeichert->at(1).code.trimmed(), QStringLiteral("-1"));
    }

    void editor_zeilen_einfuegen_und_loeschen()
    {
        KV_TESTDB(t);
        zwei_kaempfe(t);
        Umgebung u(t);
        TfrmEditProtokoll f(u.k, QStringLiteral("U18"), QStringLiteral("-52"), 1);
        f.show();
        auto* raster = teil<QTableWidget>(f, "grdProtokoll");
        // nothing selected yet: a new row goes to the end, deleting takes the last
        QVERIFY(klicken(f, "btnNewRow"));
        // Nothing is selected, so the new row is appended and btnDelRow then removes that same
        // last row.
        QCOMPARE(raster->rowCount(), 5);
        QVERIFY(klicken(f, "btnDelRow"));
        QCOMPARE(raster->rowCount(), 4);
        QCOMPARE(pz(f, 2, 1), QStringLiteral("Ippon für blau "));
        // at the remembered row, the rows below move
        raster->setCurrentCell(1, 1);
        QVERIFY(klicken(f, "btnNewRow"));
        QCOMPARE(raster->rowCount(), 5);
        QCOMPARE(pz(f, 1, 1), QString());
        QCOMPARE(pz(f, 2, 1), QStringLiteral("Rücknahme: Wazaari weiss "));
        // Row 0, the 0:40 entry, is deleted, which leaves the row inserted above at the top.
        raster->setCurrentCell(0, 1);
        QVERIFY(klicken(f, "btnDelRow"));
        QCOMPARE(pz(f, 0, 1), QString());
        QCOMPARE(raster->rowCount(), 4);
        // "&Abbrechen" reads the stored protocol again
        QVERIFY(klicken(f, "btnCancel"));
        QCOMPARE(raster->rowCount(), 4);
        // Reloading drops every unsaved edit, so row 0 is the stored 0:40 entry again.
        QCOMPARE(pz(f, 0, 1), QStringLiteral("Wazaari für weiss "));
    }

    void editor_ohne_kampf()
    {
        KV_TESTDB(t);
        zwei_kaempfe(t);
        Umgebung u(t);
        // There is no fight 7. The only message is 3012, saving is disabled and the fight text
        // stays empty.
        TfrmEditProtokoll f(u.k, QStringLiteral("U18"), QStringLiteral("-52"), 7);
        QCOMPARE(t.meldungen.nummern(), QList<int>{3012});
        QVERIFY(!teil<QPushButton>(f, "btnSave")->isEnabled());
        QCOMPARE(text(f, "edtKampf"), QString());
    }

    void kaempfe_eines_judokas()
    {
        KV_TESTDB(t);
        const Paar p = zwei_kaempfe(t);
        Umgebung u(t);
        ModalSkript skript;
        // This callback runs while the fights window is shown modally and must close it through
        // btnClose.
        skript.dann([&](QDialog& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("KORVALIS - Kämpfe eines Judokas"));
            QCOMPARE(text(f, "edtName"), QStringLiteral("Berg, Bea"));
            QCOMPARE(text(f, "edtVerein"), QStringLiteral("TSV Süd/WJV"));
            QCOMPARE(text(f, "edtGEWK"), QStringLiteral("-52"));
            auto* kaempfe = teil<QTableWidget>(f, "grdKaempfe");
            // Berg has two fights. Row 0, the fight against Adler, is the one the detail fields
            // show first.
            QCOMPARE(kaempfe->rowCount(), 2);
            QCOMPARE(zelle(f, "grdKaempfe", 0, 5), QStringLiteral("Adler, Anna"));
            QCOMPARE(zelle(f, "grdKaempfe", 0, 8), QStringLiteral("entschieden"));
            // the lost fight, with its protocol
            QCOMPARE(text(f, "edtGegner"), QStringLiteral("Adler, Anna"));
            QCOMPARE(text(f, "edtGegnerVerein"), QStringLiteral("JC Nord/NJV"));
            QCOMPARE(text(f, "edtErgebnis"), QStringLiteral("Niederlage"));
            QCOMPARE(teil<QLineEdit>(f, "edtErgebnis")->palette().color(QPalette::Base), QColor(Qt::red));
            QCOMPARE(teil<QTableWidget>(f, "grdProtokoll")->rowCount(), 3);
            QCOMPARE(zelle(f, "grdProtokoll", 2, 0), QStringLiteral("1:35"));
            // won against a bye: a bye, not a win
            kaempfe->setCurrentCell(1, 0);
            QCOMPARE(text(f, "edtErgebnis"), QStringLiteral("Freilos"));
            QCOMPARE(teil<QLineEdit>(f, "edtErgebnis")->palette().color(QPalette::Base), QColor(Qt::yellow));
            QCOMPARE(text(f, "edtGegner"), QStringLiteral(" - kampflos - "));
            QCOMPARE(teil<QTableWidget>(f, "grdProtokoll")->rowCount(), 0);
            QVERIFY(klicken(f, "btnClose"));
        });
        kaempfe_starter_zeigen(u.k, p.b);
        // gezeigt records the class name of each modal window that was shown.
        QCOMPARE(skript.gezeigt, QStringList{QStringLiteral("TfrmKaempfe_starter")});
        QVERIFY(t.meldungen.meldungen.isEmpty());

        // the winner's view of the same fight
        skript.dann([&](QDialog& f) {
            QCOMPARE(text(f, "edtErgebnis"), QStringLiteral("Sieg"));
            QCOMPARE(teil<QLineEdit>(f, "edtErgebnis")->palette().color(QPalette::Base), QColor(Qt::green));
            QCOMPARE(text(f, "edtGegner"), QStringLiteral("Berg, Bea"));
            f.accept();
        });
        kaempfe_starter_zeigen(u.k, p.a);
        QCOMPARE(skript.gezeigt.size(), 2);
    }

    void kaempfe_ohne_listeneintrag()
    {
        KV_TESTDB(t);
        zwei_kaempfe(t);
        const int ohne = t.starter(QStringLiteral("Cordes"), QStringLiteral("Cara"), QStringLiteral("U18"),
                                   QStringLiteral("-57"), 1);
        Umgebung u(t);
        ModalSkript skript;
        // Cordes has no fight inserted, and 0 is no participant. Each call yields only message
        // 9901 and opens no window, as the empty gezeigt and the zero unerwartet confirm.
        for (int stnr : {ohne, 0}) {
            t.meldungen.leeren();
            kaempfe_starter_zeigen(u.k, stnr);
            QCOMPARE(t.meldungen.nummern(), QList<int>{9901});
        }
        QVERIFY(skript.gezeigt.isEmpty());
        QCOMPARE(skript.unerwartet, 0);
    }
};

QTEST_MAIN(TstProtokollfenster)
#include "tst_protokollfenster.moc"
