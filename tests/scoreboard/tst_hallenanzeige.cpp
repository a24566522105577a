// The hall boards' services on both engines: the fight overview (which
// fights per mat, the result text and its colour, an inactive mat, the
// geometry), the occupancy board (classes and counts per mat, colours,
// panels per page, paging through 7 and 13 mats, the headline and the
// refresh that survives a lost connection).

#include "lists/fortschreibung.h"
#include "scoreboard/kampfvorschau.h"
#include "scoreboard/mattenbelegung.h"
#include "scoreboard/mattenzuordnung.h"
#include "tafel_testhilfe.h"

#include <QTest>

class TestHallenanzeige : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void vorschau_aktive_und_inaktive_matte();
    void vorschau_kopf_und_leere_zuordnung();
    void vorschau_ergebnis_data();
    void vorschau_ergebnis();
    void vorschau_masse_data();
    void vorschau_masse();
    void vorschau_farben_der_seiten();
    void zuordnung_speichern_und_loeschen();
    void panels_pro_seite_data();
    void panels_pro_seite();
    void klassen_zahlen_und_farben();
    void blaettern_data();
    void blaettern();
    void panelzahl_aendert_sich();
    void ueberschrift_und_offline();
};

namespace {

// Adds one mat row to matten_belegung for competition 1 and the test age class. kmpf is the fight
// selection, such as "2-4;6", and aktiv is 1 or 0.
void matte_eintragen(TestDatenbank& t, const QString& matte, const QString& gewk, const QString& kmpf, int aktiv,
                     const QString& txt2 = QString())
{
    t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBTXT2, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                     "values (1, ?, ?, ?, ?, ?, ?)",
                     {matte, txt2, AK, gewk, kmpf, aktiv}));
}

// Fight `lpos` of the test class decided for side W (or B) through the result writer.
void entscheiden(TestDatenbank& t, int lpos, bool weiss, const QString& code, const QString& zeit)
{
    const auto blau = t.dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                    "and WLLPOS = ?", {AK, GK, lpos}))->toInt();
    const auto weis = t.dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                    "and WLLPOS = ?", {AK, GK, lpos}))->toInt();
    Fortschreibung f(t.dm);
    // The winner's starter number goes first, so weiss=true passes weis before blau and
    // weiss=false passes them the other way round.
    const Schreibergebnis e = weiss ? f.kampf_eintragen(AK, GK, lpos, weis, blau, code, zeit, QString(), false)
                                    : f.kampf_eintragen(AK, GK, lpos, blau, weis, code, zeit, QString(), false);
    QVERIFY(e == Schreibergebnis::Geschrieben);
}

// The column name `seite` is pasted into the SQL text, so it must be WLBLAU or WLWEIS. The name
// comes from the starter joined on competition and starter number.
QString name_in_liste(TestDatenbank& t, int lpos, const char* seite)
{
    return t.dm.wert(Sql(QStringLiteral("select s.STNAME from wk_liste w join starter s on s.STWKNR = w.WLWKNR and "
                                        "s.STSTNR = w.%1 where w.WLWKNR = 1 and w.WLLPOS = ?")
                             .arg(QString::fromLatin1(seite)),
                         {lpos}))
        ->toString();
}

// Replaces every mat in tabpos with `anzahl` unlocked ones (TPWERT 0). Keys are padded to two
// digits, so i=7 gives key "07" and name "Matte 7", which keeps the keys sorting in numeric order.
void matten_anlegen(TestDatenbank& t, int anzahl)
{
    t.ausfuehren(Sql("delete from tabpos where TPTAB = 'Matten'"));
    for (int i = 1; i <= anzahl; ++i)
        t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values ('000', 'Matten', ?, ?, 0)",
                         {QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Matte %1").arg(i)}));
}

// Gathers the mat keys of a page in the order the page holds them.
QStringList schluessel(const Belegungsseite& s)
{
    QStringList l;
    for (const Belegungsmatte& m : s.matten)
        l << m.schluessel;
    return l;
}

// A weight class on mat `matte` with `entschieden` decided fights of both
// fighters and `offen` pending ones, plus rows that must not count: a bye
// decided, a starting slot, a fight of status 9.
void klasse_mit_kaempfen(TestDatenbank& t, const QString& gewk, const QString& matte, int status, int entschieden,
                         int offen)
{
    t.ausfuehren(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKSTAT, GKMATT) values (1, 'U11', ?, 1, ?, ?)",
                     {gewk, status, matte}));
    int lpos = 1;
    // Each row takes the next list position, counting up from 1, until lpos is set to 1001 further
    // down.
    auto zeile = [&](int blau, int weis, int stat) {
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLPOS, WLBLAU, WLWEIS, WLSTAT) "
                         "values (1, 'U11', ?, ?, ?, ?, ?)",
                         {gewk, lpos++, blau, weis, stat}));
    };
    for (int i = 0; i < entschieden; ++i)
        zeile(1, 2, 5);
    for (int i = 0; i < offen; ++i)
        zeile(i % 2 ? 0 : 1, 2, i % 3 ? 1 : 0);
    // A bye (blue 0) that is decided (status 5) must not count as a decided fight.
    zeile(0, 2, 5);
    zeile(3, 4, 9);
    // A slot at position 1001 with no fighters, beyond the range that holds fights.
    lpos = 1001;
    zeile(0, 0, 0);
}

} // namespace

void TestHallenanzeige::vorschau_aktive_und_inaktive_matte()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    // "2-4;6" selects fights 2, 3, 4 and 6. Fight 1, decided next, lies outside it, so fight 3
    // becomes the last result and fights 2, 4 and 6 remain upcoming.
    matte_eintragen(t, QStringLiteral("M1"), GK, QStringLiteral("2-4;6"), 1);
    matte_eintragen(t, QStringLiteral("M2"), GK, QString(), 0);
    entscheiden(t, 1, false, QStringLiteral("10"), QStringLiteral("1:00"));  // outside the selection
    entscheiden(t, 3, true, QStringLiteral("07"), QStringLiteral("3:25"));

    const auto matten = vorschau_matten(t.dm, 1);
    QVERIFY(matten);
    // The inactive mat is still listed, but it has no last result and no upcoming fights.
    QCOMPARE(matten->size(), 2);
    const Vorschaumatte& m1 = matten->at(0);
    QCOMPARE(m1.kopf, QStringLiteral("M1 / -60"));
    QVERIFY(m1.letzter.vorhanden);
    QCOMPARE(m1.letzter.ergebnis, QStringLiteral("0:07 / 3:25"));
    QVERIFY(m1.letzter.weiss_siegt);
    // The white name is followed by ", " and more text, so only its start is compared.
    QVERIFY(m1.letzter.name_w.startsWith(name_in_liste(t, 3, "WLWEIS") + QStringLiteral(", ")));
    QCOMPARE(m1.kommende.size(), 3);
    QVERIFY(m1.kommende.at(0).name_b.startsWith(name_in_liste(t, 2, "WLBLAU")));
    QVERIFY(m1.kommende.at(1).name_b.startsWith(name_in_liste(t, 4, "WLBLAU")));
    QVERIFY(m1.kommende.at(2).name_w.startsWith(name_in_liste(t, 6, "WLWEIS")));
    QVERIFY(m1.kommende.at(0).verein_b.contains(QLatin1Char('/')));
    QVERIFY(!matten->at(1).letzter.vorhanden);
    QVERIFY(matten->at(1).kommende.isEmpty());

    // The grid has five columns: labels in 0, M1 in 2, M2 in 4, and column 3 between them black at
    // separator row 5.
    const Vorschauraster r = vorschau_raster(*matten);
    QCOMPARE(r.spalten(), 5);
    QCOMPARE(r.zelle(0, 2).text, QStringLiteral("M1 / -60"));
    QCOMPARE(r.zelle(0, 4).text, QStringLiteral("M2 / -60"));
    // Row 6 holds the last result, coloured by the side that won.
    QCOMPARE(r.zelle(6, 2).text, QStringLiteral("0:07 / 3:25"));
    QCOMPARE(r.zelle(6, 2).farbe, Zellfarbe::SeiteW);
    QCOMPARE(r.zelle(2, 2).farbe, Zellfarbe::SeiteB);
    QCOMPARE(r.zelle(4, 2).farbe, Zellfarbe::SeiteW);
    // Upcoming fights start at row 8, five rows each with the blue name first, so the third
    // fight's blue name is at 8 + 2×5 = 18.
    QCOMPARE(r.zelle(8, 2).text, m1.kommende.at(0).name_b);
    QCOMPARE(r.zelle(10, 2).farbe, Zellfarbe::SeiteW);
    QCOMPARE(r.zelle(18, 2).text, m1.kommende.at(2).name_b);
    // the inactive mat: its header only
    for (int zeile = 1; zeile < Vorschauraster::zeilen; ++zeile) {
        QVERIFY2(r.zelle(zeile, 4).text.isEmpty(), qPrintable(QString::number(zeile)));
        // On the inactive mat's column, only separator rows keep their black fill; all other rows
        // stay blank and uncoloured.
        QCOMPARE(r.zelle(zeile, 4).farbe, Vorschauraster::trennzeile(zeile) ? Zellfarbe::Schwarz : Zellfarbe::Keine);
    }
    QCOMPARE(r.zelle(5, 3).farbe, Zellfarbe::Schwarz);
    // Column 0 carries the row labels.
    QCOMPARE(r.zelle(3, 0).text, QStringLiteral("Ergebnis"));
    QCOMPARE(r.zelle(15, 0).text, QStringLiteral("kämpfen"));
    QCOMPARE(r.zelle(20, 0).text, QStringLiteral("halten"));

    // Side B winning with an integer code.
    entscheiden(t, 4, false, QStringLiteral("10"), QStringLiteral("0:45"));
    // Fight 4 is decided for blue with "10", so the result cell now reads "10:0 / 0:45" in blue's
    // colour.
    const Vorschauraster b = vorschau_raster(*vorschau_matten(t.dm, 1));
    QCOMPARE(b.zelle(6, 2).text, QStringLiteral("10:0 / 0:45"));
    QCOMPARE(b.zelle(6, 2).farbe, Zellfarbe::SeiteB);
}

void TestHallenanzeige::vorschau_kopf_und_leere_zuordnung()
{
    KV_TESTDB(t);
    klasse_mit_liste(t);
    // A competition with no mat rows gives an empty list, not a failed query.
    auto leer = vorschau_matten(t.dm, 1);
    QVERIFY(leer);
    QVERIFY(leer->isEmpty());
    // A mat's header is its key, then " / ", then MBTXT2 when set ("A / Kata"), otherwise the key
    // alone ("B"). Weight class "ohne" has no fights, so nothing is upcoming.
    matte_eintragen(t, QStringLiteral("A"), QStringLiteral("ohne"), QString(), 1, QStringLiteral("Kata"));
    matte_eintragen(t, QStringLiteral("B"), QStringLiteral("ohne"), QString(), 1);
    const auto matten = vorschau_matten(t.dm, 1);
    QVERIFY(matten);
    QCOMPARE(matten->at(0).kopf, QStringLiteral("A / Kata"));
    QCOMPARE(matten->at(1).kopf, QStringLiteral("B"));
    QVERIFY(matten->at(0).kommende.isEmpty());
}

void TestHallenanzeige::vorschau_ergebnis_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("blau");
    QTest::addColumn<QString>("erwartet");
    // An integer code is placed on the winner's side of the score: white's "07" becomes "0:07" and
    // blue's "10" becomes "10:0". A code that isn't a whole number, such as "H", is shown as it
    // stands.
    QTest::newRow("weiss mit 07") << QStringLiteral("07") << false << QStringLiteral("0:07 / 3:25");
    QTest::newRow("blau mit 10") << QStringLiteral("10") << true << QStringLiteral("10:0 / 3:25");
    QTest::newRow("kein ganzzahliger code") << QStringLiteral("H") << false << QStringLiteral("H / 3:25");
}

void TestHallenanzeige::vorschau_ergebnis()
{
    QFETCH(QString, code);
    QFETCH(bool, blau);
    QFETCH(QString, erwartet);
    QCOMPARE(::vorschau_ergebnis(code, blau, QStringLiteral("3:25")), erwartet);
}

void TestHallenanzeige::vorschau_masse_data()
{
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("hoehe");
    QTest::addColumn<int>("matten");
    QTest::addColumn<QList<int>>("erwartet");  // first column, mat column, header, row, font
    // 1920 x 85 / 100 / 4 = 408 -> 395; 1920 - 1632 - 15 = 273; 1080 x 95 / 100 / 17 = 60
    QTest::newRow("full hd, 4 mats") << 1920 << 1080 << 4 << QList<int>{273, 395, 48, 56, 16};
    // 1024 x 85 / 100 / 7 = 124 -> 120; 1024 - 868 - 15 = 141; 768 x 95 / 100 / 17 = 42
    QTest::newRow("xga, 7 mats") << 1024 << 768 << 7 << QList<int>{141, 120, 42, 39, 11};
}

void TestHallenanzeige::vorschau_masse()
{
    QFETCH(int, breite);
    QFETCH(int, hoehe);
    QFETCH(int, matten);
    QFETCH(QList<int>, erwartet);
    // The first column subtracts the unreduced mat width. For full HD with 4 mats that is 4×408 =
    // 1632, not 4×395, which is how 273 comes out.
    const Vorschaumasse m = ::vorschau_masse(breite, hoehe, matten);
    QCOMPARE((QList<int>{m.erste_spalte, m.spalte, m.kopfzeile, m.zeile, m.schrift}), erwartet);
    // The separator column and separator row stay 3 wide whatever the screen or mat count.
    QCOMPARE(m.trennspalte, 3);
    QCOMPARE(m.trennzeile, 3);
}

void TestHallenanzeige::vorschau_farben_der_seiten()
{
    const Vorschaufarben normal = vorschau_farben(false);
    QCOMPARE(normal.farbe(Zellfarbe::SeiteB), 0xFFFFFFu);
    QCOMPARE(normal.farbe(Zellfarbe::SeiteW), 0xA6CAF0u);
    QCOMPARE(normal.farbe(Zellfarbe::Schwarz), 0u);
    // With the flag set, the two side colours swap.
    const Vorschaufarben oben = vorschau_farben(true);
    QCOMPARE(oben.farbe(Zellfarbe::SeiteB), 0xA6CAF0u);
    QCOMPARE(oben.farbe(Zellfarbe::SeiteW), 0xFFFFFFu);
}

void TestHallenanzeige::zuordnung_speichern_und_loeschen()
{
    KV_TESTDB(t);
    t.wettkampf(1);
    // The mat key has a trailing space and the text holds straight quotes; the checks below show
    // the key is matched as "M1" and the quotes are stored as ´.
    QHash<QString, QString> w{{QStringLiteral("MBMATT"), QStringLiteral("M1 ")},
                              {QStringLiteral("MBTXT2"), QStringLiteral("Halle 'A'")},
                              {QStringLiteral("MBAKID"), AK},
                              {QStringLiteral("MBGEWK"), GK},
                              {QStringLiteral("MBKMPF"), QStringLiteral("1-17;33")},
                              {QStringLiteral("MBAKTV"), QStringLiteral("1")}};
    QVERIFY(!matte_vorhanden(t.dm, 1, QStringLiteral("M1")));
    // The last argument true inserts a new row, so a second insert under the same key fails.
    QVERIFY(matte_speichern(t.dm, 1, w, true));
    QVERIFY(matte_vorhanden(t.dm, 1, QStringLiteral("M1")));
    QVERIFY(!matte_speichern(t.dm, 1, w, true));  // the key exists
    w[QStringLiteral("MBAKTV")] = QStringLiteral("0");
    w[QStringLiteral("MBKMPF")] = QStringLiteral("5");
    // false updates the existing row, here switching the mat off and narrowing its fights to "5".
    QVERIFY(matte_speichern(t.dm, 1, w, false));
    auto q = t.dm.abfrage(Sql("select MBTXT2, MBAKTV, MBKMPF from matten_belegung where MBWKNR = 1 and MBMATT = 'M1'"));
    QVERIFY(q && q->next());
    QCOMPARE(q->value(0).toString(), QStringLiteral("Halle ´A´"));
    QCOMPARE(q->value(1).toInt(), 0);
    QCOMPARE(q->value(2).toString(), QStringLiteral("5"));
    // Ends the open select before the same connection runs further statements.
    q->finish();
    w[QStringLiteral("MBMATT")] = QStringLiteral("M9");
    // Updating a key with no row ("M9") reports false instead of creating one.
    QVERIFY(!matte_speichern(t.dm, 1, w, false));  // nothing to change
    QVERIFY(matte_loeschen(t.dm, 1, QStringLiteral("M1")));
    QVERIFY(!matte_vorhanden(t.dm, 1, QStringLiteral("M1")));
}

void TestHallenanzeige::panels_pro_seite_data()
{
    QTest::addColumn<int>("matten");
    QTest::addColumn<int>("panels");
    // The expected table: 3 panels for 1, 2, 3, 5, 6 and 9 mats; 4 panels for 0, 4, 7, 8, 10 and
    // 13.
    for (int n : {1, 2, 3, 5, 6, 9})
        QTest::addRow("%d matten", n) << n << 3;
    for (int n : {0, 4, 7, 8, 10, 13})
        QTest::addRow("%d matten", n) << n << 4;
}

void TestHallenanzeige::panels_pro_seite()
{
    QFETCH(int, matten);
    QFETCH(int, panels);
    QCOMPARE(::panels_pro_seite(matten), panels);
}

void TestHallenanzeige::klassen_zahlen_und_farben()
{
    KV_TESTDB(t);
    t.wettkampf(1);
    t.altersklasse(QStringLiteral("U11"));
    klasse_mit_kaempfen(t, QStringLiteral("-30"), QStringLiteral("01"), 4, 7, 5);   // 5 / 12 green
    klasse_mit_kaempfen(t, QStringLiteral("-34"), QStringLiteral("01"), 6, 9, 3);   // 3 / 12 yellow
    klasse_mit_kaempfen(t, QStringLiteral("-38"), QStringLiteral("01"), 4, 0, 12);  // 12 / 12 grey
    klasse_mit_kaempfen(t, QStringLiteral("-42"), QStringLiteral("01"), 4, 1, 0);   // fourth: left out
    klasse_mit_kaempfen(t, QStringLiteral("-46"), QStringLiteral("01"), 3, 12, 0);  // status 3: not shown
    klasse_mit_kaempfen(t, QStringLiteral("-50"), QStringLiteral("02"), 4, 0, 0);   // other mat, no fights

    // Only three of the four candidate classes on mat 01 appear, ordered by decided fights: 9,
    // then 7, then 1. The -38 class with nothing decided shows only once the others leave the mat.
    // Status 3 and the class on mat 02 are not listed here.
    const auto k = klassen_der_matte(t.dm, 1, QStringLiteral("01"));
    QVERIFY(k);
    QCOMPARE(k->size(), 3);
    QCOMPARE(k->at(0).gewk, QStringLiteral("-34"));  // most decided fights first
    QCOMPARE(k->at(0).zahlen(), QStringLiteral("3 / 12"));
    // The expected colours: status 6 is yellow, status 4 with decided fights is green, and status
    // 4 with none decided is grey.
    QCOMPARE(k->at(0).farbe(), Klassenfarbe::Gelb);
    QCOMPARE(k->at(1).gewk, QStringLiteral("-30"));
    QCOMPARE(k->at(1).zahlen(), QStringLiteral("5 / 12"));
    QCOMPARE(k->at(1).farbe(), Klassenfarbe::Gruen);
    QCOMPARE(k->at(2).gewk, QStringLiteral("-42"));
    QCOMPARE(k->at(2).zahlen(), QStringLiteral("0 / 1"));

    // Moves the three listed classes to mat 03, leaving only -38 and the status 3 class on mat 01.
    t.ausfuehren(Sql("update gew_klassen set GKMATT = '03' where GKGEWK in ('-30', '-34', '-42')"));
    const auto nur_grau = klassen_der_matte(t.dm, 1, QStringLiteral("01"));
    QCOMPARE(nur_grau->size(), 1);
    QCOMPARE(nur_grau->at(0).zahlen(), QStringLiteral("12 / 12"));
    QCOMPARE(nur_grau->at(0).farbe(), Klassenfarbe::Grau);
    QCOMPARE(klassenfarbe_rgb(Klassenfarbe::Grau), 0x808080u);
    QCOMPARE(klassenfarbe_rgb(Klassenfarbe::Gruen), 0x00FF00u);
    QCOMPARE(klassenfarbe_rgb(Klassenfarbe::Gelb), 0xFFFF00u);

    const auto andere = klassen_der_matte(t.dm, 1, QStringLiteral("02"));
    QCOMPARE(andere->size(), 1);
    // A class without any fights gives an empty count text instead of "0 / 0".
    QCOMPARE(andere->at(0).zahlen(), QString());  // no fights: no counts
}

void TestHallenanzeige::blaettern_data()
{
    QTest::addColumn<int>("matten");
    QTest::addColumn<QStringList>("seiten");  // keys of each page, "|" between pages
    // Seven mats make pages of four panels: 01–04, then 05–07, then paging wraps to the first
    // page. Thirteen mats take four pages before wrapping; six use three panels.
    QTest::newRow("7 matten") << 7
                              << QStringList{QStringLiteral("01 02 03 04"), QStringLiteral("05 06 07"),
                                             QStringLiteral("01 02 03 04"), QStringLiteral("05 06 07")};
    QTest::newRow("13 matten") << 13
                               << QStringList{QStringLiteral("01 02 03 04"), QStringLiteral("05 06 07 08"),
                                              QStringLiteral("09 10 11 12"), QStringLiteral("13"),
                                              QStringLiteral("01 02 03 04")};
    QTest::newRow("6 matten") << 6
                              << QStringList{QStringLiteral("01 02 03"), QStringLiteral("04 05 06"),
                                             QStringLiteral("01 02 03")};
}

void TestHallenanzeige::blaettern()
{
    QFETCH(int, matten);
    QFETCH(QStringList, seiten);
    KV_TESTDB(t);
    t.wettkampf(1);
    matten_anlegen(t, matten);
    Mattenbelegung b(t.dm, 1);
    for (const QString& erwartet : seiten) {
        // Each call moves one page forward; after the last page it starts again at the first.
        const auto s = b.naechste_seite();
        QVERIFY(s);
        QCOMPARE(s->panels, ::panels_pro_seite(matten));
        QVERIFY(!s->neu_ausgelegt);
        QCOMPARE(schluessel(*s).join(QLatin1Char(' ')), erwartet);
        // The page's first mat carries its TPBEZ name, built in matten_anlegen from its numeric
        // key.
        QCOMPARE(s->matten.first().bezeichnung, QStringLiteral("Matte %1").arg(s->matten.first().schluessel.toInt()));
    }
}

void TestHallenanzeige::panelzahl_aendert_sich()
{
    KV_TESTDB(t);
    t.wettkampf(1);
    matten_anlegen(t, 7);
    Mattenbelegung b(t.dm, 1);
    QCOMPARE(schluessel(*b.naechste_seite()).join(QLatin1Char(' ')), QStringLiteral("01 02 03 04"));
    // A mat locked: six are left, three panels, paging restarts from the first mat.
    t.ausfuehren(Sql("update tabpos set TPWERT = 1 where TPTAB = 'Matten' and TPKEY = '07'"));
    const auto s = b.naechste_seite();
    // A change in the number of usable mats is reported through neu_ausgelegt and restarts the
    // paging.
    QVERIFY(s->neu_ausgelegt);
    QCOMPARE(s->panels, 3);
    QCOMPARE(schluessel(*s).join(QLatin1Char(' ')), QStringLiteral("01 02 03"));
}

void TestHallenanzeige::ueberschrift_und_offline()
{
    KV_TESTDB(t);
    t.wettkampf(1, QStringLiteral("Bezirksturnier"));
    matten_anlegen(t, 7);
    bool erreichbar = true;
    // The third argument is the reachability check; the test flips `erreichbar` to stand for a
    // lost connection.
    Mattenbelegung b(t.dm, 1, [&] { return erreichbar; });
    // The shipped info text is locked (TPWERT 1): the competition's name.
    QCOMPARE(*b.naechste_ueberschrift(), QStringLiteral("Bezirksturnier"));
    // Two unlocked info texts, 020 and 030, which the headline then cycles through in key order.
    t.ausfuehren(Sql("insert into tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) values "
                     "('000', 'Infotexte', '020', 'Willkommen', 0), ('000', 'Infotexte', '030', 'Pause 12 Uhr', 0)"));
    QCOMPARE(*b.naechste_ueberschrift(), QStringLiteral("Willkommen"));
    QCOMPARE(*b.naechste_ueberschrift(), QStringLiteral("Pause 12 Uhr"));
    QCOMPARE(*b.naechste_ueberschrift(), QStringLiteral("Willkommen"));
    // With seven mats the first page holds four.
    QCOMPARE(b.naechste_seite()->matten.size(), 4);

    // Offline: the headline key becomes "Offline", the page stays.
    erreichbar = false;
    // While the check fails, a tick reports offline and returns no page. The last mat stays "04",
    // so paging can go on from there.
    Mattenbelegung::Takt aus = b.takt();
    QVERIFY(!aus.online);
    QVERIFY(!aus.seite);
    QCOMPARE(b.letzter_infotext(), QStringLiteral("Offline"));
    QCOMPARE(b.letzte_matte(), QStringLiteral("04"));
    erreichbar = true;
    // The next key after "Offline": none (digits sort first), so the first again.
    Mattenbelegung::Takt eins = b.takt();
    QVERIFY(eins.online);
    QCOMPARE(eins.ueberschrift, QStringLiteral("Willkommen"));
    QVERIFY(!eins.seite);  // the page turns from the second successful refresh on
    Mattenbelegung::Takt zwei = b.takt();
    QCOMPARE(zwei.ueberschrift, QStringLiteral("Pause 12 Uhr"));
    QVERIFY(zwei.seite);
    // Paging resumes after mat 04, the last one shown before going offline.
    QCOMPARE(schluessel(*zwei.seite).join(QLatin1Char(' ')), QStringLiteral("05 06 07"));
}

QTEST_GUILESS_MAIN(TestHallenanzeige)
#include "tst_hallenanzeige.moc"
