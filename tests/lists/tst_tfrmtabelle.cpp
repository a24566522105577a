// The table window driven through its controls, offscreen.
#include "lists/fortschreibung.h"
#include "lists/ui/tfrmtabelle.h"
#include "tests/lists/listen_testhilfe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The class every test in this file works on; teilnehmer adds the empty weight class -66 of the
// same age class beside it.
const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

// Bundles the window with the context it is built on. Members are constructed in declaration
// order, so aufrufe exists before k takes it, and k exists before the window takes k; reordering
// the three fields would hand the constructors objects not yet built.
struct Fenster {
    explicit Fenster(TestDatenbank& t)
        : k{t.dm, t.lw, aufrufe}
        , w(k)
    {
    }
    Fensteraufrufe aufrufe;
    Kontext k;
    TfrmTabelle w;

    template <typename T>
    T* teil(const char* name)
    {
        // findChild searches all descendants by object name; qFatal stops the run at once with the
        // missing name rather than failing later on a null pointer.
        T* x = w.findChild<T*>(QString::fromLatin1(name));
        if (!x)
            qFatal("control %s missing", name);
        return x;
    }
    bool aktiv(const char* knopf) { return teil<QPushButton>(knopf)->isEnabled(); }
    void klicken(const char* knopf) { teil<QPushButton>(knopf)->click(); }
    QTableWidget* tabelle() { return teil<QTableWidget>("grdTabelle"); }
    QString zelle(int zeile, int spalte)
    {
        const QTableWidgetItem* item = tabelle()->item(zeile, spalte);
        // A cell without an item reads as an empty string, so spalte still yields one entry per
        // row.
        return item ? item->text() : QString();
    }
    QStringList spalte(int s)
    {
        QStringList werte;
        // Walks only the rows the grid holds now; in a pool list that is the pool chosen in
        // cbPool.
        for (int z = 0; z < tabelle()->rowCount(); ++z)
            werte << zelle(z, s);
        return werte;
    }
};

// Participants of -60 and an empty weight class -66.
QList<int> teilnehmer(TestDatenbank& t, int anzahl)
{
    const QList<int> nr = klasse_anlegen(t, AK, GK, anzahl);
    // -66 gets no participants and no list; auswahl uses it for the case without a list.
    t.gewichtsklasse(AK, QStringLiteral("-66"), 2);
    return nr;
}

// Enters the pending fights up to position `bis`; the lower start number wins
// unless `siege` says otherwise. A win of `zehn` scores 10, any other 07.
void kaempfe(TestDatenbank& t, const QList<QPair<int, int>>& siege, int bis = 999, int zehn = 0)
{
    Fortschreibung f(t.dm);
    f.auto_kampf(AK, GK);
    for (int lpos = 1; lpos <= bis; ++lpos) {
        const Zeilenwerte z = zeile_lesen(t.dm, AK, GK, lpos);
        // A start number of -2 from zeile_lesen ends the walk early; otherwise bis caps it.
        if (z.stnr == -2)
            break;
        // Only rows with status 1 are entered; all other rows are passed over.
        if (z.stat != 1)
            continue;
        // siege holds pairs of (winner, loser). Example: blue 3 against white 5 gives blue; with
        // {5, 3} in siege white wins; if both orders were listed, the second check decides.
        bool blau = *z.blau < *z.weis;
        if (siege.contains({*z.weis, *z.blau}))
            blau = false;
        if (siege.contains({*z.blau, *z.weis}))
            blau = true;
        const int sieger = blau ? *z.blau : *z.weis;
        // The loser is always the other side, and only the winner's number is compared with zehn
        // to choose the score.
        f.kampf_eintragen(AK, GK, lpos, sieger, blau ? *z.weis : *z.blau,
                          sieger == zehn ? QStringLiteral("10") : QStringLiteral("07"), QStringLiteral("1:00"),
                          QString(), false);
    }
}

} // namespace

class TstTfrmTabelle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // Equal wins: the window computes places by points, reports the tie,
    // lets the operator correct a place and saves.
    void plaetze_rechnen_korrigieren_speichern()
    {
        KV_TESTDB(t);
        const QList<int> nr = teilnehmer(t, 4);
        liste_anlegen(t, AK, GK, QStringLiteral("JGJ04"), nr);
        // 1 beats 2 and 3 (10 points each); 2 beats 3 and 4; 4 beats 1; 3 beats 4 (7 points each)
        kaempfe(t, {{nr[0], nr[1]}, {nr[0], nr[2]}, {nr[1], nr[2]}, {nr[1], nr[3]}, {nr[3], nr[0]}, {nr[2], nr[3]}},
                999, nr[0]);
        // Nr 1 and 2 both win twice, 3 and 4 once; points separate 1 (20) from 2 (14) but not 3
        // from 4 (7 each), and 3011 is the last message after the entries.
        QCOMPARE(t.meldungen.letzte_nummer(), 3011);
        // Cleared so the checks below see only what the window reports.
        t.meldungen.leeren();

        Fenster f(t);
        f.w.setze_klasse(AK, GK);
        f.w.show();
        QVERIFY(f.tabelle()->isVisible());
        QCOMPARE(f.teil<QLineEdit>("edtLBEZ")->text(), QStringLiteral("Jeder gegen Jeder (4 Teiln.)"));
        QVERIFY(!f.teil<QComboBox>("cbPool")->isVisible());
        QCOMPARE(f.spalte(0), (QStringList{"Name1, V1", "Name2, V2", "Name3, V3", "Name4, V4"}));
        // Column 2 holds the wins, matching the tally of the fights above.
        QCOMPARE(f.spalte(2), (QStringList{"2", "2", "1", "1"}));
        QVERIFY(f.aktiv("btnSave") && f.aktiv("btnPlaetze") && f.aktiv("btnCancel"));
        QVERIFY(!f.aktiv("btnStich"));
        QCOMPARE(f.teil<QTableWidget>("grdKaempfe")->rowCount(), 3);
        // Opening reports nothing; 3011 comes again only with btnPlaetze.
        QCOMPARE(t.meldungen.nummern(), QList<int>());

        f.klicken("btnPlaetze");
        QCOMPARE(t.meldungen.nummern(), QList<int>{3011});
        // Points order the rows 1. to 4.; 3 and 4 get distinct places despite equal points, which
        // the operator then corrects.
        QCOMPARE(f.spalte(5), (QStringList{"1.", "2.", "3.", "4."}));
        QCOMPARE(f.zelle(0, 0), QStringLiteral("Name1, V1"));

        // the operator gives the last two the same place
        QTableWidget* grid = f.tabelle();
        grid->setFocus();
        // The place column is 5. The asserts show the grid's keys: Right from row 2 lands on row
        // 3, Space opens the editor there, Return commits and wraps from the last row to the
        // first, and Left steps back from the first row to the last.
        grid->setCurrentCell(2, 5);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClicks(grid, QStringLiteral("3."));
        QCOMPARE(f.zelle(3, 5), QStringLiteral("3."));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(grid->currentRow(), 0);
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(grid->currentRow(), 3);

        // Read before saving, because the save re-reads the table in slot order, which can differ
        // from the order shown after computing places.
        const QStringList namen = f.spalte(0);
        f.klicken("btnSave");
        for (int i = 0; i < namen.size(); ++i) {
            // Maps each shown name back to its start number through its index in the name list,
            // then checks that participant's stored place against the place shown in that row.
            const int stnr = nr[QStringList{"Name1, V1", "Name2, V2", "Name3, V3", "Name4, V4"}.indexOf(namen[i])];
            QCOMPARE(platz_von(t.dm, stnr), (QStringList{"1.", "2.", "3.", "3."}[i]));
        }
        // after saving the table is read again in slot order with the places
        QCOMPARE(f.spalte(5), (QStringList{"1.", "2.", "3.", "3."}));
    }

    // A pool list shows one pool at a time with the saved pool places.
    void pools()
    {
        KV_TESTDB(t);
        const QList<int> nr = teilnehmer(t, 8);
        liste_anlegen(t, AK, GK, QStringLiteral("POOL8"), nr);
        // Up to position 12 the POOL8 template holds only its table fights, so both pools are
        // decided and no semi-final yet, the lower start number winning each fight.
        kaempfe(t, {}, 12);

        Fenster f(t);
        f.w.setze_klasse(AK, GK);
        f.w.show();
        auto* pool = f.teil<QComboBox>("cbPool");
        QVERIFY(pool->isVisible());
        QCOMPARE(pool->currentText(), QStringLiteral("Pool A"));
        // Pool A holds the odd slots, pool B the even ones.
        QCOMPARE(f.spalte(0), (QStringList{"Name1, V1", "Name3, V3", "Name5, V5", "Name7, V7"}));
        QCOMPARE(f.spalte(5), (QStringList{"1", "2", "3", "4"}));
        pool->setCurrentIndex(1);
        QCOMPARE(f.spalte(0), (QStringList{"Name2, V2", "Name4, V4", "Name6, V6", "Name8, V8"}));
        // Lower start numbers win every fight, so pool B's wins fall 3, 2, 1, 0.
        QCOMPARE(f.spalte(2), (QStringList{"3", "2", "1", "0"}));
        QCOMPARE(f.teil<QTableWidget>("grdKaempfe")->item(0, 1)->text(), QStringLiteral("gewonnen"));

        // a pool place typed twice is refused; the typed places stay to be corrected
        QTableWidget* grid = f.tabelle();
        grid->setFocus();
        grid->setCurrentCell(1, 5);
        // Overwrites row 1's place with "1."; row 0 already shows "1", and the message below shows
        // both count as the same place.
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClicks(grid, QStringLiteral("1."));
        t.meldungen.leeren();
        f.klicken("btnSave");
        QCOMPARE(t.meldungen.meldungen.size(), 1);
        QCOMPARE(t.meldungen.meldungen.first().text, QStringLiteral("Platz 1. ist mehrfach vergeben"));
        QCOMPARE(f.spalte(5), (QStringList{"1", "1.", "3", "4"}));
        // Pool references are 5000 + 100 × pool + place, so 5202 is place 2 of pool B; the refused
        // save left nr[3] there.
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 5202).stnr, nr[3]);
        // Cancel drops the typed places and shows the saved ones again.
        f.klicken("btnCancel");
        QCOMPARE(f.spalte(5), (QStringList{"1", "2", "3", "4"}));

        // once a semi-final is decided, changes are refused
        kaempfe(t, {}, 13);
        t.meldungen.leeren();
        f.klicken("btnRefresh");
        QCOMPARE(t.meldungen.nummern(), QList<int>{3010});
        QVERIFY(!f.aktiv("btnSave"));
    }

    void auswahl_data()
    {
        QTest::addColumn<QString>("akid");
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<int>("meldung");
        QTest::newRow("unbekannte Altersklasse") << QStringLiteral("U99") << GK << 31002;
        QTest::newRow("unbekannte Gewichtsklasse") << AK << QStringLiteral("-99") << 31003;
        // -66 exists but has no list.
        QTest::newRow("ohne Liste") << AK << QStringLiteral("-66") << 3004;
        // The list exists but no fight has been entered yet.
        QTest::newRow("offene Kämpfe") << AK << GK << 3009;
    }
    // The checks report only when the user asked; opening is silent.
    void auswahl()
    {
        QFETCH(QString, akid);
        QFETCH(QString, gewk);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        const QList<int> nr = teilnehmer(t, 3);
        liste_anlegen(t, AK, GK, QStringLiteral("JGJ03"), nr);
        Fenster f(t);
        // An unknown class is taken without a message here; the checks report only on btnRefresh.
        f.w.setze_klasse(akid, gewk);
        f.w.show();
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        QVERIFY(!f.aktiv("btnSave"));
        f.klicken("btnRefresh");
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QVERIFY(!f.aktiv("btnSave"));
        QVERIFY(!f.aktiv("btnPlaetze"));
    }

    void klasse_aendern_verbirgt_tabelle()
    {
        KV_TESTDB(t);
        const QList<int> nr = teilnehmer(t, 3);
        liste_anlegen(t, AK, GK, QStringLiteral("JGJ03"), nr);
        kaempfe(t, {});
        Fenster f(t);
        // The lower-case age class is shown as U18.
        f.w.setze_klasse(QStringLiteral("u18"), GK);
        f.w.show();
        QCOMPARE(f.teil<QLineEdit>("edtAKID")->text(), AK);
        QVERIFY(f.tabelle()->isVisible());
        QVERIFY(f.aktiv("btnSave"));
        // Any edit of the weight class, here one Backspace, hides the table and disables saving
        // and cancelling.
        QTest::keyClick(f.teil<QLineEdit>("edtGEWK"), Qt::Key_Backspace);
        QVERIFY(!f.tabelle()->isVisible());
        QVERIFY(!f.aktiv("btnSave"));
        QVERIFY(!f.aktiv("btnCancel"));
    }
};

QTEST_MAIN(TstTfrmTabelle)
#include "tst_tfrmtabelle.moc"
