// Two workstations entering results into the same weight class at the same
// moment: each operation reads the list under the class lock, so neither
// works on a list the other has changed meanwhile, and nothing gets lost.
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "tests/lists/listen_testhilfe.h"

#include <QMutex>
#include <QTest>

#include <latch>
#include <thread>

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

// The fights a workstation enters, one transaction each, started together
// with the other workstation.
void arbeitsplatz(const Verbindungsdaten& daten, const QList<Ergebnis>& ergebnisse, std::latch& start, bool& ok)
{
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    ok = dm.verbinden(daten);
    start.arrive_and_wait();
    if (!ok)
        return;
    Fortschreibung f(dm);
    for (const Ergebnis& e : ergebnisse)
        ok = f.kampf_eintragen(AK, GK, e.lpos, e.sieger, e.verlierer, QStringLiteral("10"), QStringLiteral("1:00"),
                               QString(), false)
          && ok;
}

void gleichzeitig(TestDatenbank& t, const QList<Ergebnis>& a, const QList<Ergebnis>& b, Sammler& sammler)
{
    setze_meldungsausgabe(&sammler);
    std::latch start(2);
    bool ok_a = false;
    bool ok_b = false;
    std::thread erster(arbeitsplatz, std::cref(t.daten()), std::cref(a), std::ref(start), std::ref(ok_a));
    std::thread zweiter(arbeitsplatz, std::cref(t.daten()), std::cref(b), std::ref(start), std::ref(ok_b));
    erster.join();
    zweiter.join();
    setze_meldungsausgabe(&t.meldungen);
    QVERIFY(ok_a);
    QVERIFY(ok_b);
}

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

} // namespace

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
            gleichzeitig(t, {erste_runde[i]}, {erste_runde[i + 1]}, sammler);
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
            gleichzeitig(t, alle.mid(i, 1), alle.mid(i + 1, 1), sammler);
        QCOMPARE(sammler.nummern, QList<int>{310});
        for (const Ergebnis& e : alle)
            QCOMPARE(zeile_lesen(t.dm, AK, GK, e.lpos).stnr, e.sieger);
        for (int i = 0; i < nr.size(); ++i)
            QCOMPARE(platz_von(t.dm, nr[i]), QStringLiteral("%1.").arg(i + 1));
    }

    // Both enter a result for the same fight: one of them stands, and the
    // list follows the one that stands.
    void derselbe_kampf()
    {
        KV_TESTDB(t);
        teilnehmer(t, 16, QStringLiteral("DOPPELKO16"));
        const Ergebnis e = offene_kaempfe(t).first();
        const Ergebnis umgekehrt{e.lpos, e.verlierer, e.sieger};
        Sammler sammler;
        gleichzeitig(t, {e}, {umgekehrt}, sammler);
        const int sieger = zeile_lesen(t.dm, AK, GK, e.lpos).stnr;
        QVERIFY(sieger == e.sieger || sieger == e.verlierer);
        const int verlierer = sieger == e.sieger ? e.verlierer : e.sieger;
        QCOMPARE(zeile_lesen(t.dm, AK, GK, 2000 + e.lpos).stnr, verlierer);
        auto q = t.dm.abfrage(Sql("select count(*) from listdef d, wk_liste w where d.LDLTYP = 'DOPPELKO16' "
                                  "and w.WLLPOS = d.LDLPOS and ((d.LDBLAU = ? and w.WLBLAU = ?) or (d.LDWEIS = ? and w.WLWEIS = ?))",
                                  {e.lpos, sieger, e.lpos, sieger}));
        QVERIFY(q && q->next());
        QCOMPARE(q->value(0).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TstGleichzeitig)
#include "tst_gleichzeitig.moc"
