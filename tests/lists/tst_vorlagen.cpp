// Checks every installed list template against the rules the fight
// progression relies on: references exist and come first, codes are valid,
// loser slots and repechage groups fit, places are awarded once, KO lists end
// with the fights for third place and the final, consecutive starting slots
// are spread over the bracket, and a whole tournament can be played through.

#include "tests/support/testdatenbank.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <optional>

namespace {

// One listdef row. References: 1–999 an earlier fight's winner, 1001 up to 1000 + LKMAXT a
// starting slot, 2001–2999 a loser or repechage slot, 51xx and 52xx a pool place. Codes: 9xxx
// place xxx, 2xxx a loser slot, 8g00 repechage group g, 0 nothing.
struct Def {
    int pos = 0, blau = 0, weiss = 0, sieg = 0, verl = 0;
    QString text;
};

// A listkopf header together with its fights keyed by position.
struct Vorlage {
    QString typ, bez;
    int maxt = 0, sort = 0, tabk = 0, pool = 0, trpo = 0;
    QMap<int, Def> kaempfe;

    // types with the four repechage groups
    bool hat_gruppen() const { return typ.startsWith(QLatin1String("KO")); }
    // True for both KO with repechage and double KO.
    bool ist_ko() const { return hat_gruppen() || typ.startsWith(QLatin1String("DOPPELKO")); }
    // 0 for a template without fights.
    int letzter() const { return kaempfe.isEmpty() ? 0 : kaempfe.lastKey(); }
    // With LKMAXT 8 that is 1001 to 1008.
    bool ist_slot(int ref) const { return ref > 1000 && ref <= 1000 + maxt; }
};

// Exactly the types keine_unbekannten_typen expects in the database.
const QStringList alle_typen{
    QStringLiteral("JGJ01"), QStringLiteral("JGJ02"), QStringLiteral("JGJ03"), QStringLiteral("JGJ04"),
    QStringLiteral("JGJ05"), QStringLiteral("JGJ06"), QStringLiteral("POOL8"), QStringLiteral("DOPPELKO16"),
    QStringLiteral("DOPPELKO32"), QStringLiteral("DOPPELKO64"), QStringLiteral("KODT32"), QStringLiteral("KODT64"),
    QStringLiteral("KODT128"), QStringLiteral("BESTOF3"), QStringLiteral("STICHUP"), QStringLiteral("STICHDOWN")};

const QStringList ko_typen{QStringLiteral("DOPPELKO16"), QStringLiteral("DOPPELKO32"), QStringLiteral("DOPPELKO64"),
                           QStringLiteral("KODT32"), QStringLiteral("KODT64"), QStringLiteral("KODT128")};

// Empty when the header is missing or a query fails; a template with a header but no fights loads
// with an empty map.
std::optional<Vorlage> laden(Tdm& dm, const QString& typ)
{
    auto kopf = dm.abfrage(Sql("select LKLBEZ, LKMAXT, LKSORT, LKTABK, LKPOOL, LKTRPO from listkopf where LKLTYP = ?",
                               {typ}));
    if (!kopf || !kopf->next())
        return std::nullopt;
    Vorlage v;
    v.typ = typ;
    v.bez = kopf->value(0).toString();
    v.maxt = kopf->value(1).toInt();
    v.sort = kopf->value(2).toInt();
    v.tabk = kopf->value(3).toInt();
    v.pool = kopf->value(4).toInt();
    v.trpo = kopf->value(5).toInt();
    auto def = dm.abfrage(Sql("select LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT from listdef where LDLTYP = ? "
                              "order by LDLPOS", {typ}));
    if (!def)
        return std::nullopt;
    while (def->next()) {
        Def d{def->value(0).toInt(), def->value(1).toInt(), def->value(2).toInt(),
              def->value(3).toInt(), def->value(4).toInt(), def->value(5).toString()};
        // insert replaces an existing key, so a duplicated LDLPOS leaves one fight, and
        // kopfwerte's fight count would then differ.
        v.kaempfe.insert(d.pos, d);
    }
    return v;
}

// The number at the end of a type name ("KODT64" -> 64).
int groesse(const QString& typ)
{
    // A name without trailing digits leaves an empty tail and so yields 0.
    qsizetype i = typ.size();
    while (i > 0 && typ.at(i - 1).isDigit())
        --i;
    return typ.mid(i).toInt();
}

// Returns k when n is exactly 2^k, else -1: 64 gives 6, 48 gives -1, 1 gives 0 and 0 gives -1.
int log2_genau(int n)
{
    int k = 0;
    while ((1 << k) < n)
        ++k;
    return (1 << k) == n ? k : -1;
}

// The general rules of a consistent template; returns every violation found.
QStringList regelverstoesse(const Vorlage& v)
{
    QStringList f;
    auto fehler = [&](int pos, const QString& text) { f << QStringLiteral("Kampf %1: %2").arg(pos).arg(text); };

    int erwartet = 1;
    // erwartet advances even on a mismatch, so positions 1, 2, 4, 5 report both 4 and 5.
    for (int pos : v.kaempfe.keys())
        if (pos != erwartet++)
            fehler(pos, QStringLiteral("Lücke in der Nummerierung"));

    QMap<int, int> verlierer_von;  // loser slot -> fight that fills it
    QMap<int, int> gruppe_von;     // repechage group -> fight with its code
    QSet<int> plaetze;
    for (const Def& d : v.kaempfe) {
        if (d.text.trimmed().isEmpty())
            fehler(d.pos, QStringLiteral("LDTEXT leer"));
        // A place code counts from either side of a fight, and each place may be given only once
        // across the whole template.
        for (int code : {d.sieg, d.verl}) {
            if (code / 1000 != 9)
                continue;
            const int p = code % 1000;
            if (p < 1 || p > v.maxt)
                fehler(d.pos, QStringLiteral("Platz %1 außerhalb 1..LKMAXT").arg(p));
            if (plaetze.contains(p))
                fehler(d.pos, QStringLiteral("Platz %1 doppelt vergeben").arg(p));
            plaetze.insert(p);
        }
        // A winner goes on by reference, so its code is either 0 or a place.
        if (d.sieg != 0 && d.sieg / 1000 != 9)
            fehler(d.pos, QStringLiteral("Siegercode %1 ungültig").arg(d.sieg));
        if (d.verl == 0 || d.verl / 1000 == 9)
            continue;
        // A loser slot is filled by one fight only; in KO types 2101–2499 is reserved for the
        // repechage groups.
        if (d.verl > 2000 && d.verl < 3000) {
            if (verlierer_von.contains(d.verl))
                fehler(d.pos, QStringLiteral("Verliererplatz %1 doppelt gefüllt").arg(d.verl));
            if (v.hat_gruppen() && d.verl > 2100 && d.verl < 2500)
                fehler(d.pos, QStringLiteral("Verliererplatz %1 im Bereich der Trostrundengruppen").arg(d.verl));
            verlierer_von.insert(d.verl, d.pos);
        } else if (v.hat_gruppen() && d.verl / 1000 == 8 && d.verl % 100 == 0 && d.verl / 100 % 10 >= 1
                   && d.verl / 100 % 10 <= 4) {
            const int g = d.verl / 100 % 10;
            if (gruppe_von.contains(g))
                fehler(d.pos, QStringLiteral("Trostrundencode %1 doppelt").arg(d.verl));
            gruppe_von.insert(g, d.pos);
        } else {
            fehler(d.pos, QStringLiteral("Verlierercode %1 ungültig").arg(d.verl));
        }
    }

    // Returns an empty string for a valid reference, otherwise the reason.
    auto verweisfehler = [&](const Def& d, int ref) -> QString {
        if (ref >= 1 && ref < 1000) {
            if (!v.kaempfe.contains(ref))
                return QStringLiteral("Kampf %1 gibt es nicht").arg(ref);
            // References must point backwards so that one pass in position order finds every
            // fighter.
            return ref < d.pos ? QString() : QStringLiteral("Kampf %1 kommt nicht vorher").arg(ref);
        }
        if (ref > 1000 && ref < 2000)
            return v.ist_slot(ref) ? QString() : QStringLiteral("Startplatz %1 über LKMAXT").arg(ref);
        if (ref > 2000 && ref < 3000) {
            if (verlierer_von.contains(ref))
                return verlierer_von.value(ref) < d.pos ? QString()
                                                        : QStringLiteral("Verliererplatz %1 wird später gefüllt").arg(ref);
            // Not a loser slot: try a repechage slot 2000 + 100 × group + index, e.g. 2302 is
            // group 3, index 2, valid only up to LKTRPO and after the group's code.
            const int g = (ref - 2000) / 100, i = ref % 100;
            if (v.hat_gruppen() && g >= 1 && g <= 4 && i >= 1 && i <= v.trpo) {
                if (!gruppe_von.contains(g))
                    return QStringLiteral("Gruppe %1 ohne Trostrundencode").arg(g);
                return gruppe_von.value(g) < d.pos ? QString()
                                                   : QStringLiteral("Gruppe %1 wird später gefüllt").arg(g);
            }
            return QStringLiteral("Platz %1 wird von keinem Kampf gefüllt").arg(ref);
        }
        // Pool places are 5000 + 100 × pool + place with at most half of LKMAXT per pool; for
        // POOL8, 5202 is place 2 of pool 2, allowed only after LKTABK. Anything else, 0 included,
        // is invalid.
        const int pool = (ref - 5000) / 100, platz = ref % 100;
        if (v.pool == 2 && ref > 5000 && ref < 6000 && pool >= 1 && pool <= 2 && platz >= 1 && platz <= v.maxt / 2)
            return d.pos > v.tabk ? QString() : QStringLiteral("Poolplatz %1 in einem Tabellenkampf").arg(ref);
        return QStringLiteral("ungültiger Verweis %1").arg(ref);
    };

    // Counts every reference alike: fights, slots and loser slots.
    QMap<int, int> genommen;  // referenced position -> number of fights taking it
    for (const Def& d : v.kaempfe) {
        if (d.blau == d.weiss)
            fehler(d.pos, QStringLiteral("beide Seiten %1").arg(d.blau));
        for (int ref : {d.blau, d.weiss}) {
            ++genommen[ref];
            const QString grund = verweisfehler(d, ref);
            if (!grund.isEmpty())
                fehler(d.pos, grund);
            // table fights are the fights between starting slots, and only they
            if ((v.tabk > 0 && d.pos <= v.tabk) != v.ist_slot(ref) && v.pool > 0)
                fehler(d.pos, QStringLiteral("Verweis %1 passt nicht zur Tabellengrenze %2").arg(ref).arg(v.tabk));
        }
    }
    // Each loser slot must be taken exactly once, never left open.
    for (auto it = verlierer_von.cbegin(); it != verlierer_von.cend(); ++it)
        if (genommen.value(it.key()) != 1)
            fehler(it.value(), QStringLiteral("Verliererplatz %1 wird %2-mal genommen").arg(it.key()).arg(genommen.value(it.key())));
    if (!v.kaempfe.isEmpty()) {
        // Round robins use a slot many times; only KO types require each slot exactly once.
        for (int s = 1001; s <= 1000 + v.maxt; ++s) {
            if (genommen.value(s) == 0)
                fehler(0, QStringLiteral("Startplatz %1 ungenutzt").arg(s));
            if (v.ist_ko() && genommen.value(s) > 1)
                fehler(0, QStringLiteral("Startplatz %1 mehrfach in der ersten Runde").arg(s));
        }
    }
    // In a KO each winner advances to at most one fight.
    if (v.ist_ko()) {
        for (const Def& d : v.kaempfe)
            if (genommen.value(d.pos) > 1)
                fehler(d.pos, QStringLiteral("Sieger wird %1-mal genommen").arg(genommen.value(d.pos)));
    }

    // header: table limit and pools
    if (v.pool == 0 && v.tabk != 0)
        fehler(0, QStringLiteral("LKTABK ohne Tabelle"));
    // With a single table LKTABK must be the last fight; with two pools at least one fight must
    // follow the table.
    if (v.pool == 1 && v.tabk != v.letzter())
        fehler(0, QStringLiteral("LKTABK %1 ist nicht der letzte Kampf").arg(v.tabk));
    if (v.pool == 2 && (v.tabk < 1 || v.tabk >= v.letzter()))
        fehler(0, QStringLiteral("LKTABK %1 lässt keine Kämpfe nach den Pools").arg(v.tabk));
    return f;
}

// The main round of a KO list: the fights reached from the starting slots
// through winner references alone, with their round (1 = first round).
struct Hauptrunde {
    QMap<int, int> runde;     // fight -> round
    QMap<int, int> weiter;    // slot or fight -> fight that takes its winner
};

// One pass in position order suffices because references point backwards. Fights taking a loser,
// repechage or pool reference get no round, nor do fights built on them; a fight of two slots is
// round 1, one of two round-1 winners round 2.
Hauptrunde hauptrunde(const Vorlage& v)
{
    Hauptrunde h;
    for (const Def& d : v.kaempfe) {
        auto tiefe = [&](int ref) { return v.ist_slot(ref) ? 0 : h.runde.value(ref, -1); };
        const int b = tiefe(d.blau), w = tiefe(d.weiss);
        if (b < 0 || w < 0)
            continue;
        h.runde.insert(d.pos, qMax(b, w) + 1);
        // A reference taken by two fights keeps the later one; the KO rules allow only one.
        h.weiter.insert(d.blau, d.pos);
        h.weiter.insert(d.weiss, d.pos);
    }
    return h;
}

// One tournament played through the template in a single pass, as the
// automatic fill does it: byes lose, real fights are decided at random.
struct Lauf {
    QStringList fehler;
    QMap<int, int> platz;          // participant -> place
    QMap<int, int> niederlagen;    // participant -> lost real fights
    int revanchen = 0;             // real fights of two who met before
};

// Participant s sits on slot 1000 + s; slots beyond the count hold 0, a bye. Each fight's winner
// then occupies its position, its loser any loser slot, and a group code's victims the repechage
// slots.
Lauf spiele_durch(const Vorlage& v, int teilnehmer, QRandomGenerator& zufall)
{
    Lauf l;
    QMap<int, int> belegt;                  // position -> occupant, absent = open
    QMap<int, QList<int>> besiegt;          // participant -> opponents beaten, in order
    QSet<QPair<int, int>> begegnet;
    for (int s = 1; s <= v.maxt; ++s)
        belegt.insert(1000 + s, s <= teilnehmer ? s : 0);
    for (const Def& d : v.kaempfe) {
        const int b = belegt.value(d.blau, -1), w = belegt.value(d.weiss, -1);
        // An unoccupied reference means the template needs a fighter before that fighter is known.
        if (b < 0 || w < 0) {
            l.fehler << QStringLiteral("Kampf %1 noch offen, als er an der Reihe war").arg(d.pos);
            return l;
        }
        // The higher number wins by default, so a participant beats a bye and two byes yield a
        // bye; only a fight of two participants is decided by the coin.
        int sieger = qMax(b, w), verlierer = qMin(b, w);
        if (b > 0 && w > 0) {
            if (zufall.bounded(2) == 0)
                std::swap(sieger, verlierer);
            // Ordered so a meeting counts the same whichever side each fighter is on.
            const QPair<int, int> paar(qMin(b, w), qMax(b, w));
            if (begegnet.contains(paar))
                ++l.revanchen;
            begegnet.insert(paar);
            ++l.niederlagen[verlierer];
        }
        belegt.insert(d.pos, sieger);
        // A beaten bye is recorded as 0, so it later becomes a bye in the repechage group.
        if (sieger > 0)
            besiegt[sieger].append(verlierer);
        // Places go only to participants, never to a bye.
        for (auto [code, wer] : {std::pair{d.sieg, sieger}, std::pair{d.verl, verlierer}}) {
            if (code / 1000 != 9 || wer <= 0)
                continue;
            if (l.platz.contains(wer))
                l.fehler << QStringLiteral("Teilnehmer %1 bekommt einen zweiten Platz").arg(wer);
            l.platz.insert(wer, code % 1000);
        }
        if (d.verl > 2000 && d.verl < 3000)
            belegt.insert(d.verl, verlierer);
        if (d.verl / 1000 == 8) {
            // the winner's victims fill the group, the last one the highest slot
            const int basis = d.verl - 6000;
            const QList<int> opfer = sieger > 0 ? besiegt.value(sieger) : QList<int>();
            if (opfer.size() > v.trpo)
                l.fehler << QStringLiteral("Kampf %1: %2 Opfer für %3 Plätze").arg(d.pos).arg(opfer.size()).arg(v.trpo);
            for (int i = 1; i <= v.trpo; ++i) {
                const int j = i - (v.trpo - int(opfer.size())) - 1;
                belegt.insert(basis + i, j >= 0 ? opfer.value(j) : 0);
            }
        }
    }
    return l;
}

} // namespace

class TstVorlagen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    void kopfwerte_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("maxt");
        QTest::addColumn<int>("kaempfe");
        QTest::addColumn<int>("tabk");
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("trpo");
        for (int n = 1; n <= 6; ++n) {
            const QString typ = QStringLiteral("JGJ0%1").arg(n);
            // A round robin of n has n(n-1)/2 fights, all of them table fights; JGJ04 has 6.
            QTest::newRow(qPrintable(typ)) << typ << n << n * (n - 1) / 2 << n * (n - 1) / 2 << 1 << 0;
        }
        QTest::newRow("BESTOF3") << QStringLiteral("BESTOF3") << 2 << 3 << 3 << 1 << 0;
        QTest::newRow("STICHUP") << QStringLiteral("STICHUP") << 3 << 2 << 0 << 0 << 0;
        QTest::newRow("STICHDOWN") << QStringLiteral("STICHDOWN") << 3 << 2 << 0 << 0 << 0;
        QTest::newRow("POOL8") << QStringLiteral("POOL8") << 8 << 15 << 12 << 2 << 0;
        // double KO: main round n-1, loser rounds 4 x (n/4 - 2), 2 loser finals, 2 third places
        for (int n : {16, 32, 64}) {
            const QString typ = QStringLiteral("DOPPELKO%1").arg(n);
            // DOPPELKO16 comes to 15 + 8 + 4 = 27 fights.
            QTest::newRow(qPrintable(typ)) << typ << n << n - 1 + n - 8 + 4 << 0 << 0 << 0;
        }
        // a quarter winner beats log2(n) - 2 opponents: that many repechage slots per group
        for (int n : {32, 64, 128}) {
            const QString typ = QStringLiteral("KODT%1").arg(n);
            const int t = log2_genau(n) - 2;
            // KODT32: t = 3, so 31 + 8 + 4 = 43 fights; KODT128: t = 5, 127 + 16 + 4 = 147.
            QTest::newRow(qPrintable(typ)) << typ << n << n - 1 + 4 * (t - 1) + 4 << 0 << 0 << t;
        }
    }

    void kopfwerte()
    {
        QFETCH(QString, typ);
        QFETCH(int, maxt);
        QFETCH(int, kaempfe);
        QFETCH(int, tabk);
        QFETCH(int, pool);
        QFETCH(int, trpo);
        KV_TESTDB(t);
        const auto v = laden(t.dm, typ);
        QVERIFY2(v, qPrintable(typ + QStringLiteral(" fehlt in listkopf")));
        QVERIFY(!v->bez.isEmpty());
        QCOMPARE(v->maxt, maxt);
        QCOMPARE(int(v->kaempfe.size()), kaempfe);
        QCOMPARE(v->tabk, tabk);
        QCOMPARE(v->pool, pool);
        QCOMPARE(v->trpo, trpo);
    }

    void keine_unbekannten_typen()
    {
        KV_TESTDB(t);
        // union removes duplicates, so each type is listed once whether it is in one table or in
        // both.
        auto q = t.dm.abfrage(Sql("select LKLTYP from listkopf union select LDLTYP from listdef"));
        QVERIFY(q);
        QStringList typen;
        while (q->next())
            typen << q->value(0).toString();
        typen.sort();
        QStringList erwartet = alle_typen;
        erwartet.sort();
        QCOMPARE(typen, erwartet);
    }

    void regeln_data()
    {
        QTest::addColumn<QString>("typ");
        for (const QString& typ : alle_typen)
            QTest::newRow(qPrintable(typ)) << typ;
    }

    void regeln()
    {
        QFETCH(QString, typ);
        KV_TESTDB(t);
        const auto v = laden(t.dm, typ);
        QVERIFY(v);
        // An empty list means no rule is broken; on failure QCOMPARE shows every violation found.
        QCOMPARE(regelverstoesse(*v), QStringList());
    }

    // The proposal order: smallest LKMAXT first, then LKSORT, gives the list
    // window's default choice.
    void vorschlagsreihenfolge()
    {
        KV_TESTDB(t);
        auto vorschlag = [&](int n) {
            // The first type whose LKMAXT holds n participants. 7 gives POOL8, whose LKMAXT 8 is
            // smallest; 33 gives KODT64 before DOPPELKO64 through LKSORT; 129 exceeds every LKMAXT
            // and yields no row.
            const auto w = t.dm.wert(Sql("select LKLTYP from listkopf where LKMAXT >= ? order by LKMAXT, LKSORT", {n}));
            return w ? w->toString() : QString();
        };
        QCOMPARE(vorschlag(1), QStringLiteral("JGJ01"));
        QCOMPARE(vorschlag(2), QStringLiteral("JGJ02"));
        QCOMPARE(vorschlag(3), QStringLiteral("JGJ03"));
        QCOMPARE(vorschlag(6), QStringLiteral("JGJ06"));
        QCOMPARE(vorschlag(7), QStringLiteral("POOL8"));
        QCOMPARE(vorschlag(9), QStringLiteral("DOPPELKO16"));
        QCOMPARE(vorschlag(17), QStringLiteral("DOPPELKO32"));
        QCOMPARE(vorschlag(33), QStringLiteral("KODT64"));
        QCOMPARE(vorschlag(128), QStringLiteral("KODT128"));
        QCOMPARE(vorschlag(129), QString());
    }

    // Every pair meets exactly once in the table fights.
    void tabellen_jeder_gegen_jeden()
    {
        KV_TESTDB(t);
        QStringList typen{QStringLiteral("POOL8")};
        // JGJ01 has no pair to check.
        for (int n = 2; n <= 6; ++n)
            typen << QStringLiteral("JGJ0%1").arg(n);
        for (const QString& typ : typen) {
            const auto v = laden(t.dm, typ);
            QVERIFY(v);
            const bool pools = v->pool == 2;
            QMap<QPair<int, int>, int> paare;
            for (const Def& d : v->kaempfe) {
                // Fights after LKTABK are the pools' final round.
                if (d.pos > v->tabk)
                    continue;
                if (pools) {
                    // odd slots pool A, even slots pool B
                    QCOMPARE(d.blau % 2, d.weiss % 2);
                    QCOMPARE(d.text, d.blau % 2 ? QStringLiteral("Pool A") : QStringLiteral("Pool B"));
                }
                QCOMPARE(d.sieg, 0);
                QCOMPARE(d.verl, 0);
                // Pairs are normalised so blue-white and white-blue count together.
                ++paare[qMakePair(qMin(d.blau, d.weiss), qMax(d.blau, d.weiss))];
            }
            // Every pair of slots, in POOL8 only slots of the same parity, must appear exactly
            // once.
            for (int a = 1001; a <= 1000 + v->maxt; ++a)
                for (int b = a + 1; b <= 1000 + v->maxt; ++b)
                    if (!pools || a % 2 == b % 2)
                        QVERIFY2(paare.value(qMakePair(a, b)) == 1,
                                 qPrintable(QStringLiteral("%1: %2 gegen %3").arg(typ).arg(a).arg(b)));
        }
    }

    void pool_finalrunde()
    {
        KV_TESTDB(t);
        const auto v = laden(t.dm, QStringLiteral("POOL8"));
        QVERIFY(v);
        auto zeile = [&](int pos) {
            const Def& d = v->kaempfe.value(pos);
            return QStringLiteral("%1-%2 %3/%4 %5").arg(d.blau).arg(d.weiss).arg(d.sieg).arg(d.verl).arg(d.text);
        };
        // Pool A's first meets pool B's second; the semi-final loser takes place 3 or 4.
        QCOMPARE(zeile(13), QStringLiteral("5101-5202 0/9003 Halbfinale"));
        QCOMPARE(zeile(14), QStringLiteral("5102-5201 0/9004 Halbfinale"));
        QCOMPARE(zeile(15), QStringLiteral("13-14 9001/9002 Finale"));
    }

    void ko_aufbau_data()
    {
        QTest::addColumn<QString>("typ");
        for (const QString& typ : ko_typen)
            QTest::newRow(qPrintable(typ)) << typ;
    }

    // Final on top, the fights for third place just below it, places 1-8,
    // a balanced main round whose consecutive slots meet as late as possible.
    void ko_aufbau()
    {
        QFETCH(QString, typ);
        KV_TESTDB(t);
        const auto vorlage = laden(t.dm, typ);
        QVERIFY(vorlage);
        const Vorlage& v = *vorlage;
        // KO lists need 2^k slots; 32 slots give five rounds.
        const int k = log2_genau(v.maxt);
        QVERIFY(k > 0);
        const int f = v.letzter();
        const Def finale = v.kaempfe.value(f);
        QCOMPARE(finale.text, QStringLiteral("Finale"));
        QCOMPARE(QPair(finale.sieg, finale.verl), QPair(9001, 9002));
        // Each of the two bronze fights gives a third place to its winner and a fifth to its
        // loser.
        QSet<int> dritte{v.kaempfe.value(f - 1).sieg, v.kaempfe.value(f - 2).sieg};
        QSet<int> fuenfte{v.kaempfe.value(f - 1).verl, v.kaempfe.value(f - 2).verl};
        QCOMPARE(dritte, (QSet<int>{9003, 9004}));
        QCOMPARE(fuenfte, (QSet<int>{9005, 9006}));
        QCOMPARE(v.kaempfe.value(f - 1).text, QStringLiteral("Kampf um Platz 3"));
        QCOMPARE(v.kaempfe.value(f - 2).text, QStringLiteral("Kampf um Platz 3"));
        QSet<int> plaetze;
        for (const Def& d : v.kaempfe)
            for (int code : {d.sieg, d.verl})
                if (code / 1000 == 9)
                    plaetze.insert(code % 1000);
        // Only places 1 to 8 are given; the rest of the field stays without a place.
        QCOMPARE(plaetze, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8}));

        const Hauptrunde h = hauptrunde(v);
        QCOMPARE(h.runde.value(f), k);
        QList<int> je_runde(k + 1, 0);
        for (int r : h.runde)
            ++je_runde[r];
        // Round r holds LKMAXT / 2^r fights, for 32 slots 16, 8, 4, 2, 1; repechage fights have no
        // round and are not counted.
        for (int r = 1; r <= k; ++r)
            QCOMPARE(je_runde[r], v.maxt >> r);
        for (const Def& d : v.kaempfe) {
            const int r = h.runde.value(d.pos);
            if (r == k - 1)
                QCOMPARE(d.text, QStringLiteral("Halbfinale"));
            if (r == k - 2)
                QCOMPARE(d.text, QStringLiteral("Viertelfinale"));
        }
        // the first round runs from the top of the bracket: fights 1 .. n/2
        for (int pos = 1; pos <= v.maxt / 2; ++pos)
            QCOMPARE(h.runde.value(pos), 1);

        // 2^j consecutive slots lie in 2^j different parts of the bracket:
        // slots s < t meet no earlier than round k + 1 - ceil(log2(t - s + 1))
        auto weg = [&](int slot) {
            QList<int> w;
            // Follows winners from a slot towards the final; value returns 0 where no fight takes
            // a winner, which ends the path.
            for (int p = h.weiter.value(slot); p; p = h.weiter.value(p))
                w << p;
            return w;
        };
        QMap<int, QList<int>> wege;
        for (int s = 1001; s <= 1000 + v.maxt; ++s)
            wege.insert(s, weg(s));
        for (int s = 1001; s <= 1000 + v.maxt; ++s) {
            for (int t2 = s + 1; t2 <= 1000 + v.maxt; ++t2) {
                int treffen = 0;
                // The first fight common to both paths is where the two slots meet; treffen stays
                // 0 only if they never meet.
                for (int p : wege.value(s))
                    if (wege.value(t2).contains(p)) {
                        treffen = h.runde.value(p);
                        break;
                    }
                // j is ceil(log2(t2 - s + 1)). With 32 slots (k = 5), 1001 and 1002 give j = 1 and
                // may meet only in the final; 1001 and 1004 give j = 2, round 4 at the earliest.
                int j = 0;
                while ((1 << j) < t2 - s + 1)
                    ++j;
                QVERIFY2(treffen >= k + 1 - j,
                         qPrintable(QStringLiteral("%1: Startplätze %2 und %3 treffen sich in Runde %4")
                                        .arg(typ).arg(s).arg(t2).arg(treffen)));
            }
        }
    }

    void trostrunde_data()
    {
        QTest::addColumn<QString>("typ");
        for (const QString& typ : ko_typen)
            if (typ.startsWith(QLatin1String("KO")))
                QTest::newRow(qPrintable(typ)) << typ;
    }

    // The four quarter-finals fill the repechage groups: as many slots as a
    // quarter winner has victims, each taken once, the group's first fight
    // taking slot 1 as blue, and the highest white reference below 2500
    // ending in LKTRPO (the fill counts from there).
    void trostrunde()
    {
        QFETCH(QString, typ);
        KV_TESTDB(t);
        const auto vorlage = laden(t.dm, typ);
        QVERIFY(vorlage);
        const Vorlage& v = *vorlage;
        const Hauptrunde h = hauptrunde(v);
        QList<int> gruppen;
        for (const Def& d : v.kaempfe) {
            // Only fights with a group code matter here; with LKTRPO 3 for 32 slots they lie in
            // round 3 of 5, the quarter-finals.
            if (d.verl / 1000 != 8)
                continue;
            QCOMPARE(h.runde.value(d.pos), v.trpo);
            gruppen << d.verl / 100 % 10;
        }
        // In position order the group codes run 1, 2, 3, 4.
        QCOMPARE(gruppen, (QList<int>{1, 2, 3, 4}));
        int max_weiss = 0;
        QMap<int, int> genommen;
        for (const Def& d : v.kaempfe) {
            // Among white references 2001–2499 the largest must end in LKTRPO, e.g. 4 for 64
            // slots.
            if (d.weiss > 2000 && d.weiss < 2500)
                max_weiss = qMax(max_weiss, d.weiss);
            ++genommen[d.blau];
            ++genommen[d.weiss];
        }
        QCOMPARE(max_weiss % 10, v.trpo);
        for (int g = 1; g <= 4; ++g) {
            for (int i = 1; i <= v.trpo; ++i)
                QCOMPARE(genommen.value(2000 + 100 * g + i), 1);
            int erster = 0;
            // erster ends as the last fight found with the group's slot 1 as blue; the assert
            // needs one to exist.
            for (const Def& d : v.kaempfe)
                if (d.blau == 2000 + 100 * g + 1)
                    erster = d.pos;
            QVERIFY(erster > 0);
        }
    }

    void durchspielen_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("teilnehmer");
        for (const QString& typ : ko_typen) {
            const int n = groesse(typ);
            // For KODT32 that is 32, 31, 17, 16, 9, 8, 5 and 2 participants.
            for (int anzahl : {n, n - 1, n / 2 + 1, n / 2, 9, 8, 5, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1 mit %2").arg(typ).arg(anzahl))) << typ << anzahl;
        }
    }

    // Whole tournaments with random results: every fight has both fighters
    // when its turn comes, nobody gets two places, with eight or more
    // participants places 1 to 8 are all given; in the KO with repechage
    // nobody meets an opponent twice, in the double KO everyone without a
    // place has lost exactly twice.
    void durchspielen()
    {
        QFETCH(QString, typ);
        QFETCH(int, teilnehmer);
        KV_TESTDB(t);
        const auto vorlage = laden(t.dm, typ);
        QVERIFY(vorlage);
        // Seeded by the count, so each row replays the same 25 tournaments.
        QRandomGenerator zufall(4711 + teilnehmer);
        for (int runde = 0; runde < 25; ++runde) {
            const Lauf l = spiele_durch(*vorlage, teilnehmer, zufall);
            QCOMPARE(l.fehler, QStringList());
            QList<int> plaetze = l.platz.values();
            std::sort(plaetze.begin(), plaetze.end());
            // With fewer than eight, the two smallest places given must be 1 and 2.
            if (teilnehmer >= 8)
                QCOMPARE(plaetze, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
            else
                QCOMPARE(plaetze.mid(0, 2), (QList<int>{1, 2}));
            for (int s = 1; s <= teilnehmer; ++s) {
                QVERIFY(l.niederlagen.value(s) <= 2);
                // In a double KO everyone left without a place has lost exactly twice.
                if (typ.startsWith(QLatin1String("DOPPELKO")) && !l.platz.contains(s))
                    QCOMPARE(l.niederlagen.value(s), 2);
            }
            if (typ.startsWith(QLatin1String("KO")))
                QCOMPARE(l.revanchen, 0);
        }
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstVorlagen)
#include "tst_vorlagen.moc"
