// Whole tournaments played for every list type and every participant count
// the list window offers it for: seeded random results, byes, withdrawals and
// the operator's table corrections. Each list must end decided with the places
// its system awards; nobody fights after being eliminated; club mates drawn
// into consecutive slots do not meet in the first round; and cancelling a
// decided fight and entering again the results it reopened restores the list.
// In lists of an even count the last participant has no club row. A second
// run gives the participants fixed list places instead of the draw: in the KO
// systems with repechage all of them in a few quarters, so that the others
// stay empty.
//
// Every count is played on the list held in memory (the interpreter alone,
// fast enough for many cancellations per count), and every count again
// through the services on SQLite and PostgreSQL, where after every operation
// the rows and places in the database must equal those of the same operations
// applied in memory.
#include "lists/fortschreibung.h"
#include "lists/listenerzeugung.h"
#include "lists/listenlauf.h"
#include "lists/tabellendienst.h"
#include "tests/lists/listen_testhilfe.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

struct Ergebnis {
    int sieger = 0;
    int verlierer = 0;
    QString wertung;
    QString zeit;
};

// Rows of the list and places of the class's participants.
struct Stand {
    std::map<int, Listenzeile> zeilen;
    std::map<int, QString> plaetze;
    bool operator==(const Stand&) const = default;

    QStringList text() const
    {
        QStringList t;
        const auto seite = [](const std::optional<int>& s) { return s ? QString::number(*s) : QStringLiteral("NULL"); };
        for (const auto& [lpos, z] : zeilen)
            t << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(lpos)
                     .arg(z.stnr)
                     .arg(seite(z.blau), seite(z.weis))
                     .arg(z.stat)
                     .arg(z.wrtg, z.zeit, z.text)
                     .arg(z.del);
        for (const auto& [stnr, p] : plaetze)
            t << QStringLiteral("Platz %1: %2").arg(stnr).arg(p);
        return t;
    }
    int belegung(int lpos) const
    {
        const auto it = zeilen.find(lpos);
        return it == zeilen.end() ? -1 : it->second.stnr;
    }
    QList<const Listenzeile*> kaempfe(int status = -1) const
    {
        QList<const Listenzeile*> k;
        for (const auto& [lpos, z] : zeilen)
            if (lpos < 1000 && (status < 0 || z.stat == status))
                k << &z;
        return k;
    }
};

// The same list for the cancellation check: a side without a value (never
// filled) and a side of -1 both mean "still open".
Stand offen_gleich(Stand s)
{
    for (auto& [lpos, z] : s.zeilen) {
        if (!z.blau)
            z.blau = -1;
        if (!z.weis)
            z.weis = -1;
    }
    return s;
}

QString unterschied(const Stand& ist, const Stand& soll)
{
    const QStringList a = ist.text();
    const QStringList b = soll.text();
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return a[i] + QStringLiteral(" statt ") + b[i];
    return QStringLiteral("%1 statt %2 Zeilen").arg(a.size()).arg(b.size());
}

Stand stand_von(const Wettkampfliste& liste)
{
    Stand s;
    s.zeilen = liste.zeilen;
    for (const auto& [stnr, d] : liste.starter)
        if (d.in_klasse)
            s.plaetze[stnr] = d.pltz;
    return s;
}

// One list under simulation, reached either in memory or through the services.
class Zugang {
public:
    virtual ~Zugang() = default;
    virtual const Stand& stand() = 0;
    virtual bool eintragen(int lpos, const Ergebnis& e) = 0;
    virtual bool stornieren(int lpos) = 0;
    virtual bool streichen(int stnr) = 0;
    // The operator's answer to equal wins: the table window's places, made
    // distinct in the computed order, saved table by table.
    virtual bool tabelle_speichern() = 0;
    // Messages since the last call.
    virtual QList<int> meldungen() = 0;
};

class Speicher : public Zugang {
public:
    Speicher(Tdm& dm, const QString& akid, const QString& gewk)
        : m_dm(dm)
    {
        m_gelesen = m_liste.laden(dm, dm.werte().wknr(), akid, gewk);
    }
    bool gelesen() const { return m_gelesen; }

    const Stand& stand() override
    {
        m_stand = stand_von(m_liste);
        return m_stand;
    }
    bool eintragen(int lpos, const Ergebnis& e) override
    {
        return lauf([&](Listenlauf& l) {
            l.schreibe_kampf(lpos, e.sieger, e.verlierer, e.wertung, e.zeit, QString(), false);
            l.auto_kampf();
        });
    }
    bool stornieren(int lpos) override
    {
        return lauf([&](Listenlauf& l) {
            l.storno_kampf(lpos);
            l.auto_kampf();
        });
    }
    bool streichen(int stnr) override
    {
        m_liste.starter[stnr].stat = 11;
        return lauf([](Listenlauf& l) { l.auto_kampf(); });
    }
    bool tabelle_speichern() override
    {
        const Tabellenkopf kopf = pooltabelle::kopf(m_liste, m_vorlagen, m_dm);
        bool ok = true;
        for (const int pool : kopf.pool == 2 ? QList<int>{1, 2} : QList<int>{pooltabelle::ein_tisch}) {
            QList<Tabellenzeile> zeilen = pooltabelle::lesen(m_liste, kopf, pool);
            pooltabelle::plaetze_rechnen(zeilen, pool == pooltabelle::ein_tisch);
            for (int i = 0; i < zeilen.size(); ++i)
                zeilen[i].platz = QStringLiteral("%1.").arg(i + 1);
            ok = lauf([&](Listenlauf& l) { l.plaetze_speichern(zeilen, pool); }) && ok;
        }
        return ok;
    }
    QList<int> meldungen() override { return std::exchange(m_meldungen, {}); }

private:
    bool lauf(const std::function<void(Listenlauf&)>& arbeit)
    {
        Listenlauf l(m_liste, m_vorlagen, m_dm);
        arbeit(l);
        m_meldungen += l.meldungen();
        return !l.fehlgeschlagen() && !l.db_fehler();
    }

    Tdm& m_dm;
    Vorlagen m_vorlagen;
    Wettkampfliste m_liste;
    Stand m_stand;
    QList<int> m_meldungen;
    bool m_gelesen = false;
};

// Through the services, with the same operations applied in memory beside:
// after each operation the database must hold exactly the rows and places
// of the list in memory, and the same messages must have come up.
class Datenbank : public Zugang {
public:
    Datenbank(TestDatenbank& t, const QString& akid, const QString& gewk)
        : m_t(t)
        , m_akid(akid)
        , m_gewk(gewk)
        , m_f(t.dm)
        , m_tabelle(t.dm)
        , m_schatten(t.dm, akid, gewk)
    {
        m_t.meldungen.leeren();
        m_stand = lesen();
    }

    const Stand& stand() override { return m_stand; }
    bool eintragen(int lpos, const Ergebnis& e) override
    {
        return vergleichen(m_f.kampf_eintragen(m_akid, m_gewk, lpos, e.sieger, e.verlierer, e.wertung, e.zeit,
                                               QString(), false)
                               == Schreibergebnis::Geschrieben,
                           m_schatten.eintragen(lpos, e));
    }
    bool stornieren(int lpos) override
    {
        const Zeilenwerte z = zeile_lesen(m_t.dm, m_akid, m_gewk, lpos);
        return vergleichen(m_f.kampf_stornieren(m_akid, m_gewk, lpos, z.stnr, z.blau.value_or(-1), z.weis.value_or(-1))
                               == Schreibergebnis::Geschrieben,
                           m_schatten.stornieren(lpos));
    }
    bool streichen(int stnr) override
    {
        m_t.ausfuehren(Sql("update starter set STSTAT = 11 where STWKNR = ? and STSTNR = ?", {m_t.lw.wknr(), stnr}));
        return vergleichen(m_f.auto_kampf(m_akid, m_gewk), m_schatten.streichen(stnr));
    }
    bool tabelle_speichern() override
    {
        const Tabellendienst::Auswahl a = m_tabelle.auswahl(m_akid, m_gewk);
        bool ok = a.meldung == 0;
        for (const int pool : a.kopf.pool == 2 ? QList<int>{1, 2} : QList<int>{pooltabelle::ein_tisch}) {
            QList<Tabellenzeile> zeilen = m_tabelle.lesen(m_akid, m_gewk, pool);
            pooltabelle::plaetze_rechnen(zeilen, pool == pooltabelle::ein_tisch);
            for (int i = 0; i < zeilen.size(); ++i)
                zeilen[i].platz = QStringLiteral("%1.").arg(i + 1);
            ok = m_tabelle.speichern(m_akid, m_gewk, zeilen, pool) && ok;
        }
        return vergleichen(ok, m_schatten.tabelle_speichern());
    }
    QList<int> meldungen() override { return std::exchange(m_meldungen, {}); }

private:
    // Rows and places as stored, read as a workstation reads them.
    Stand lesen()
    {
        Wettkampfliste gelesen;
        if (!gelesen.laden(m_t.dm, m_t.lw.wknr(), m_akid, m_gewk))
            QTest::qFail("Liste nicht gelesen", __FILE__, __LINE__);
        return stand_von(gelesen);
    }
    bool vergleichen(bool ok, bool ok_schatten)
    {
        m_meldungen = m_t.meldungen.nummern();
        m_t.meldungen.leeren();
        const QList<int> schatten = m_schatten.meldungen();
        m_stand = lesen();
        const Stand& soll = m_schatten.stand();
        if (m_stand != soll) {
            qWarning("Datenbank und Speicher: %s", qPrintable(unterschied(m_stand, soll)));
            return false;
        }
        if (m_meldungen != schatten) {
            qWarning("Meldungen der Datenbank und im Speicher verschieden");
            return false;
        }
        return ok == ok_schatten && ok;
    }

    TestDatenbank& m_t;
    QString m_akid;
    QString m_gewk;
    Fortschreibung m_f;
    Tabellendienst m_tabelle;
    Speicher m_schatten;
    Stand m_stand;
    QList<int> m_meldungen;
};

struct Vorlagenzeile {
    int blau = 0;
    int weis = 0;
    int sieg = 0;
    int verl = 0;
};

// How many decided fights are cancelled and entered again.
enum class Storno { Stichprobe, Alle };
enum class Weg { Speicher, Datenbank };
// Starting slots by the draw, or fixed list places for everybody (KO with
// repechage) or about half of the participants (other types).
enum class Setzung { Los, Fest };

class Simulation {
public:
    Simulation(TestDatenbank& t, const QString& ltyp, int teilnehmer, int& naechste_nr, Weg weg, Setzung setzung);

    void spielen();
    void pruefen();
    void stornieren(Storno umfang);

private:
    void storno_versuch(int lpos);
    void anlegen(int& naechste_nr);
    QList<int> feste_plaetze();
    QList<int> slots_unter(int lpos) const;
    void ausfuehren(bool ok, const QString& was);
    void konsistenz_pruefen(const QString& nach);
    void nach_meldungen();
    void streichen();
    void plaetze_pruefen();
    void plaetze_aus_vorlage_pruefen();
    void ausscheiden_pruefen();
    void trostrunde_pruefen();
    void pool_pruefen();
    void vereine_pruefen();
    QString beschreibung() const { return QStringLiteral("%1 mit %2").arg(m_ltyp).arg(m_n); }

    TestDatenbank& m_t;
    QString m_ltyp;
    int m_n;
    QString m_akid;
    QString m_gewk;
    Setzung m_setzung;
    QRandomGenerator m_zufall;
    std::unique_ptr<Zugang> m_z;
    std::map<int, Vorlagenzeile> m_vorlage;
    std::map<int, int> m_verein;           // start number -> lot
    std::map<int, Ergebnis> m_ergebnisse;  // results entered, by fight
    bool m_gestrichen = false;
};

Simulation::Simulation(TestDatenbank& t, const QString& ltyp, int teilnehmer, int& naechste_nr, Weg weg,
                       Setzung setzung)
    : m_t(t)
    , m_ltyp(ltyp)
    , m_n(teilnehmer)
    , m_akid(ltyp)
    , m_gewk(QStringLiteral("-%1").arg(teilnehmer))
    , m_setzung(setzung)
    , m_zufall(quint32(qHash(ltyp)) ^ quint32(teilnehmer * 7919) ^ (setzung == Setzung::Fest ? 0x5e7u : 0u))
{
    auto q = t.dm.abfrage(Sql("select LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL from listdef where LDLTYP = ?", {ltyp}));
    while (q && q->next())
        m_vorlage[q->value(0).toInt()] = {q->value(1).toInt(), q->value(2).toInt(), q->value(3).toInt(),
                                          q->value(4).toInt()};
    anlegen(naechste_nr);
    if (QTest::currentTestFailed())
        return;
    if (weg == Weg::Datenbank) {
        m_z = std::make_unique<Datenbank>(t, m_akid, m_gewk);
    } else {
        auto speicher = std::make_unique<Speicher>(t.dm, m_akid, m_gewk);
        QVERIFY(speicher->gelesen());
        m_z = std::move(speicher);
    }
}

// Starting slots (1 ...) that reach fight `lpos` through the template.
QList<int> Simulation::slots_unter(int lpos) const
{
    QList<int> ergebnis;
    const auto it = m_vorlage.find(lpos);
    if (it == m_vorlage.end())
        return ergebnis;
    for (const int ref : {it->second.blau, it->second.weis}) {
        if (ref > 1000 && ref < 2000)
            ergebnis << ref - 1000;
        else if (ref > 0 && ref < 1000)
            ergebnis += slots_unter(ref);
    }
    return ergebnis;
}

// Fixed list place per participant (0 = by the draw).
QList<int> Simulation::feste_plaetze()
{
    const int maxt = m_t.dm.wert(Sql("select LKMAXT from listkopf where LKLTYP = ?", {m_ltyp})).value_or(0).toInt();
    const bool kodt = m_ltyp.startsWith(QLatin1String("KO"));
    QList<int> plaetze(m_n, 0);
    if (kodt && m_n == 2) {
        // the two of the first fight: every quarter but theirs stays empty
        plaetze = {m_vorlage.at(1).blau - 1000, m_vorlage.at(1).weis - 1000};
        return plaetze;
    }
    // the slots to choose from: with repechage those of a few quarters, else all
    QList<QList<int>> bereiche;
    if (kodt) {
        for (const auto& [lpos, d] : m_vorlage)
            if (d.verl / 1000 == 8)
                bereiche << slots_unter(lpos);
    } else {
        QList<int> alle;
        for (int slot = 1; slot <= maxt; ++slot)
            alle << slot;
        bereiche << alle;
    }
    for (qsizetype i = bereiche.size() - 1; i > 0; --i)
        bereiche.swapItemsAt(i, m_zufall.bounded(i + 1));
    QList<int> frei;
    const qsizetype anzahl = 1 + m_zufall.bounded(bereiche.size());
    for (qsizetype i = 0; i < bereiche.size() && (i < anzahl || frei.size() < m_n); ++i)
        frei += bereiche[i];
    for (qsizetype i = frei.size() - 1; i > 0; --i)
        frei.swapItemsAt(i, m_zufall.bounded(i + 1));
    for (int i = 0; i < m_n; ++i)
        if (kodt || m_zufall.bounded(2) == 0)
            plaetze[i] = frei.takeFirst();
    return plaetze;
}

void Simulation::anlegen(int& naechste_nr)
{
    Tdm& dm = m_t.dm;
    const int wk = m_t.lw.wknr();
    const QList<int> plaetze = m_setzung == Setzung::Fest ? feste_plaetze() : QList<int>(m_n, 0);
    const bool ok = dm.transaktion([&] {
        bool gut = dm.Execute_SQL(Sql("insert into klassen (AKWKNR, AKAKID) select ?, ? where not exists "
                                      "(select 1 from klassen where AKWKNR = ? and AKAKID = ?)",
                                      {wk, m_akid, wk, m_akid}))
                && dm.Execute_SQL(Sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (?, ?, ?, ?)",
                                      {wk, m_akid, m_gewk, m_n}));
        // clubs of two: the draw puts club mates into consecutive slots; the
        // last of an even count has a lot number without a club row
        for (int i = 0; i < m_n && gut; ++i) {
            const int stnr = naechste_nr++;
            const bool ohne_verein = m_n % 2 == 0 && i == m_n - 1;
            const int los = ohne_verein ? 100000 + stnr : stnr - i % 2;
            if (i % 2 == 0)
                gut = dm.Execute_SQL(Sql("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (?, ?, ?, 'NJV')",
                                         {wk, los, QStringLiteral("Verein %1").arg(los)}));
            gut = gut && dm.Execute_SQL(Sql("insert into starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, "
                                            "STLOS, STSORT, STSETZ) values (?, ?, ?, 'V', ?, ?, ?, ?, ?)",
                                            {wk, stnr, QStringLiteral("N%1").arg(stnr), m_akid, m_gewk, los, i / 2 + 1,
                                             plaetze[i]}));
            m_verein[stnr] = los;
        }
        return gut;
    });
    QVERIFY2(ok, qPrintable(dm.letzter_fehler()));
    Listenerzeugung erzeugung(dm);
    QString typ = m_ltyp;
    QVERIFY2(erzeugung.schreiben_liste(m_akid, m_gewk, typ, false), qPrintable(beschreibung()));
    QCOMPARE(typ, m_ltyp);
    m_t.meldungen.leeren();
}

void Simulation::ausfuehren(bool ok, const QString& was)
{
    QVERIFY2(ok, qPrintable(beschreibung() + QStringLiteral(": ") + was));
    konsistenz_pruefen(was);
    nach_meldungen();
}

// After every operation the list agrees with itself: a decided fight has the
// fighters its references hold now, an open one no others and no winner; a
// loser slot holds the loser of its fight only while that fight is decided,
// a repechage group is empty while its quarter-final is open.
void Simulation::konsistenz_pruefen(const QString& nach)
{
    const Stand& s = m_z->stand();
    const auto fehler = [&](int lpos, const char* was) {
        return qPrintable(beschreibung() + QStringLiteral(" nach %1: Kampf %2 ").arg(nach).arg(lpos)
                          + QString::fromUtf8(was));
    };
    for (const auto& [lpos, d] : m_vorlage) {
        const auto it = s.zeilen.find(lpos);
        if (it == s.zeilen.end())
            continue;
        const Listenzeile& z = it->second;
        const int b = s.belegung(d.blau);
        const int w = s.belegung(d.weis);
        if (z.entschieden()) {
            QVERIFY2(z.blau == b && z.weis == w, fehler(lpos, "mit anderen Kämpfern entschieden"));
        } else {
            QVERIFY2(z.stnr == -1, fehler(lpos, "offen mit Sieger"));
            QVERIFY2(z.blau.value_or(-1) < 0 || z.blau == b, fehler(lpos, "mit altem Kämpfer (1)"));
            QVERIFY2(z.weis.value_or(-1) < 0 || z.weis == w, fehler(lpos, "mit altem Kämpfer (2)"));
            QVERIFY2(z.stat == 0 || (z.blau >= 0 && z.weis >= 0), fehler(lpos, "anstehend ohne Kämpfer"));
        }
        if (d.verl > 2000 && d.verl < 3000) {
            const int verlierer = !z.entschieden() || z.stnr < 0 ? -1 : z.stnr == z.blau ? z.weis.value_or(-1) : z.blau.value_or(-1);
            QVERIFY2(s.belegung(d.verl) == verlierer, fehler(lpos, "und sein Verliererplatz passen nicht"));
        }
        if (d.verl / 1000 == 8 && !z.entschieden()) {
            const int g = d.verl - 6000;
            for (auto p = s.zeilen.upper_bound(g); p != s.zeilen.end() && p->first < g + 10; ++p)
                QVERIFY2(p->second.stnr == -1, fehler(lpos, "ist offen, seine Trostrunde nicht"));
        }
    }
}

void Simulation::nach_meldungen()
{
    if (m_z->meldungen().contains(3011))
        ausfuehren(m_z->tabelle_speichern(), QStringLiteral("Tabelle speichern"));
}

// A participant who has not fought yet withdraws; the automatic fill decides
// his open fights. (A cancellation reopening a fight he had fought would let
// the automatic fill decide it against him: the old result could not be
// entered again.)
void Simulation::streichen()
{
    m_gestrichen = true;
    std::set<int> gekaempft;
    for (const auto& [lpos, e] : m_ergebnisse) {
        gekaempft.insert(e.sieger);
        gekaempft.insert(e.verlierer);
    }
    QList<int> kandidaten;
    for (const Listenzeile* k : m_z->stand().kaempfe())
        if (k->stat < 5)
            for (int s : {k->blau.value_or(-1), k->weis.value_or(-1)})
                if (s > 0 && !gekaempft.count(s) && !kandidaten.contains(s))
                    kandidaten << s;
    if (!kandidaten.isEmpty())
        ausfuehren(m_z->streichen(kandidaten[int(m_zufall.bounded(qsizetype(kandidaten.size())))]),
                   QStringLiteral("Streichung"));
}

void Simulation::spielen()
{
    static const QStringList wertungen{QStringLiteral("10"), QStringLiteral("07"), QStringLiteral("05"),
                                       QStringLiteral("01")};
    // every fourth list (from four participants) loses a participant on the way
    const bool mit_streichung = m_n >= 4 && m_zufall.bounded(4) == 0 && m_ltyp != QLatin1String("BESTOF3");
    for (int runde = 0; runde < 1000 && !QTest::currentTestFailed(); ++runde) {
        const QList<const Listenzeile*> offen = m_z->stand().kaempfe(1);
        if (offen.isEmpty())
            return;
        if (mit_streichung && !m_gestrichen && m_zufall.bounded(qsizetype(offen.size() + 2)) == 0) {
            streichen();
            continue;
        }
        // now and then a result is cancelled half-way through the list
        if (m_zufall.bounded(8) == 0) {
            QList<int> entschieden;
            for (const Listenzeile* k : m_z->stand().kaempfe(5))
                if (k->stnr >= 0 && m_ergebnisse.count(k->lpos))
                    entschieden << k->lpos;
            if (!entschieden.isEmpty())
                storno_versuch(entschieden[int(m_zufall.bounded(qsizetype(entschieden.size())))]);
            continue;
        }
        const Listenzeile k = *offen[int(m_zufall.bounded(qsizetype(offen.size())))];
        QVERIFY2(k.blau > 0 && k.weis > 0, qPrintable(beschreibung() + QStringLiteral(": Kampf %1").arg(k.lpos)));
        const bool blau = m_zufall.bounded(2) == 0;
        Ergebnis e;
        e.sieger = blau ? *k.blau : *k.weis;
        e.verlierer = blau ? *k.weis : *k.blau;
        e.wertung = wertungen[int(m_zufall.bounded(qsizetype(wertungen.size())))];
        e.zeit = QStringLiteral("%1:%2").arg(m_zufall.bounded(5)).arg(m_zufall.bounded(60), 2, 10, QLatin1Char('0'));
        m_ergebnisse[k.lpos] = e;
        ausfuehren(m_z->eintragen(k.lpos, e), QStringLiteral("Kampf %1").arg(k.lpos));
    }
    if (!QTest::currentTestFailed())
        QFAIL(qPrintable(beschreibung() + QStringLiteral(": kein Ende")));
}

void Simulation::pruefen()
{
    for (const Listenzeile* k : m_z->stand().kaempfe())
        QVERIFY2(k->stat == 5, qPrintable(beschreibung() + QStringLiteral(": Kampf %1 offen").arg(k->lpos)));
    const bool tabelle = m_ltyp.startsWith(QLatin1String("JGJ")) || m_ltyp == QLatin1String("BESTOF3");
    if (m_setzung == Setzung::Los || tabelle)
        plaetze_pruefen();
    if (!tabelle)
        plaetze_aus_vorlage_pruefen();
    if (m_ltyp.startsWith(QLatin1String("POOL")))
        pool_pruefen();
    if (m_ltyp.startsWith(QLatin1String("KO")) || m_ltyp.startsWith(QLatin1String("DOPPELKO")))
        ausscheiden_pruefen();
    if (m_ltyp.startsWith(QLatin1String("KO")))
        trostrunde_pruefen();
    if (!tabelle && m_setzung == Setzung::Los)
        vereine_pruefen();
}

// The places are exactly those the decided fights award by the template's
// place codes: nobody keeps a place from a fight decided otherwise before,
// and each system place goes to one participant at most.
void Simulation::plaetze_aus_vorlage_pruefen()
{
    const Stand& s = m_z->stand();
    std::map<int, QString> erwartet;
    for (const auto& [lpos, d] : m_vorlage) {
        const auto it = s.zeilen.find(lpos);
        if (it == s.zeilen.end() || !it->second.entschieden())
            continue;
        const Listenzeile& z = it->second;
        const int sieger = z.stnr;
        const int verlierer = sieger <= 0 ? 0 : (z.blau == sieger ? z.weis : z.blau).value_or(0);
        if (d.sieg / 1000 == 9 && sieger > 0)
            erwartet[sieger] = Fortschreibung::platz_text(d.sieg % 1000);
        if (d.verl / 1000 == 9 && verlierer > 0)
            erwartet[verlierer] = Fortschreibung::platz_text(d.verl % 1000);
    }
    QStringList vergeben;
    for (const auto& [stnr, p] : s.plaetze) {
        const auto soll = erwartet.find(stnr);
        QVERIFY2(p == (soll == erwartet.end() ? QString() : soll->second),
                 qPrintable(beschreibung() + QStringLiteral(": Platz von %1 ist \"%2\"").arg(stnr).arg(p)));
        if (!p.isEmpty()) {
            QVERIFY2(!vergeben.contains(p), qPrintable(beschreibung() + QStringLiteral(": %1 doppelt").arg(p)));
            vergeben << p;
        }
    }
    QVERIFY2(m_n < 2 || vergeben.contains(QStringLiteral("1.")), qPrintable(beschreibung() + QStringLiteral(": kein 1.")));
}

void Simulation::plaetze_pruefen()
{
    QStringList plaetze;
    for (const auto& [stnr, p] : m_z->stand().plaetze)
        if (!p.isEmpty())
            plaetze << p;
    plaetze.sort();
    if (m_ltyp.startsWith(QLatin1String("JGJ")) || m_ltyp == QLatin1String("BESTOF3")) {
        QStringList erwartet;
        for (int i = 1; i <= m_n; ++i)
            erwartet << QStringLiteral("%1.").arg(i);
        QCOMPARE(plaetze, erwartet);
    } else if (m_ltyp.startsWith(QLatin1String("POOL"))) {
        QCOMPARE(plaetze, (QStringList{"1.", "2.", "3.1", "3.2"}));
    } else {
        // the KO systems award 1, 2, 3, 3, 5, 5, 7, 7 as far as the field reaches
        const QStringList system{"1.", "2.", "3.1", "3.2", "5.1", "5.2", "7.1", "7.2"};
        QCOMPARE(plaetze.size(), std::min(m_n, 8));
        QCOMPARE(plaetze.count(QStringLiteral("1.")), 1);
        QCOMPARE(plaetze.count(QStringLiteral("2.")), 1);
        QCOMPARE(plaetze.filter(QRegularExpression(QStringLiteral("^3\\."))).size(), std::min(2, m_n - 2));
        for (const QString& p : plaetze)
            QVERIFY2(system.contains(p) && plaetze.count(p) == 1, qPrintable(beschreibung() + QLatin1Char(' ') + p));
    }
}

// Knock-out systems: nobody fights after his second defeat. A participant's
// own fights come in ascending position, each taking him from an earlier one.
void Simulation::ausscheiden_pruefen()
{
    std::map<int, int> niederlagen;
    for (const Listenzeile* k : m_z->stand().kaempfe()) {
        for (int s : {k->blau.value_or(-1), k->weis.value_or(-1)}) {
            if (s <= 0)
                continue;
            QVERIFY2(niederlagen[s] < 2, qPrintable(beschreibung() + QStringLiteral(": %1 kämpft in %2 nach zwei Niederlagen")
                                                                          .arg(s)
                                                                          .arg(k->lpos)));
            if (k->stnr != s)
                ++niederlagen[s];
        }
    }
}

// KO with repechage: each group holds the quarter winner's opponents (the
// earliest in the lowest slot, byes as 0); a participant beaten in the main
// round fights on only in the repechage, and only if he is in a group.
void Simulation::trostrunde_pruefen()
{
    const Stand& s = m_z->stand();
    const auto trostplatz = [](int ref) { return ref > 2100 && ref < 2500; };
    std::set<int> in_gruppen;
    int erster_trostkampf = 999;
    for (const auto& [lpos, d] : m_vorlage) {
        if (trostplatz(d.blau) || trostplatz(d.weis))
            erster_trostkampf = std::min(erster_trostkampf, lpos);
        if (d.verl / 1000 != 8)
            continue;
        const int g = (d.verl - 8000) / 100;
        const int x = s.belegung(lpos);
        QList<int> erwartet;
        for (const Listenzeile* k : s.kaempfe(5))
            if (k->lpos <= lpos && k->stnr == x && x > 0)
                erwartet << (k->blau == x ? k->weis : k->blau).value_or(-1);
        QList<int> gruppe;
        for (auto it = s.zeilen.upper_bound(2000 + 100 * g); it != s.zeilen.end() && it->first < 2100 + 100 * g; ++it)
            gruppe << it->second.stnr;
        while (erwartet.size() < gruppe.size())
            erwartet.prepend(0);
        QCOMPARE(gruppe, erwartet);
        in_gruppen.insert(gruppe.begin(), gruppe.end());
    }
    std::set<int> geschlagen;
    for (const Listenzeile* k : s.kaempfe()) {
        if (k->lpos >= erster_trostkampf)
            break;
        for (int st : {k->blau.value_or(-1), k->weis.value_or(-1)}) {
            QVERIFY2(st <= 0 || !geschlagen.count(st),
                     qPrintable(beschreibung() + QStringLiteral(": %1 kämpft in %2 nach einer Niederlage").arg(st).arg(k->lpos)));
            if (st > 0 && k->stnr != st)
                geschlagen.insert(st);
        }
    }
    for (const auto& [lpos, d] : m_vorlage) {
        if (!trostplatz(d.blau) && !trostplatz(d.weis))
            continue;
        const Listenzeile& k = s.zeilen.at(lpos);
        for (int st : {k.blau.value_or(-1), k.weis.value_or(-1)})
            QVERIFY2(st <= 0 || in_gruppen.count(st),
                     qPrintable(beschreibung() + QStringLiteral(": %1 in der Trostrunde").arg(st)));
    }
}

// Pool system: the semi-finals take the pools' first two crosswise, the final
// the semi-final winners; every participant has his own pool place.
void Simulation::pool_pruefen()
{
    const Stand& s = m_z->stand();
    const auto& z = s.zeilen;
    QCOMPARE(z.at(13).blau.value_or(-1), s.belegung(5101));
    QCOMPARE(z.at(13).weis.value_or(-1), s.belegung(5202));
    QCOMPARE(z.at(14).blau.value_or(-1), s.belegung(5102));
    QCOMPARE(z.at(14).weis.value_or(-1), s.belegung(5201));
    QCOMPARE(z.at(15).blau.value_or(-1), z.at(13).stnr);
    QCOMPARE(z.at(15).weis.value_or(-1), z.at(14).stnr);
    for (int pool = 1; pool <= 2; ++pool) {
        int besetzt = 0;
        int teilnehmer = 0;
        for (int platz = 1; platz <= 4; ++platz) {
            besetzt += s.belegung(5000 + 100 * pool + platz) > 0 ? 1 : 0;
            teilnehmer += s.belegung(1000 + 2 * platz - 2 + pool) > 0 ? 1 : 0;
        }
        QCOMPARE(besetzt, teilnehmer);
    }
}

// Club mates (consecutive slots) never meet in a fight of two starting slots.
void Simulation::vereine_pruefen()
{
    for (const Listenzeile* k : m_z->stand().kaempfe()) {
        const Vorlagenzeile& d = m_vorlage.at(k->lpos);
        const bool erste_runde = d.blau > 1000 && d.blau < 2000 && d.weis > 1000 && d.weis < 2000;
        if (!erste_runde || k->blau <= 0 || k->weis <= 0)
            continue;
        QVERIFY2(m_verein[*k->blau] != m_verein[*k->weis],
                 qPrintable(beschreibung() + QStringLiteral(": Vereinskameraden in Kampf %1").arg(k->lpos)));
    }
}

// Cancels a decided fight and enters again, fight by fight, the recorded
// result of every fight it reopened; the list must be as it was.
void Simulation::stornieren(Storno umfang)
{
    QList<int> entschieden;
    for (const Listenzeile* k : m_z->stand().kaempfe(5))
        if (k->stnr >= 0)
            entschieden << k->lpos;
    if (umfang == Storno::Stichprobe) {
        QList<int> auswahl;
        for (int i = 0; i < 3 && !entschieden.isEmpty(); ++i)
            auswahl << entschieden.takeAt(int(m_zufall.bounded(qsizetype(entschieden.size()))));
        entschieden = auswahl;
    }
    for (int lpos : entschieden) {
        storno_versuch(lpos);
        if (QTest::currentTestFailed())
            return;
    }
}

void Simulation::storno_versuch(int lpos)
{
    const Stand vorher = m_z->stand();
    ausfuehren(m_z->stornieren(lpos), QStringLiteral("Storno %1").arg(lpos));
    for (int runde = 0; runde < 1000 && !QTest::currentTestFailed(); ++runde) {
        int naechster = 0;
        for (const Listenzeile* k : m_z->stand().kaempfe(1)) {
            const auto e = m_ergebnisse.find(k->lpos);
            if (e == m_ergebnisse.end() || vorher.zeilen.at(k->lpos).stat != 5)
                continue;
            QVERIFY2((k->blau == e->second.sieger && k->weis == e->second.verlierer)
                         || (k->weis == e->second.sieger && k->blau == e->second.verlierer),
                     qPrintable(beschreibung() + QStringLiteral(": Storno %1, Kampf %2 anders besetzt").arg(lpos).arg(k->lpos)));
            naechster = k->lpos;
            break;
        }
        if (!naechster)
            break;
        ausfuehren(m_z->eintragen(naechster, m_ergebnisse[naechster]), QStringLiteral("Kampf %1").arg(naechster));
    }
    if (QTest::currentTestFailed())
        return;
    const Stand nachher = offen_gleich(m_z->stand());
    const Stand soll = offen_gleich(vorher);
    QVERIFY2(nachher == soll,
             qPrintable(beschreibung() + QStringLiteral(": Storno %1: ").arg(lpos) + unterschied(nachher, soll)));
}

using Typwahl = std::function<QString(int)>;

Typwahl typ(const QString& ltyp)
{
    return [ltyp](int) { return ltyp; };
}

// Plays the list types for the counts chosen; `alle_stornos` says for which
// counts every decided fight is cancelled once (else a sample of three).
void turniere(TestDatenbank& t, const QList<QPair<Typwahl, QList<int>>>& systeme, Weg weg,
              const std::function<bool(int n, int groesste)>& alle_stornos, Setzung setzung = Setzung::Los)
{
    t.wettkampf(1);
    // a setting of this connection only: these runs need no durability
    if (t.dm.dialekt() == Dialekt::SQLite)
        t.ausfuehren(Sql("PRAGMA synchronous = OFF"));
    int nr = 1;
    for (const auto& [typwahl, zahlen] : systeme) {
        for (const int n : zahlen) {
            Simulation s(t, typwahl(n), n, nr, weg, setzung);
            if (!QTest::currentTestFailed())
                s.spielen();
            if (!QTest::currentTestFailed())
                s.pruefen();
            if (!QTest::currentTestFailed())
                s.stornieren(alle_stornos(n, zahlen.last()) ? Storno::Alle : Storno::Stichprobe);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

QList<int> von_bis(int von, int bis)
{
    QList<int> z;
    for (int n = von; n <= bis; ++n)
        z << n;
    return z;
}

// Every count in memory, every cancellation for the largest, the middle and
// one small count.
bool viele_stornos(int n, int groesste)
{
    return n == groesste || n == groesste / 2 + 1 || n == 5;
}

// The KO systems with their largest count.
QList<QPair<QString, int>> ko_systeme()
{
    return {{QStringLiteral("DOPPELKO16"), 16}, {QStringLiteral("DOPPELKO32"), 32}, {QStringLiteral("DOPPELKO64"), 64},
            {QStringLiteral("KODT32"), 32},     {QStringLiteral("KODT64"), 64},     {QStringLiteral("KODT128"), 128}};
}

QList<QPair<Typwahl, QList<int>>> tabellensysteme()
{
    QList<QPair<Typwahl, QList<int>>> s;
    for (int n = 1; n <= 6; ++n)
        s.append({[](int anzahl) { return QStringLiteral("JGJ0%1").arg(anzahl); }, {n}});
    s.append({typ(QStringLiteral("BESTOF3")), {2}});
    s.append({typ(QStringLiteral("POOL8")), von_bis(4, 8)});
    return s;
}

} // namespace

class TstSimulation : public QObject {
    Q_OBJECT
private slots:
    // --- every count, in memory (the lists are generated on SQLite) -------
    void speicher_tabellen()
    {
        TestDatenbank t(Dialekt::SQLite);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        turniere(t, tabellensysteme(), Weg::Speicher, [](int, int) { return true; });
    }
    void speicher_doppelko()
    {
        TestDatenbank t(Dialekt::SQLite);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        turniere(t, {{typ(QStringLiteral("DOPPELKO16")), von_bis(2, 16)}, {typ(QStringLiteral("DOPPELKO32")), von_bis(2, 32)},
                     {typ(QStringLiteral("DOPPELKO64")), von_bis(2, 64)}},
                 Weg::Speicher, viele_stornos);
    }
    void speicher_kodt()
    {
        TestDatenbank t(Dialekt::SQLite);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        turniere(t, {{typ(QStringLiteral("KODT32")), von_bis(2, 32)}, {typ(QStringLiteral("KODT64")), von_bis(2, 64)}, {typ(QStringLiteral("KODT128")), von_bis(2, 128)}},
                 Weg::Speicher, viele_stornos);
    }

    // --- fixed list places, in memory: every KO count not divisible by 3 -
    void speicher_gesetzt()
    {
        TestDatenbank t(Dialekt::SQLite);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        const auto zahlen = [](int maximum) {
            QList<int> z;
            for (int n = 2; n <= maximum; ++n)
                if (n % 3 != 0 || n == maximum)
                    z << n;
            return z;
        };
        QList<QPair<Typwahl, QList<int>>> systeme{{typ(QStringLiteral("POOL8")), von_bis(4, 8)}};
        for (const auto& [ltyp, maximum] : ko_systeme())
            systeme.append({typ(ltyp), zahlen(maximum)});
        turniere(t, systeme, Weg::Speicher, viele_stornos, Setzung::Fest);
    }

    // --- every count through the services, on both engines ---------------
    void datenbank_tabellen_data() { test_engines(); }
    void datenbank_tabellen()
    {
        QFETCH(Dialekt, engine);
        TestDatenbank t(engine);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        turniere(t, tabellensysteme(), Weg::Datenbank, [](int, int) { return false; });
    }
    void datenbank_ko_data()
    {
        QTest::addColumn<Dialekt>("engine");
        QTest::addColumn<QString>("ltyp");
        QTest::addColumn<int>("maximum");
        const QList<QPair<QString, int>> systeme = ko_systeme();
        // KV_SIM_TYP names one system, so that ctest can run the systems side by side.
        const QString nur = qEnvironmentVariable("KV_SIM_TYP");
        for (const Dialekt engine : {Dialekt::SQLite, Dialekt::PostgreSQL}) {
            if (engine == Dialekt::PostgreSQL && qEnvironmentVariable("PGHOST").isEmpty())
                continue;
            for (const auto& [ltyp, maximum] : systeme)
                if (nur.isEmpty() || nur == ltyp)
                    QTest::addRow("%s %s", engine == Dialekt::SQLite ? "sqlite" : "postgres", qPrintable(ltyp))
                        << engine << ltyp << maximum;
        }
    }
    void datenbank_ko()
    {
        QFETCH(Dialekt, engine);
        QFETCH(QString, ltyp);
        QFETCH(int, maximum);
        TestDatenbank t(engine);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        turniere(t, {{typ(ltyp), von_bis(2, maximum)}}, Weg::Datenbank, [](int, int) { return false; });
    }

    // --- fixed list places through the services: a few counts per system --
    void datenbank_gesetzt_data() { test_engines(); }
    void datenbank_gesetzt()
    {
        QFETCH(Dialekt, engine);
        TestDatenbank t(engine);
        QVERIFY2(t.ok(), qPrintable(t.fehler()));
        QList<QPair<Typwahl, QList<int>>> systeme{{typ(QStringLiteral("POOL8")), {4, 5}}};
        for (const auto& [ltyp, maximum] : ko_systeme())
            systeme.append({typ(ltyp), {2, 5, maximum / 2 + 1}});
        turniere(t, systeme, Weg::Datenbank, [](int n, int) { return n == 2; }, Setzung::Fest);
    }
};

QTEST_GUILESS_MAIN(TstSimulation)
#include "tst_simulation.moc"
