// The database server goes away while a workstation enters results: on a
// server of the test's own, restarted and stopped under a running data
// module. A lost connection is made again by itself and the status bar hears
// of it; while the server cannot be reached the operator is told so in plain
// words, once per failure, and nothing is reported as saved that was not.

#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "tests/lists/listen_testhilfe.h"
#include "tests/support/privater_pg_server.h"

#include <QTest>

#include <memory>

namespace {

const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

struct Kampf {
    int lpos, blau, weis;
};

Kampf naechster_kampf(Tdm& dm)
{
    auto q = dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and WLSTAT = 1 "
                            "and WLLPOS < 1000 order by WLLPOS"));
    if (!q || !q->next())
        return {0, 0, 0};
    return {q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt()};
}

Schreibergebnis eintragen(Tdm& dm, const Kampf& k)
{
    return Fortschreibung(dm).kampf_eintragen(AK, GK, k.lpos, k.blau, k.weis, QStringLiteral("10"),
                                              QStringLiteral("1:00"), QString(), false);
}

// A double KO of eight on the private server; what the status bar was told.
struct Arbeitsplatz {
    std::unique_ptr<TestDatenbank> t = std::make_unique<TestDatenbank>(Dialekt::PostgreSQL);
    QList<Verbindungslage> anzeige;

    bool bereit()
    {
        if (!t->ok())
            return false;
        klasse_anlegen(*t, AK, GK, 8);
        QString typ = QStringLiteral("DOPPELKO16");
        if (!Listenerzeugung(t->dm).schreiben_liste(AK, GK, typ, false))
            return false;
        t->dm.setze_wiederverbindungspause(0);
        t->dm.verbindungsanzeige = [this](Verbindungslage lage) { anzeige << lage; };
        t->meldungen.leeren();
        return true;
    }
};

} // namespace

class TstServerneustart : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivaterPgServer> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrivaterPgServer>();
        QVERIFY2(m_server->ok(), qPrintable(m_server->fehler()));
    }
    void cleanupTestCase() { m_server.reset(); }

    // A restart between two results: the second goes in as if nothing had happened.
    void neustart_zwischen_zwei_ergebnissen()
    {
        Arbeitsplatz p;
        QVERIFY(p.bereit());
        QCOMPARE(eintragen(p.t->dm, naechster_kampf(p.t->dm)), Schreibergebnis::Geschrieben);
        QVERIFY2(m_server->neu_starten(), qPrintable(m_server->fehler()));
        const Kampf k = naechster_kampf(p.t->dm);
        QVERIFY(k.lpos > 0);
        QCOMPARE(eintragen(p.t->dm, k), Schreibergebnis::Geschrieben);
        QCOMPARE(zeile_lesen(p.t->dm, AK, GK, k.lpos).stnr, k.blau);
        QCOMPARE(p.t->meldungen.nummern(), QList<int>());
        QCOMPARE(p.anzeige, (QList<Verbindungslage>{Verbindungslage::Unterbrochen, Verbindungslage::Wiederhergestellt}));
    }

    // The connection breaks in the middle of saving (after the class lock):
    // the server drops the half-done transaction, the data module connects
    // again and saves the result once, whole.
    void abbruch_mitten_im_speichern()
    {
        Arbeitsplatz p;
        QVERIFY(p.bereit());
        const int pid = p.t->dm.wert(Sql("select pg_backend_pid()")).value_or(0).toInt();
        QVERIFY(pid > 0);
        int sperren = 0;
        p.t->dm.nach_klassensperre = [&](const QString&, const QString&) {
            if (++sperren == 1) {
                Laufzeitwerte lw;
                Tdm admin(lw);
                admin.verbinden(p.t->daten());
                admin.wert(Sql("select pg_terminate_backend(?, 10000)", {pid}));
            }
        };
        const Kampf k = naechster_kampf(p.t->dm);
        QCOMPARE(eintragen(p.t->dm, k), Schreibergebnis::Geschrieben);
        QCOMPARE(sperren, 2);
        QCOMPARE(zeile_lesen(p.t->dm, AK, GK, k.lpos).stnr, k.blau);
        QCOMPARE(zeile_lesen(p.t->dm, AK, GK, 2000 + k.lpos).stnr, k.weis);
        QCOMPARE(p.t->meldungen.nummern(), QList<int>());
    }

    // The server is down: the result is reported as not saved (one message,
    // in plain words), a read says the database cannot be reached (once),
    // and after the server is back the next result goes in.
    void server_nicht_erreichbar()
    {
        Arbeitsplatz p;
        QVERIFY(p.bereit());
        const QStringList vorher = listenzustand(p.t->dm, AK, GK);
        const Kampf k = naechster_kampf(p.t->dm);
        QVERIFY2(m_server->stoppen(), qPrintable(m_server->fehler()));
        QCOMPARE(eintragen(p.t->dm, k), Schreibergebnis::Fehler);
        QCOMPARE(p.t->meldungen.nummern(), QList<int>{19911});
        QVERIFY(!p.t->dm.wert(Sql("select count(*) from wk_liste")));
        QVERIFY(!p.t->dm.wert(Sql("select count(*) from starter")));
        QCOMPARE(p.t->meldungen.nummern(), (QList<int>{19911, 19910}));
        QVERIFY(p.anzeige.contains(Verbindungslage::Getrennt));

        QVERIFY2(m_server->starten(), qPrintable(m_server->fehler()));
        QCOMPARE(listenzustand(p.t->dm, AK, GK), vorher);
        QCOMPARE(eintragen(p.t->dm, k), Schreibergebnis::Geschrieben);
        QCOMPARE(p.anzeige.last(), Verbindungslage::Wiederhergestellt);
        QCOMPARE(p.t->meldungen.nummern(), (QList<int>{19911, 19910}));
    }
};

QTEST_GUILESS_MAIN(TstServerneustart)
#include "tst_serverneustart.moc"
