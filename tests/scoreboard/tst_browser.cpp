// The hall's pages in headless Chromium: the overview and a bracket page
// stay open while results are entered through the result writer on another
// connection, and each changes without a reload.

#include "chromium.h"
#include "hallen_testdaten.h"
#include "lists/fortschreibung.h"
#include "scoreboard/web/hallenserver.h"

#include <QTest>

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs every test function once for each global data row that test_engines adds here.
    void initTestCase_data() { test_engines(); }
    void seiten_folgen_den_ergebnissen();
};

namespace {

// Finds the lowest list position in competition 1 for the hall's age class and the given weight
// class among fights with status 1 and both sides set. The position must be below 1000, which
// leaves out the rows kept from 1000 upward.
int erster_anstehender_kampf(Tdm& dm, const QString& gewk)
{
    return dm.wert(Sql("select min(WLLPOS) from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLSTAT = 1 "
                       "and WLBLAU > 0 and WLWEIS > 0 and WLLPOS < 1000",
                       {HALLE_AK, gewk}))
        ->toInt();
}

// Reads both fighters of the fight and passes white's number first, so white is entered as the
// winner. Returns false if either lookup gives nothing or the writer reports anything other than
// Geschrieben.
bool weiss_gewinnt(Tdm& dm, const QString& gewk, int lpos, const QString& code, const QString& zeit)
{
    const auto blau = dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {HALLE_AK, gewk, lpos}));
    const auto weis = dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {HALLE_AK, gewk, lpos}));
    Fortschreibung f(dm, 1);
    // The && stops early, so kampf_eintragen runs only when both starter numbers were found, and
    // only then are blau and weis dereferenced.
    return blau && weis
           && f.kampf_eintragen(HALLE_AK, gewk, lpos, weis->toInt(), blau->toInt(), code, zeit, QString(), false)
                  == Schreibergebnis::Geschrieben;
}

} // namespace

void TestBrowser::seiten_folgen_den_ergebnissen()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Hallenserver server(t.daten(), t.lw);
    // Port 0 lets the system choose a free port. starten hands back the port it bound, and the
    // test treats 0 as a failed start.
    const quint16 port = server.starten(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    Chromium browser;
    QVERIFY2(browser.starten(), qPrintable(browser.fehler()));
    const QString basis = QStringLiteral("http://127.0.0.1:%1").arg(port);

    // another workstation enters the results
    Laufzeitwerte lw2;
    // The writing desk gets its own runtime values and its own connection to the same data, so the
    // result reaches the pages only through the server, never through the server's own connection.
    lw2.akt_wknr = QStringLiteral("1");
    Tdm pult(lw2);
    QVERIFY(pult.verbinden(t.daten()));

    const QString uebersicht = browser.neue_seite(basis + QStringLiteral("/"), 390, 844, true);
    QVERIFY2(!uebersicht.isEmpty(), qPrintable(browser.fehler()));
    const QString m1 = QStringLiteral("document.querySelector('[data-matte=\"M1\"]').textContent");
    // The overview must first render M1's header, so the missing result checked next is read from
    // a loaded page and not from an empty one.
    QVERIFY(browser.warten_bis(uebersicht, m1 + QStringLiteral(".includes('M1 / -60')")));
    QVERIFY(!browser.auswerten(uebersicht, m1 + QStringLiteral(".includes('0:07 / 3:25')"))->toBool());
    // a mark that a reload would wipe out
    QVERIFY(browser.auswerten(uebersicht, QStringLiteral("window.kv_marke = 4711")));

    // Opens the bracket for age class "U18 m" (the space sent as %20) and weight class -60 on a
    // larger viewport.
    const QString klammer = browser.neue_seite(basis + QStringLiteral("/klasse?ak=U18%20m&gk=-60"), 1000, 1400);
    QVERIFY(!klammer.isEmpty());
    QVERIFY(browser.warten_bis(klammer, QStringLiteral("document.querySelectorAll('.blatt svg').length > 0")));
    // A second, different marker shows that each page on its own survives without a reload.
    QVERIFY(browser.auswerten(klammer, QStringLiteral("window.kv_marke = 815")));
    const QString tabelle = QStringLiteral("document.querySelector('table.kaempfe').textContent");
    // Confirms the fight table doesn't yet show 3:25, so the later wait can only succeed through
    // the update.
    QVERIFY(!browser.auswerten(klammer, tabelle + QStringLiteral(".includes('3:25')"))->toBool());
    // both pages hold their event stream
    QVERIFY(warten_auf([&] { return server.offene_ereignisstroeme() >= 2; }, 30000));

    const int lpos = erster_anstehender_kampf(pult, QStringLiteral("-60"));
    // Keeps the bracket's markup from before the result; the last wait compares against this copy
    // to see the drawing change.
    QVERIFY(browser.auswerten(klammer, QStringLiteral("window.kv_svg = document.querySelector('.blatt').innerHTML")));
    // Code "07" with time "3:25" is the result the overview later shows as "0:07 / 3:25".
    QVERIFY(weiss_gewinnt(pult, QStringLiteral("-60"), lpos, QStringLiteral("07"), QStringLiteral("3:25")));

    QVERIFY(browser.warten_bis(uebersicht, m1 + QStringLiteral(".includes('0:07 / 3:25')")));
    // The marker set before the result is still there, so the page changed in place and was not
    // reloaded.
    QCOMPARE(browser.auswerten(uebersicht, QStringLiteral("window.kv_marke"))->toInt(), 4711);
    QVERIFY(browser.warten_bis(klammer, tabelle + QStringLiteral(".includes('3:25')")));
    QCOMPARE(browser.auswerten(klammer, QStringLiteral("window.kv_marke"))->toInt(), 815);
    // the drawing follows: the winner moves on in the bracket
    QVERIFY(browser.warten_bis(klammer, QStringLiteral("document.querySelector('.blatt').innerHTML !== window.kv_svg")));
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
