// What the hall pages say to a judoka and a coach, on both engines: the
// mat's fight length and the estimated begin (a scripted day with fights of
// known lengths on two mats), the next fight after every result of a pool and
// of a KO class with repechage, a withdrawn participant, the club page and
// the call-up boards.

#include "lists/fortschreibung.h"
#include "lists/kampfzeiten.h"
#include "scoreboard/aufrufdaten.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/teilnehmerseite.h"
#include "tests/lists/druck_testhilfe.h"
#include "tests/support/testdatenbank.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString AK = QStringLiteral("U18 m");
const QString KO = QStringLiteral("-60");    // KODT32, 16 participants, on mat M1
const QString POOL = QStringLiteral("-66");  // JGJ05, 5 participants, on mat M2

qint64 um(const char* zeit)
{
    return QDateTime(QDate(2026, 3, 15), QTime::fromString(QString::fromLatin1(zeit), QStringLiteral("HH:mm:ss")))
        .toSecsSinceEpoch();
}

// The clock of the fight times while a test runs.
class Tagesuhr {
public:
    Tagesuhr() { setze_kampfzeit_uhr([this] { return jetzt; }); }
    ~Tagesuhr() { setze_kampfzeit_uhr({}); }
    Tagesuhr(const Tagesuhr&) = delete;
    Tagesuhr& operator=(const Tagesuhr&) = delete;
    qint64 jetzt = um("08:00:00");
};

void matte_zuordnen(TestDatenbank& t, const QString& matte, const QString& gewk, int aktiv = 1)
{
    t.ausfuehren(Sql("update gew_klassen set GKSTAT = 4, GKMATT = ? where GKWKNR = 1 and GKAKID = ? and GKGEWK = ?",
                     {matte, AK, gewk}));
    t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBTXT2, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                     "values (1, ?, ?, ?, ?, '', ?)",
                     {matte, QStringLiteral("Matte ") + matte.mid(1), AK, gewk, aktiv}));
}

// The hall of the tests: the KO class on M1, the pool on M2.
void zwei_matten(TestDatenbank& t)
{
    turnierklasse(t, AK, KO, 16);
    t.gewichtsklasse(AK, POOL, 2);
    for (int i = 0; i < 5; ++i) {
        const QStringList name = turniername(40 + i).split(QStringLiteral(", "));
        t.starter(name.at(0), name.at(1), AK, POOL, 1 + i % 3, 2008);
    }
    QVERIFY(liste_erzeugen(t.dm, AK, KO, QStringLiteral("KODT32")));
    QVERIFY(liste_erzeugen(t.dm, AK, POOL, QStringLiteral("JGJ05")));
    matte_zuordnen(t, QStringLiteral("M1"), KO);
    matte_zuordnen(t, QStringLiteral("M2"), POOL);
}

struct Kampf {
    QString gewk;
    int lpos = 0, blau = 0, weis = 0, stat = 0, sort = 0;
};

// The fights the board of `matte` calls, in its order.
QList<Kampf> folge(TestDatenbank& t, const QString& matte, const QString& gewk)
{
    QList<Kampf> l;
    const auto f = aufruffolge(t.dm, 1, Aufrufer{matte, QString()}, AK, gewk, QString());
    if (!f)
        return l;
    for (const QSqlRecord& r : *f)
        l.append({gewk, r.value(QStringLiteral("WLLPOS")).toInt(), r.value(QStringLiteral("WLBLAU")).toInt(),
                  r.value(QStringLiteral("WLWEIS")).toInt(), r.value(QStringLiteral("WLSTAT")).toInt(),
                  r.value(QStringLiteral("WLSORT")).toInt()});
    return l;
}

// Enters the result of the mat's next fight at the clock's time: blue wins
// unless `weiss`. The winner's start number.
int entscheiden(TestDatenbank& t, const Kampf& k, bool weiss = false)
{
    Fortschreibung f(t.dm);
    const int sieger = weiss ? k.weis : k.blau;
    const int verlierer = weiss ? k.blau : k.weis;
    if (f.kampf_eintragen(AK, k.gewk, k.lpos, sieger, verlierer, QStringLiteral("10"), QStringLiteral("2:30"),
                          QString(), false)
        != Schreibergebnis::Geschrieben)
        return 0;
    return sieger;
}

// The page of `stnr` as the hall reads it at the moment of `lage`.
Teilnehmerseite seite(TestDatenbank& t, Kampfplaetze& lage, int stnr)
{
    const auto s = teilnehmerseite_lesen(t.dm, 1, stnr, lage);
    return s ? *s : Teilnehmerseite{};
}

Teilnehmerseite seite(TestDatenbank& t, int stnr, qint64 jetzt)
{
    Kampfplaetze lage(t.dm, 1, jetzt);
    return seite(t, lage, stnr);
}

QList<int> teilnehmer(TestDatenbank& t, const QString& gewk)
{
    QList<int> l;
    auto q = t.dm.abfrage(Sql("select STSTNR from starter where STWKNR = 1 and STAKID = ? and STGEWK = ? order by STSTNR",
                              {AK, gewk}));
    while (q && q->next())
        l << q->value(0).toInt();
    return l;
}

// The participant's pending fights as the list holds them, in call order.
QList<int> anstehend_in_liste(TestDatenbank& t, int stnr)
{
    QList<int> l;
    auto q = t.dm.abfrage(Sql("select WLLPOS from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT in (0, 1) "
                              "and (WLBLAU = ? or WLWEIS = ?) order by WLSORT, WLLPOS",
                              {stnr, stnr}));
    while (q && q->next())
        l << q->value(0).toInt();
    return l;
}

QString platz_in_liste(TestDatenbank& t, int stnr)
{
    return t.dm.wert(Sql("select STPLTZ from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toString().trimmed();
}

// The fight of the template that takes the occupant of `pos`.
int nimmt(TestDatenbank& t, const QString& ltyp, int pos)
{
    const auto v = t.dm.wert(Sql("select min(LDLPOS) from listdef where LDLTYP = ? and (LDBLAU = ? or LDWEIS = ?)",
                                 {ltyp, pos, pos}));
    return v && !v->isNull() ? v->toInt() : 0;
}

int verlierercode(TestDatenbank& t, const QString& ltyp, int lpos)
{
    return t.dm.wert(Sql("select LDVERL from listdef where LDLTYP = ? and LDLPOS = ?", {ltyp, lpos}))->toInt();
}

// "ca. HH:MM" for a fight `vor` fights down the mat: now for the fight on
// the mat, `naechster` for the one after it, one `dauer` more for each further.
std::function<QString(int)> zeiten(qint64 jetzt, qint64 naechster, int dauer)
{
    return [=](int vor) {
        const qint64 beginn = vor == 0 ? jetzt : naechster + qint64(vor - 1) * dauer;
        return QStringLiteral("ca. ") + QDateTime::fromSecsSinceEpoch((beginn + 30) / 60 * 60).toString(QStringLiteral("HH:mm"));
    };
}

// Every participant of `gewk` with a pending fight: his page's next fight is
// his first in the list, on `matte`, where the mat's call order puts it, and
// begins at `beginn(vor)`.
void naechste_pruefen(TestDatenbank& t, const QString& matte, const QString& gewk, qint64 jetzt,
                      const std::function<QString(int)>& beginn)
{
    QList<int> reihe;
    for (const Kampf& k : folge(t, matte, gewk))
        reihe << k.lpos;
    int geprueft = 0;
    Kampfplaetze lage(t.dm, 1, jetzt);
    for (const int stnr : teilnehmer(t, gewk)) {
        const QList<int> offen = anstehend_in_liste(t, stnr);
        if (offen.isEmpty())
            continue;
        const Teilnehmerseite s = seite(t, lage, stnr);
        QCOMPARE(s.stand, Teilnehmerstand::Kaempft);
        const Judokakampf& n = s.anstehend.first();
        QCOMPARE(n.nr, offen.first());
        QCOMPARE(n.platz.matte, matte);
        const int vor = int(reihe.indexOf(n.nr));
        if (vor < 0)
            continue;  // not called yet: its opponent is still to come
        QCOMPARE(n.platz.vor, vor);
        QCOMPARE(beginn_text(n.platz.beginn), beginn(vor));
        ++geprueft;
    }
    QVERIFY(geprueft >= 2);
}

} // namespace

class TstJudokaseite : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void kampfdauer_data();
    void kampfdauer();
    void beginn_data();
    void beginn();
    void geschaetzter_tag();
    void pool_nach_jedem_ergebnis();
    void ko_nach_jedem_ergebnis();
    void gestrichener_teilnehmer();
    void klasse_ohne_matte();
    void vereinsseite();
    void aufruftafeln();
};

void TstJudokaseite::kampfdauer_data()
{
    QTest::addColumn<QList<qint64>>("enden");
    QTest::addColumn<QList<int>>("dauern");
    QTest::addColumn<int>("erwartet");  // -1: none
    QTest::newRow("nichts gesehen") << QList<qint64>{} << QList<int>{} << -1;
    QTest::newRow("ein kampf vom pult") << QList<qint64>{1000} << QList<int>{0} << -1;
    QTest::newRow("ein kampf von der tafel") << QList<qint64>{1000} << QList<int>{200} << 200;
    QTest::newRow("abstaende") << QList<qint64>{1000, 1240, 1480} << QList<int>{0, 0, 0} << 240;
    QTest::newRow("ungeordnet") << QList<qint64>{1480, 1000, 1240} << QList<int>{0, 0, 0} << 240;
    QTest::newRow("pause zaehlt nicht") << QList<qint64>{1000, 1300, 4000, 4300} << QList<int>{0, 0, 0, 0} << 300;
    QTest::newRow("nach der pause die tafelzeit") << QList<qint64>{1000, 1300, 4000} << QList<int>{0, 0, 180} << 240;
    QTest::newRow("erster mit tafelzeit") << QList<qint64>{1000, 1240} << QList<int>{210, 0} << 225;
    QTest::newRow("tafelzeit ueber der pause") << QList<qint64>{5000} << QList<int>{pause_s + 1} << -1;
}

void TstJudokaseite::kampfdauer()
{
    QFETCH(QList<qint64>, enden);
    QFETCH(QList<int>, dauern);
    QFETCH(int, erwartet);
    QList<Kampfende> l;
    for (qsizetype i = 0; i < enden.size(); ++i)
        l.append({enden.at(i), dauern.at(i)});
    QCOMPARE(::kampfdauer(l).value_or(-1), erwartet);
}

void TstJudokaseite::beginn_data()
{
    QTest::addColumn<int>("dauer");  // -1: none
    QTest::addColumn<qint64>("letztes");
    QTest::addColumn<qint64>("jetzt");
    QTest::addColumn<int>("vor");
    QTest::addColumn<QString>("text");
    QTest::newRow("ohne dauer") << -1 << um("09:00:00") << um("09:01:00") << 2 << "—";
    QTest::newRow("jetzt dran") << 300 << um("09:00:00") << um("09:01:00") << 0 << "ca. 09:01";
    QTest::newRow("nach dem laufenden") << 300 << um("09:00:00") << um("09:01:00") << 1 << "ca. 09:05";
    QTest::newRow("drei davor") << 300 << um("09:00:00") << um("09:01:00") << 3 << "ca. 09:15";
    QTest::newRow("laufender ueberzieht") << 300 << um("09:00:00") << um("09:07:00") << 3 << "ca. 09:17";
    QTest::newRow("auf die minute gerundet") << 330 << um("09:13:00") << um("09:14:00") << 3 << "ca. 09:30";
    QTest::newRow("noch nicht aufgerufen") << 300 << um("09:00:00") << um("09:01:00") << -1 << "—";
}

void TstJudokaseite::beginn()
{
    QFETCH(int, dauer);
    QFETCH(qint64, letztes);
    QFETCH(qint64, jetzt);
    QFETCH(int, vor);
    QFETCH(QString, text);
    Mattentakt takt;
    if (dauer > 0)
        takt.dauer = dauer;
    takt.letztes_ende = letztes;
    QCOMPARE(beginn_text(beginn_schaetzen(takt, jetzt, vor)), text);
}

// A morning on two mats: M1 (the KO) one fight every 4 minutes with a break,
// its first fight held by a board for 3:30; M2 (the pool) every 5:30, typed
// in at the desk. Each participant's next fight stands where the mat's call
// order puts it, and its begin is estimated from its own mat only.
void TstJudokaseite::geschaetzter_tag()
{
    KV_TESTDB(t);
    zwei_matten(t);
    Tagesuhr uhr;
    const auto keine = [](int) { return QStringLiteral("—"); };

    // before any fight: the places on the mats, no time
    naechste_pruefen(t, QStringLiteral("M1"), KO, um("08:55:00"), keine);
    naechste_pruefen(t, QStringLiteral("M2"), POOL, um("08:55:00"), keine);
    if (QTest::currentTestFailed())
        return;

    // M1's first fight: a board took it at 08:56:30
    const Kampf erster = folge(t, QStringLiteral("M1"), KO).first();
    t.ausfuehren(Sql("insert into kampf_reservierung (KRWKNR, KRAKID, KRGEWK, KRLPOS, KRMATT, KRINST, KRDATU, KRZEIT) "
                     "values (1, ?, ?, ?, 'M1', 'gegangen', 20260315, 85630)",
                     {AK, KO, erster.lpos}));
    const QList<std::pair<const char*, QString>> tag = {
        {"09:00:00", QStringLiteral("M1")}, {"09:02:00", QStringLiteral("M2")}, {"09:04:00", QStringLiteral("M1")},
        {"09:07:30", QStringLiteral("M2")}, {"09:08:00", QStringLiteral("M1")}, {"09:13:00", QStringLiteral("M2")},
        {"09:40:00", QStringLiteral("M1")}, {"09:44:00", QStringLiteral("M1")}};
    for (const auto& [zeit, matte] : tag) {
        uhr.jetzt = um(zeit);
        QVERIFY(entscheiden(t, folge(t, matte, matte == QLatin1String("M1") ? KO : POOL).first()) > 0);
        t.ausfuehren(Sql("delete from kampf_reservierung"));
        if (QByteArray(zeit) == "09:02:00") {
            // M2 has one result typed in: no length yet; M1 knows its board's 3:30
            naechste_pruefen(t, QStringLiteral("M2"), POOL, um("09:03:00"), keine);
            naechste_pruefen(t, QStringLiteral("M1"), KO, um("09:03:00"), zeiten(um("09:03:00"), um("09:03:30"), 210));
        }
        if (QTest::currentTestFailed())
            return;
    }
    // M2: 5:30 a fight, last result 09:13:00
    naechste_pruefen(t, QStringLiteral("M2"), POOL, um("09:14:00"), zeiten(um("09:14:00"), um("09:18:30"), 330));
    // M1: 3:30, 4:00, 4:00, (break), 4:00 -> 3:53, last result 09:44:00
    naechste_pruefen(t, QStringLiteral("M1"), KO, um("09:45:00"), zeiten(um("09:45:00"), um("09:47:53"), 233));
    // the running fight overruns: the next ones move with the clock
    naechste_pruefen(t, QStringLiteral("M1"), KO, um("09:50:00"), zeiten(um("09:50:00"), um("09:50:00"), 233));
    const auto m1 = mattentakt_lesen(t.dm, 1, QStringLiteral("M1"), um("09:45:00"));
    QVERIFY(m1);
    QCOMPARE(m1->dauer.value_or(-1), 233);
    QCOMPARE(m1->letztes_ende, um("09:44:00"));
    // the next day starts without a length
    const auto morgen = mattentakt_lesen(t.dm, 1, QStringLiteral("M1"), um("09:45:00") + 24 * 3600);
    QVERIFY(morgen && !morgen->dauer);
    // a cancelled result counts for nothing
    const auto m2 = mattentakt_lesen(t.dm, 1, QStringLiteral("M2"), um("09:45:00"));
    QCOMPARE(m2->dauer.value_or(-1), 330);
    t.ausfuehren(Sql("update wk_liste set WLSTAT = 1 where WLWKNR = 1 and WLGEWK = ? and WLLPOS in "
                     "(select KZLPOS from kampf_zeiten where KZGEWK = ? and KZENDE = ?)",
                     {POOL, POOL, um("09:13:00")}));
    const auto ohne = mattentakt_lesen(t.dm, 1, QStringLiteral("M2"), um("09:45:00"));
    QCOMPARE(ohne->letztes_ende, um("09:07:30"));
    QCOMPARE(ohne->dauer.value_or(-1), 330);
}

// After every result of the all-play-all list each participant's page names
// his first pending fight with the opponent, counts his decided fights, and
// at the end his place.
void TstJudokaseite::pool_nach_jedem_ergebnis()
{
    KV_TESTDB(t);
    zwei_matten(t);
    Tagesuhr uhr;
    const QList<int> starter = teilnehmer(t, POOL);
    QMap<int, int> entschieden;
    int platziert = 0;
    for (int runde = 0; runde < 10; ++runde) {
        uhr.jetzt = um("09:00:00") + runde * 300;
        const QList<Kampf> f = folge(t, QStringLiteral("M2"), POOL);
        QCOMPARE(f.size(), 10 - runde);
        // the lower start number wins: the table ranks without a tie
        const int sieger = entscheiden(t, f.first(), f.first().weis < f.first().blau);
        QVERIFY(sieger > 0);
        ++entschieden[f.first().blau];
        ++entschieden[f.first().weis];
        Kampfplaetze lage(t.dm, 1, uhr.jetzt + 10);
        for (const int stnr : starter) {
            const Teilnehmerseite s = seite(t, lage, stnr);
            QVERIFY(s.gefunden);
            QCOMPARE(s.kaempfe.size(), entschieden.value(stnr));
            const QList<int> offen = anstehend_in_liste(t, stnr);
            if (!offen.isEmpty()) {
                QCOMPARE(s.stand, Teilnehmerstand::Kaempft);
                QCOMPARE(s.anstehend.size(), offen.size());
                QCOMPARE(s.anstehend.first().nr, offen.first());
                QVERIFY(!s.anstehend.first().gegner.isEmpty());
                QCOMPARE(s.anstehend.first().platz.matte, QStringLiteral("M2"));
            } else if (platz_in_liste(t, stnr).isEmpty()) {
                // all his fights are done; the table (or a tie-break) gives his place
                QCOMPARE(s.stand, Teilnehmerstand::Wartet);
            } else {
                QCOMPARE(runde, 9);
                QCOMPARE(s.stand, Teilnehmerstand::Platziert);
                QCOMPARE(s.platz, platz_in_liste(t, stnr));
                ++platziert;
            }
        }
        const Teilnehmerseite gewinner = seite(t, lage, sieger);
        QCOMPARE(gewinner.kaempfe.size(), entschieden.value(sieger));
        bool gefunden = false;
        for (const Judokakampf& k : gewinner.kaempfe)
            gefunden |= k.nr == f.first().lpos && k.gewonnen;
        QVERIFY(gefunden);
    }
    QCOMPARE(platziert, 5);
}

// A KO with double repechage, 16 in 32 slots (the first round goes by byes):
// after every result the winner's page names the fight the template sends
// him to (or his place), the loser's the fight his loser slot feeds (or his
// place); a loser of the main round waits while his conqueror can still
// bring him into the repechage, and whoever the page calls eliminated never
// fights again.
void TstJudokaseite::ko_nach_jedem_ergebnis()
{
    KV_TESTDB(t);
    zwei_matten(t);
    Tagesuhr uhr;
    const QString ltyp = QStringLiteral("KODT32");
    QSet<int> ausgeschieden;
    int ergebnisse = 0;
    for (;;) {
        const QList<Kampf> f = folge(t, QStringLiteral("M1"), KO);
        if (f.isEmpty())
            break;
        const Kampf k = f.first();
        uhr.jetzt = um("09:00:00") + ergebnisse++ * 240;
        QVERIFY2(!ausgeschieden.contains(k.blau) && !ausgeschieden.contains(k.weis),
                 qPrintable(QStringLiteral("Kampf %1").arg(k.lpos)));
        const bool weiss = k.lpos % 4 == 3;
        const int sieger = entscheiden(t, k, weiss);
        const int verlierer = weiss ? k.blau : k.weis;
        QVERIFY(sieger > 0);

        Kampfplaetze lage(t.dm, 1, uhr.jetzt + 10);
        const Teilnehmerseite w = seite(t, lage, sieger);
        const int weiter = nimmt(t, ltyp, k.lpos);
        if (weiter > 0) {
            QCOMPARE(w.stand, Teilnehmerstand::Kaempft);
            QCOMPARE(w.anstehend.first().nr, weiter);
            QCOMPARE(w.anstehend.first().platz.matte, QStringLiteral("M1"));
        } else {
            QCOMPARE(w.stand, Teilnehmerstand::Platziert);
            QCOMPARE(w.platz, platz_in_liste(t, sieger));
        }
        QVERIFY(w.kaempfe.last().gewonnen);
        QCOMPARE(w.kaempfe.last().nr, k.lpos);

        const Teilnehmerseite l = seite(t, lage, verlierer);
        QVERIFY(!l.kaempfe.last().gewonnen);
        const int code = verlierercode(t, ltyp, k.lpos);
        if (code / 1000 == 9) {
            QCOMPARE(l.stand, Teilnehmerstand::Platziert);
            QCOMPARE(l.platz, platz_in_liste(t, verlierer));
        } else if (code / 1000 == 2 || code / 1000 == 8) {
            // a loser slot or, from a quarter-final, the repechage's last slot
            QCOMPARE(l.stand, Teilnehmerstand::Kaempft);
            QCOMPARE(l.anstehend.first().nr, anstehend_in_liste(t, verlierer).first());
            QVERIFY(l.anstehend.first().gegner.isEmpty() || l.anstehend.first().platz.vor >= 0);
        } else {
            QVERIFY(l.stand == Teilnehmerstand::Wartet || l.stand == Teilnehmerstand::Ausgeschieden);
            // in the main round the conqueror is alive: the repechage may come
            if (k.lpos < 25)
                QCOMPARE(l.stand, Teilnehmerstand::Wartet);
        }
        // everyone's page agrees with the list
        for (const int stnr : teilnehmer(t, KO)) {
            const Teilnehmerseite s = seite(t, lage, stnr);
            const QList<int> offen = anstehend_in_liste(t, stnr);
            QCOMPARE(s.stand == Teilnehmerstand::Kaempft, !offen.isEmpty());
            if (s.stand == Teilnehmerstand::Ausgeschieden)
                ausgeschieden.insert(stnr);
            if (!offen.isEmpty())
                QCOMPARE(s.anstehend.first().nr, offen.first());
        }
    }
    // second round, quarter-finals, one real fight per repechage group (its
    // first slot holds the bye of the first round), semi-finals, repechage
    // finals, fights for third place, final
    QCOMPARE(ergebnisse, 8 + 4 + 4 + 2 + 2 + 2 + 1);
    // the day is over: eight places, everyone else out
    int platziert = 0;
    Kampfplaetze abends(t.dm, 1, um("12:00:00"));
    for (const int stnr : teilnehmer(t, KO)) {
        const Teilnehmerseite s = seite(t, abends, stnr);
        if (s.stand == Teilnehmerstand::Platziert)
            ++platziert;
        else
            QCOMPARE(s.stand, Teilnehmerstand::Ausgeschieden);
    }
    QCOMPARE(platziert, 8);
    QCOMPARE(ausgeschieden.size(), 8);
}

// A withdrawn participant's page says so and names no fight; the opponent's
// fight against him is decided without a fight and shows as printed.
void TstJudokaseite::gestrichener_teilnehmer()
{
    KV_TESTDB(t);
    zwei_matten(t);
    Tagesuhr uhr;
    uhr.jetzt = um("09:00:00");
    const Kampf erster = folge(t, QStringLiteral("M2"), POOL).first();
    QVERIFY(entscheiden(t, erster) > 0);
    const int gestrichen = erster.weis;
    t.ausfuehren(Sql("update starter set STSTAT = 1 where STWKNR = 1 and STSTNR = ?", {gestrichen}));
    Fortschreibung f(t.dm);
    QVERIFY(f.auto_kampf(AK, POOL));

    const Teilnehmerseite s = seite(t, gestrichen, um("09:05:00"));
    QCOMPARE(s.stand, Teilnehmerstand::Gestrichen);
    QVERIFY(s.anstehend.isEmpty());
    // his fought fight and the three given away
    QCOMPARE(s.kaempfe.size(), 4);
    QVERIFY(!s.kaempfe.first().gewonnen);
    QCOMPARE(s.kaempfe.first().wertung, QStringLiteral("10"));
    for (const int stnr : teilnehmer(t, POOL)) {
        if (stnr == gestrichen || stnr == erster.blau)
            continue;
        const Teilnehmerseite g = seite(t, stnr, um("09:05:00"));
        bool gegen_ihn = false;
        for (const Judokakampf& k : g.kaempfe)
            if (k.gegner == s.name) {
                gegen_ihn = true;
                QVERIFY(k.gewonnen);
                QCOMPARE(k.wertung, QStringLiteral("**"));
                QCOMPARE(k.zeit, QStringLiteral("***"));
            }
        QVERIFY(gegen_ihn);
        for (const Judokakampf& k : g.anstehend)
            QVERIFY(k.gegner != s.name);
    }
    // nobody is shown as called against him on the mat
    for (const Kampf& k : folge(t, QStringLiteral("M2"), POOL))
        QVERIFY(k.blau != gestrichen && k.weis != gestrichen);
}

// A class no active mat assignment holds: its mat from the class, not called, no time.
void TstJudokaseite::klasse_ohne_matte()
{
    KV_TESTDB(t);
    zwei_matten(t);
    t.ausfuehren(Sql("update matten_belegung set MBAKTV = 0 where MBMATT = 'M2'"));
    const int stnr = teilnehmer(t, POOL).first();
    const Teilnehmerseite s = seite(t, stnr, um("09:00:00"));
    QCOMPARE(s.stand, Teilnehmerstand::Kaempft);
    QCOMPARE(s.anstehend.first().platz.matte, QStringLiteral("M2"));
    QCOMPARE(s.anstehend.first().platz.vor, -1);
    QVERIFY(!s.anstehend.first().platz.beginn);
    // without any list the class has none to show
    t.ausfuehren(Sql("delete from wk_liste where WLGEWK = ?", {POOL}));
    QCOMPARE(seite(t, stnr, um("09:00:00")).stand, Teilnehmerstand::OhneListe);
    QVERIFY(!seite(t, 99999, um("09:00:00")).gefunden);
}

// The club page: every participant of the club, who fights next first, the
// withdrawn last.
void TstJudokaseite::vereinsseite()
{
    KV_TESTDB(t);
    zwei_matten(t);
    Tagesuhr uhr;
    for (const char* zeit : {"09:00:00", "09:04:00"}) {
        uhr.jetzt = um(zeit);
        QVERIFY(entscheiden(t, folge(t, QStringLiteral("M2"), POOL).first()) > 0);
    }
    // club 2 has members in both classes
    Kampfplaetze plaetze(t.dm, 1, um("09:05:00"));
    const auto v = vereinsseite_lesen(t.dm, 1, 2, plaetze);
    QVERIFY(v && v->gefunden);
    QCOMPARE(v->name, turnierverein(1));
    const int mitglieder = t.dm.wert(Sql("select count(*) from starter where STWKNR = 1 and STLOS = 2"))->toInt();
    QCOMPARE(v->teilnehmer.size(), mitglieder);
    QVERIFY(mitglieder >= 4);
    qint64 bisher = 0;
    bool ohne_zeit = false;
    for (const Teilnehmerseite& s : v->teilnehmer) {
        QCOMPARE(s.los, 2);
        if (s.stand != Teilnehmerstand::Kaempft)
            continue;
        const auto beginn = s.anstehend.first().platz.beginn;
        if (!beginn) {
            ohne_zeit = true;
            continue;
        }
        QVERIFY2(!ohne_zeit, "Kämpfe mit Zeit kommen zuerst");
        QVERIFY(*beginn >= bisher);
        bisher = *beginn;
    }
    QVERIFY(bisher > 0);  // M2 has a length: its fighters have times
    QVERIFY(ohne_zeit);   // M1 has none yet

    t.ausfuehren(Sql("update starter set STSTAT = 1 where STWKNR = 1 and STSTNR = ?", {v->teilnehmer.first().stnr}));
    Kampfplaetze neu(t.dm, 1, um("09:05:00"));
    const auto danach = vereinsseite_lesen(t.dm, 1, 2, neu);
    QCOMPARE(danach->teilnehmer.last().stnr, v->teilnehmer.first().stnr);
    QCOMPARE(danach->teilnehmer.last().stand, Teilnehmerstand::Gestrichen);
    QVERIFY(!vereinsseite_lesen(t.dm, 1, 77, neu)->gefunden);
}

// The call-up boards call what the mats' boards will load: the fight on the
// mat and the next two; an inactive mat calls nothing.
void TstJudokaseite::aufruftafeln()
{
    KV_TESTDB(t);
    zwei_matten(t);
    t.ausfuehren(Sql("insert into matten_belegung (MBWKNR, MBMATT, MBTXT2, MBAKID, MBGEWK, MBAKTV) "
                     "values (1, 'M3', 'Aufwärmen', ?, ?, 0)",
                     {AK, POOL}));
    const auto matten = aufruf_matten(t.dm, 1);
    QVERIFY(matten);
    QCOMPARE(matten->size(), 3);
    for (const Aufrufmatte& m : *matten) {
        if (m.matte == QLatin1String("M3")) {
            QVERIFY(!m.aktiv);
            QCOMPARE(m.bezeichnung, QStringLiteral("Aufwärmen"));
            QVERIFY(m.kaempfe.isEmpty());
            continue;
        }
        const QList<Kampf> f = folge(t, m.matte, m.gewk);
        QCOMPARE(m.kaempfe.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(m.kaempfe.at(i).nr, f.at(i).lpos);
            QCOMPARE(m.kaempfe.at(i).gewk, m.gewk);
            QVERIFY(!m.kaempfe.at(i).name_b.isEmpty() && !m.kaempfe.at(i).name_w.isEmpty());
        }
    }
    QCOMPARE(matten->at(0).bezeichnung, QStringLiteral("Matte 1"));
}

QTEST_GUILESS_MAIN(TstJudokaseite)
#include "tst_judokaseite.moc"
