// The fight service driven by scripted events with a clock set by hand.

#include "kampfskript.h"
#include "scoreboard/kampf.h"
#include "scoreboard/kampf_json.h"

#include <QRandomGenerator>
#include <QTest>

// Drives the fight service Kampf through scripted key and timer events and checks its state,
// results, log entries, commands and key texts against tables of expected strings. Each
// data-driven test builds a Kampf from a rule string with regeln_aus, resets it to the rules'
// kampfzeit, feeds a script through spielen and compares a flattened string, either from zustand
// or formatted in the test itself. A replay test feeds two instances differently and requires them
// to match. The last tests check parsing and printing of key texts, and the JSON round trip of the
// rules.
class TestKampf : public QObject {
    Q_OBJECT
private slots:
    void ablauf_data();
    void ablauf();
    void ergebnis_data();
    void ergebnis();
    void regelwerke_data();
    void regelwerke();
    void protokoll_data();
    void protokoll();
    void gong_und_befehle();
    void laden_nur_wenn_nicht_laufend();
    void haltegriff_wird_gespeichert();
    void unveraenderte_takte_sind_entbehrlich();
    void tasten_text_data();
    void tasten_text();
    void regeln_als_json();
};

namespace {
// One side's score in the five-field form that the expected state strings use, with every field at
// zero.
const QString B0 = QStringLiteral("0/0/0/0/0");
}

// Rows for ablauf: a rule string, an event script and the expected state. A script is a list of
// events joined by ';', each starting with a time in milliseconds. Judging by the rows, 'T a..b'
// lets the clock run from a to b, and a bare number is one timer tick. Example: 'ippon nach 70 s'
// starts at 0, runs to 70000 and then presses 1, so the clock shows 4:00 minus 1:10 = 2:50, stops,
// and B wins.
void TestKampf::ablauf_data()
{
    QTest::addColumn<QString>("regeln");
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QString>("erwartet");

    // Builds 'B:<side> W:<side> <rest>'. The rest gives uhr, lauf, gs, hg (holder letter plus
    // two-digit seconds), offen and sieger, with X where neither side applies.
    const auto z = [](const char* b, const char* w, const char* rest) {
        return QStringLiteral("B:%1 W:%2 %3").arg(QLatin1String(b), QLatin1String(w), QLatin1String(rest));
    };
    // Decisions by scores
    QTest::newRow("ippon nach 70 s") << "" << "0 Space;T 0..70000;70000 1"
        << z("1/0/0/0/0", "0/0/0/0/0", "uhr=2:50 lauf=0 gs=0 hg=X00 offen=0 sieger=B");
    // Without waza2ippon two waza stay two waza, so the clock keeps running and nothing is
    // decided.
    QTest::newRow("zwei waza ohne Ippon-Regel") << "" << "0 Space;1000 2;2000 2"
        << z("0/2/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // The same script with waza2ippon: the second waza decides for B and stops the clock.
    QTest::newRow("zwei waza ergeben ippon") << "waza2ippon" << "0 Space;1000 2;2000 2"
        << z("0/2/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=B");
    // Under ohne_waza the keys 2 and 8 leave both sides at zero.
    QTest::newRow("ohne waza zaehlt 2 nicht") << "ohne_waza" << "0 2;0 8"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // With zeit=10, Ctrl+S at 10000 opens golden score and the clock counts up: four seconds from
    // 11000 to 15000 show 0:04, and a yuko for B (key 3) ends it.
    QTest::newRow("yuko im golden score") << "zeit=10" << "0 Space;T 0..10000;10000 Ctrl+S;11000 Space;T 11000..15000;15000 3"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=0:04 lauf=0 gs=1 hg=X00 offen=0 sieger=B");
    // One waza each (keys 2 and 8) plus an extra yuko for B decides for B at time-up.
    QTest::newRow("mehr yuko gewinnt bei gleichen waza") << "zeit=5" << "0 Space;500 2;600 8;700 3;T 0..5000"
        << z("0/1/1/0/0", "0/1/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=X00 offen=0 sieger=B");
    // Ctrl+B names B the winner but the clock keeps running: three seconds later it shows 3:57
    // with lauf=1.
    QTest::newRow("ctrl+b laesst die uhr laufen") << "" << "0 Space;1000 Ctrl+B;T 0..3000"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:57 lauf=1 gs=0 hg=X00 offen=0 sieger=B");

    // Penalties
    QTest::newRow("vierter shido ist hansoku-make") << "" << "0 4;0 4;0 4;0 4"
        << z("0/0/0/H/0", "1/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=W");
    // Each key 4 gives B a shido. The fourth turns into H plus an ippon for W. Shift+4 then takes
    // H back to 3 and reopens the fight, while W's ippon stays.
    QTest::newRow("rueckname von H oeffnet, ippon bleibt") << "" << "0 4;0 4;0 4;0 4;0 Shift+4"
        << z("0/0/0/3/0", "1/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // With max_shido=6 the sixth shido is H, and taking it back shows 4, not 5.
    QTest::newRow("rueckname bei max 6 hoechstens 4") << "max_shido=6" << "0 4;0 4;0 4;0 4;0 4;0 4;0 Shift+4"
        << z("0/0/0/4/0", "1/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // Ctrl+F1 gives B hansoku-make directly, without the ippon for W that the shido route adds.
    QTest::newRow("ctrl+f1 hansoku ohne ippon") << "" << "0 Ctrl+F1"
        << z("0/0/0/H/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=W");
    // The strafen value sets what shido count at an equal time-up. At 2 the side with fewer shido
    // wins. At 1 the fight ends undecided. At 0 it stays open for golden score after Ctrl+S.
    QTest::newRow("relevanz 2: weniger shido gewinnt") << "zeit=5;strafen=2" << "0 Space;1000 4;T 0..5000"
        << z("0/0/0/1/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=X00 offen=0 sieger=W");
    QTest::newRow("relevanz 1: unentschieden") << "zeit=5;strafen=1" << "0 Space;1000 4;T 0..5000"
        << z("0/0/0/1/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=X00 offen=0 sieger=X");
    QTest::newRow("relevanz 0: golden score danach") << "zeit=5" << "0 Space;1000 4;T 0..5000;5000 Ctrl+S"
        << z("0/0/0/1/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=1 hg=X00 offen=1 sieger=X");
    // In golden score under strafen=1, a shido that makes the counts unequal decides at once: B's
    // shido at 6000 gives W the win.
    QTest::newRow("relevanz 1 im golden score: gegner mit weniger") << "zeit=5;strafen=1"
        << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;6000 4"
        << z("0/0/0/1/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=1 hg=X00 offen=0 sieger=W");
    // Key 0 at the start gives W a shido, so B's shido in golden score evens the counts and the
    // clock runs on.
    QTest::newRow("relevanz 1 im golden score: gleich viele") << "zeit=5;strafen=1"
        << "0 0;0 Space;T 0..5000;5000 Ctrl+S;5000 Space;6000 4"
        << z("0/0/0/1/0", "0/0/0/1/0", "uhr=0:00 lauf=1 gs=1 hg=X00 offen=1 sieger=X");
    // Under strafen=2, B's second shido against W's one decides golden score for W.
    QTest::newRow("relevanz 2 im golden score: sofort") << "zeit=5;strafen=2"
        << "0 0;0 4;0 Space;T 0..5000;5000 Ctrl+S;5000 Space;6000 4"
        << z("0/0/0/2/0", "0/0/0/1/0", "uhr=0:00 lauf=0 gs=1 hg=X00 offen=0 sieger=W");

    // Hold-down
    QTest::newRow("haltegriff kurz vor ippon") << "hg_ippon=20" << "0 Space;1000 F5;T 0..20900"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:40 lauf=1 gs=0 hg=B19 offen=1 sieger=X");
    // F5 at 1000 starts B's hold-down. With hg_ippon=20, 19.9 s of holding shows B19, and the full
    // 20 s give ippon and stop the clock at 3:39.
    QTest::newRow("haltegriff ippon") << "hg_ippon=20" << "0 Space;1000 F5;T 0..21000"
        << z("1/0/0/0/0", "0/0/0/0/0", "uhr=3:39 lauf=0 gs=0 hg=B20 offen=0 sieger=B");
    // With waza2ippon, a waza already held plus hg_waza=10 seconds of holding makes the second
    // waza, and so the win.
    QTest::newRow("haltegriff waza-fall") << "waza2ippon;hg_ippon=20;hg_waza=10" << "0 Space;500 2;1000 F5;T 0..11000"
        << z("0/2/0/0/0", "0/0/0/0/0", "uhr=3:49 lauf=0 gs=0 hg=B10 offen=0 sieger=B");
    // Without waza2ippon the same 10 s only add the waza, and the hold goes on.
    QTest::newRow("haltegriff waza-fall ohne ippon-regel") << "hg_ippon=20;hg_waza=10" << "0 Space;500 2;1000 F5;T 0..11000"
        << z("0/1/0/0/0", "0/0/0/0/0", "uhr=3:49 lauf=1 gs=0 hg=B10 offen=1 sieger=X");
    // Time runs out at 10000 during the hold that began at 5000, yet the hold continues: at 24900
    // the clock shows 0:00 with lauf=1 and B19.
    QTest::newRow("zeit ab im haltegriff laeuft weiter") << "zeit=10;hg_ippon=20" << "0 Space;5000 F5;T 0..24900"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=0:00 lauf=1 gs=0 hg=B19 offen=1 sieger=X");
    QTest::newRow("zeit ab im haltegriff bis ippon") << "zeit=10;hg_ippon=20" << "0 Space;5000 F5;T 0..25000"
        << z("1/0/0/0/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=B20 offen=0 sieger=B");
    // After time-up the hold is released by F6 at 7 s. One more second passes before the fight
    // ends on B's earlier yuko: at 12900 it is still open.
    QTest::newRow("zeit ab, geloest, noch eine sekunde") << "zeit=10;hg_ippon=20"
        << "0 Space;1000 3;5000 F5;T 0..12000;12000 F6;T 12000..12900"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=0:00 lauf=1 gs=0 hg=X07 offen=1 sieger=X");
    // At 13000, a full second after the release, the fight closes and B wins.
    QTest::newRow("zeit ab, geloest, ende nach wertung") << "zeit=10;hg_ippon=20"
        << "0 Space;1000 3;5000 F5;T 0..12000;12000 F6;T 12000..13000"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=X07 offen=0 sieger=B");
    // F5 after time-up sets lauf=1 and shows 0:01, with the hold at B00.
    QTest::newRow("haltegriff bei 0:00 startet die uhr") << "zeit=5" << "0 Space;T 0..5000;5000 F5"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=0:01 lauf=1 gs=0 hg=B00 offen=1 sieger=X");
    // F8 within the first 10 s of B's hold moves the hold to W and keeps its 5 s, shown as W05.
    QTest::newRow("halter wechselt unter 10 s") << "" << "0 Space;0 F5;T 0..5000;5000 F8"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:55 lauf=1 gs=0 hg=W05 offen=1 sieger=X");
    // Once W's hold has reached 10 s, pressing F5 at 12000 no longer moves it back.
    QTest::newRow("halter bleibt ab 10 s") << "" << "0 Space;0 F5;T 0..5000;5000 F8;T 5000..12000;12000 F5"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:48 lauf=1 gs=0 hg=W12 offen=1 sieger=X");
    // Without a running clock, two Ctrl+P and three Ctrl+M leave B's hold at B00.
    QTest::newRow("ctrl+p und ctrl+m") << "" << "0 F5;0 Ctrl+P;0 Ctrl+P;0 Ctrl+M;0 Ctrl+M;0 Ctrl+M"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=B00 offen=1 sieger=X");
    // F7 clears W's hold back to X00 while the clock runs on.
    QTest::newRow("f7 loescht") << "" << "0 Space;0 F8;T 0..3000;3000 F7"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:57 lauf=1 gs=0 hg=X00 offen=1 sieger=X");

    // Golden score
    QTest::newRow("golden score grenze") << "zeit=5;gs=3" << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;T 5000..7900"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=0:02 lauf=1 gs=1 hg=X00 offen=1 sieger=X");
    // gs=3 limits golden score: at 7900 it still runs at 0:02, and at 8000 it stops at 0:00 and
    // ends without a winner.
    QTest::newRow("golden score grenze erreicht") << "zeit=5;gs=3" << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;T 5000..8000"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=1 hg=X00 offen=0 sieger=X");
    // Without gs, golden score runs on: 295 s show 4:55.
    QTest::newRow("golden score ohne grenze") << "zeit=5" << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;T 5000..300000"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:55 lauf=1 gs=1 hg=X00 offen=1 sieger=X");
    // Ctrl+S before time-up is ignored, so gs stays 0.
    QTest::newRow("ctrl+s nur bei 0:00") << "" << "0 Space;T 0..1000;1000 Ctrl+S"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:59 lauf=1 gs=0 hg=X00 offen=1 sieger=X");

    // The clock
    QTest::newRow("700 ms gestoppt: 299 ms nach dem start noch nicht") << "" << "0 Space;T 0..700;700 Space;10000 Space;10299"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // Partial seconds carry across a stop. The clock runs 700 ms, stops, and restarts at 10000.
    // After 700 + 299 = 999 ms it still shows 4:00; after 700 + 300 = 1000 ms it shows 3:59.
    QTest::newRow("700 ms gestoppt: 300 ms nach dem start") << "" << "0 Space;T 0..700;700 Space;10000 Space;10300"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:59 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // A late tick counts only one second: 5 s after the start the clock shows 3:59.
    QTest::newRow("spaeter takt zaehlt eine sekunde") << "" << "0 Space;5000"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:59 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // Each further tick catches up one more second until the whole elapsed seconds are reached:
    // six ticks up to 5500 give only 5 s, so the clock shows 3:55.
    QTest::newRow("je takt eine sekunde nachgeholt") << "" << "0 Space;5000;5100;5200;5300;5400;5500"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:55 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // The stop at 5500 catches up all 5 whole seconds at once and keeps the 500 ms rest. After the
    // restart at 6000, the time at 6499 adds 999 ms and the clock still shows 3:55.
    QTest::newRow("stopp holt nach und behaelt den rest") << "" << "0 Space;5500 Space;6000 Space;6499"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:55 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // Here 500 + 500 = 1000 ms, so 6500 shows 3:54.
    QTest::newRow("stopp holt nach, rest zaehlt weiter") << "" << "0 Space;5500 Space;6000 Space;6500"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:54 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // The three choices the fight service documents (kampf.h)
    QTest::newRow("sekunde: 999 ms noch nicht") << "" << "0 Space;999"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // A second counts at exactly 1000 ms; 999 ms are not enough.
    QTest::newRow("sekunde: genau 1000 ms") << "" << "0 Space;1000"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:59 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // The tick at 900 counts nothing. Stopping at 1050 counts the crossed second and keeps 50 ms.
    QTest::newRow("stopp 50 ms nach der sekundengrenze zaehlt sie") << "" << "0 Space;900;1050 Space"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:59 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // The 50 ms kept plus 949 ms after the restart at 2000 make 999 ms, so the clock still shows
    // 3:59.
    QTest::newRow("stopp nach der grenze: 50 ms bleiben, 949 ms nach dem start") << "" << "0 Space;900;1050 Space;2000 Space;2949"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:59 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // 50 + 950 = 1000 ms, so the clock shows 3:58.
    QTest::newRow("stopp nach der grenze: 50 ms bleiben, 950 ms nach dem start") << "" << "0 Space;900;1050 Space;2000 Space;2950"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=3:58 lauf=1 gs=0 hg=X00 offen=1 sieger=X");
    // Under 2025, stopping at 5050 after ticks up to 4900 also counts the fifth hold second, and
    // with it B's yuko.
    QTest::newRow("stopp zaehlt die geschuldete haltegriff-sekunde mit") << "regelwerk=2025" << "0 Space;0 F5;T 0..4900;5050 Space"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=3:55 lauf=0 gs=0 hg=B05 offen=1 sieger=X");
    // F5 one second into golden score, with no tick since, shows 0:00 and B00.
    QTest::newRow("haltegriff zu beginn des golden score: 0:00") << "zeit=5" << "0 Space;T 0..5000;5000 Ctrl+S;6000 F5"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=0:00 lauf=1 gs=1 hg=B00 offen=1 sieger=X");
    // One second later the clock and the hold both show one second.
    QTest::newRow("haltegriff zu beginn des golden score: eine sekunde spaeter") << "zeit=5"
        << "0 Space;T 0..5000;5000 Ctrl+S;6000 F5;T 6000..7000"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=0:01 lauf=1 gs=1 hg=B01 offen=1 sieger=X");
    // Two Ctrl+Z and one Ctrl+V leave the stopped clock at 4:01.
    QTest::newRow("ctrl+z und ctrl+v") << "" << "0 Ctrl+Z;0 Ctrl+Z;0 Ctrl+V"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:01 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // After B's ippon (key 1), Space does not restart the clock.
    QTest::newRow("entschiedener kampf: leertaste wirkt nicht") << "" << "0 1;1000 Space"
        << z("1/0/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=B");

    // Take-backs and marks
    QTest::newRow("rueckname oeffnet den kampf") << "" << "0 1;0 Shift+1"
        << z("0/0/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // Ctrl+A reopens a fight that W won by ippon (key 7) and keeps the ippon.
    QTest::newRow("ctrl+a oeffnet") << "" << "0 7;0 Ctrl+A"
        << z("0/0/0/0/0", "1/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // The keys 187, 191 and Shift+191 act on W's fifth field, which ends at 2 after this sequence.
    QTest::newRow("verletzungskreuze") << "" << "0 187;0 187;0 191;0 187;0 Shift+191"
        << z("0/0/0/0/0", "0/0/0/0/2", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");

    // Points mode: ippon 10, waza-ari 7, yuko 5, ends at 20; shido 1, 2, 3, 4, 5
    const QString punkte = QStringLiteral("punkte=10,7,5,20,1,2,3,4,5");
    // In points mode a sixth field pN shows the points; here key 1 gives B 10.
    QTest::newRow("punkte: ippon") << punkte << "0 1"
        << z("0/1/0/0/0/p10", "0/0/0/0/0/p0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // W's shido (key 0) adds 1 point for B, giving p11.
    QTest::newRow("punkte: shido gibt dem gegner") << punkte << "0 1;0 0"
        << z("0/1/1/0/0/p11", "0/0/0/1/0/p0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // Keys 1, 2 and 3 bring B to 22, past the limit of 20, which ends the fight for B.
    QTest::newRow("punkte: grenze beendet") << punkte << "0 1;0 2;0 3"
        << z("0/2/2/0/0/p22", "0/0/0/0/0/p0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=B");
    // Two shido for W and one take-back leave B at p1 and W with one shido.
    QTest::newRow("punkte: shido zurueck") << punkte << "0 0;0 0;0 Shift+0"
        << z("0/0/1/0/0/p1", "0/0/0/1/0/p0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // A take-back larger than the points held leaves p0.
    QTest::newRow("punkte: nie unter 0") << punkte << "0 3;0 Shift+1"
        << z("0/0/0/0/0/p0", "0/0/0/0/0/p0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // A limit of 0 never ends the fight: 30 points keep it open.
    QTest::newRow("punkte: grenze 0 beendet nie") << "punkte=10,7,5,0,1,2,3,4,5" << "0 1;0 1;0 1"
        << z("0/3/0/0/0/p30", "0/0/0/0/0/p0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=1 sieger=X");
    // A 20 s hold in points mode books the ippon points, stops the clock and clears the holder
    // (X20). The fight stays open below the 50-point limit.
    QTest::newRow("punkte: haltegriff gibt ippon-punkte und haelt an") << "punkte=10,7,5,50,1,2,3,4,5;hg_ippon=20"
        << "0 Space;0 F5;T 0..20000"
        << z("0/1/0/0/0/p10", "0/0/0/0/0/p0", "uhr=3:40 lauf=0 gs=0 hg=X20 offen=1 sieger=X");

    // Presets
    QTest::newRow("2018: zwei waza") << "regelwerk=2018" << "0 Space;1000 2;2000 2"
        << z("0/2/0/0/0", "0/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=B");
    // Under 2018 two waza win, and the third shido is already H.
    QTest::newRow("2018: dritter shido") << "regelwerk=2018" << "0 4;0 4;0 4"
        << z("0/0/0/H/0", "1/0/0/0/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=W");
    // 2018 holds: 10 s give a waza, 20 s an ippon.
    QTest::newRow("2018: haltegriff 10 s waza") << "regelwerk=2018" << "0 Space;1000 F5;T 0..11000"
        << z("0/1/0/0/0", "0/0/0/0/0", "uhr=3:49 lauf=1 gs=0 hg=B10 offen=1 sieger=X");
    QTest::newRow("2018: haltegriff 20 s ippon") << "regelwerk=2018" << "0 Space;1000 F5;T 0..21000"
        << z("1/0/0/0/0", "0/0/0/0/0", "uhr=3:39 lauf=0 gs=0 hg=B20 offen=0 sieger=B");
    // Under 2018 an extra shido at time-up decides nothing, so the fight ends undecided.
    QTest::newRow("2018: shido entscheidet nicht") << "regelwerk=2018;zeit=5" << "0 Space;1000 4;T 0..5000"
        << z("0/0/0/1/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=X00 offen=0 sieger=X");
    // 2025 holds: 5 s give a yuko, 10 s turn it into a waza, and 20 s give ippon.
    QTest::newRow("2025: haltegriff 5 s yuko") << "regelwerk=2025" << "0 Space;1000 F5;T 0..6000"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=3:54 lauf=1 gs=0 hg=B05 offen=1 sieger=X");
    QTest::newRow("2025: haltegriff 10 s waza statt yuko") << "regelwerk=2025" << "0 Space;1000 F5;T 0..11000"
        << z("0/1/0/0/0", "0/0/0/0/0", "uhr=3:49 lauf=1 gs=0 hg=B10 offen=1 sieger=X");
    QTest::newRow("2025: haltegriff 20 s ippon") << "regelwerk=2025" << "0 Space;1000 F5;T 0..21000"
        << z("1/0/0/0/0", "0/0/0/0/0", "uhr=3:39 lauf=0 gs=0 hg=B20 offen=0 sieger=B");
    // A hold released after 7 s keeps the yuko it earned.
    QTest::newRow("2025: geloest nach 7 s, yuko bleibt") << "regelwerk=2025" << "0 Space;1000 F5;T 0..8000;8000 F6;T 8000..9000"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=3:51 lauf=1 gs=0 hg=X07 offen=1 sieger=X");
    // With a waza already held, 10 s of holding is ippon under 2025.
    QTest::newRow("2025: mit waza 10 s ist ippon") << "regelwerk=2025" << "0 Space;500 2;1000 F5;T 0..11000"
        << z("0/2/0/0/0", "0/0/0/0/0", "uhr=3:49 lauf=0 gs=0 hg=B10 offen=0 sieger=B");
    // In golden score, the yuko from a 5 s hold ends the fight.
    QTest::newRow("2025: golden score endet mit haltegriff-yuko") << "regelwerk=2025;zeit=5"
        << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;5000 F5;T 5000..10000"
        << z("0/0/1/0/0", "0/0/0/0/0", "uhr=0:05 lauf=0 gs=1 hg=B05 offen=0 sieger=B");
    // Key 9 gives W a yuko, which decides golden score.
    QTest::newRow("2025: yuko im golden score") << "regelwerk=2025;zeit=5"
        << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;5500 9"
        << z("0/0/0/0/0", "0/0/1/0/0", "uhr=0:00 lauf=0 gs=1 hg=X00 offen=0 sieger=W");
    QTest::newRow("2025: shido entscheidet nicht") << "regelwerk=2025;zeit=5" << "0 Space;1000 4;T 0..5000"
        << z("0/0/0/1/0", "0/0/0/0/0", "uhr=0:00 lauf=0 gs=0 hg=X00 offen=0 sieger=X");
    // Under 2025 the third shido for W (key 0) is H, and it gives B the ippon.
    QTest::newRow("2025: dritter shido") << "regelwerk=2025" << "0 0;0 0;0 0"
        << z("1/0/0/0/0", "0/0/0/H/0", "uhr=4:00 lauf=0 gs=0 hg=X00 offen=0 sieger=B");
}

// Builds the fight from the row's rules, resets the clock, plays the script and compares the
// flattened state from zustand.
void TestKampf::ablauf()
{
    QFETCH(QString, regeln);
    QFETCH(QString, skript);
    QFETCH(QString, erwartet);
    Kampf kampf(regeln_aus(regeln));
    // Rows with no rule text start at 4:00, so the default kampfzeit is 240 s.
    kampf.reset(kampf.regeln().kampfzeit);
    spielen(kampf, skript);
    QCOMPARE(zustand(kampf), erwartet);
}

// Rows for the result record: winner letter, result code and elapsed time, all empty when the
// fight ends undecided.
void TestKampf::ergebnis_data()
{
    QTest::addColumn<QString>("regeln");
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QString>("sieger");
    QTest::addColumn<QString>("wertung");
    QTest::addColumn<QString>("zeit");

    // Codes as the rows show them: an ippon win gives 10, a waza lead 07, and a yuko lead 05.
    QTest::newRow("ippon nach 70 s: 10 und 1:10") << "" << "0 Space;T 0..70000;70000 1" << "B" << "10" << "1:10";
    QTest::newRow("waza am ende: 07 und 4:00") << "" << "0 Space;10000 2;T 0..240000" << "B" << "07" << "4:00";
    QTest::newRow("yuko am ende: 05") << "zeit=60" << "0 Space;10000 9;T 0..60000" << "W" << "05" << "1:00";
    // The time counts golden score too: 10 s regular time plus 4 s gives 0:14.
    QTest::newRow("yuko im golden score: verstrichene zeit") << "zeit=10"
        << "0 Space;T 0..10000;10000 Ctrl+S;11000 Space;T 11000..15000;15000 3" << "B" << "05" << "0:14";
    QTest::newRow("entscheid vor ablauf: 10") << "" << "0 Space;T 0..30000;30000 Ctrl+W" << "W" << "10" << "0:30";
    // With equal shido in golden score, Ctrl+B gives 10.
    QTest::newRow("golden score, gleiche shido: 10") << "zeit=5"
        << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;T 5000..8000;8000 Ctrl+B" << "B" << "10" << "0:08";
    QTest::newRow("golden score durch shido: 01") << "zeit=5;strafen=1"
        << "0 Space;T 0..5000;5000 Ctrl+S;5000 Space;T 5000..7000;7000 4" << "W" << "01" << "0:07";
    // A decision by Ctrl+B after time-up without any score gives 01.
    QTest::newRow("entscheid nach ablauf ohne wertung: 01") << "zeit=5" << "0 Space;T 0..5000;5000 Ctrl+B" << "B" << "01" << "0:05";
    // Points mode reports the larger sum as the code: keys 1 and 3 give B 15.
    QTest::newRow("punkte: groesste summe") << "punkte=10,7,5,50,1,2,3,4,5;zeit=5" << "0 Space;0 1;0 3;0 7;T 0..5000"
        << "B" << "15" << "0:05";
    // An early end reports the limit of 20 as the code, not B's 22, and the time as 0:00 because
    // the clock never ran.
    QTest::newRow("punkte: vorzeitig ist max_punkte") << "punkte=10,7,5,20,1,2,3,4,5" << "0 1;0 2;0 3" << "B" << "20" << "0:00";
    // An undecided fight has no result at all.
    QTest::newRow("unentschieden: kein ergebnis") << "zeit=5" << "0 Space;T 0..5000" << "" << "" << "";
}

// Same setup as ablauf, then checks ergebnis(): it must have a value exactly when a winner is
// expected.
void TestKampf::ergebnis()
{
    QFETCH(QString, regeln);
    QFETCH(QString, skript);
    QFETCH(QString, sieger);
    QFETCH(QString, wertung);
    QFETCH(QString, zeit);
    Kampf kampf(regeln_aus(regeln));
    kampf.reset(kampf.regeln().kampfzeit);
    spielen(kampf, skript);
    const auto e = kampf.ergebnis();
    QCOMPARE(e.has_value(), !sieger.isEmpty());
    if (!e)
        return;
    // sieger holds a character code, so the cast gives the letter B or W.
    QCOMPARE(QString(QLatin1Char(char(e->sieger))), sieger);
    QCOMPARE(e->wertung, wertung);
    QCOMPARE(e->zeit, zeit);
}

// The presets by the international rules, the board's own rule set beside
// them where they differ: event sequences and the scores, winner, result code
// and time they come to.
void TestKampf::regelwerke_data()
{
    QTest::addColumn<QString>("regeln");
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QString>("erwartet");

    // Repeats one script step n times, joined by ';', for long runs of the same key.
    const auto mal = [](int n, const char* schritt) {
        QStringList s;
        for (int i = 0; i < n; ++i)
            s << QLatin1String(schritt);
        return s.join(QLatin1Char(';'));
    };
    const QString gs5 = QStringLiteral("0 Space;T 0..5000;5000 Ctrl+S;5000 Space");  // 0:05, then golden score

    // Correcting the holder (F5/F8 below 10 s)
    QTest::newRow("2025: berichtigung nimmt den vorlaeufigen yuko mit") << "regelwerk=2025"
        << "0 9;0 F5;0 Space;T 0..5000;5000 F8;T 5000..10000" << "B:0/0/0/0 W:0/1/1/0 offen=1 sieger=X";
    // Correcting the holder with F8 at 5 s carries B's fresh yuko to W, and by 10 s it becomes W's
    // waza beside W's own yuko. At time-up W wins with 07.
    QTest::newRow("2025: berichtigt, geloest, zeit ab") << "regelwerk=2025"
        << "0 9;0 F5;0 Space;T 0..5000;5000 F8;T 5000..10000;10000 F6;T 10000..240000"
        << "B:0/0/0/0 W:0/1/1/0 offen=0 sieger=W 07 4:00";
    // A correction at 3 s, before any yuko, only moves the hold; W's yuko comes at 5 s.
    QTest::newRow("2025: berichtigt vor dem yuko") << "regelwerk=2025" << "0 Space;0 F5;T 0..3000;3000 F8;T 3000..5000"
        << "B:0/0/0/0 W:0/0/1/0 offen=1 sieger=X";
    // A yuko taken back by hand with Shift+3 does not move, so W ends with only the hold's waza.
    QTest::newRow("2025: yuko von hand zurueck, dann berichtigt: nichts wandert") << "regelwerk=2025"
        << "0 Space;0 F5;T 0..5000;5000 Shift+3;5000 F8;T 5000..10000" << "B:0/0/0/0 W:0/1/0/0 offen=1 sieger=X";
    // At 10 s F8 no longer moves the hold.
    QTest::newRow("2025: ab 10 s keine berichtigung") << "regelwerk=2025" << "0 Space;0 F5;T 0..10000;10000 F8"
        << "B:0/1/0/0 W:0/0/0/0 offen=1 sieger=X";
    // In golden score the win moves with the score: W wins with 05 at 0:10.
    QTest::newRow("2025: golden score, berichtigt: der sieg wandert mit") << "regelwerk=2025;zeit=5"
        << gs5 + ";5000 F5;T 5000..10000;10000 F8" << "B:0/0/0/0 W:0/0/1/0 offen=0 sieger=W 05 0:10";
    // Under 2018, after Ctrl+M at 10 s, F8 still carries the waza to W.
    QTest::newRow("2018: zurueckgestellte waza wandert mit") << "regelwerk=2018"
        << "0 Space;0 F5;T 0..10000;10000 Ctrl+M;10000 F8" << "B:0/0/0/0 W:0/1/0/0 offen=1 sieger=X";
    // W already holds a waza (key 8), so the moved one is W's second and decides with 10 at 0:10.
    QTest::newRow("2018: mitgenommene zweite waza entscheidet") << "regelwerk=2018"
        << "0 8;0 Space;0 F5;T 0..10000;10000 Ctrl+M;10000 F8" << "B:0/0/0/0 W:0/2/0/0 offen=0 sieger=W 10 0:10";

    // A step replacing its score is no take-back
    QTest::newRow("2025: hansoku-make, ctrl+p bis waza: bleibt entschieden") << "regelwerk=2025"
        << "0 Space;0 F5;T 0..5000;5000 Ctrl+F12;" + mal(5, "5000 Ctrl+P") << "B:0/1/0/0 W:0/0/0/H offen=0 sieger=B 10 0:05";
    // Ctrl+F12 gives W hansoku-make, so B wins. Ctrl+P presses then raise B's 5 s hold: 5 presses
    // reach the waza and 15 the ippon, and the fight stays decided for B.
    QTest::newRow("2025: hansoku-make, ctrl+p bis ippon: bleibt entschieden") << "regelwerk=2025"
        << "0 Space;0 F5;T 0..5000;5000 Ctrl+F12;" + mal(15, "5000 Ctrl+P") << "B:1/0/0/0 W:0/0/0/H offen=0 sieger=B 10 0:05";

    // 2018 has no yuko
    QTest::newRow("2018: yuko-tasten wirken nicht") << "regelwerk=2018" << "0 3;0 9;0 Shift+3"
        << "B:0/0/0/0 W:0/0/0/0 offen=1 sieger=X";
    // Under 2018 the yuko keys do nothing, whether at time-up, in golden score or as a take-back.
    QTest::newRow("2018: kein yuko zum gong") << "regelwerk=2018;zeit=5" << "0 Space;1000 3;T 0..5000"
        << "B:0/0/0/0 W:0/0/0/0 offen=0 sieger=X";
    QTest::newRow("2018: kein yuko im golden score") << "regelwerk=2018;zeit=5" << gs5 + ";6000 9"
        << "B:0/0/0/0 W:0/0/0/0 offen=1 sieger=X";
    // Shift+9 under 2018 does not reopen B's ippon win.
    QTest::newRow("2018: yuko-ruecknahme oeffnet nicht") << "regelwerk=2018" << "0 1;0 Shift+9"
        << "B:1/0/0/0 W:0/0/0/0 offen=0 sieger=B 10 0:00";
    // Own rules with ohne_yuko still count key 3, and B wins with 05.
    QTest::newRow("eigene regeln ohne yuko zaehlen ihn") << "ohne_yuko;zeit=5" << "0 Space;1000 3;T 0..5000"
        << "B:0/0/1/0 W:0/0/0/0 offen=0 sieger=B 05 0:05";

    // Result codes: every win by ippon is 10 under the presets
    const char* zweite_waza_nach_dem_gong = "0 Space;1000 2;5000 F5;T 0..15000";
    // A waza at 1000, then a hold from 5000 that runs past the gong at 10000 and adds the second
    // waza at 15000. The presets code this 10; own rules code it 07.
    QTest::newRow("2018: zweite waza aus haltegriff nach dem gong") << "regelwerk=2018;zeit=10" << zweite_waza_nach_dem_gong
        << "B:0/2/0/0 W:0/0/0/0 offen=0 sieger=B 10 0:10";
    QTest::newRow("2025: zweite waza aus haltegriff nach dem gong") << "regelwerk=2025;zeit=10" << zweite_waza_nach_dem_gong
        << "B:0/2/0/0 W:0/0/0/0 offen=0 sieger=B 10 0:10";
    QTest::newRow("eigene regeln: zweite waza nach dem gong bleibt 07") << "waza2ippon;hg_ippon=20;hg_waza=10;zeit=10"
        << zweite_waza_nach_dem_gong << "B:0/2/0/0 W:0/0/0/0 offen=0 sieger=B 07 0:10";
    // A second waza in golden score gives 10 under 2025 and 07 under own rules with waza2ippon.
    QTest::newRow("2025: zweite waza im golden score") << "regelwerk=2025;zeit=5" << "0 2;0 8;" + gs5 + ";T 5000..6000;6000 2"
        << "B:0/2/0/0 W:0/1/0/0 offen=0 sieger=B 10 0:06";
    QTest::newRow("eigene regeln: zweite waza im golden score bleibt 07") << "waza2ippon;zeit=5" << "0 2;0 8;" + gs5 + ";T 5000..6000;6000 2"
        << "B:0/2/0/0 W:0/1/0/0 offen=0 sieger=B 07 0:06";
    // A direct hansoku-make decides with 10 under the presets and with 01 under own rules.
    QTest::newRow("2025: direkter hansoku-make im golden score") << "regelwerk=2025;zeit=5" << gs5 + ";T 5000..7000;7000 Ctrl+F1"
        << "B:0/0/0/H W:0/0/0/0 offen=0 sieger=W 10 0:07";
    QTest::newRow("2018: direkter hansoku-make nach dem gong") << "regelwerk=2018;zeit=5" << "0 Space;T 0..5000;5000 Ctrl+F12"
        << "B:0/0/0/0 W:0/0/0/H offen=0 sieger=B 10 0:05";
    QTest::newRow("eigene regeln: direkter hansoku-make im golden score bleibt 01") << "zeit=5"
        << gs5 + ";T 5000..7000;7000 Ctrl+F1" << "B:0/0/0/H W:0/0/0/0 offen=0 sieger=W 01 0:07";
    // B's third shido in golden score is H, and W wins with 10.
    QTest::newRow("2025: dritter shido im golden score") << "regelwerk=2025;zeit=5" << "0 4;0 4;" + gs5 + ";T 5000..6000;6000 4"
        << "B:0/0/0/H W:1/0/0/0 offen=0 sieger=W 10 0:06";
    // Equal waza with one extra yuko for B gives 05; one waza beats three yuko and gives 07.
    QTest::newRow("2025: mehr yuko bei gleichen waza") << "regelwerk=2025;zeit=5" << "0 Space;1000 2;1100 8;1200 3;T 0..5000"
        << "B:0/1/1/0 W:0/1/0/0 offen=0 sieger=B 05 0:05";
    QTest::newRow("2025: waza schlaegt drei yuko") << "regelwerk=2025;zeit=5" << "0 Space;1000 3;1100 3;1200 3;1300 8;T 0..5000"
        << "B:0/0/3/0 W:0/1/0/0 offen=0 sieger=W 07 0:05";
    QTest::newRow("2025: haltegriff-yuko im golden score") << "regelwerk=2025;zeit=5" << gs5 + ";5000 F5;T 5000..10000"
        << "B:0/0/1/0 W:0/0/0/0 offen=0 sieger=B 05 0:10";
    QTest::newRow("2025: haltegriff 20 s ist ippon") << "regelwerk=2025" << "0 Space;1000 F5;T 0..21000"
        << "B:1/0/0/0 W:0/0/0/0 offen=0 sieger=B 10 0:21";
    // Under 2025 a shido in golden score leaves the fight open.
    QTest::newRow("2025: shido entscheidet auch im golden score nicht") << "regelwerk=2025;zeit=5" << gs5 + ";6000 4"
        << "B:0/0/0/1 W:0/0/0/0 offen=1 sieger=X";

    // Taking back an erroneous last shido
    QTest::newRow("2025: falscher dritter shido: ippon geht mit") << "regelwerk=2025" << "0 4;0 4;0 4;0 Shift+4"
        << "B:0/0/0/2 W:0/0/0/0 offen=1 sieger=X";
    // Taking back the H from the last shido also removes the opponent's ippon under the presets,
    // leaving 2 shido. Under 2018 an extra press beyond H does not change that.
    QTest::newRow("2018: falscher dritter shido, einmal zu oft gedrueckt: ippon geht mit") << "regelwerk=2018" << "0 0;0 0;0 0;0 0;0 Shift+0"
        << "B:0/0/0/0 W:0/0/0/2 offen=1 sieger=X";
    // W's own ippon from key 7 stays when the shido ippon goes.
    QTest::newRow("2025: ein ippon von vorher bleibt") << "regelwerk=2025" << "0 7;0 4;0 4;0 4;0 Shift+4"
        << "B:0/0/0/2 W:1/0/0/0 offen=1 sieger=X";
    // After Ctrl+F1 there is no ippon to remove; Shift+4 leaves 2 shido.
    QTest::newRow("2025: nach direktem hansoku-make kein ippon zu nehmen") << "regelwerk=2025" << "0 Ctrl+F1;0 Shift+4"
        << "B:0/0/0/2 W:0/0/0/0 offen=1 sieger=X";
    // Own rules keep the ippon and leave 3 shido.
    QTest::newRow("eigene regeln: der ippon bleibt") << "" << "0 4;0 4;0 4;0 4;0 Shift+4"
        << "B:0/0/0/3 W:1/0/0/0 offen=1 sieger=X";
}

// Formats each side as ippon/waza/yuko/shido_text plus offen and sieger, and appends code and time
// when ergebnis() has a value.
void TestKampf::regelwerke()
{
    QFETCH(QString, regeln);
    QFETCH(QString, skript);
    QFETCH(QString, erwartet);
    Kampf kampf(regeln_aus(regeln));
    kampf.reset(kampf.regeln().kampfzeit);
    spielen(kampf, skript);
    const Kampfstand& s = kampf.stand();
    const auto seite = [](const Wertungen& k) {
        return QStringLiteral("%1/%2/%3/%4").arg(k.ippon).arg(k.waza).arg(k.yuko).arg(k.shido_text());
    };
    QString ist = QStringLiteral("B:%1 W:%2 offen=%3 sieger=%4")
                      .arg(seite(s.b), seite(s.w))
                      .arg(int(s.offen))
                      .arg(QLatin1Char(char(s.sieger)));
    if (const auto e = kampf.ergebnis())
        ist += QStringLiteral(" %1 %2").arg(e->wertung, e->zeit);
    QCOMPARE(ist, erwartet);
}

// Rows of log entries as 'wert was sekunden': 1 for a booking and -1 for a take-back, with the
// fight seconds elapsed; points mode logs other values.
void TestKampf::protokoll_data()
{
    QTest::addColumn<QString>("regeln");
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QStringList>("eintraege");

    QTest::newRow("wertungen mit verstrichener zeit") << "" << "0 Space;T 0..3000;3000 2;3000 Shift+9"
        << QStringList{"1 LBL_W_B 3", "-1 LBL_Y_W 3"};
    // With max_shido=2, the second shido also logs an ippon for the opponent.
    QTest::newRow("shido bis hansoku") << "max_shido=2" << "0 0;0 0"
        << QStringList{"1 LBL_S_W 0", "1 LBL_S_W 0", "1 LBL_I_B 0"};
    QTest::newRow("haltegriff-ippon") << "hg_ippon=10" << "0 Space;0 F8;T 0..10000" << QStringList{"1 LBL_I_W 10"};
    // A correction logs the moved yuko as a removal from B and a booking for W.
    QTest::newRow("2025: berichtigung traegt den yuko um") << "regelwerk=2025" << "0 Space;0 F5;T 0..5000;5000 F8"
        << QStringList{"1 LBL_Y_B 5", "-1 LBL_Y_B 5", "1 LBL_Y_W 5"};
    // Taking back the shido that caused H also takes back the logged ippon.
    QTest::newRow("2025: falscher dritter shido zurueck") << "regelwerk=2025" << "0 4;0 4;0 4;0 Shift+4"
        << QStringList{"1 LBL_S_B 0", "1 LBL_S_B 0", "1 LBL_S_B 0", "1 LBL_I_W 0", "-1 LBL_S_B 0", "-1 LBL_I_W 0"};
    QTest::newRow("punkte: shido und gegnerpunkte") << "punkte=10,7,5,0,1,2,3,4,5" << "0 4;0 Shift+4"
        << QStringList{"47 B 0", "1 W 0", "-47 B 0", "-1 W 0"};
    // A shido take-back with no shido to remove writes nothing.
    QTest::newRow("punkte: shido-rueckname bei 0 schreibt nichts") << "punkte=10,7,5,0,1,2,3,4,5" << "0 Shift+4"
        << QStringList{};
}

// Passes one Auswirkungen to spielen and compares its protokoll entries in order.
void TestKampf::protokoll()
{
    QFETCH(QString, regeln);
    QFETCH(QString, skript);
    QFETCH(QStringList, eintraege);
    Kampf kampf(regeln_aus(regeln));
    kampf.reset(kampf.regeln().kampfzeit);
    Auswirkungen alle;
    spielen(kampf, skript, &alle);
    QStringList ist;
    for (const Protokolleintrag& p : alle.protokoll)
        ist << QStringLiteral("%1 %2 %3").arg(p.wert).arg(p.was).arg(p.sekunden);
    QCOMPARE(ist, eintraege);
}

// Checks the gong at time-up and on demand, and that command keys only return a Befehl.
void TestKampf::gong_und_befehle()
{
    Kampf kampf(regeln_aus(QStringLiteral("zeit=2")));
    kampf.reset(2);
    Auswirkungen a;
    // With zeit=2, 1.9 s bring no gong; the tick at 2000 brings both gong and kampfende.
    spielen(kampf, QStringLiteral("0 Space;T 0..1900"), &a);
    QVERIFY(!a.gong);
    a = kampf.anwenden(Ereignis::takt(2000));
    QVERIFY(a.gong);
    QVERIFY(a.kampfende);
    // A decided fight ends again without a gong.
    a = kampf.anwenden(Ereignis::druck(2100, {Tastencode::buchstabe('B'), false, true}));
    QVERIFY(!a.gong);
    // Ctrl+G gives a gong on demand.
    QVERIFY(kampf.anwenden(*Ereignis::aus(2200, QStringLiteral("Ctrl+G"))).gong);

    // Each command key must return its Befehl and leave the state unchanged; Shift+N is no
    // command.
    const QList<QPair<QString, Befehl>> befehle = {
        {QStringLiteral("Ctrl+N"), Befehl::Naechster}, {QStringLiteral("Ctrl+K"), Befehl::Auswahl},
        {QStringLiteral("Ctrl+E"), Befehl::Speichern}, {QStringLiteral("Ctrl+T"), Befehl::Titel},
        {QStringLiteral("Ctrl+Q"), Befehl::OverlayAn}, {QStringLiteral("Ctrl+R"), Befehl::OverlayAus},
        {QStringLiteral("Ctrl+C"), Befehl::Steuerung}, {QStringLiteral("Ctrl+I"), Befehl::Info},
        {QStringLiteral("Shift+N"), Befehl::Keiner}};
    for (const auto& [taste, befehl] : befehle) {
        const Kampfstand vorher = kampf.stand();
        QCOMPARE(int(kampf.anwenden(*Ereignis::aus(3000, taste)).befehl), int(befehl));
        // qPrintable names the failing key in the message.
        QVERIFY2(kampf.stand() == vorher, qPrintable(taste));
    }
}

void TestKampf::laden_nur_wenn_nicht_laufend()
{
    Kampf kampf(regeln_aus(QString()));
    kampf.reset(240);
    QVERIFY(kampf.darf_laden(false));  // not started
    spielen(kampf, QStringLiteral("0 Space;T 0..3000"));
    QVERIFY(!kampf.darf_laden(false));  // running, no winner: Ctrl+N does nothing
    QVERIFY(!kampf.ergebnis());
    // Ctrl+B decides for B, so ergebnis() now has a value.
    spielen(kampf, QStringLiteral("3000 Ctrl+B"));
    QVERIFY(kampf.ergebnis());
    QVERIFY(kampf.darf_laden(true));  // the result was just saved

    // A second fight runs out its 2 s without a winner and may then load.
    Kampf aus(regeln_aus(QStringLiteral("zeit=2")));
    aus.reset(2);
    spielen(aus, QStringLiteral("0 Space;T 0..2000"));
    QVERIFY(aus.darf_laden(false));  // time is up without a winner
}

void TestKampf::haltegriff_wird_gespeichert()
{
    Kampf kampf(regeln_aus(QString()));
    kampf.reset(240);
    // B holds for 4 s and releases with F6 at 4000; F8 at 5000 then makes W the holder with the
    // count back at 0.
    spielen(kampf, QStringLiteral("0 Space;0 F5;T 0..4000;4000 F6;5000 F8"));
    QCOMPARE(kampf.stand().hg_save, 4);
    QCOMPARE(char(kampf.stand().hg_save_farbe), 'B');
    QCOMPARE(char(kampf.stand().halter), 'W');
    QCOMPARE(kampf.stand().hg, 0);
    // Ctrl+W shows the winner, and hg_save goes back to -1.
    spielen(kampf, QStringLiteral("5000 Ctrl+W"));
    QCOMPARE(kampf.stand().hg_save, -1);  // showing the winner clears it
}

// Timer events that count no second change nothing: the scoreboard stores only
// the events that changed the state, and their replay must give the same fight.
void TestKampf::unveraenderte_takte_sind_entbehrlich()
{
    // A key pool mixing clock, score, hold, take-back and clock-setting keys; Space appears twice,
    // which doubles its chance.
    const QStringList tasten = {"Space", "Space", "2", "8", "3", "4", "0", "F5", "F8", "F6", "F7", "Ctrl+S",
                                "Shift+2", "Shift+4", "Ctrl+A", "187", "Ctrl+P", "Ctrl+Z", "Ctrl+V"};
    // Each rule set uses the same fixed seed, so every run plays the same sequence.
    for (const QString& regeln : {QStringLiteral("zeit=30;hg_ippon=15"), QStringLiteral("regelwerk=2025;zeit=30"),
                                  QStringLiteral("punkte=10,7,5,60,1,2,3,4,5;zeit=30")}) {
        QRandomGenerator zufall(4711);
        Kampf alle(regeln_aus(regeln)), gespeichert(regeln_aus(regeln));
        alle.reset(30);
        gespeichert.reset(30);
        qint64 ms = 0;
        for (int i = 0; i < 3000; ++i) {
            // Steps are 37 to 116 ms apart, since bounded(80) returns 0 to 79. The 3000 steps
            // cover about 230 s, well past the 30 s fight.
            ms += 37 + zufall.bounded(80);
            Ereignis e = Ereignis::takt(ms);
            // About one step in twelve is a key press instead of a tick.
            if (zufall.bounded(12) == 0)
                e = *Ereignis::aus(ms, tasten.at(zufall.bounded(int(tasten.size()))));
            const Kampfstand vorher = alle.stand();
            alle.anwenden(e);
            // Only events that changed alle's state reach gespeichert.
            if (!(alle.stand() == vorher))
                gespeichert.anwenden(e);
        }
        // Both the flattened state and the full Kampfstand must match.
        QCOMPARE(zustand(gespeichert), zustand(alle));
        QVERIFY(gespeichert.stand() == alle.stand());
    }
}

// Key text rows: the parsed code, the shift and ctrl flags, and the text printed back. A code of 0
// marks text that must not parse.
void TestKampf::tasten_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("zurueck");

    QTest::newRow("leertaste") << "Space" << 32 << false << false << "Space";
    QTest::newRow("ziffer") << "1" << 49 << false << false << "1";
    QTest::newRow("funktionstaste") << "F5" << 116 << false << false << "F5";
    QTest::newRow("shift") << "Shift+2" << 50 << true << false << "Shift+2";
    QTest::newRow("ctrl") << "Ctrl+S" << 83 << false << true << "Ctrl+S";
    QTest::newRow("ctrl f12") << "Ctrl+F12" << 123 << false << true << "Ctrl+F12";
    QTest::newRow("code 187") << "187" << 187 << false << false << "187";
    QTest::newRow("code 191 mit shift") << "Shift+191" << 191 << true << false << "Shift+191";
    // Alt is dropped and lower case is accepted; both print back in canonical form.
    QTest::newRow("alt wird uebergangen") << "Alt+3" << 51 << false << false << "3";
    QTest::newRow("kleinbuchstabe") << "ctrl+n" << 78 << false << true << "Ctrl+N";
    // Meta, F13 and a modifier with no key are rejected.
    QTest::newRow("unbekannt") << "Meta+1" << 0 << false << false << "";
    QTest::newRow("F13") << "F13" << 0 << false << false << "";
    QTest::newRow("leer") << "Ctrl+" << 0 << false << false << "";
}

void TestKampf::tasten_text()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    QFETCH(QString, zurueck);
    const auto t = taste_aus_text(text);
    QCOMPARE(t.has_value(), code != 0);
    if (!t)
        return;
    QCOMPARE(t->code, code);
    QCOMPARE(t->shift, shift);
    QCOMPARE(t->ctrl, ctrl);
    QCOMPARE(taste_text(*t), zurueck);

    // The line form round-trips through the event.
    const auto e = ereignis_aus_zeile(QStringLiteral("1234 ") + text);
    QVERIFY(e);
    QCOMPARE(ereignis_zeile(*e), QStringLiteral("1234 ") + zurueck);
}

// Rules with points, times, strafen and the 2025 preset applied must survive regeln_json and
// regeln_aus_json unchanged. An unknown regelwerk, or text that is not JSON, gives no value.
void TestKampf::regeln_als_json()
{
    Regeln r = regeln_aus(QStringLiteral("punkte=10,7,5,20,1,2,3,4,5;zeit=180;gs=60;strafen=1"));
    regelwerk_anwenden(r, Regelwerk::R2025);
    const auto zurueck = regeln_aus_json(regeln_json(r));
    QVERIFY(zurueck);
    QVERIFY(*zurueck == r);
    QVERIFY(!regeln_aus_json(QStringLiteral("{\"regelwerk\":\"1999\"}")));
    QVERIFY(!regeln_aus_json(QStringLiteral("kein json")));
}

// Runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestKampf)
#include "tst_kampf.moc"
