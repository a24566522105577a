// List generation on both engines: the system choice, the proposal, the
// checks, placement into the starting slots, the rows of a KO list, the call
// order of table lists, regeneration with its questions, and a generation
// that lands whole or not at all.

#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "core/einstellungen.h"
#include "tests/support/testdatenbank.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <tuple>
#include <utility>

namespace {

// Every helper below works on competition 1 and this one class.
const QString AK = QStringLiteral("U15");
const QString GK = QStringLiteral("-40");

// Turns a system into the name the data rows use, so lists of systems can be compared as strings.
// A value outside the switch gives an empty string.
QString name_von(Listensystem s)
{
    switch (s) {
    case Listensystem::Automatisch: return QStringLiteral("Automatisch");
    case Listensystem::Jeder: return QStringLiteral("Jeder");
    case Listensystem::BestOf3: return QStringLiteral("BestOf3");
    case Listensystem::Pool8: return QStringLiteral("Pool8");
    case Listensystem::DoppelKO16: return QStringLiteral("DoppelKO16");
    case Listensystem::DoppelKO32: return QStringLiteral("DoppelKO32");
    case Listensystem::KO32: return QStringLiteral("KO32");
    case Listensystem::DoppelKO64: return QStringLiteral("DoppelKO64");
    case Listensystem::KO64: return QStringLiteral("KO64");
    case Listensystem::KO128: return QStringLiteral("KO128");
    }
    return QString();
}

// The settings file of the test: section "programm" with the given lines.
class Einstellungen {
public:
    // Writes the given lines under a [programm] header into a file in its own temporary folder and
    // makes that file the program's settings. With no lines the section is empty. If the file
    // cannot be opened, the path is still set.
    explicit Einstellungen(const QString& zeilen = QString())
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("korvalis.ini"));
        QFile f(pfad);
        if (f.open(QIODevice::WriteOnly))
            f.write((QStringLiteral("[programm]\n") + zeilen).toUtf8());
        setze_ini_datei(pfad);
    }
    // The destructor body resets the settings path before the member folder, and with it the file,
    // is removed. Each constructor replaces the path, so vorschlag lets its first object end
    // before making the second.
    ~Einstellungen() { setze_ini_datei(QString()); }

private:
    QTemporaryDir m_ordner;
};

// Competition 1, age class U15 with weight class -40, clubs 1 to 4.
void klasse(TestDatenbank& t)
{
    t.wettkampf(1);
    t.altersklasse(AK);
    t.gewichtsklasse(AK, GK);
    // Club numbers 1 to 4 are the los values that teilnehmer accepts.
    for (int los = 1; los <= 4; ++los)
        t.verein(los, QStringLiteral("Verein %1").arg(los), QStringLiteral("N"));
}

// Adds a participant of the class in club los, then sets its draw number (STSORT) and fixed list
// place (STSETZ) in a separate update. A value of 0 leaves the participant undrawn and without a
// fixed place, as the placement rows use it.
int teilnehmer(TestDatenbank& t, const QString& name, int los, int sort = 0, int setz = 0)
{
    const int nr = t.starter(name, QStringLiteral("V"), AK, GK, los);
    t.ausfuehren(Sql("update starter set STSORT = ?, STSETZ = ? where STWKNR = 1 and STSTNR = ?", {sort, setz, nr}));
    return nr;
}

// position -> occupant of the rows of the class in one range
QMap<int, int> belegung(TestDatenbank& t, int von, int bis)
{
    // The tests read these ranges: 1-999 fights, 1001-1999 starting slots and 2001-2999 loser
    // slots. WLSTNR is the occupant, 0 for a bye.
    QMap<int, int> m;
    auto q = t.dm.abfrage(Sql("select WLLPOS, WLSTNR from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                              "and WLLPOS >= ? and WLLPOS <= ? order by WLLPOS", {AK, GK, von, bis}));
    while (q && q->next())
        m.insert(q->value(0).toInt(), q->value(1).toInt());
    return m;
}

int zeilen(TestDatenbank& t)
{
    // Counts every row of the class across all ranges; the checks use it to show that nothing was
    // written.
    return t.dm.wert(Sql("select count(*) from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ?", {AK, GK}))
        ->toInt();
}

// Every row and every participant of the class as text.
QStringList zustand(TestDatenbank& t)
{
    // Eight columns per list row joined with '|', plus one 'ST number|place|status' line per
    // participant of competition 1. Comparing two snapshots shows a call changed neither rows nor
    // places nor statuses.
    QStringList z;
    auto q = t.dm.abfrage(Sql("select WLLPOS, WLLTYP, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLSORT, WLTEXT from wk_liste "
                              "where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? order by WLLPOS", {AK, GK}));
    while (q && q->next()) {
        QStringList s;
        for (int i = 0; i < 8; ++i)
            s << q->value(i).toString();
        z << s.join(QLatin1Char('|'));
    }
    auto st = t.dm.abfrage(Sql("select STSTNR, STPLTZ, STSTAT from starter where STWKNR = 1 order by STSTNR"));
    while (st && st->next())
        z << QStringLiteral("ST %1|%2|%3").arg(st->value(0).toString(), st->value(1).toString(), st->value(2).toString());
    return z;
}

// Answers questions from a list and, at the first one, lets another
// workstation act on the database.
class FrageMitZwischenfall : public MeldungsRekorder {
public:
    std::function<void()> zwischenfall;
    // The incident runs at most once, because std::exchange empties the member before calling it.
    // The answer still comes from the recorder's list, so the code under test sees the change only
    // after it has asked.
    bool frage(const QString& text, const QString& titel) override
    {
        if (zwischenfall)
            std::exchange(zwischenfall, nullptr)();
        return MeldungsRekorder::frage(text, titel);
    }
};

// Enters the result of the first pending fight through a workstation of its own.
void fremdes_ergebnis(TestDatenbank& t)
{
    // A second Tdm with its own runtime values, connected to the same data, plays the other
    // workstation.
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    QVERIFY(dm.verbinden(t.daten()));
    // Picks the lowest open fight. A second call finds another fight once the first result has
    // moved the earlier row off WLSTAT = 1, which the count of two decided fights in
    // neu_erstellen_zaehlt_unter_der_sperre depends on.
    auto q = dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and WLAKID = ? "
                            "and WLGEWK = ? and WLSTAT = 1 and WLLPOS < 1000 order by WLLPOS", {AK, GK}));
    // On failure QVERIFY and QCOMPARE return only from this helper; the test is marked failed, but
    // the caller goes on.
    QVERIFY(q && q->next());
    const int lpos = q->value(0).toInt(), blau = q->value(1).toInt(), weis = q->value(2).toInt();
    // The query is released before the write goes through the same connection.
    q.reset();
    // Enters score '10' and time '1:00' for the fight's own blue and white; the write must report
    // Geschrieben.
    QCOMPARE(Fortschreibung(dm).kampf_eintragen(AK, GK, lpos, blau, weis, QStringLiteral("10"), QStringLiteral("1:00"),
                                                QString(), false),
             Schreibergebnis::Geschrieben);
}

QString platz(TestDatenbank& t, int stnr)
{
    return t.dm.wert(Sql("select STPLTZ from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toString();
}

} // namespace

class TstListenerzeugung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }

    // Columns are the participant count, the bestof3_auto flag, the systems offered and the one
    // chosen. In these rows BestOf3 is offered only for two, Pool8 for 5 to 7 but not 3, and Jeder
    // up to 6 but not 7. DoppelKO16 is gone from 17, from 33 only DoppelKO64, KO64 and KO128
    // remain, and from 65 only KO128. 0 and 129 get nothing.
    void systemwahl_data()
    {
        QTest::addColumn<int>("e");
        QTest::addColumn<bool>("bestof3");
        QTest::addColumn<QStringList>("aktiv");
        QTest::addColumn<QString>("gewaehlt");
        const QStringList ab16{QStringLiteral("DoppelKO16"), QStringLiteral("DoppelKO32"), QStringLiteral("KO32"),
                               QStringLiteral("DoppelKO64"), QStringLiteral("KO64"), QStringLiteral("KO128")};
        QTest::newRow("keiner") << 0 << true << QStringList() << QString();
        QTest::newRow("1") << 1 << false << QStringList{QStringLiteral("Jeder")} + ab16 << QStringLiteral("Jeder");
        QTest::newRow("2") << 2 << false << QStringList{QStringLiteral("Jeder"), QStringLiteral("BestOf3")} + ab16
                           << QStringLiteral("Jeder");
        // The flag changes the choice, not the offer: two participants get Jeder by default and
        // BestOf3 with the flag set.
        QTest::newRow("2 bestof3_auto") << 2 << true
                                        << QStringList{QStringLiteral("Jeder"), QStringLiteral("BestOf3")} + ab16
                                        << QStringLiteral("BestOf3");
        QTest::newRow("3 ohne Pool") << 3 << false << QStringList{QStringLiteral("Jeder")} + ab16
                                     << QStringLiteral("Jeder");
        QTest::newRow("5") << 5 << false << QStringList{QStringLiteral("Jeder"), QStringLiteral("Pool8")} + ab16
                           << QStringLiteral("Jeder");
        // From six on, Pool8 is chosen ahead of Jeder although both are offered.
        QTest::newRow("6 Pool vor Jeder") << 6 << false
                                          << QStringList{QStringLiteral("Jeder"), QStringLiteral("Pool8")} + ab16
                                          << QStringLiteral("Pool8");
        QTest::newRow("7") << 7 << false << QStringList{QStringLiteral("Pool8")} + ab16 << QStringLiteral("Pool8");
        QTest::newRow("9") << 9 << false << ab16 << QStringLiteral("DoppelKO16");
        QTest::newRow("17") << 17 << false << ab16.mid(1) << QStringLiteral("DoppelKO32");
        QTest::newRow("32") << 32 << false << ab16.mid(1) << QStringLiteral("DoppelKO32");
        // At 33 the chosen system is KO64, not the double KO listed before it.
        QTest::newRow("33") << 33 << false << ab16.mid(3) << QStringLiteral("KO64");
        QTest::newRow("65") << 65 << false << ab16.mid(5) << QStringLiteral("KO128");
        QTest::newRow("129") << 129 << false << QStringList() << QString();
    }

    void systemwahl()
    {
        QFETCH(int, e);
        QFETCH(bool, bestof3);
        QFETCH(QStringList, aktiv);
        QFETCH(QString, gewaehlt);
        // The leading :: names the free function, which the slot of the same name would otherwise
        // hide.
        const Systemwahl w = ::systemwahl(e, bestof3);
        QStringList namen;
        for (Listensystem s : w.aktiv)
            namen << name_von(s);
        QCOMPARE(namen, aktiv);
        QCOMPARE(w.gewaehlt ? name_von(*w.gewaehlt) : QString(), gewaehlt);
    }

    // Jeder maps to JGJ plus the two-digit count, capped at 06 and falling back to 06 for text
    // that is no number. Automatisch gives an empty type, and KO32 maps to KODT32.
    void listentyp_der_wahl_data()
    {
        QTest::addColumn<Listensystem>("wahl");
        QTest::addColumn<QString>("anzahl");
        QTest::addColumn<QString>("typ");
        QTest::newRow("Jeder 1") << Listensystem::Jeder << QStringLiteral("1") << QStringLiteral("JGJ01");
        QTest::newRow("Jeder 3") << Listensystem::Jeder << QStringLiteral("3") << QStringLiteral("JGJ03");
        QTest::newRow("Jeder 7") << Listensystem::Jeder << QStringLiteral("7") << QStringLiteral("JGJ06");
        QTest::newRow("Jeder ohne Zahl") << Listensystem::Jeder << QStringLiteral("x") << QStringLiteral("JGJ06");
        QTest::newRow("Automatisch") << Listensystem::Automatisch << QStringLiteral("3") << QString();
        QTest::newRow("Pool") << Listensystem::Pool8 << QStringLiteral("6") << QStringLiteral("POOL8");
        QTest::newRow("KO 32") << Listensystem::KO32 << QStringLiteral("20") << QStringLiteral("KODT32");
        QTest::newRow("Doppel-KO 64") << Listensystem::DoppelKO64 << QStringLiteral("20")
                                      << QStringLiteral("DOPPELKO64");
    }

    void listentyp_der_wahl()
    {
        QFETCH(Listensystem, wahl);
        QFETCH(QString, anzahl);
        QFETCH(QString, typ);
        QCOMPARE(::listentyp_der_wahl(wahl, anzahl), typ);
    }

    // The proposal follows the settings file. With an empty [programm] section, two participants
    // give JGJ02, six JGJ06 and forty KODT64 without any message. 129 gives an empty type and
    // message 31041. With bestof3_auto=1, two give BESTOF3 while three stay JGJ03.
    void vorschlag()
    {
        KV_TESTDB(t);
        Listenerzeugung erzeugung(t.dm, 1);
        {
            Einstellungen ini;
            QCOMPARE(erzeugung.vorschlag_liste(2), QStringLiteral("JGJ02"));
            QCOMPARE(erzeugung.vorschlag_liste(6), QStringLiteral("JGJ06"));
            QCOMPARE(erzeugung.vorschlag_liste(40), QStringLiteral("KODT64"));
            QVERIFY(t.meldungen.meldungen.isEmpty());
            QCOMPARE(erzeugung.vorschlag_liste(129), QString());
            QCOMPARE(t.meldungen.nummern(), QList<int>{31041});
        }
        // The inner object has ended, so this one alone sets the settings file.
        Einstellungen ini(QStringLiteral("bestof3_auto=1\n"));
        QCOMPARE(erzeugung.vorschlag_liste(2), QStringLiteral("BESTOF3"));
        QCOMPARE(erzeugung.vorschlag_liste(3), QStringLiteral("JGJ03"));
    }

    // A class of one: place "1." at once and a list of one slot without fights.
    void ein_teilnehmer()
    {
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        const int a = teilnehmer(t, QStringLiteral("Allein"), 1);
        Listenerzeugung erzeugung(t.dm);
        // typ is passed by reference, because schreiben_liste may rewrite it; here it must stay
        // JGJ01. No message may be reported.
        QString typ = ::listentyp_der_wahl(Listensystem::Jeder, QStringLiteral("1"));
        QVERIFY(erzeugung.schreiben_liste(AK, GK, typ, false));
        QCOMPARE(typ, QStringLiteral("JGJ01"));
        QCOMPARE(platz(t, a), QStringLiteral("1."));
        QCOMPARE(belegung(t, 0, 9999), (QMap<int, int>{{1001, a}}));
        QCOMPARE(t.meldungen.nummern(), QList<int>());
    }

    // Row one: T1 and T3 take their fixed slots 1 and 3, and the rest fill the free slots 2, 4 and
    // 5 in draw order T5 (1), T2 (2), T4 (4). Row two: T3 alone is undrawn and takes slot 1. Draw
    // number 1 then puts club 2's T2 and T4 on slots 2 and 3, and draw number 2 puts club 3's T1
    // and T5 on 4 and 5.
    void platzierung_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QList<int>>("lose");    // per participant: club
        QTest::addColumn<QList<int>>("sorts");   // draw number
        QTest::addColumn<QList<int>>("setz");    // fixed list place
        QTest::addColumn<QList<int>>("belegt");   // occupant per slot 1..LKMAXT (participant 1..n, 0 = bye)
        // fixed places 1 and 3: the others take 2, 4, 5; 6 to 8 are byes
        QTest::newRow("feste Plätze") << QStringLiteral("POOL8") << QList<int>{1, 2, 3, 4, 1}
                                      << QList<int>{1, 2, 3, 4, 1} << QList<int>{1, 0, 3, 0, 0}
                                      << QList<int>{1, 5, 3, 2, 4, 0, 0, 0};
        // undrawn participants first (club, then name), then in draw order;
        // one club's participants on consecutive slots
        QTest::newRow("Losreihenfolge") << QStringLiteral("JGJ05") << QList<int>{3, 2, 1, 2, 3}
                                        << QList<int>{2, 1, 0, 1, 2} << QList<int>{0, 0, 0, 0, 0}
                                        << QList<int>{3, 2, 4, 1, 5};
    }

    // Generated with new set. The expected map turns each participant index into its starter
    // number through nr and puts slot s at 1001 + s; only the starting slots are compared.
    void platzierung()
    {
        QFETCH(QString, typ);
        QFETCH(QList<int>, lose);
        QFETCH(QList<int>, sorts);
        QFETCH(QList<int>, setz);
        QFETCH(QList<int>, belegt);
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        QList<int> nr;
        for (int i = 0; i < lose.size(); ++i)
            nr << teilnehmer(t, QStringLiteral("T%1").arg(i + 1), lose[i], sorts[i], setz[i]);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp = typ;
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, true));
        QMap<int, int> erwartet;
        for (int s = 0; s < belegt.size(); ++s)
            erwartet.insert(1001 + s, belegt[s] ? nr[belegt[s] - 1] : 0);
        QCOMPARE(belegung(t, 1001, 1999), erwartet);
    }

    // setz gives fixed places for the first participants, and setz.value(i) yields 0 for the rest.
    // Each row trips one check and expects its message number.
    void pruefungen_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QList<int>>("setz");
        QTest::addColumn<int>("meldung");
        QTest::newRow("Setzplatz über LKMAXT") << QStringLiteral("JGJ04") << 3 << QList<int>{5} << 31044;
        QTest::newRow("Setzplatz doppelt") << QStringLiteral("POOL8") << 4 << QList<int>{2, 2} << 31052;
        QTest::newRow("zu viele") << QStringLiteral("JGJ03") << 4 << QList<int>{} << 31043;
        QTest::newRow("Pool mit drei") << QStringLiteral("POOL8") << 3 << QList<int>{} << 31070;
        QTest::newRow("Typ unbekannt") << QStringLiteral("KO8") << 4 << QList<int>{} << 31042;
        QTest::newRow("keine Liste für 129") << QString() << 129 << QList<int>{} << 31041;
    }

    // A failing check writes no row.
    void pruefungen()
    {
        QFETCH(QString, typ);
        QFETCH(int, anzahl);
        QFETCH(QList<int>, setz);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        for (int i = 0; i < anzahl; ++i)
            teilnehmer(t, QStringLiteral("T%1").arg(i), 1 + i % 4, 0, setz.value(i));
        Listenerzeugung erzeugung(t.dm);
        QString ltyp = typ;
        QVERIFY(!erzeugung.schreiben_liste(AK, GK, ltyp, true));
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(zeilen(t), 0);
        QCOMPARE(ltyp, typ);
    }

    // With no participant, generation fails with message 31007 even when no type is given.
    void ohne_teilnehmer()
    {
        KV_TESTDB(t);
        klasse(t);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp;
        QVERIFY(!erzeugung.schreiben_liste(AK, GK, ltyp, true));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31007});
    }

    // The rows of a KO list: every starting slot, the two semi-final loser
    // slots, four repechage groups of LKTRPO slots, every fight; the fights
    // against byes are decided at once.
    void ko_liste()
    {
        // Twenty participants, five per club, with draw numbers 1 to 4 by club. Names are
        // zero-padded so name order follows the index. A first run with no type and without new
        // picks DOPPELKO32, then the list is regenerated as KODT32 with every question answered
        // yes.
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        QList<int> nr;
        for (int i = 0; i < 20; ++i)
            nr << teilnehmer(t, QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), 1 + i / 5, 1 + i / 5);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp;
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        QCOMPARE(ltyp, QStringLiteral("DOPPELKO32"));
        ltyp = QStringLiteral("KODT32");
        t.meldungen.standardantwort = true;
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, true));
        QCOMPARE(t.meldungen.nummern(), QList<int>());
        // 32 starting slots, 14 loser slots and 43 fights make 89 rows. The loser slots are four
        // groups 2x01-2x03 for x = 1..4, plus 2501 and 2502.
        QCOMPARE(belegung(t, 1001, 1999).size(), 32);
        QCOMPARE(belegung(t, 2001, 2999).keys(),
                 (QList<int>{2101, 2102, 2103, 2201, 2202, 2203, 2301, 2302, 2303, 2401, 2402, 2403, 2501, 2502}));
        QCOMPARE(belegung(t, 1, 999).size(), 43);
        QCOMPARE(zeilen(t), 32 + 14 + 43);
        // fight 1: slots 1 and 17, both real; fight 2: slot 9 against the bye of slot 25
        auto q = t.dm.abfrage(Sql("select WLLPOS, WLBLAU, WLWEIS, WLSTAT, WLSTNR, WLTEXT, WLSORT from wk_liste "
                                  "where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS in (1, 2) order by WLLPOS",
                                  {AK, GK}));
        QVERIFY(q && q->next());
        // Fight 1 pairs nr[0] with nr[16] and stays open: status 1, no winner (-1) and call order
        // 1.
        QCOMPARE(QStringList({q->value(1).toString(), q->value(2).toString(), q->value(3).toString(),
                              q->value(4).toString(), q->value(6).toString()}),
                 QStringList({QString::number(nr[0]), QString::number(nr[16]), QStringLiteral("1"),
                              QStringLiteral("-1"), QStringLiteral("1")}));
        QVERIFY(q->next());
        // Fight 2 sets nr[8] against the bye 0 and is already decided: status 5, nr[8] as winner,
        // text 'kampflos' and call order 2.
        QCOMPARE(QStringList({q->value(1).toString(), q->value(2).toString(), q->value(3).toString(),
                              q->value(4).toString(), q->value(5).toString(), q->value(6).toString()}),
                 QStringList({QString::number(nr[8]), QStringLiteral("0"), QStringLiteral("5"),
                              QString::number(nr[8]), QStringLiteral("kampflos"), QStringLiteral("2")}));
    }

    // By default the club fight on slots 1 and 2 is called as 100 + position (101) and the others
    // as 200 + position (202, 203). With sort_ohne_verein=1 every fight gets 200 + position.
    void aufrufreihenfolge_data()
    {
        QTest::addColumn<QString>("einstellung");
        QTest::addColumn<QList<int>>("sort");   // WLSORT of fights 1, 2, 3
        // JGJ03: 1-2, 2-3, 3-1; slots 1 and 2 are club mates
        QTest::newRow("Vereinskampf zuerst") << QString() << QList<int>{101, 202, 203};
        QTest::newRow("sort_ohne_verein") << QStringLiteral("sort_ohne_verein=1\n") << QList<int>{201, 202, 203};
    }

    // A and B share club 1 and draw number 1, and C is club 2 with 2, so A and B take slots 1 and
    // 2. With no type given, three participants get JGJ03. Only positions below 1000, the fights,
    // are read, in position order.
    void aufrufreihenfolge()
    {
        QFETCH(QString, einstellung);
        QFETCH(QList<int>, sort);
        KV_TESTDB(t);
        Einstellungen ini(einstellung);
        klasse(t);
        teilnehmer(t, QStringLiteral("A"), 1, 1);
        teilnehmer(t, QStringLiteral("B"), 1, 1);
        teilnehmer(t, QStringLiteral("C"), 2, 2);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp;
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        QCOMPARE(ltyp, QStringLiteral("JGJ03"));
        auto q = t.dm.abfrage(Sql("select WLSORT from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                  "and WLLPOS < 1000 order by WLLPOS", {AK, GK}));
        QList<int> werte;
        while (q && q->next())
            werte << q->value(0).toInt();
        QCOMPARE(werte, sort);
    }

    // Without "new" an existing list stays while it holds the class's participants.
    void bestehende_liste()
    {
        // A POOL8 list for four is built first. A call for JGJ04 without new keeps it: ltyp is
        // rewritten to POOL8, message 304 is reported and the snapshot is unchanged. A fifth
        // participant means the existing list no longer covers the class, and the call fails with
        // 31040.
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        for (int i = 0; i < 4; ++i)
            teilnehmer(t, QStringLiteral("T%1").arg(i), 1 + i);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp = QStringLiteral("POOL8");
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        const QStringList vorher = zustand(t);
        ltyp = QStringLiteral("JGJ04");
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        QCOMPARE(ltyp, QStringLiteral("POOL8"));
        QCOMPARE(t.meldungen.nummern(), QList<int>{304});
        QCOMPARE(zustand(t), vorher);
        teilnehmer(t, QStringLiteral("Neu"), 1);
        t.meldungen.leeren();
        ltyp.clear();
        QVERIFY(!erzeugung.schreiben_liste(AK, GK, ltyp, false));
        QCOMPARE(t.meldungen.nummern(), QList<int>{31040});
    }

    // Regenerating asks before it drops results, places and withdrawals, and
    // resets them; a "Cancel" changes nothing.
    void neu_erstellen_data()
    {
        // Answers are used in order, and asking stops at the first no. The second row, which
        // declines to drop the places, therefore sees two questions and ends without a new list.
        QTest::addColumn<QList<bool>>("antworten");
        QTest::addColumn<bool>("erstellt");
        QTest::newRow("alles bestätigt") << QList<bool>{true, true, true} << true;
        QTest::newRow("Plätze behalten") << QList<bool>{true, false} << false;
    }

    // Before regenerating, fights 1 and 2 are marked decided for blue, participant 0 gets place 2.
    // and participant 1 status 3, and fight 1 gets a protocol entry. That gives each question
    // something to drop.
    void neu_erstellen()
    {
        QFETCH(QList<bool>, antworten);
        QFETCH(bool, erstellt);
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        QList<int> nr;
        for (int i = 0; i < 3; ++i)
            nr << teilnehmer(t, QStringLiteral("T%1").arg(i), 1 + i);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp;
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        t.ausfuehren(Sql("update wk_liste set WLSTAT = 5, WLSTNR = WLBLAU where WLWKNR = 1 and WLLPOS in (1, 2)"));
        t.ausfuehren(Sql("update starter set STPLTZ = '2.' where STSTNR = ?", {nr[0]}));
        t.ausfuehren(Sql("update starter set STSTAT = 3 where STSTNR = ?", {nr[1]}));
        t.ausfuehren(Sql("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT) "
                         "values (1, ?, ?, 1, 10, 'Ippon')", {AK, GK}));
        const QStringList vorher = zustand(t);
        t.meldungen.antworten = antworten;
        t.meldungen.standardantwort = false;
        ltyp = QStringLiteral("JGJ03");
        QCOMPARE(erzeugung.schreiben_liste(AK, GK, ltyp, true), erstellt);
        // The decided-fight question counts the two marked fights, and mid cuts the expected
        // questions to the number of answers given.
        QCOMPARE(t.meldungen.fragen,
                 (QStringList{QStringLiteral("2 entschiedene Kämpfe löschen ?"), QStringLiteral("Platzierungen löschen ?"),
                              QStringLiteral("Streichungen löschen ?")})
                     .mid(0, antworten.size()));
        const int protokoll = t.dm.wert(Sql("select count(*) from wk_protokoll"))->toInt();
        if (!erstellt) {
            // On decline, message 2002 is reported and the rows, places, statuses and protocol all
            // stay.
            QCOMPARE(t.meldungen.nummern(), QList<int>{2002});
            QCOMPARE(zustand(t), vorher);
            QCOMPARE(protokoll, 1);
            return;
        }
        // On acceptance, the protocol, places, statuses and decided fights are gone. The class
        // holds six rows: three slots and three fights.
        QCOMPARE(protokoll, 0);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from starter where STPLTZ <> '' or STSTAT <> 0")), 0);
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLSTAT = 5")), 0);
        QCOMPARE(zeilen(t), 6);
    }

    // A result entered elsewhere while the first question waits is counted
    // again under the lock, and the question is asked again with the new
    // count; declined, both results stay.
    void neu_erstellen_zaehlt_unter_der_sperre_data()
    {
        QTest::addColumn<bool>("zweite_antwort");
        QTest::newRow("erneut bestätigt") << true;
        QTest::newRow("erneut abgelehnt") << false;
    }

    // One foreign result is entered before regeneration, so the first question counts 1. A second
    // result arrives while that question waits, the count is taken again and the question is asked
    // with 2. The first answer is yes; the second is the row's value.
    void neu_erstellen_zaehlt_unter_der_sperre()
    {
        QFETCH(bool, zweite_antwort);
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        for (int i = 0; i < 3; ++i)
            teilnehmer(t, QStringLiteral("T%1").arg(i), 1 + i);
        Listenerzeugung erzeugung(t.dm);
        QString ltyp = QStringLiteral("JGJ03");
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        fremdes_ergebnis(t);

        FrageMitZwischenfall fragen;
        fragen.antworten = {true, zweite_antwort};
        fragen.zwischenfall = [&] { fremdes_ergebnis(t); };
        const bool erstellt = erzeugung.schreiben_liste(AK, GK, ltyp, true);
        // While fragen lives it receives the questions, as its checks show; the output is pointed
        // back at t.meldungen before the checks.
        setze_meldungsausgabe(&t.meldungen);
        QCOMPARE(fragen.fragen, (QStringList{QStringLiteral("1 entschiedene Kämpfe löschen ?"),
                                             QStringLiteral("2 entschiedene Kämpfe löschen ?")}));
        QCOMPARE(erstellt, zweite_antwort);
        QCOMPARE(fragen.nummern(), zweite_antwort ? QList<int>() : QList<int>{2002});
        // Counts only decided fights with real fighters on both sides. There are none after a
        // confirmed regeneration and both foreign results after a decline.
        QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from wk_liste where WLSTAT = 5 and WLBLAU > 0 and WLWEIS > 0")),
                 zweite_antwort ? 0 : 2);
    }

    void fehler_laesst_alte_liste_data()
    {
        // JGJ03 for four participants fails a check; KAPUTT is a template the test writes itself.
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("meldung");
        // the checks come before anything is deleted
        QTest::newRow("Typ zu klein") << QStringLiteral("JGJ03") << 31043;
        // a template whose last "fight" sits on starting slot 2 fails half-way
        QTest::newRow("Abbruch beim Schreiben") << QStringLiteral("KAPUTT") << 19902;
    }

    // A failed generation leaves nothing of the new list and, with "new",
    // all of the old one.
    void fehler_laesst_alte_liste()
    {
        QFETCH(QString, typ);
        QFETCH(int, meldung);
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        for (int i = 0; i < 4; ++i)
            teilnehmer(t, QStringLiteral("T%1").arg(i), 1 + i);
        // KAPUTT has four slots and three listdef rows: fights 1 and 2 on slots 1001-1004, and a
        // third row at position 1002 with sides 1 and 2.
        t.ausfuehren(Sql("insert into listkopf (LKLTYP, LKLBEZ, LKMAXT, LKSORT, LKTABK, LKPOOL, LKTRPO) "
                         "values ('KAPUTT', 'kaputt', 4, 1, 0, 0, 0)"));
        const QList<std::tuple<int, int, int>> kaempfe{{1, 1001, 1002}, {2, 1003, 1004}, {1002, 1, 2}};
        for (const auto& [pos, blau, weiss] : kaempfe)
            t.ausfuehren(Sql("insert into listdef (LDLTYP, LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT) "
                             "values ('KAPUTT', ?, ?, ?, 0, 0, 'kaputt')", {pos, blau, weiss}));
        Listenerzeugung erzeugung(t.dm);
        QString ltyp = typ;
        // First with no list at all: the failure must leave no row of the class.
        QVERIFY(!erzeugung.schreiben_liste(AK, GK, ltyp, false));
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(zeilen(t), 0);
        ltyp = QStringLiteral("JGJ04");
        // A JGJ04 list is then made and snapshotted. Regenerating it with the failing type and new
        // must report the same message and leave the snapshot equal, so the old list survives
        // whole even when writing had begun.
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        const QStringList vorher = zustand(t);
        t.meldungen.leeren();
        ltyp = typ;
        QVERIFY(!erzeugung.schreiben_liste(AK, GK, ltyp, true));
        QCOMPARE(t.meldungen.nummern(), QList<int>{meldung});
        QCOMPARE(zustand(t), vorher);
    }

    // Before any list exists, slot 1001 reports free. Once the list for A and B is written, 1001
    // is taken and fight position 1 does not count as a free slot, while slot 1003 reports free.
    void los_frei()
    {
        KV_TESTDB(t);
        Einstellungen ini;
        klasse(t);
        teilnehmer(t, QStringLiteral("A"), 1);
        teilnehmer(t, QStringLiteral("B"), 2);
        Listenerzeugung erzeugung(t.dm);
        QVERIFY(erzeugung.los_frei(AK, GK, 1001));
        QString ltyp;
        QVERIFY(erzeugung.schreiben_liste(AK, GK, ltyp, false));
        QVERIFY(!erzeugung.los_frei(AK, GK, 1001));
        QVERIFY(!erzeugung.los_frei(AK, GK, 1));
        QVERIFY(erzeugung.los_frei(AK, GK, 1003));
    }
};

// GUI-less main: these tests only touch the database and the settings file.
QTEST_GUILESS_MAIN(TstListenerzeugung)
#include "tst_listenerzeugung.moc"
