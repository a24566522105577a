// The scoreboard with the database, on both engines: which fight it loads,
// one fight on one board, the result written as the desk writes it, the
// protocol, and a fight resumed or taken over from its stored events.

#include "kampfskript.h"
#include "lists/kampfliste.h"
#include "lists/listenfuehrung.h"
#include "scoreboard/kampf_json.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/mattenverbindung.h"
#include "tafel_testhilfe.h"
#include "tests/core/altversion.h"
#include "tests/lists/listen_testhilfe.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestAnzeigedienst : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void naechster_kampf_nach_aufruf_und_matte();
    void zwei_matten_laden_verschiedene_kaempfe();
    void eine_tafel_je_matte();
    void verlassener_kampf_wird_uebernommen();
    void uebersicht_der_steuerung_in_aufruffolge();
    void vorrat_der_naechsten_kaempfe();
    void offline_aus_dem_journal();
    void ergebnis_wie_am_pult();
    void inzwischen_geaendert_bleibt_stehen_data();
    void inzwischen_geaendert_bleibt_stehen();
    void protokoll_und_log_aus();
    void protokolltext_data();
    void protokolltext();
    void regeln_der_klasse_und_regelwerk();
    void fortsetzen_aus_den_ereignissen();
    void wiedergabe_aus_der_datenbank();
};

namespace {

Regeln basis()
{
    return standardregeln();
}

} // namespace

void TestAnzeigedienst::naechster_kampf_nach_aufruf_und_matte()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {60, 50, 30, 10, 20, 40});
    Anzeigedienst dienst(t.dm, QStringLiteral("M1"));
    QCOMPARE(dienst.kampf_laden(AK, GK, 0, basis()).daten.lpos, 4);

    // The mat's assignment restricts the automatic load, not a number typed in.
    t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                     "values (1, 'M1', ?, ?, '1-2;5', 1)",
                     {AK, GK}));
    QCOMPARE(dienst.kampf_laden(AK, GK, 0, basis()).daten.lpos, 5);
    const Ladeergebnis drei = dienst.kampf_laden(AK, GK, 3, basis());
    QCOMPARE(int(drei.status), int(Ladestatus::Geladen));
    QCOMPARE(drei.daten.lpos, 3);
    QVERIFY(drei.daten.name_b.startsWith(QLatin1String("Name")));
    QVERIFY(drei.daten.verein_b.endsWith(QLatin1String("/NJV")));

    // Numbers that are no pending fight, and a class without open fights.
    QCOMPARE(int(dienst.kampf_laden(AK, GK, 77, basis()).status), int(Ladestatus::Ungueltig));
    QCOMPARE(t.meldungen.letzte_nummer(), 31047);
    t.ausfuehren(Sql("update wk_liste set WLSTAT = 5 where WLWKNR = 1 and WLAKID = ? and WLGEWK = ?", {AK, GK}));
    QCOMPARE(int(dienst.kampf_laden(AK, GK, 0, basis()).status), int(Ladestatus::KeinKampf));
    QCOMPARE(t.meldungen.letzte_nummer(), 305);
}

void TestAnzeigedienst::zwei_matten_laden_verschiedene_kaempfe()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {60, 50, 30, 10, 20, 40});
    Laufzeitwerte lw2;
    lw2.akt_wknr = QStringLiteral("1");
    Tdm dm2(lw2);
    QVERIFY(dm2.verbinden(t.daten()));
    Anzeigedienst m1(t.dm, QStringLiteral("M1"));
    Anzeigedienst m2(dm2, QStringLiteral("M2"));
    Tafelsitzung s1(m1), s2(m2);
    QCOMPARE(int(s1.anmelden().status), int(Anmeldestatus::Angemeldet));
    QCOMPARE(int(s2.anmelden().status), int(Anmeldestatus::Angemeldet));

    QCOMPARE(m1.kampf_laden(AK, GK, 0, basis()).daten.lpos, 4);
    QCOMPARE(m2.kampf_laden(AK, GK, 0, basis()).daten.lpos, 5);
    // The same mat starting again takes its own fight back.
    QCOMPARE(m1.kampf_laden(AK, GK, 0, basis()).daten.lpos, 4);
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_reservierung"))->toInt(), 2);

    // Typed in by number, a fight of another mat is taken over only on request,
    // and then as it stands there.
    const Ladeergebnis belegt = m2.kampf_laden(AK, GK, 4, basis());
    QCOMPARE(int(belegt.status), int(Ladestatus::FremdBelegt));
    QCOMPARE(belegt.andere_matte, QStringLiteral("M1"));
    QCOMPARE(t.dm.wert(Sql("select KRMATT from kampf_reservierung where KRLPOS = 4"))->toString(), QStringLiteral("M1"));
    QCOMPARE(m1.ereignis_anhaengen(belegt.daten, 1, Ereignis::druck(0, *taste_aus_text(QStringLiteral("Space")))),
             Anhaengestatus::Gespeichert);
    const Ladeergebnis genommen = m2.kampf_laden(AK, GK, 4, basis(), true);
    QCOMPARE(int(genommen.status), int(Ladestatus::Geladen));
    QVERIFY(genommen.uebernommen);
    QCOMPARE(genommen.ereignisse.size(), 1);
    QCOMPARE(t.dm.wert(Sql("select KRMATT from kampf_reservierung where KRLPOS = 4"))->toString(), QStringLiteral("M2"));
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_reservierung"))->toInt(), 1);
    // the board that lost it stores nothing more of it
    QCOMPARE(m1.ereignis_anhaengen(belegt.daten, 2, Ereignis::druck(10, *taste_aus_text(QStringLiteral("2")))),
             Anhaengestatus::Verloren);
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_ereignis"))->toInt(), 1);

    // Released, the fight is free for the next automatic load.
    QVERIFY(m2.freigeben());
    QCOMPARE(m1.kampf_laden(AK, GK, 0, basis()).daten.lpos, 4);
}

void TestAnzeigedienst::ergebnis_wie_am_pult()
{
    QFETCH_GLOBAL(Dialekt, engine);
    TestDatenbank tafel_db(engine), pult_db(engine);
    QVERIFY(tafel_db.ok() && pult_db.ok());
    for (TestDatenbank* t : {&tafel_db, &pult_db}) {
        klasse_mit_liste(*t);
        aufruf_setzen(*t, {10, 20, 30, 40, 50, 60});
    }

    // On the scoreboard: fight 1, ippon for the second fighter after 70 s, then fight 2 by waza-ari at the end.
    Brett brett(tafel_db.dm, QStringLiteral("M1"));
    QVERIFY(brett.naechster());
    QCOMPARE(brett.tafel.daten().lpos, 1);
    brett.spielen(QStringLiteral("0 Space;T 0..70000;70000 7"));
    QVERIFY(brett.naechster());
    QCOMPARE(brett.tafel.daten().lpos, 2);
    brett.spielen(QStringLiteral("80000 Space;90000 2;T 80000..320000"));
    QCOMPARE(brett.tafel.kampf().stand().sieger, Seite::B);
    QVERIFY(!brett.tafel.neuer_kampf(Tafel::Laden::Nicht));
    QCOMPARE(tafel_db.dm.wert(Sql("select count(*) from kampf_reservierung"))->toInt(), 0);
    QCOMPARE(tafel_db.dm.wert(Sql("select count(*) from kampf_ereignis"))->toInt(), 0);

    // At the desk: the same two results.
    const auto eintragen = [&](int lpos, int seite, const char* wertung, const char* zeit) {
        const auto kampf = kampf_lesen(pult_db.dm, AK, GK, lpos);
        QVERIFY(kampf);
        Ergebnis erg;
        erg.sieger_seite = seite;
        erg.wertung = QString::fromLatin1(wertung);
        erg.zeit = QString::fromLatin1(zeit);
        erg.bemerkung = QStringLiteral(" ");
        QCOMPARE(ergebnis_eintragen(pult_db.dm, *kampf, erg), Schreibergebnis::Geschrieben);
    };
    eintragen(1, 2, "10", "1:10");
    eintragen(2, 1, "07", "4:00");
    QCOMPARE(listenzustand(tafel_db.dm, AK, GK), listenzustand(pult_db.dm, AK, GK));
    QCOMPARE(zeile_lesen(tafel_db.dm, AK, GK, 1).wrtg, QStringLiteral("10"));
    QCOMPARE(zeile_lesen(tafel_db.dm, AK, GK, 1).zeit, QStringLiteral("1:10"));
}

void TestAnzeigedienst::inzwischen_geaendert_bleibt_stehen_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<int>("naechster");  // fight on the board afterwards, 0: none
    QTest::newRow("am Pult anders entschieden") << QStringLiteral("pult") << 2;
    // still pending and first in the call order: the board takes it again
    QTest::newRow("Kämpfer ausgetauscht") << QStringLiteral("tausch") << 1;
    QTest::newRow("Liste gelöscht") << QStringLiteral("geloescht") << 0;
}

void TestAnzeigedienst::inzwischen_geaendert_bleibt_stehen()
{
    QFETCH(QString, aenderung);
    QFETCH(int, naechster);
    KV_TESTDB(t);
    const QList<int> nr = klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    Brett brett(t.dm, QStringLiteral("M1"));
    QVERIFY(brett.naechster());
    QCOMPARE(brett.tafel.daten().lpos, 1);
    brett.spielen(QStringLiteral("0 Space;5000 1"));
    const auto ergebnis = brett.tafel.kampf().ergebnis();
    QVERIFY(ergebnis);

    // Meanwhile another workstation changes fight 1.
    if (aenderung == QLatin1String("pult")) {
        const auto kampf = kampf_lesen(t.dm, AK, GK, 1);
        QVERIFY(kampf);
        Ergebnis erg;
        erg.sieger_seite = 2;
        erg.wertung = QStringLiteral("07");
        erg.zeit = QStringLiteral("4:00");
        QCOMPARE(ergebnis_eintragen(t.dm, *kampf, erg), Schreibergebnis::Geschrieben);
    } else if (aenderung == QLatin1String("tausch")) {
        // still pending, but no longer between the fighters the board shows
        const int fremd = *std::find_if(nr.begin(), nr.end(), [&](int s) {
            return s != brett.tafel.daten().blau && s != brett.tafel.daten().weis;
        });
        t.ausfuehren(Sql("update wk_liste set WLWEIS = ? where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = 1",
                         {fremd, AK, GK}));
    } else {
        t.ausfuehren(Sql("delete from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ?", {AK, GK}));
    }
    const QStringList vorher = listenzustand(t.dm, AK, GK);

    t.meldungen.leeren();
    QCOMPARE(brett.naechster(), naechster > 0);
    QCOMPARE(listenzustand(t.dm, AK, GK).join(QLatin1Char('\n')), vorher.join(QLatin1Char('\n')));
    // one message of the board's own, naming the fight and the result it kept
    QList<Meldung> eigene;
    for (const Meldung& m : t.meldungen.meldungen) {
        QVERIFY2(m.nummer != 3018, qPrintable(m.text));
        if (m.nummer == 0)
            eigene << m;
    }
    QCOMPARE(eigene.size(), 1);
    for (const QString& teil : {QStringLiteral("inzwischen"), QStringLiteral("Kampf 1 "), ergebnis->wertung, ergebnis->zeit})
        QVERIFY2(eigene.first().text.contains(teil), qPrintable(eigene.first().text + QStringLiteral(" / ") + teil));
    // the claim of fight 1 ended with it (a fight taken again is claimed anew)
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_reservierung where KRLPOS = 1"))->toInt(), naechster == 1 ? 1 : 0);
    if (naechster)
        QCOMPARE(brett.tafel.daten().lpos, naechster);
}

void TestAnzeigedienst::protokoll_und_log_aus()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    Brett brett(t.dm, QStringLiteral("M1"));
    QVERIFY(brett.naechster());
    brett.spielen(QStringLiteral("0 Space;T 0..3000;3000 2;4000 Shift+9"));
    const auto zeilen = [&] {
        QStringList z;
        auto q = t.dm.abfrage(Sql("select WPLPOS, WPZEIT, WPTEXT, WPAKTI from wk_protokoll order by WPZEIT, WPAKTI desc"));
        while (q && q->next())
            z << QStringLiteral("%1|%2|%3|%4").arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                                                     q->value(3).toString());
        return z;
    };
    QCOMPARE(zeilen(), (QStringList{QStringLiteral("1|3|Wazaari für weiss |1"), QStringLiteral("1|3|Rücknahme: Yuko blau |-1")}));

    // Without protocol no rows are written, but loading the fight clears its old ones.
    AnzeigeEinstellungen ohne;
    ohne.protokoll = false;
    Tafel stumm(brett.uhr, &brett.dienst, ohne, basis());
    QCOMPARE(int(brett.dienst.kampf_laden(AK, GK, 1, basis()).status), int(Ladestatus::Geladen));
    QCOMPARE(zeilen(), QStringList{});
    stumm.uebernehmen(brett.dienst.kampf_laden(AK, GK, 1, basis()));
    tafel_spielen(stumm, brett.uhr, QStringLiteral("5000 2"));
    QCOMPARE(zeilen(), QStringList{});
    QCOMPARE(stumm.kampf().stand().b.waza, 1);
}

void TestAnzeigedienst::protokolltext_data()
{
    QTest::addColumn<int>("wert");
    QTest::addColumn<QString>("was");
    QTest::addColumn<bool>("blau_oben");
    QTest::addColumn<QString>("text");
    QTest::newRow("waza oben") << 1 << "LBL_W_B" << false << "Wazaari für weiss ";
    QTest::newRow("waza oben, blau oben") << 1 << "LBL_W_B" << true << "Wazaari für blau ";
    QTest::newRow("rücknahme yuko unten") << -1 << "LBL_Y_W" << false << "Rücknahme: Yuko blau ";
    QTest::newRow("ippon") << 1 << "LBL_I_W" << true << "Ippon für weiss ";
    QTest::newRow("shido") << 1 << "LBL_S_B" << false << "Bestrafung für weiss ";
    QTest::newRow("punkte") << 7 << "W" << false << "7 Punkte für blau ";
    QTest::newRow("punkte zurück") << -10 << "b" << false << "Rücknahme: 10 Punkte weiss ";
    QTest::newRow("punkte-strafe") << 47 << "B" << true << "Bestrafung für blau ";
}

void TestAnzeigedienst::protokolltext()
{
    QFETCH(int, wert);
    QFETCH(QString, was);
    QFETCH(bool, blau_oben);
    QFETCH(QString, text);
    QCOMPARE(Anzeigedienst::protokolltext(wert, was, blau_oben), text);
}

void TestAnzeigedienst::regeln_der_klasse_und_regelwerk()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    t.ausfuehren(Sql("update klassen set AKKATI = 180, AKGSTI = 120, AKMSHD = 5, AKRSTR = '2', AKHGTM = 25, AKHTG2 = 0, "
                     "AK2WAZ = 1 where AKAKID = ?",
                     {AK}));
    Anzeigedienst dienst(t.dm, QStringLiteral("M1"));
    Ladeergebnis e = dienst.kampf_laden(AK, GK, 0, basis());
    QVERIFY(e.klassenregeln);
    QCOMPARE(e.regeln.kampfzeit, 180);
    QCOMPARE(e.regeln.gs_zeit, 120);
    QCOMPARE(e.regeln.max_shido, 5);
    QCOMPARE(e.regeln.strafen, 2);
    QCOMPARE(e.regeln.hg_ippon, 25);
    QCOMPARE(e.regeln.hg_waza, 20);  // out of range: the basis value stays
    QVERIFY(e.regeln.waza2ippon);

    // The preset of the class overrides the scoring switches, not the times.
    QVERIFY(dienst.setze_regelwerk_der_klasse(AK, Regelwerk::R2025));
    e = dienst.kampf_laden(AK, GK, 0, basis());
    QCOMPARE(e.regeln.regelwerk, Regelwerk::R2025);
    QCOMPARE(e.regeln.max_shido, 3);
    QCOMPARE(e.regeln.strafen, 0);
    QCOMPARE(e.regeln.hg_ippon, 20);
    QCOMPARE(e.regeln.kampfzeit, 180);
    // The claim carries the rules the fight runs under.
    const auto gespeichert = regeln_aus_json(t.dm.wert(Sql("select KRREGL from kampf_reservierung"))->toString());
    QVERIFY(gespeichert && *gespeichert == e.regeln);
}

void TestAnzeigedienst::fortsetzen_aus_den_ereignissen()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    QJsonObject vorher;
    {
        Brett brett(t.dm, QStringLiteral("M1"));
        brett.uhr.ms = 5000000;
        QVERIFY(brett.naechster());
        // Fight time starts at 0 for the loaded fight.
        brett.spielen(QStringLiteral("5000000 Space;5000500 2;5001000 187;5001200 F8;T 5001200..5008700;5008700 4"));
        QCOMPARE(brett.tafel.jetzt(), 8700);
        vorher = kampf_json(brett.tafel.kampf());
        // the board goes down without closing
        verstummen(t, brett.dienst);
    }
    // Only the events that changed the fight were stored.
    const int gespeichert = t.dm.wert(Sql("select count(*) from kampf_ereignis"))->toInt();
    QVERIFY2(gespeichert >= 12 && gespeichert < 25, qPrintable(QString::number(gespeichert)));

    // Another start of the scoreboard on this mat, much later on its clock.
    HandUhr neu;
    neu.ms = 42;
    Anzeigedienst dienst2(t.dm, QStringLiteral("M1"));
    const auto u = dienst2.unterbrochener_kampf();
    QVERIFY(u);
    QCOMPARE(u->daten.lpos, 1);
    Tafel fortgesetzt(neu, &dienst2, AnzeigeEinstellungen{}, basis());
    QVERIFY(fortgesetzt.fortsetzen(*u));
    QJsonObject jetzt = kampf_json(fortgesetzt.kampf());
    QCOMPARE(jetzt.value(QStringLiteral("laeuft")).toBool(), false);
    jetzt.remove(QStringLiteral("laeuft"));
    vorher.remove(QStringLiteral("laeuft"));
    QCOMPARE(jetzt, vorher);

    // The clock goes on with the fraction of the second it stopped in: 8.7 s
    // ran, so the next second is counted 300 ms after the restart.
    const QString uhr_vorher = fortgesetzt.kampf().stand().uhr_text();
    tafel_spielen(fortgesetzt, neu, QStringLiteral("100 Space;T 100..300"));
    neu.ms = 399;
    fortgesetzt.takt();
    QCOMPARE(fortgesetzt.kampf().stand().uhr_text(), uhr_vorher);
    neu.ms = 400;
    fortgesetzt.takt();
    QVERIFY(fortgesetzt.kampf().stand().uhr_text() != uhr_vorher);

    // And a second restart replays the resumed part too (the second board
    // never registered: it counts as gone at once).
    Anzeigedienst dienst3(t.dm, QStringLiteral("M1"));
    const auto wieder = dienst3.unterbrochener_kampf();
    QVERIFY(wieder);
    Tafel dritte(neu, &dienst3, AnzeigeEinstellungen{}, basis());
    QVERIFY(dritte.fortsetzen(*wieder));
    QCOMPARE(dritte.kampf().stand().uhr, fortgesetzt.kampf().stand().uhr);
    QCOMPARE(dritte.kampf().stand().hg, fortgesetzt.kampf().stand().hg);
}

// A named mat runs one board; a board going without closing leaves its fight
// for the next start, and "Abbrechen" to the offer deletes nothing; closing
// ends the board and its claims.
void TestAnzeigedienst::eine_tafel_je_matte()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    Brett erste(t.dm, QStringLiteral("M1"));
    QVERIFY(erste.naechster());
    erste.spielen(QStringLiteral("0 Space;T 0..2000;2000 2"));

    Anzeigedienst zweiter(t.dm, QStringLiteral("M1"));
    Tafelsitzung sitzung(zweiter);
    t.meldungen.leeren();
    QVERIFY(!sitzung.starten());
    QCOMPARE(t.meldungen.meldungen.size(), 1);
    QCOMPARE(t.meldungen.meldungen.first().text,
             QStringLiteral("Matte M1 wird bereits von der Anzeigetafel auf dem Rechner %1 benutzt")
                 .arg(QSysInfo::machineHostName()));
    // a board without a mat name shares no mat
    Anzeigedienst ohne(t.dm, QString());
    Tafelsitzung ohne_sitzung(ohne);
    QVERIFY(ohne_sitzung.starten());

    // The first board falls silent: the mat is free, its fight is offered.
    verstummen(t, erste.dienst);
    QVERIFY(sitzung.starten());
    const QStringList vorher = zeilen(t.dm, "kampf_reservierung") + zeilen(t.dm, "kampf_ereignis");
    HandUhr uhr;
    Tafel tafel(uhr, &zweiter, AnzeigeEinstellungen{}, basis());
    t.meldungen.antworten = {false};
    QVERIFY(!tafel.unterbrochenen_anbieten());
    QCOMPARE(t.meldungen.fragen.size(), 1);
    QVERIFY(t.meldungen.fragen.first().startsWith(QLatin1String("Auf Matte M1 wurde der Kampf 1 (U18 -60: ")));
    QCOMPARE(zeilen(t.dm, "kampf_reservierung") + zeilen(t.dm, "kampf_ereignis"), vorher);
    t.meldungen.antworten = {true};
    QVERIFY(tafel.unterbrochenen_anbieten());
    QJsonObject fortgesetzt = kampf_json(tafel.kampf()), gestanden = kampf_json(erste.tafel.kampf());
    fortgesetzt.remove(QStringLiteral("laeuft"));
    gestanden.remove(QStringLiteral("laeuft"));
    QCOMPARE(fortgesetzt, gestanden);

    sitzung.abmelden();
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_reservierung where KRMATT = 'M1'"))->toInt(), 0);
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_ereignis"))->toInt(), 0);
    QCOMPARE(t.dm.wert(Sql("select count(*) from tafel_sitzung where TSMATT = 'M1'"))->toInt(), 0);
}

// A fight whose board fell silent is the next fight of another mat's board,
// which goes on from its events; the silent board's result is not written.
void TestAnzeigedienst::verlassener_kampf_wird_uebernommen()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    Brett a(t.dm, QStringLiteral("M1"));
    Brett b(t.dm, QStringLiteral("M2"));
    QVERIFY(a.naechster());
    QVERIFY(b.naechster());
    QCOMPARE(b.tafel.daten().lpos, 2);
    a.spielen(QStringLiteral("0 Space;T 0..3000;3000 2;3500 F5;T 3500..4000"));
    b.spielen(QStringLiteral("0 Space;1000 1"));

    // While A lives, B's next fight is 3; once A is silent, fight 1.
    verstummen(t, a.dienst);
    QVERIFY(b.naechster());
    QCOMPARE(b.tafel.daten().lpos, 1);
    QJsonObject bei_b = kampf_json(b.tafel.kampf());
    QCOMPARE(bei_b.value(QStringLiteral("laeuft")).toBool(), false);
    QJsonObject bei_a = kampf_json(a.tafel.kampf());
    bei_a.remove(QStringLiteral("laeuft"));
    bei_b.remove(QStringLiteral("laeuft"));
    QCOMPARE(bei_b, bei_a);
    QCOMPARE(b.tafel.daten().name_b, a.tafel.daten().name_b);

    // A comes back and ends the fight by ippon: nothing of it is written.
    const QStringList liste = listenzustand(t.dm, AK, GK);
    t.meldungen.leeren();
    a.spielen(QStringLiteral("5000 1"));
    QVERIFY(a.tafel.kampf().ergebnis());
    QVERIFY(!a.naechster() || a.tafel.daten().lpos != 1);
    QCOMPARE(listenzustand(t.dm, AK, GK), liste);
    QVERIFY(!t.meldungen.meldungen.isEmpty());
    QCOMPARE(t.dm.wert(Sql("select KRMATT from kampf_reservierung where KRLPOS = 1"))->toString(), QStringLiteral("M2"));
}

// The control panel lists the board's own fight, then what it calls next,
// skipping what other boards hold.
void TestAnzeigedienst::uebersicht_der_steuerung_in_aufruffolge()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {60, 50, 30, 10, 20, 40});
    Brett a(t.dm, QStringLiteral("M1"));
    Brett b(t.dm, QStringLiteral("M2"));
    QVERIFY(a.naechster());
    QVERIFY(b.naechster());
    const auto nummern = [](const QList<UebersichtZeile>& z) {
        QStringList n;
        for (const UebersichtZeile& u : z.mid(1))
            n << u.nr;
        return n.join(QLatin1Char(','));
    };
    QCOMPARE(nummern(a.dienst.kaempfe_uebersicht(AK, GK, QString())), QStringLiteral("4,3,6"));
    QCOMPARE(nummern(b.dienst.kaempfe_uebersicht(AK, GK, QString())), QStringLiteral("5,3,6"));
    QCOMPARE(nummern(b.dienst.kaempfe_uebersicht(AK, GK, QStringLiteral("1-2;5"))), QStringLiteral("5,2,1"));
}

// A board holds the next fights of its mat in advance: the other boards skip
// them, the hall shows them as that mat's next, and they move on with it.
void TestAnzeigedienst::vorrat_der_naechsten_kaempfe()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {60, 50, 30, 10, 20, 40});  // call order 4, 5, 3, 6, 2, 1
    for (const char* matte : {"M1", "M2"})
        t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) values (1, ?, ?, ?, '', 1)",
                         {QString::fromLatin1(matte), AK, GK}));
    Brett a(t.dm, QStringLiteral("M1"));
    a.dienst.setze_vorrat(2);
    Brett b(t.dm, QStringLiteral("M2"));
    QVERIFY(a.naechster());
    QCOMPARE(a.tafel.daten().lpos, 4);
    QVERIFY(b.naechster());
    QCOMPARE(b.tafel.daten().lpos, 6);
    const auto gehalten = [&](Anzeigedienst& d) {
        QStringList n;
        for (const GehaltenerKampf& g : d.gehaltene_kaempfe())
            n << QString::number(g.daten.lpos) + (g.vorrat ? QStringLiteral("v") : QString());
        return n.join(QLatin1Char(','));
    };
    QCOMPARE(gehalten(a.dienst), QStringLiteral("4,5v,3v"));
    const auto kommende = [&](int matte) {
        QStringList n;
        // keep the answer alive for the loop: a range over a member of a temporary would dangle
        const auto matten = vorschau_matten(t.dm, 1);
        for (const Vorschaukampf& k : matten->at(matte).kommende)
            n << k.name_b.section(QLatin1Char(','), 0, 0);
        return n;
    };
    const auto name_b = [&](int lpos) {
        return t.dm.wert(Sql("select STNAME_blau from v_wkliste_kaempfe where WLWKNR = 1 and WLLPOS = ?", {lpos}))->toString();
    };
    QCOMPARE(kommende(0), (QStringList{name_b(4), name_b(5), name_b(3)}));
    QCOMPARE(kommende(1), (QStringList{name_b(6), name_b(2), name_b(1)}));

    // A's fight decided: its next is the first it held, and it holds the next two.
    a.spielen(QStringLiteral("0 Space;1000 1"));
    QVERIFY(a.naechster());
    QCOMPARE(a.tafel.daten().lpos, 5);
    QCOMPARE(gehalten(a.dienst), QStringLiteral("5,3v,2v"));
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_reservierung where KRLPOS = 4"))->toInt(), 0);
    // Closing ends them all.
    a.sitzung.abmelden();
    QCOMPARE(t.dm.wert(Sql("select count(*) from kampf_reservierung where KRMATT = 'M1'"))->toInt(), 0);
}

// Offline the board goes on from its journal: events and the result stay on
// this machine, the next fight comes from those held; back online all of it
// reaches the database once.
void TestAnzeigedienst::offline_aus_dem_journal()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    QTemporaryDir ordner;
    Mattenjournal journal(ordner.filePath(QStringLiteral("M1.journal")));
    QVERIFY(journal.ok());
    Mattenverbindung verbindung(t.daten());
    Brett brett(t.dm, QStringLiteral("M1"));
    brett.dienst.setze_vorrat(2);
    brett.sitzung.ohne_datenbank_weiter(brett.tafel, verbindung, journal);
    QVERIFY(brett.naechster());
    brett.spielen(QStringLiteral("0 Space;T 0..2000;2000 2"));
    const auto anzahl = [&](const char* sql) { return t.dm.wert(Sql(sql))->toInt(); };
    const int online = anzahl("select count(*) from kampf_ereignis where KELPOS = 1");
    QCOMPARE(journal.ereignisse(1, brett.tafel.daten()).size(), online);

    // As if a statement had found the database gone: nothing more is sent.
    verbindung.ausgefallen();
    QVERIFY(brett.tafel.offline());
    const QStringList liste = listenzustand(t.dm, AK, GK);
    brett.spielen(QStringLiteral("T 2000..3000;3000 1"));
    QVERIFY(brett.naechster());
    QCOMPARE(brett.tafel.daten().lpos, 2);
    QCOMPARE(brett.tafel.wartende_ergebnisse(), 1);
    brett.spielen(QStringLiteral("4000 Space"));
    QCOMPARE(anzahl("select count(*) from kampf_ereignis where KELPOS = 1"), online);
    QCOMPARE(listenzustand(t.dm, AK, GK), liste);
    QVERIFY(t.meldungen.meldungen.isEmpty());

    QVERIFY(verbindung.pruefen());
    QCOMPARE(zeile_lesen(t.dm, AK, GK, 1).wrtg, QStringLiteral("10"));
    QCOMPARE(anzahl("select count(*) from kampf_reservierung where KRLPOS = 1"), 0);
    QCOMPARE(anzahl("select KRVORM from kampf_reservierung where KRLPOS = 2"), 0);
    QCOMPARE(anzahl("select count(*) from kampf_ereignis where KELPOS = 2"), 1);
    QCOMPARE(anzahl("select count(*) from wk_protokoll where WPLPOS = 1"), 2);
    QCOMPARE(brett.tafel.wartende_ergebnisse(), 0);
    QStringList imjournal;
    for (const Journalkampf& j : journal.kaempfe(1))
        imjournal << QStringLiteral("%1:%2").arg(j.daten.lpos).arg(int(j.stand));
    QCOMPARE(imjournal, (QStringList{QStringLiteral("2:1"), QStringLiteral("3:0"), QStringLiteral("4:0")}));
    // nothing twice
    QVERIFY(brett.tafel.wieder_online());
    QCOMPARE(anzahl("select count(*) from wk_protokoll where WPLPOS = 1"), 2);
    QCOMPARE(anzahl("select count(*) from kampf_ereignis where KELPOS = 2"), 1);
}

// The replay program reads the fight a mat holds, with its rules, from the
// database of the settings file and ends in the state the board shows.
void TestAnzeigedienst::wiedergabe_aus_der_datenbank()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    aufruf_setzen(t, {10, 20, 30, 40, 50, 60});
    t.ausfuehren(Sql("update klassen set AKKATI = 120, AKMSHD = 3 where AKAKID = ?", {AK}));
    Brett brett(t.dm, QStringLiteral("Matte 2"));
    QVERIFY(brett.naechster());
    brett.spielen(QStringLiteral("0 Space;300 8;T 0..12500;12500 4;12600 4;12700 4"));

    QTemporaryDir dir;
    const Verbindungsdaten& d = t.daten();
    QFile ini(dir.filePath(QStringLiteral("korvalis.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QByteArray text = "[database]\n";
    if (d.typ == Dialekt::SQLite) {
        text += "db_typ=sqlite\ndb_file=" + d.datei.toUtf8() + "\n";
    } else {
        text += "db_typ=postgres\ndb_server=" + d.server.toUtf8() + ":" + QByteArray::number(d.port) + "\ndb_file="
              + d.datei.toUtf8() + "\ndb_user=" + d.user.toUtf8() + "\ndb_pw=" + d.passwort.toUtf8() + "\n";
    }
    ini.write(text);
    ini.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVALIS_INI"), ini.fileName());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KV_KAMPF_PROGRAMM),
            {QStringLiteral("--datenbank"), QStringLiteral("--wettkampf"), QStringLiteral("1"), QStringLiteral("--matte"),
             QStringLiteral("Matte 2")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QList<QByteArray> zeilen = p.readAllStandardOutput().trimmed().split('\n');
    const int gespeichert = t.dm.wert(Sql("select count(*) from kampf_ereignis"))->toInt();
    QCOMPARE(zeilen.size(), gespeichert);
    QJsonObject letzte = QJsonDocument::fromJson(zeilen.last()).object();
    QCOMPARE(letzte.value(QStringLiteral("taste")).toString(), QStringLiteral("4"));
    letzte.remove(QStringLiteral("ms"));
    letzte.remove(QStringLiteral("taste"));
    QCOMPARE(letzte, kampf_json(brett.tafel.kampf()));
    // Three shido are hansoku-make in this age class: the second fighter won.
    QCOMPARE(letzte.value(QStringLiteral("sieger")).toString(), QStringLiteral("W"));
}

QTEST_GUILESS_MAIN(TestAnzeigedienst)
#include "tst_anzeigedienst.moc"
