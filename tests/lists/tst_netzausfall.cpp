// The network between a workstation and the PostgreSQL server fails the
// way a hall network does: it goes silent without closing, it is cut, or
// the server cannot be reached. A workstation (a process of its own) talks
// through a line of the test (tests/support/leitung.h); the other
// workstation is the test itself, connected directly.
//
// A silent workstation in the middle of a result holds its weight class
// only until the server ends its silent transaction; the other workstation
// waits without failing and saves its result; the silent one, when it hears
// again, says the fight was changed meanwhile (3018) rather than "not known
// whether saved" (19912), which it says only when nobody can tell. A lock
// held longer than the retries wait is named with who holds it.

#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "tests/lists/listen_testhilfe.h"
#include "tests/support/leitung.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

const QString AK = QStringLiteral("U18");
const QString GK = QStringLiteral("-60");

struct Kampf {
    int lpos = 0, blau = 0, weis = 0;
};

Kampf naechster_kampf(Tdm& dm)
{
    auto q = dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and WLSTAT = 1 "
                            "and WLLPOS < 1000 order by WLLPOS"));
    if (!q || !q->next())
        return {};
    return {q->value(0).toInt(), q->value(1).toInt(), q->value(2).toInt()};
}

Schreibergebnis eintragen(Tdm& dm, const Kampf& k, int sieger)
{
    const int verlierer = sieger == k.blau ? k.weis : k.blau;
    return Fortschreibung(dm).kampf_eintragen(AK, GK, k.lpos, sieger, verlierer, QStringLiteral("10"),
                                              QStringLiteral("1:00"), QString(), false);
}

// The workstation behind the line, entering fight k for `sieger`.
class Netzplatz {
public:
    Netzplatz(const TestDatenbank& t, const Leitung& leitung, const Kampf& k, int sieger)
    {
        const Verbindungsdaten& d = t.daten();
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kv_netz_arbeitsplatz"),
                        {QStringLiteral("127.0.0.1"), QString::number(leitung.port()), d.datei, d.user, AK, GK,
                         QString::number(k.lpos), QString::number(sieger),
                         QString::number(sieger == k.blau ? k.weis : k.blau)});
    }
    ~Netzplatz()
    {
        if (m_prozess.state() != QProcess::NotRunning) {
            m_prozess.kill();
            m_prozess.waitForFinished(5000);
        }
    }
    bool laeuft() const { return m_prozess.state() != QProcess::NotRunning; }
    // "outcome|messages" once the process has ended; the line keeps working
    // meanwhile, as the test's event loop runs.
    QString ergebnis()
    {
        if (!QTest::qWaitFor([this] { return !laeuft(); }, 60000))
            return QStringLiteral("hängt");
        return QString::fromUtf8(m_prozess.readAllStandardOutput()).trimmed();
    }

private:
    QProcess m_prozess;
};

// A class of eight in a double KO on a database of its own.
std::unique_ptr<TestDatenbank> turnier()
{
    auto t = std::make_unique<TestDatenbank>(Dialekt::PostgreSQL);
    if (!t->ok())
        return nullptr;
    klasse_anlegen(*t, AK, GK, 8);
    QString typ = QStringLiteral("DOPPELKO16");
    if (!Listenerzeugung(t->dm).schreiben_liste(AK, GK, typ, false))
        return nullptr;
    t->meldungen.leeren();
    return t;
}

// A second workstation on the same database with limits of its own.
std::unique_ptr<Tdm> arbeitsplatz(const TestDatenbank& t, Laufzeitwerte& lw, const QString& name,
                                  const Verbindungsfristen& fristen = {})
{
    lw.akt_wknr = QStringLiteral("1");
    Verbindungsdaten d = t.daten();
    d.arbeitsplatz = name;
    d.fristen = fristen;
    auto dm = std::make_unique<Tdm>(lw);
    return dm->verbinden(d) ? std::move(dm) : nullptr;
}

} // namespace

class TstNetzausfall : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (qEnvironmentVariableIsEmpty("PGHOST"))
            QSKIP("nur mit PostgreSQL (PGHOST)");
    }

    // The line goes silent as the workstation sends the COMMIT of its
    // result (the cable pulled in that moment; the real limits, so this
    // waits about 10 s). The server ends the silent transaction, the other
    // workstation saves its own result of that fight meanwhile; when the
    // line is cut and the silent workstation connects again, it learns
    // that its transaction was never committed, tries again and finds the
    // fight changed: 3018, nothing of its result written.
    void stille_beim_commit_gibt_die_klasse_frei()
    {
        auto t = turnier();
        QVERIFY(t);
        const Kampf k = naechster_kampf(t->dm);
        QVERIFY(k.lpos > 0);
        Leitung leitung(quint16(t->daten().port));
        QVERIFY(leitung.ok());
        leitung.verstummen_bei(pg_anfrage("COMMIT"), true);
        Netzplatz still(*t, leitung, k, k.blau);
        QVERIFY(QTest::qWaitFor([&] { return leitung.verstummte() == 1 || !still.laeuft(); }, 60000));
        QCOMPARE(leitung.verstummte(), 1);

        QCOMPARE(eintragen(t->dm, k, k.weis), Schreibergebnis::Geschrieben);
        QCOMPARE(t->meldungen.nummern(), QList<int>());
        QVERIFY(still.laeuft());  // still silent: nothing told it yet

        leitung.trennen();
        QCOMPARE(still.ergebnis(), QStringLiteral("geaendert|3018"));
        QCOMPARE(zeile_lesen(t->dm, AK, GK, k.lpos).stnr, k.weis);
        // and the class goes on: the next fight is entered at once
        const Kampf n = naechster_kampf(t->dm);
        QVERIFY(n.lpos > 0);
        QCOMPARE(eintragen(t->dm, n, n.blau), Schreibergebnis::Geschrieben);
    }

    // The COMMIT arrives, only its answer is lost: asked on the new
    // connection, the transaction counts as committed - saved, no message.
    void antwort_auf_commit_verloren()
    {
        auto t = turnier();
        QVERIFY(t);
        const Kampf k = naechster_kampf(t->dm);
        Leitung leitung(quint16(t->daten().port));
        leitung.verstummen_bei(pg_anfrage("COMMIT"), false);
        Netzplatz platz(*t, leitung, k, k.blau);
        QVERIFY(QTest::qWaitFor([&] { return leitung.verstummte() == 1 || !platz.laeuft(); }, 60000));
        leitung.trennen();
        QCOMPARE(platz.ergebnis(), QStringLiteral("geschrieben|"));
        QCOMPARE(zeile_lesen(t->dm, AK, GK, k.lpos).stnr, k.blau);
        QCOMPARE(zeile_lesen(t->dm, AK, GK, 2000 + k.lpos).stnr, k.weis);
    }

    // The workstation notices the cut before the server does: its old
    // session still holds the transaction. It is ended, and the result,
    // not committed there, is saved once on the new connection.
    void commit_verloren_alte_sitzung_lebt_noch()
    {
        auto t = turnier();
        QVERIFY(t);
        const Kampf k = naechster_kampf(t->dm);
        const QStringList vorher = listenzustand(t->dm, AK, GK);
        Leitung leitung(quint16(t->daten().port));
        leitung.verstummen_bei(pg_anfrage("COMMIT"), true);
        Netzplatz platz(*t, leitung, k, k.weis);
        QVERIFY(QTest::qWaitFor([&] { return leitung.verstummte() == 1 || !platz.laeuft(); }, 60000));
        QCOMPARE(listenzustand(t->dm, AK, GK), vorher);
        leitung.trennen(false);
        QCOMPARE(platz.ergebnis(), QStringLiteral("geschrieben|"));
        QCOMPARE(zeile_lesen(t->dm, AK, GK, k.lpos).stnr, k.weis);
        QCOMPARE(zeile_lesen(t->dm, AK, GK, 2000 + k.lpos).stnr, k.blau);
    }

    // Cut after the COMMIT and the server refuses the new connection:
    // nobody can say whether it arrived, and the operator is told so.
    void commit_verloren_und_server_abgewiesen()
    {
        auto t = turnier();
        QVERIFY(t);
        const Kampf k = naechster_kampf(t->dm);
        Leitung leitung(quint16(t->daten().port));
        leitung.verstummen_bei(pg_anfrage("COMMIT"), false);
        Netzplatz platz(*t, leitung, k, k.blau);
        QVERIFY(QTest::qWaitFor([&] { return leitung.verstummte() == 1 || !platz.laeuft(); }, 60000));
        leitung.abweisen(true);
        leitung.trennen();
        QCOMPARE(platz.ergebnis(), QStringLiteral("fehler|19912"));
    }

    // A lock held longer than the retries wait: the writer gives up with a
    // message that names the class (or the competition) and who holds it.
    void belegte_sperre_wird_benannt_data()
    {
        QTest::addColumn<QString>("halter");
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("text");
        QTest::newRow("Klasse") << "klasse" << 19914
                                << "Gewichtsklasse U18 -60 wird gerade an einem anderen Arbeitsplatz bearbeitet "
                                   "(Tisch 1 tst_netzausfall) - die Änderung wurde nicht gespeichert, bitte noch "
                                   "einmal versuchen (19914)";
        QTest::newRow("Wettkampf (Losen)") << "wettkampf" << 19915
                                           << "Der Wettkampf wird gerade an einem anderen Arbeitsplatz bearbeitet "
                                              "(Tisch 1 tst_netzausfall) - die Änderung wurde nicht gespeichert, "
                                              "bitte noch einmal versuchen (19915)";
        QTest::newRow("Zeile") << "zeile" << 19916
                               << "Datenbank ist belegt - die Änderung wurde nicht gespeichert, bitte noch einmal "
                                  "versuchen (19916)";
    }
    void belegte_sperre_wird_benannt()
    {
        QFETCH(QString, halter);
        QFETCH(int, nummer);
        QFETCH(QString, text);
        auto t = turnier();
        QVERIFY(t);
        const Kampf k = naechster_kampf(t->dm);
        Laufzeitwerte lw_halter, lw_wartend;
        auto tisch1 = arbeitsplatz(*t, lw_halter, QStringLiteral("Tisch 1"));
        Verbindungsfristen kurz;
        kurz.lock_timeout = 200;
        kurz.idle_in_transaction_session_timeout = 1000;
        auto tisch2 = arbeitsplatz(*t, lw_wartend, QStringLiteral("Tisch 2"), kurz);
        QVERIFY(tisch1 && tisch2);

        // tisch1 holds its lock while tisch2, in the same thread, tries
        Schreibergebnis wartend = Schreibergebnis::Geschrieben;
        const auto versuchen = [&] {
            wartend = eintragen(*tisch2, k, k.blau);
            return true;
        };
        if (halter == QLatin1String("klasse")) {
            QVERIFY(tisch1->transaktion_klasse(1, AK, GK, versuchen));
        } else if (halter == QLatin1String("wettkampf")) {
            QVERIFY(tisch1->transaktion_wettkampf(1, versuchen));
        } else {
            QVERIFY(tisch1->transaktion([&] {
                return tisch1->Execute_SQL(Sql("update wk_liste set WLTEXT = 'x' where WLWKNR = 1 and WLAKID = ? "
                                               "and WLGEWK = ? and WLLPOS = ?", {AK, GK, k.lpos}))
                    && versuchen();
            }));
        }
        QCOMPARE(wartend, Schreibergebnis::Fehler);
        QCOMPARE(t->meldungen.nummern(), QList<int>{nummer});
        QCOMPARE(t->meldungen.meldungen.first().text, text);
        QCOMPARE(zeile_lesen(t->dm, AK, GK, k.lpos).stat, 1);
        // free again: the same result goes in
        QCOMPARE(eintragen(*tisch2, k, k.blau), Schreibergebnis::Geschrieben);
    }
};

QTEST_GUILESS_MAIN(TstNetzausfall)
#include "tst_netzausfall.moc"
