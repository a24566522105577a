// Fight progression: results, byes, withdrawals, loser slots, repechage,
// best of three, tie-break lists, table places and cancellations.
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "tests/lists/listen_testhilfe.h"

#include <QTest>

namespace {

// Every test works in this one age and weight class.
const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

// A knock-out of four: 1 and 2 are the semi-finals, 3 the final.
const QList<Vorlagenkampf> ko4{{1, 1001, 1002}, {2, 1003, 1004}, {3, 1, 2, 9001, 9002}};
// A knock-out of eight without places.
const QList<Vorlagenkampf> ko8{{1, 1001, 1002}, {2, 1003, 1004}, {3, 1005, 1006}, {4, 1007, 1008},
                               {5, 1, 2},       {6, 3, 4},       {7, 5, 6, 9001, 9002}};
// Fights 3, 11 and 19 lead one participant to a quarter-final win (19, code
// 8100); group 1 has three slots (the highest white reference below 2500 is
// 2403).
const QList<Vorlagenkampf> ko_trost{{3, 1001, 1002},        {11, 3, 1003},  {19, 11, 1004, 0, 8100},
                                    {20, 2101, 2102},       {21, 20, 2103}, {22, 2401, 2403}};

// Couples the test database with the start numbers of the class it creates; zeile reads one list
// row of that class, status writes STSTAT of a participant in the current competition.
struct Turnier {
    TestDatenbank& t;
    QList<int> nr;  // start numbers in creation order

    explicit Turnier(TestDatenbank& db, int teilnehmer)
        : t(db)
        , nr(klasse_anlegen(db, AK, GK, teilnehmer))
    {
    }
    Zeilenwerte zeile(int lpos) { return zeile_lesen(t.dm, AK, GK, lpos); }
    void status(int stnr, int wert)
    {
        t.ausfuehren(Sql("update starter set STSTAT = ? where STWKNR = ? and STSTNR = ?", {wert, t.lw.wknr(), stnr}));
    }
};

// Enters the result of a pending fight: blue or white wins.
bool entscheiden(Fortschreibung& f, Tdm& dm, int lpos, bool blau, const QString& wertung = QStringLiteral("10"))
{
    // Only a pending fight (status 1) with both sides known is decided; anything else returns
    // false without writing, so a test can tell a fight that was never ready.
    const Zeilenwerte z = zeile_lesen(dm, AK, GK, lpos);
    if (z.stat != 1 || !z.blau || !z.weis)
        return false;
    // The chosen side is passed as winner, the other as loser, with a fixed time "2:00"; true only
    // when the result was written.
    return f.kampf_eintragen(AK, GK, lpos, blau ? *z.blau : *z.weis, blau ? *z.weis : *z.blau, wertung,
                             QStringLiteral("2:00"), QString(), false)
        == Schreibergebnis::Geschrieben;
}

// Cancels a decided fight as a window showing the list as it stands does.
bool stornieren(Fortschreibung& f, Tdm& dm, int lpos)
{
    const Zeilenwerte z = zeile_lesen(dm, AK, GK, lpos);
    // Passes the row's current winner and fighters, an absent side as -1, as the state the caller
    // believes the list to be in.
    return f.kampf_stornieren(AK, GK, lpos, z.stnr, z.blau.value_or(-1), z.weis.value_or(-1))
        == Schreibergebnis::Geschrieben;
}

// Every fight that is "anstehend" has both fighters.
QString anstehend_ohne_kaempfer(Tdm& dm)
{
    // Positions below 1000 are fights; a pending one with a side that is NULL or negative is what
    // this looks for.
    auto q = dm.abfrage(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLLPOS < 1000 and WLSTAT = 1 "
                            "and (WLBLAU is null or WLWEIS is null or WLBLAU < 0 or WLWEIS < 0)",
                            {dm.werte().wknr()}));
    QStringList lpos;
    while (q && q->next())
        lpos << q->value(0).toString();
    // Comma-joined positions; an empty text means no such fight.
    return lpos.join(QLatin1Char(','));
}

} // namespace

class TstFortschreibung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void platz_text_data()
    {
        QTest::addColumn<int>("platz");
        QTest::addColumn<QString>("text");
        // 0 gives no text; 3 and 4 are the two third places 3.1 and 3.2, 5 and 6 give 5.1 and 5.2,
        // and 8 gives 7.2.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("1.");
        QTest::newRow("2") << 2 << QStringLiteral("2.");
        QTest::newRow("3") << 3 << QStringLiteral("3.1");
        QTest::newRow("4") << 4 << QStringLiteral("3.2");
        QTest::newRow("5") << 5 << QStringLiteral("5.1");
        QTest::newRow("6") << 6 << QStringLiteral("5.2");
        QTest::newRow("8") << 8 << QStringLiteral("7.2");
    }
    void platz_text()
    {
        QFETCH(int, platz);
        QFETCH(QString, text);
        QCOMPARE(Fortschreibung::platz_text(platz), text);
    }

    void kampf_status_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("noch offen");
        QTest::newRow("1") << 1 << QStringLiteral("anstehend");
        QTest::newRow("5") << 5 << QStringLiteral("entschieden");
        // A status without a text comes back as its number.
        QTest::newRow("9") << 9 << QStringLiteral("9");
    }
    void kampf_status()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QCOMPARE(Fortschreibung::kampf_status(status), text);
    }

    // A bye on white decides the fight at once; the next fight takes its winner.
    void freilos_entscheidet_kampf()
    {
        KV_TESTDB(t);
        // With three participants in a knock-out of four, slot 1004 holds a bye, so fight 2 is
        // decided at once by auto_kampf.
        Turnier w(t, 3);
        vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));

        const Zeilenwerte z = w.zeile(2);
        QCOMPARE(z.stat, 5);
        QCOMPARE(z.stnr, w.nr[2]);
        // The walkover gets wertung "10", time "0:00" and the remark "kampflos", with del 0.
        QCOMPARE(z.wrtg, QStringLiteral("10"));
        QCOMPARE(z.zeit, QStringLiteral("0:00"));
        QCOMPARE(z.text, QStringLiteral("kampflos"));
        QCOMPARE(z.del, 0);
        QCOMPARE(w.zeile(1).stat, 1);
        // Template fight 3 takes its blue from fight 1 and its white from fight 2, so only white
        // is known and the final stays at status 0.
        QCOMPARE(w.zeile(3).weis, w.nr[2]);
        QCOMPARE(w.zeile(3).blau, -1);
        QCOMPARE(w.zeile(3).stat, 0);
        QCOMPARE(t.meldungen.nummern(), QList<int>());
    }

    // Two byes give a fight won by nobody (0); the next fight sees a bye.
    void zwei_freilose()
    {
        KV_TESTDB(t);
        // With two participants fight 2 has two byes: status 5 with winner 0, and 0 moves on to
        // the final's white.
        Turnier w(t, 2);
        vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        QCOMPARE(w.zeile(2).stat, 5);
        QCOMPARE(w.zeile(2).stnr, 0);
        QCOMPARE(w.zeile(3).weis, 0);
        QCOMPARE(w.zeile(3).stat, 0);

        // White of fight 1 wins; the final against the bye is then decided straight away, giving
        // nr[1] place 1 and the semi-final loser none, since ko4 places only the final.
        QVERIFY(entscheiden(f, t.dm, 1, false));
        // the final against the bye is decided with the result, places follow
        QCOMPARE(w.zeile(3).stat, 5);
        QCOMPARE(w.zeile(3).stnr, w.nr[1]);
        QCOMPARE(platz_von(t.dm, w.nr[1]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, w.nr[0]), QString());
    }

    void streichung_data()
    {
        QTest::addColumn<int>("status_blau");
        QTest::addColumn<int>("status_weiss");
        QTest::addColumn<bool>("blau_gewinnt");
        QTest::addColumn<QString>("bemerkung");
        // Status 0 is a participant in competition; the remark names the loser's status, and the
        // unknown status 3 leaves it ending after "war ".
        QTest::newRow("weiss verletzt") << 0 << 11 << true << QStringLiteral("Verlierer war verletzt");
        QTest::newRow("blau disqualifiziert") << 12 << 0 << false << QStringLiteral("Verlierer war disqualifiziert");
        QTest::newRow("beide gleich: blau") << 11 << 11 << true << QStringLiteral("Verlierer war verletzt");
        // With 12 against 11 the lower status wins, so white takes the fight.
        QTest::newRow("niedrigerer Status gewinnt") << 12 << 11 << false << QStringLiteral("Verlierer war disqualifiziert");
        QTest::newRow("Schlüssel unbekannt") << 0 << 3 << true << QStringLiteral("Verlierer war ");
    }
    void streichung()
    {
        QFETCH(int, status_blau);
        QFETCH(int, status_weiss);
        QFETCH(bool, blau_gewinnt);
        QFETCH(QString, bemerkung);
        KV_TESTDB(t);
        Turnier w(t, 4);
        vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
        w.status(w.nr[0], status_blau);
        w.status(w.nr[1], status_weiss);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));

        const Zeilenwerte z = w.zeile(1);
        QCOMPARE(z.stat, 5);
        // auto_kampf decides fight 1 as a walkover with del 1, and its winner moves into the
        // final's blue.
        QCOMPARE(z.stnr, blau_gewinnt ? w.nr[0] : w.nr[1]);
        QCOMPARE(z.text, bemerkung);
        QCOMPARE(z.del, 1);
        QCOMPARE(w.zeile(3).blau, z.stnr);
        const NameWertung nw = f.get_name_wrtg(AK, GK, 1);
        // Such a walkover reads with wertung "**" and time "***"; names come as "Name<i>, V<i>"
        // from klasse_anlegen.
        QCOMPARE(nw.wertung, QStringLiteral("**"));
        QCOMPARE(nw.zeit, QStringLiteral("***"));
        QCOMPARE(nw.name, blau_gewinnt ? QStringLiteral("Name1, V1") : QStringLiteral("Name2, V2"));
        QCOMPARE(w.zeile(2).stat, 1);  // nobody withdrawn there

        // back in the competition and the walkover cancelled: the fight is
        // pending again without the walkover's flag
        w.status(w.nr[0], 0);
        w.status(w.nr[1], 0);
        QVERIFY(stornieren(f, t.dm, 1));
        QCOMPARE(w.zeile(1).stat, 1);
        QCOMPARE(w.zeile(1).del, 0);
        QCOMPARE(w.zeile(1).text, QString());
    }

    void trostrunde_data()
    {
        // Each index picks a participant for slots 1001 to 1004, -1 a bye (start number 0).
        QTest::addColumn<QList<int>>("startplaetze");  // indexes into the participants, -1 = bye
        QTest::addColumn<QList<int>>("gruppe");  // expected 2101, 2102, 2103, index or -1 = bye (0)
        // X = participant 0 wins everything he fights
        QTest::newRow("drei Siege") << QList<int>{0, 1, 2, 3} << QList<int>{1, 2, 3};
        // Fight 3 is won against the bye, so 2101 holds the bye (0).
        QTest::newRow("Sieg gegen Freilos") << QList<int>{0, -1, 2, 3} << QList<int>{-1, 2, 3};
        // Participant 1 beats 4 in fight 3, then loses to X in 11, X beats 3 in 19: two victims
        // fill 2102 and 2103, and 2101 gets a bye.
        QTest::newRow("nur zwei Siege") << QList<int>{1, 4, 0, 3} << QList<int>{-1, 1, 3};
    }
    // The quarter-final winner's victims fill the repechage group, the latest
    // in the highest slot; cancelling the quarter-final empties the group.
    void trostrunde()
    {
        QFETCH(QList<int>, startplaetze);
        QFETCH(QList<int>, gruppe);
        KV_TESTDB(t);
        Turnier w(t, 5);
        vorlage_anlegen(t, QStringLiteral("KOTR"), 4, 0, 0, 3, ko_trost);
        QList<int> belegung;
        for (int i : startplaetze)
            belegung << (i < 0 ? 0 : w.nr[i]);
        liste_anlegen(t, AK, GK, QStringLiteral("KOTR"), belegung);
        const int x = w.nr[0];
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        for (int lpos : {3, 11, 19}) {
            const Zeilenwerte z = w.zeile(lpos);
            if (z.stat == 1) {
                // Where X fights he wins; otherwise the side with the lower start number wins.
                const bool x_blau = z.blau == x || (z.weis != x && z.blau < z.weis);
                QVERIFY(entscheiden(f, t.dm, lpos, x_blau));
            }
        }
        // X must have won the quarter-final, fight 19, which carries code 8100.
        QCOMPARE(w.zeile(19).stnr, x);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.zeile(2101 + i).stnr, gruppe[i] < 0 ? 0 : w.nr[gruppe[i]]);
        // The second group's first slot stays untouched at -1.
        QCOMPARE(w.zeile(2201).stnr, -1);

        // Cancelling the quarter-final sets all three group slots back to -1, and fights 20 and 21
        // lose their fighters and return to status 0.
        QVERIFY(stornieren(f, t.dm, 19));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.zeile(2101 + i).stnr, -1);
        for (int lpos : {20, 21}) {
            QCOMPARE(w.zeile(lpos).stat, 0);
            QCOMPARE(w.zeile(lpos).stnr, -1);
        }
        QCOMPARE(w.zeile(20).blau, -1);
        QCOMPARE(w.zeile(20).weis, -1);
        QCOMPARE(anstehend_ohne_kaempfer(t.dm), QString());
        QCOMPARE(w.zeile(19).stat, 1);
    }

    // KODT128 with the two participants in fight 1 (fixed list places 1 and
    // 65): the three empty quarters fill only their own groups, with byes,
    // so the loser of fight 1 still finds his repechage and his place; and
    // cancelling fight 1 and entering it again gives the same list.
    void trostrunde_leere_viertel()
    {
        KV_TESTDB(t);
        Turnier w(t, 2);
        const int a = w.nr[0];
        const int b = w.nr[1];
        // STSETZ fixes the list places: a to place 1 and b to place 65, so list generation puts
        // both into fight 1.
        t.ausfuehren(Sql("update starter set STSETZ = 1 where STSTNR = ?", {a}));
        t.ausfuehren(Sql("update starter set STSETZ = 65 where STSTNR = ?", {b}));
        QString ltyp = QStringLiteral("KODT128");
        QVERIFY(Listenerzeugung(t.dm).schreiben_liste(AK, GK, ltyp, false));
        QCOMPARE(w.zeile(1).blau, a);
        QCOMPARE(w.zeile(1).weis, b);
        // groups 2 to 4 are byes, group 1 waits for its quarter-final
        for (int g = 1; g <= 4; ++g)
            for (int slot = 1; slot <= 5; ++slot)
                QCOMPARE(w.zeile(2000 + 100 * g + slot).stnr, g == 1 ? -1 : 0);
        // Fight 125 is not open yet while group 1 waits.
        QCOMPARE(w.zeile(125).stat, 0);

        Fortschreibung f(t.dm);
        // a wins fight 1 and is carried through fight 121; b, the loser, goes into 2101 and wins
        // fight 125 without a fight.
        QVERIFY(entscheiden(f, t.dm, 1, true));
        QCOMPARE(w.zeile(121).stnr, a);
        QCOMPARE(w.zeile(2101).stnr, b);
        QCOMPARE(w.zeile(125).stnr, b);
        QCOMPARE(w.zeile(125).text, QStringLiteral("kampflos"));
        // After this one result no fight in the list is left undecided.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT < 5")), 0);
        QCOMPARE(platz_von(t.dm, a), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, b), QStringLiteral("3.1"));

        // Snapshot of the whole list, to show that cancelling and entering fight 1 again restores
        // it exactly.
        const QStringList vorher = listenzustand(t.dm, AK, GK);
        QVERIFY(stornieren(f, t.dm, 1));
        QCOMPARE(platz_von(t.dm, b), QString());
        QVERIFY(entscheiden(f, t.dm, 1, true));
        QCOMPARE(listenzustand(t.dm, AK, GK), vorher);
    }

    // Cancelling a semi-final cancels the final its winner reached, clears
    // that side and the places of the final.
    void storno_halbfinale()
    {
        KV_TESTDB(t);
        Turnier w(t, 4);
        vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        // Both semi-finals go to blue, the final to white, so nr[2] is first and nr[0] second.
        QVERIFY(entscheiden(f, t.dm, 1, true));
        QVERIFY(entscheiden(f, t.dm, 2, true));
        QVERIFY(entscheiden(f, t.dm, 3, false));
        QCOMPARE(platz_von(t.dm, w.nr[2]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, w.nr[0]), QStringLiteral("2."));

        // storno_kampf runs without the stored-state check of stornieren.
        QVERIFY(f.storno_kampf(AK, GK, 1));
        QCOMPARE(w.zeile(1).stat, 1);
        QCOMPARE(w.zeile(1).stnr, -1);
        // The cancelled semi-final keeps its fighters, while the final loses only the side fed
        // from it.
        QCOMPARE(w.zeile(1).blau, w.nr[0]);
        QCOMPARE(w.zeile(3).stnr, -1);
        QCOMPARE(w.zeile(3).blau, -1);
        QCOMPARE(w.zeile(3).weis, w.nr[2]);
        QCOMPARE(w.zeile(3).wrtg, QString());
        QCOMPARE(platz_von(t.dm, w.nr[2]), QString());
        QCOMPARE(platz_von(t.dm, w.nr[0]), QString());
        // Fight 2 stays decided.
        QCOMPARE(w.zeile(2).stat, 5);
        // With one side known the final remains at status 0 after auto_kampf.
        QVERIFY(f.auto_kampf(AK, GK));
        QCOMPARE(w.zeile(3).stat, 0);
    }

    // Cancelling a result leaves no fight "anstehend" without fighters, even
    // where the cancellation runs on through fights never filled.
    void storno_laesst_keinen_leeren_kampf_anstehen()
    {
        KV_TESTDB(t);
        Turnier w(t, 8);
        vorlage_anlegen(t, QStringLiteral("KOT8"), 8, 0, 0, 0, ko8);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT8"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        // Snapshot before any result, compared after the cancellation.
        const QStringList vorher = listenzustand(t.dm, AK, GK);
        QVERIFY(entscheiden(f, t.dm, 1, true));
        QCOMPARE(w.zeile(5).blau, w.nr[0]);

        QVERIFY(f.storno_kampf(AK, GK, 1));
        QCOMPARE(anstehend_ohne_kaempfer(t.dm), QString());
        // Fight 5 lost the blue it got from fight 1, and the cancellation runs on to fight 7,
        // which was never filled, leaving both at status 0.
        QCOMPARE(w.zeile(5).stat, 0);
        QCOMPARE(w.zeile(5).blau, -1);
        QCOMPARE(w.zeile(7).stat, 0);
        QCOMPARE(w.zeile(7).blau, -1);
        QVERIFY(f.auto_kampf(AK, GK));
        // as before the result; a side never filled (NULL) now reads -1, open as well
        const auto offen_gleich = [](QStringList zustand) {
            // listenzustand shows a NULL side as "|NULL"; mapping it to "|-1" lets a never-filled
            // side compare equal to one cleared by the cancellation.
            return zustand.replaceInStrings(QStringLiteral("|NULL"), QStringLiteral("|-1"));
        };
        QCOMPARE(offen_gleich(listenzustand(t.dm, AK, GK)), offen_gleich(vorher));
        QCOMPARE(w.zeile(1).stat, 1);
    }

    // Tie-break "down": 1 and 2 fight for place 1, the loser meets 3.
    void stichkampf_down()
    {
        KV_TESTDB(t);
        Turnier w(t, 3);
        liste_anlegen(t, AK, GK, QStringLiteral("STICHDOWN"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.istStichkampfliste(AK, GK));
        QVERIFY(f.auto_kampf(AK, GK));
        // Fight 2 waits with the third participant on blue for fight 1's loser.
        QCOMPARE(w.zeile(2).blau, w.nr[2]);
        QCOMPARE(w.zeile(2).weis, -1);
        QCOMPARE(w.zeile(2).stat, 0);

        QVERIFY(entscheiden(f, t.dm, 1, true));
        QCOMPARE(platz_von(t.dm, w.nr[0]), QStringLiteral("1."));
        // The loser of fight 1 is written to 2001 and to fight 2's white, which makes fight 2
        // pending.
        QCOMPARE(w.zeile(2001).stnr, w.nr[1]);
        QCOMPARE(w.zeile(2).weis, w.nr[1]);
        QCOMPARE(w.zeile(2).stat, 1);

        QVERIFY(f.storno_kampf(AK, GK, 1));
        QCOMPARE(w.zeile(2001).stnr, -1);
        QCOMPARE(w.zeile(2).weis, -1);
        QCOMPARE(w.zeile(2).stnr, -1);
        QCOMPARE(platz_von(t.dm, w.nr[0]), QString());

        // White wins fight 1 this time, so nr[1] is first; nr[2] then beats nr[0] in fight 2 for
        // place 2 and nr[0] ends third.
        QVERIFY(entscheiden(f, t.dm, 1, false));
        QVERIFY(entscheiden(f, t.dm, 2, true));
        QCOMPARE(platz_von(t.dm, w.nr[1]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, w.nr[2]), QStringLiteral("2."));
        QCOMPARE(platz_von(t.dm, w.nr[0]), QStringLiteral("3.1"));
    }

    void stichkampf_up()
    {
        KV_TESTDB(t);
        Turnier w(t, 3);
        liste_anlegen(t, AK, GK, QStringLiteral("STICHUP"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        // In "up" the loser of fight 1 is third at once, and fight 2 puts fight 1's winner against
        // the third participant for place 1.
        QVERIFY(entscheiden(f, t.dm, 1, true));
        QCOMPARE(platz_von(t.dm, w.nr[1]), QStringLiteral("3.1"));
        QCOMPARE(w.zeile(2).blau, w.nr[0]);
        QCOMPARE(w.zeile(2).weis, w.nr[2]);
        QVERIFY(entscheiden(f, t.dm, 2, false));
        QCOMPARE(platz_von(t.dm, w.nr[2]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, w.nr[0]), QStringLiteral("2."));
    }

    void bestof3_data()
    {
        QTest::addColumn<QList<bool>>("blau_siegt");  // results of fights 1, 2 (and 3)
        QTest::addColumn<int>("storno");
        // nr[0] wins fights 1 and 2 on blue; the second row is the same for nr[1] on white; the
        // third is a 2:1 for nr[1].
        QTest::newRow("2:0, Storno Kampf 1") << QList<bool>{true, true} << 1;
        QTest::newRow("2:0, Storno Kampf 2") << QList<bool>{false, false} << 2;
        QTest::newRow("2:1, Storno Kampf 3") << QList<bool>{true, false, false} << 3;
    }
    // Two wins end a best of three: the open fight is closed without a
    // winner and the places are written; a cancellation opens it again.
    void bestof3()
    {
        QFETCH(QList<bool>, blau_siegt);
        QFETCH(int, storno);
        KV_TESTDB(t);
        Turnier w(t, 2);
        liste_anlegen(t, AK, GK, QStringLiteral("BESTOF3"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        for (int lpos = 1; lpos <= 3; ++lpos)
            QCOMPARE(w.zeile(lpos).stat, 1);

        for (int i = 0; i < blau_siegt.size(); ++i) {
            // No place before the deciding fight.
            QCOMPARE(platz_von(t.dm, w.nr[0]), QString());
            QVERIFY(entscheiden(f, t.dm, i + 1, blau_siegt[i]));
        }
        // The last fight entered decides: blue means nr[0], white nr[1].
        const int sieger = blau_siegt.last() ? 0 : 1;
        QCOMPARE(w.zeile(3).stat, 5);
        QCOMPARE(platz_von(t.dm, w.nr[sieger]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, w.nr[1 - sieger]), QStringLiteral("2."));
        // Message 310 is reported here just as in the other tests that write places.
        QVERIFY(t.meldungen.nummern().contains(310));
        // After 2:0 fight 3 is closed as status 5 without winner (-1) and without wertung.
        if (blau_siegt.size() == 2) {
            QCOMPARE(w.zeile(3).stnr, -1);
            QCOMPARE(w.zeile(3).wrtg, QString());
        }

        // Whichever fight is cancelled, it and fight 3 are pending again and both places are
        // cleared.
        QVERIFY(stornieren(f, t.dm, storno));
        QCOMPARE(w.zeile(3).stat, 1);
        QCOMPARE(w.zeile(storno).stat, 1);
        QCOMPARE(platz_von(t.dm, w.nr[0]), QString());
        QCOMPARE(platz_von(t.dm, w.nr[1]), QString());
    }

    void jeder_gegen_jeden_data()
    {
        QTest::addColumn<bool>("kreis");
        QTest::newRow("Siege 2, 1, 0") << false;
        QTest::newRow("jeder ein Sieg") << true;
    }
    // Places appear only after the last fight and only without equal wins.
    void jeder_gegen_jeden()
    {
        QFETCH(bool, kreis);
        KV_TESTDB(t);
        Turnier w(t, 3);
        liste_anlegen(t, AK, GK, QStringLiteral("JGJ03"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        for (int lpos = 1; lpos <= 3; ++lpos) {
            for (int nr : w.nr)
                QCOMPARE(platz_von(t.dm, nr), QString());
            const Zeilenwerte z = w.zeile(lpos);
            // Blue's and white's index in nr choose the winner below.
            const int b = int(w.nr.indexOf(*z.blau));
            const int ws = int(w.nr.indexOf(*z.weis));
            // in a circle, i beats i + 1 (mod 3)
            const bool blau = kreis ? (b + 1) % 3 == ws : b < ws;
            QVERIFY(entscheiden(f, t.dm, lpos, blau));
        }
        if (kreis) {
            // Equal wins bring 3011 and no places; distinct wins bring 310 and places 1 to 3, the
            // third without sub-number.
            QCOMPARE(t.meldungen.letzte_nummer(), 3011);
            for (int nr : w.nr)
                QCOMPARE(platz_von(t.dm, nr), QString());
        } else {
            QCOMPARE(t.meldungen.letzte_nummer(), 310);
            QCOMPARE(platz_von(t.dm, w.nr[0]), QStringLiteral("1."));
            QCOMPARE(platz_von(t.dm, w.nr[1]), QStringLiteral("2."));
            QCOMPARE(platz_von(t.dm, w.nr[2]), QStringLiteral("3."));
        }
        // Exactly one of the two over the whole test, so neither appears before the last fight.
        QCOMPARE(t.meldungen.nummern().count(310) + t.meldungen.nummern().count(3011), 1);
    }

    void pool_storno_data()
    {
        QTest::addColumn<int>("storno");
        QTest::newRow("erster Poolkampf") << 1;
        QTest::newRow("letzter Poolkampf") << 12;
    }
    // Cancelling a pool fight drops the pool places and empties the fights
    // after the pools.
    void pool_storno()
    {
        QFETCH(int, storno);
        KV_TESTDB(t);
        Turnier w(t, 8);
        liste_anlegen(t, AK, GK, QStringLiteral("POOL8"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        for (int lpos = 1; lpos <= 12; ++lpos) {
            const Zeilenwerte z = w.zeile(lpos);
            // The lower start number wins each pool fight.
            QVERIFY(entscheiden(f, t.dm, lpos, *z.blau < *z.weis));  // the lower slot wins
        }
        QCOMPARE(t.meldungen.letzte_nummer(), 310);
        // pool A = odd slots: participants 0, 2, 4, 6; pool B: 1, 3, 5, 7
        QCOMPARE(w.zeile(5101).stnr, w.nr[0]);
        QCOMPARE(w.zeile(5102).stnr, w.nr[2]);
        QCOMPARE(w.zeile(5201).stnr, w.nr[1]);
        QCOMPARE(w.zeile(5204).stnr, w.nr[7]);
        // Fight 13 puts first of pool A against second of pool B, fight 14 second of A against
        // first of B.
        QCOMPARE(w.zeile(13).blau, w.nr[0]);
        QCOMPARE(w.zeile(13).weis, w.nr[3]);
        QCOMPARE(w.zeile(14).blau, w.nr[2]);
        QCOMPARE(w.zeile(14).weis, w.nr[1]);
        // Blue wins 13 to 15, so nr[0] is first and nr[2] second.
        for (int lpos = 13; lpos <= 15; ++lpos)
            QVERIFY(entscheiden(f, t.dm, lpos, true));
        QCOMPARE(platz_von(t.dm, w.nr[0]), QStringLiteral("1."));
        QCOMPARE(platz_von(t.dm, w.nr[2]), QStringLiteral("2."));

        QVERIFY(f.storno_kampf(AK, GK, storno));
        QCOMPARE(w.zeile(storno).stat, 1);
        // All pool places read -2, the value zeile_lesen gives for position 9 in
        // ergebnis_ohne_zeile_oder_vorlage, where no row exists.
        for (int lpos : {5101, 5102, 5103, 5104, 5201, 5202, 5203, 5204})
            QCOMPARE(w.zeile(lpos).stnr, -2);
        for (int lpos = 13; lpos <= 15; ++lpos) {
            const Zeilenwerte z = w.zeile(lpos);
            QCOMPARE(z.stnr, -1);
            QCOMPARE(z.blau, -1);
            QCOMPARE(z.weis, -1);
            QCOMPARE(z.stat, 0);
        }
        for (int nr : w.nr)
            QCOMPARE(platz_von(t.dm, nr), QString());

        // the same result again: pools and places come back
        const Zeilenwerte z = w.zeile(storno);
        // The same result again rebuilds the pools, and fight 13 is pending once more.
        QVERIFY(entscheiden(f, t.dm, storno, *z.blau < *z.weis));
        QCOMPARE(w.zeile(5101).stnr, w.nr[0]);
        QCOMPARE(w.zeile(13).stat, 1);
    }

    void pool_mit_einem_data()
    {
        QTest::addColumn<QList<int>>("plaetze");  // fixed list places of the participants
        QTest::addColumn<QStringList>("erwartet");  // places of the participants in this order
        // pool A: participants 0, 1, 2; pool B: participant 3 alone, who
        // loses the semi-final against the second of pool A
        QTest::newRow("Pool B mit einem") << QList<int>{1, 3, 5, 2} << QStringList{"1.", "2.", "", "3.2"};
        // pool B empty: the first two of pool A meet in the final
        QTest::newRow("Pool B leer") << QList<int>{1, 3, 5, 7} << QStringList{"1.", "2.", "", ""};
    }
    // Fixed list places leave a pool with one participant or none: the
    // places it cannot fill are byes, and the list still finishes.
    void pool_mit_einem()
    {
        QFETCH(QList<int>, plaetze);
        QFETCH(QStringList, erwartet);
        KV_TESTDB(t);
        Turnier w(t, 4);
        for (int i = 0; i < 4; ++i)
            t.ausfuehren(Sql("update starter set STSETZ = ? where STSTNR = ?", {plaetze[i], w.nr[i]}));
        QString ltyp = QStringLiteral("POOL8");
        QVERIFY(Listenerzeugung(t.dm).schreiben_liste(AK, GK, ltyp, false));
        Fortschreibung f(t.dm);
        // Decides the lowest pending fight, the participant earlier in nr winning, until none is
        // left; 20 rounds bound the loop.
        for (int runde = 0; runde < 20; ++runde) {
            const auto lpos = t.dm.wert(Sql("select min(WLLPOS) from wk_liste where WLWKNR = 1 and WLLPOS < 1000 "
                                            "and WLSTAT = 1"));
            // min over no rows gives NULL, ending the loop once nothing is pending.
            if (!lpos || lpos->isNull())
                break;
            const Zeilenwerte z = w.zeile(lpos->toInt());
            QVERIFY(entscheiden(f, t.dm, lpos->toInt(), w.nr.indexOf(*z.blau) < w.nr.indexOf(*z.weis)));
        }
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT < 5")), 0);
        QStringList ist;
        for (int nr : w.nr)
            ist << platz_von(t.dm, nr);
        QCOMPARE(ist, erwartet);
    }

    // A position without a row reads as -1: the fight taking it stays open.
    void position_ohne_zeile()
    {
        KV_TESTDB(t);
        Turnier w(t, 3);
        vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
        // Unlike freilos_entscheidet_kampf, where slot 1004 holds a bye and decides fight 2, here
        // the row is gone.
        t.ausfuehren(Sql("delete from wk_liste where WLLPOS = 1004"));
        Fortschreibung f(t.dm);
        // A missing row reads as -1, so fight 2 keeps white -1 and stays at status 0.
        QCOMPARE(f.get_stnr(AK, GK, 1004), -1);
        QCOMPARE(f.get_stnr(AK, GK, 1003), w.nr[2]);
        QVERIFY(f.auto_kampf(AK, GK));
        QCOMPARE(w.zeile(2).stat, 0);
        QCOMPARE(w.zeile(2).blau, w.nr[2]);
        QCOMPARE(w.zeile(2).weis, -1);
    }

    void ungueltige_liste_data()
    {
        QTest::addColumn<bool>("zwei_typen");
        QTest::newRow("keine Liste") << false;
        QTest::newRow("zwei Listentypen") << true;
    }
    void ungueltige_liste()
    {
        QFETCH(bool, zwei_typen);
        KV_TESTDB(t);
        Turnier w(t, 3);
        if (zwei_typen) {
            vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
            liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
            // A single slot row with another list type is enough to make the list invalid.
            t.ausfuehren(Sql("update wk_liste set WLLTYP = 'JGJ03' where WLLPOS = 1001"));
        }
        const QStringList vorher = listenzustand(t.dm, AK, GK);
        Fortschreibung f(t.dm);
        // auto_kampf refuses with 31045 and leaves the list exactly as it was.
        QVERIFY(!f.auto_kampf(AK, GK));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31045});
        QCOMPARE(listenzustand(t.dm, AK, GK), vorher);
    }

    // A result for a position without a row (3005) or without a template
    // row (3006) is refused.
    void ergebnis_ohne_zeile_oder_vorlage()
    {
        KV_TESTDB(t);
        Turnier w(t, 4);
        vorlage_anlegen(t, QStringLiteral("KOT4"), 4, 0, 0, 0, ko4);
        liste_anlegen(t, AK, GK, QStringLiteral("KOT4"), w.nr);
        Fortschreibung f(t.dm);
        // Position 9 is not in the list: refused with 3005, and no row appears (-2).
        QVERIFY(!f.schreibe_kampf(AK, GK, 9, w.nr[0], w.nr[1], QStringLiteral("10"), QStringLiteral("1:00"), QString(), false));
        QCOMPARE(t.meldungen.nummern(), QList<int>{3005});
        QCOMPARE(w.zeile(9).stnr, -2);

        t.meldungen.leeren();
        // A hand-made row at position 9 with no template row behind it.
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT) "
                         "values (1, 'U18', '-60', 'KOT4', 9, -1, 1)"));
        QVERIFY(!f.schreibe_kampf(AK, GK, 9, w.nr[0], w.nr[1], QStringLiteral("10"), QStringLiteral("1:00"), QString(), false));
        QCOMPARE(t.meldungen.nummern(), QList<int>{3006});
        // Refused with 3006, while the hand-made row ends with winner nr[0] and status 5.
        QCOMPARE(w.zeile(9).stnr, w.nr[0]);
        QCOMPARE(w.zeile(9).stat, 5);
    }

    // A repechage group whose first slot no fight takes: cancelling the
    // quarter-final runs into a position without a row.
    void trostrunde_ohne_ersten_kampf()
    {
        KV_TESTDB(t);
        Turnier w(t, 2);
        // Fight 1 carries code 8100 like the quarter-final of ko_trost, and fight 2 takes slot
        // 2101 on blue.
        vorlage_anlegen(t, QStringLiteral("KOTX"), 2, 0, 0, 1, {{1, 1001, 1002, 0, 8100}, {2, 2101, 2401}});
        liste_anlegen(t, AK, GK, QStringLiteral("KOTX"), w.nr);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        QVERIFY(entscheiden(f, t.dm, 1, true));
        QCOMPARE(w.zeile(2101).stnr, w.nr[1]);
        // The template now points fight 2 at 2102, which has no row, so no fight takes 2101; a new
        // instance is used after the change.
        t.ausfuehren(Sql("update listdef set LDBLAU = 2102 where LDLTYP = 'KOTX' and LDLPOS = 2"));
        t.meldungen.leeren();
        Fortschreibung neu(t.dm);
        // The cancellation reports failure with 3005 among its messages, while fight 1 is pending
        // again and 2101 is back at -1.
        QVERIFY(!neu.storno_kampf(AK, GK, 1));
        QVERIFY(t.meldungen.nummern().contains(3005));
        QCOMPARE(w.zeile(1).stat, 1);
        QCOMPARE(w.zeile(2101).stnr, -1);
    }

    void leser()
    {
        KV_TESTDB(t);
        Turnier w(t, 8);
        liste_anlegen(t, AK, GK, QStringLiteral("POOL8"), w.nr);
        // nr[7] is withdrawn with status 11 before auto_kampf, so his first pool fight becomes a
        // walkover.
        w.status(w.nr[7], 11);
        Fortschreibung f(t.dm);
        QVERIFY(f.auto_kampf(AK, GK));
        QVERIFY(!f.istStichkampfliste(AK, GK));
        QVERIFY(!f.istStichkampfliste(AK, QStringLiteral("-66")));

        const NameVerein nv = f.get_name_verein(AK, GK, 1002);
        QCOMPARE(nv.name, QStringLiteral("Name2, V2"));
        // The club reads as club and association joined by "/".
        QCOMPARE(nv.verein, QStringLiteral("Verein 2/NJV"));
        QVERIFY(f.get_name_verein_stnr(w.nr[0]).gefunden);
        QVERIFY(!f.get_name_verein_stnr(999).gefunden);
        // A fight not yet decided gives no name.
        QCOMPARE(f.get_name_verein(AK, GK, 1).name, QString());  // fight 1 not decided

        // Wertung "07" is counted as 7 points: plus for the winner, minus for the loser.
        QVERIFY(entscheiden(f, t.dm, 1, true, QStringLiteral("07")));
        const NameWertung nw = f.get_name_wrtg(AK, GK, 1);
        QCOMPARE(nw.name, QStringLiteral("Name1, V1"));
        QCOMPARE(nw.wertung, QStringLiteral("07"));
        QCOMPARE(nw.zeit, QStringLiteral("2:00"));
        QCOMPARE(f.get_name_wrtg(AK, GK, 0).name, QString());
        QCOMPARE(f.get_name_wrtg(AK, GK, 2).wertung, QString());

        const Ergebnisse sieger = f.lesen_ergebnisse(w.nr[0], 12);
        QCOMPARE(sieger.siege, 1);
        QCOMPARE(sieger.plus, 7);
        QCOMPARE(sieger.minus, 0);
        const Ergebnisse verlierer = f.lesen_ergebnisse(w.nr[2], 12);
        QCOMPARE(verlierer.siege, 0);
        QCOMPARE(verlierer.minus, 7);
        // a walkover against a withdrawn participant counts as a win
        QCOMPARE(f.get_status_starter(w.nr[7]), 11);
        QCOMPARE(f.get_status_starter(999), 0);
        // nr[1]'s one win comes from the walkover against the withdrawn nr[7].
        QCOMPARE(f.lesen_ergebnisse(w.nr[1], 12).siege, 1);

        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT) "
                         "values (1, 'U18', '-60', 'POOL8', 5102, ?, 9)", {w.nr[2]}));
        // The hand-made status 9 row at 5102 makes nr[2] second of a pool, read with 'P'.
        QCOMPARE(f.lese_platz(w.nr[2], QLatin1Char('P')), QStringLiteral("2."));
        QCOMPARE(f.lese_platz(w.nr[0], QLatin1Char('P')), QString());
        // Place 4 written for nr[0] reads back with 'E' as "3.2", the same text as platz_text(4).
        QVERIFY(f.schreibe_platz(w.nr[0], 4));
        QCOMPARE(f.lese_platz(w.nr[0], QLatin1Char('E')), QStringLiteral("3.2"));
        QCOMPARE(f.get_stnr(AK, GK, 5102), w.nr[2]);
    }
};

QTEST_GUILESS_MAIN(TstFortschreibung)
#include "tst_fortschreibung.moc"
