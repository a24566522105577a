// Two workstations entering results into the same weight class at the same
// moment: each operation reads the list under the class lock, so neither
// works on a list the other has changed meanwhile, nothing gets lost, and a
// fight decided by one is never decided again by the other.
#include "core/teilnehmer_dienste.h"
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "lists/losen.h"
#include "tests/lists/listen_testhilfe.h"
#include "weighin/streichung.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>

#include <future>
#include <latch>
#include <thread>
#include <utility>

namespace {

const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

// Messages of both workstations; the recorder of the fixture is not made for threads.
class Sammler : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override
    {
        QMutexLocker sperre(&m_sperre);
        nummern << m.nummer;
    }
    bool frage(const QString&, const QString&) override { return true; }
    QList<int> nummern;

private:
    QMutex m_sperre;
};

struct Ergebnis {
    int lpos;
    int sieger;
    int verlierer;
};

using Ausgaenge = QList<Schreibergebnis>;

// The fights a workstation enters, one transaction each, started together
// with the other workstation; the outcome of each.
void arbeitsplatz(const Verbindungsdaten& daten, const QList<Ergebnis>& ergebnisse, std::latch& start,
                  Ausgaenge& ausgaenge)
{
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    const bool verbunden = dm.verbinden(daten);
    start.arrive_and_wait();
    if (!verbunden)
        return;
    Fortschreibung f(dm);
    for (const Ergebnis& e : ergebnisse)
        ausgaenge << f.kampf_eintragen(AK, GK, e.lpos, e.sieger, e.verlierer, QStringLiteral("10"),
                                       QStringLiteral("1:00"), QString(), false);
}

// Both workstations' outcomes, the first one's followed by the second one's.
Ausgaenge gleichzeitig(TestDatenbank& t, const QList<Ergebnis>& a, const QList<Ergebnis>& b, Sammler& sammler)
{
    setze_meldungsausgabe(&sammler);
    std::latch start(2);
    Ausgaenge aus_a, aus_b;
    std::thread erster(arbeitsplatz, std::cref(t.daten()), std::cref(a), std::ref(start), std::ref(aus_a));
    std::thread zweiter(arbeitsplatz, std::cref(t.daten()), std::cref(b), std::ref(start), std::ref(aus_b));
    erster.join();
    zweiter.join();
    setze_meldungsausgabe(&t.meldungen);
    return aus_a + aus_b;
}

const Schreibergebnis geschrieben = Schreibergebnis::Geschrieben;

QList<int> teilnehmer(TestDatenbank& t, int anzahl, const QString& ltyp)
{
    const QList<int> nr = klasse_anlegen(t, AK, GK, anzahl);
    Listenerzeugung erzeugung(t.dm);
    QString typ = ltyp;
    if (!erzeugung.schreiben_liste(AK, GK, typ, false))
        QTest::qFail("Liste nicht erzeugt", __FILE__, __LINE__);
    return nr;
}

// The pending fights, each with the lower start number as winner.
QList<Ergebnis> offene_kaempfe(TestDatenbank& t)
{
    QList<Ergebnis> e;
    auto q = t.dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLSTAT = 1 and WLLPOS < 1000 "
                              "order by WLLPOS"));
    while (q && q->next()) {
        const int b = q->value(1).toInt();
        const int w = q->value(2).toInt();
        e << Ergebnis{q->value(0).toInt(), std::min(b, w), std::max(b, w)};
    }
    return e;
}

// A workstation of its own in the current thread.
struct Platz {
    Laufzeitwerte lw;
    Tdm dm{lw};
    explicit Platz(const Verbindungsdaten& daten)
    {
        lw.akt_wknr = QStringLiteral("1");
        dm.verbinden(daten);
    }
};

// What comes in while a result holds the class lock.
enum class Dazwischen { Streichung, Losen };

// True once another session waits for an advisory lock in this database
// (PostgreSQL), within a generous limit.
bool wartet_auf_sperre(Tdm& dm)
{
    QDeadlineTimer frist(30000);
    while (!frist.hasExpired()) {
        const auto n = dm.wert(Sql("select count(*) from pg_locks l join pg_database d on d.oid = l.database "
                                   "where l.locktype = 'advisory' and not l.granted and d.datname = current_database()"));
        if (n && n->toInt() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Dazwischen)

class TstGleichzeitig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // Two workstations decide the first round of a double KO, each pair of
    // fights that feed the same next fight at the same moment: every winner
    // reaches his next fight and every loser his loser slot.
    void ko_erste_runde()
    {
        KV_TESTDB(t);
        teilnehmer(t, 16, QStringLiteral("DOPPELKO16"));
        const QList<Ergebnis> erste_runde = offene_kaempfe(t);
        QCOMPARE(erste_runde.size(), 8);
        Sammler sammler;
        for (int i = 0; i + 1 < erste_runde.size(); i += 2)
            QCOMPARE(gleichzeitig(t, {erste_runde[i]}, {erste_runde[i + 1]}, sammler), Ausgaenge(2, geschrieben));
        QCOMPARE(sammler.nummern, QList<int>());

        auto vorlage = t.dm.abfrage(Sql("select LDLPOS, LDBLAU, LDWEIS from listdef where LDLTYP = 'DOPPELKO16'"));
        int gefuellt = 0;
        while (vorlage && vorlage->next()) {
            const int lpos = vorlage->value(0).toInt();
            for (const Ergebnis& e : erste_runde) {
                const Zeilenwerte z = zeile_lesen(t.dm, AK, GK, lpos);
                if (vorlage->value(1).toInt() == e.lpos) {
                    QCOMPARE(z.blau, e.sieger);
                    ++gefuellt;
                }
                if (vorlage->value(2).toInt() == e.lpos) {
                    QCOMPARE(z.weis, e.sieger);
                    ++gefuellt;
                }
            }
        }
        QCOMPARE(gefuellt, 8);
        for (const Ergebnis& e : erste_runde) {
            QCOMPARE(zeile_lesen(t.dm, AK, GK, e.lpos).stnr, e.sieger);
            QCOMPARE(zeile_lesen(t.dm, AK, GK, 2000 + e.lpos).stnr, e.verlierer);
        }
        QCOMPARE(offene_kaempfe(t).size(), 8);  // the second round and the first loser round
    }

    // All-play-all: the workstations share the fights, two at a time; the
    // places are computed once, after the last one, from all results.
    void jeder_gegen_jeden()
    {
        KV_TESTDB(t);
        const QList<int> nr = teilnehmer(t, 6, QStringLiteral("JGJ06"));
        const QList<Ergebnis> alle = offene_kaempfe(t);
        QCOMPARE(alle.size(), 15);
        Sammler sammler;
        for (int i = 0; i < alle.size(); i += 2)
            QCOMPARE(gleichzeitig(t, alle.mid(i, 1), alle.mid(i + 1, 1), sammler),
                     Ausgaenge(alle.mid(i, 2).size(), geschrieben));
        QCOMPARE(sammler.nummern, QList<int>{310});
        for (const Ergebnis& e : alle)
            QCOMPARE(zeile_lesen(t.dm, AK, GK, e.lpos).stnr, e.sieger);
        for (int i = 0; i < nr.size(); ++i)
            QCOMPARE(platz_von(t.dm, nr[i]), QStringLiteral("%1.").arg(i + 1));
    }

    // Both enter opposite results for the same fight: the first one stands,
    // the second is refused with 3018 and writes nothing, and the list
    // follows the one that stands.
    void derselbe_kampf()
    {
        KV_TESTDB(t);
        teilnehmer(t, 16, QStringLiteral("DOPPELKO16"));
        const Ergebnis e = offene_kaempfe(t).first();
        const Ergebnis umgekehrt{e.lpos, e.verlierer, e.sieger};
        Sammler sammler;
        const Ausgaenge aus = gleichzeitig(t, {e}, {umgekehrt}, sammler);
        QCOMPARE(aus.count(geschrieben), 1);
        QCOMPARE(aus.count(Schreibergebnis::Geaendert), 1);
        QCOMPARE(sammler.nummern, QList<int>{3018});
        const int sieger = zeile_lesen(t.dm, AK, GK, e.lpos).stnr;
        QCOMPARE(sieger, aus.first() == geschrieben ? e.sieger : e.verlierer);
        const int verlierer = sieger == e.sieger ? e.verlierer : e.sieger;
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 2000 + e.lpos).stnr, verlierer);
        auto q = t.dm.abfrage(Sql("select count(*) from listdef d, wk_liste w where d.LDLTYP = 'DOPPELKO16' "
                                  "and w.WLLPOS = d.LDLPOS and ((d.LDBLAU = ? and w.WLBLAU = ?) or (d.LDWEIS = ? and w.WLWEIS = ?))",
                                  {e.lpos, sieger, e.lpos, sieger}));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toInt(), 1);
    }

    // One lock order everywhere: a withdrawal or a draw that comes while a
    // result holds the class lock waits for that lock before it touches a
    // participant row, so the result writes its places into those rows and
    // both go through, without a deadlock and without a retry.
    void sperrreihenfolge_data()
    {
        QTest::addColumn<Dazwischen>("dazwischen");
        QTest::newRow("Streichung") << Dazwischen::Streichung;
        QTest::newRow("Losen") << Dazwischen::Losen;
    }
    void sperrreihenfolge()
    {
        QFETCH(Dazwischen, dazwischen);
        KV_TESTDB(t);
        const QList<int> nr = teilnehmer(t, 3, QStringLiteral("JGJ03"));
        QList<Ergebnis> offen = offene_kaempfe(t);
        Fortschreibung f(t.dm);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(f.kampf_eintragen(AK, GK, offen[i].lpos, offen[i].sieger, offen[i].verlierer, QStringLiteral("10"),
                                       QStringLiteral("1:00"), QString(), false),
                     geschrieben);
        const Ergebnis letzter = offen.last();  // its result gives every participant a place

        Sammler sammler;
        setze_meldungsausgabe(&sammler);
        std::promise<void> gesperrt, weiter;
        std::shared_future<void> weiter_signal = weiter.get_future().share();
        Schreibergebnis ergebnis = Schreibergebnis::Fehler;
        std::thread ergebnisplatz([&] {
            Platz p(t.daten());
            bool erstes_mal = true;
            p.dm.nach_klassensperre = [&](const QString&, const QString&) {
                if (!std::exchange(erstes_mal, false))
                    return;
                gesperrt.set_value();
                weiter_signal.wait_for(std::chrono::seconds(60));
            };
            ergebnis = Fortschreibung(p.dm).kampf_eintragen(AK, GK, letzter.lpos, letzter.sieger, letzter.verlierer,
                                                           QStringLiteral("10"), QStringLiteral("1:00"), QString(), false);
        });
        gesperrt.get_future().wait();
        bool anderes_ok = false;
        std::thread anderer([&] {
            Platz p(t.daten());
            anderes_ok = dazwischen == Dazwischen::Streichung
                ? streichung_speichern(p.dm, nr[0], AK, GK, QStringLiteral("11"), QString())
                : losen_automatisch(p.dm, {1, AK, QString()});
        });
        // on PostgreSQL the other one really waits for a lock before the result goes on
        const bool wartet = t.daten().typ != Dialekt::PostgreSQL || wartet_auf_sperre(t.dm);
        weiter.set_value();
        ergebnisplatz.join();
        anderer.join();
        setze_meldungsausgabe(&t.meldungen);
        QVERIFY(wartet);
        QCOMPARE(ergebnis, geschrieben);
        QVERIFY(anderes_ok);
        QCOMPARE(sammler.nummern, QList<int>{310});
        for (const int stnr : nr)
            QVERIFY(!platz_von(t.dm, stnr).isEmpty());
    }

    // Eight workstations enter new participants at the same moment: every
    // one is saved, each with a start number of his own, without gaps.
    void neue_teilnehmer_gleichzeitig()
    {
        KV_TESTDB(t);
        klasse_anlegen(t, AK, GK, 1);
        constexpr int plaetze = 8;
        constexpr int je_platz = 100;
        std::latch start(plaetze);
        QList<QList<int>> nummern(plaetze);
        std::vector<std::thread> threads;
        for (int i = 0; i < plaetze; ++i) {
            threads.emplace_back([&, i] {
                Platz p(t.daten());
                start.arrive_and_wait();
                for (int n = 0; n < je_platz; ++n) {
                    Teilnehmer neu;
                    neu.akid = AK;
                    neu.gewk = GK;
                    neu.name = QStringLiteral("P%1").arg(i);
                    neu.vorname = QString::number(n);
                    nummern[i] << teilnehmer_speichern(p.dm, 1, neu, true);
                }
            });
        }
        for (auto& th : threads)
            th.join();
        QSet<int> alle;
        for (const QList<int>& liste : nummern)
            for (const int stnr : liste)
                alle.insert(stnr);
        QSet<int> erwartet;
        for (int stnr = 2; stnr <= 1 + plaetze * je_platz; ++stnr)
            erwartet.insert(stnr);
        QCOMPARE(alle, erwartet);
        QCOMPARE(t.dm.wert(Sql("select count(*) from starter where STWKNR = 1"))->toInt(), 1 + plaetze * je_platz);
    }
};

QTEST_GUILESS_MAIN(TstGleichzeitig)
#include "tst_gleichzeitig.moc"
