// One mat of the simulated day, as a process of its own: a scoreboard (the
// board service Tafel with its database service) that takes its classes one
// after the other, loads the next fight of its mat, plays it as the operator
// would, key by key at the day's speed-up, and saves the result through the
// fight progression when it loads the next. It logs every key and clock
// second stored, every result saved and every fight loaded, with times.

#include "bench/turniertag/kampfspiel.h"
#include "bench/turniertag/rollen.h"
#include "lists/listenfuehrung.h"
#include "lists/status_uebersicht.h"
#include "scoreboard/mattenzuordnung.h"
#include "scoreboard/tafel.h"

#include <QHash>

namespace {

// The board's clock at the day's speed-up.
class Simuhr : public Uhr {
public:
    explicit Simuhr(double tempo) : m_tempo(tempo), m_start(jetzt_ns()) {}
    qint64 jetzt() const override { return qint64(double(jetzt_ns() - m_start) * m_tempo / 1e6); }

private:
    double m_tempo;
    qint64 m_start;
};

class Matte {
public:
    Matte(const Tagplan& plan, int nr, Tdm& dm)
        : m_plan(plan)
        , m_nr(nr)
        , m_dm(dm)
        , m_log(plan.log(QStringLiteral("matte"), nr))
        , m_uhr(plan.tempo)
        , m_dienst(dm, plan.matte(nr))
        , m_tafel(m_uhr, &m_dienst, einstellungen(plan.matte(nr)), Regeln())
        , m_spiel(plan.saat * 7919 + quint32(nr))
        , m_zufall(plan.saat * 104729 + quint32(nr))
    {
        QObject::connect(&m_tafel, &Tafel::sieger_zeigen, [this] { m_gespeichert_ns = jetzt_ns(); });
    }

    void laufen()
    {
        // with a staggered start the mats come one after the other
        schlafen_bis(m_plan.beginn_ns + qint64(m_plan.staffel_s * 1e9 * m_nr));
        m_log.zeile({QStringLiteral("A"), QString::number(jetzt_ns())});
        QList<Klasse> reihe = m_plan.matten.value(m_nr);
        while (!reihe.isEmpty() && !m_plan.vorbei()) {
            // a class whose list is not made yet (weighed late) waits its turn
            const auto bereit = std::find_if(reihe.begin(), reihe.end(), [&](const Klasse& k) {
                return liste_vorhanden(m_dm, k.akid, k.gewk);
            });
            if (bereit == reihe.end()) {
                warten_real(2'000'000'000);
                continue;
            }
            const Klasse k = *bereit;
            reihe.erase(bereit);
            klasse_fechten(k);
        }
        // the day is over: a result shown is still saved, a fight begun is given up
        if (m_tafel.geladen())
            neuer_kampf(Tafel::Laden::Nicht);
        m_log.ende();
    }

private:
    static AnzeigeEinstellungen einstellungen(const QString& matte)
    {
        AnzeigeEinstellungen e;
        e.matte = matte;
        e.sieger_auto = true;  // its signal tells when the result is stored
        e.protokoll = true;
        return e;
    }

    void klasse_fechten(const Klasse& k)
    {
        const QHash<QString, QString> zuordnung{{QStringLiteral("MBMATT"), m_plan.matte(m_nr)},
                                               {QStringLiteral("MBTXT2"), QString()},
                                               {QStringLiteral("MBAKID"), k.akid},
                                               {QStringLiteral("MBGEWK"), k.gewk},
                                               {QStringLiteral("MBKMPF"), QString()},
                                               {QStringLiteral("MBAKTV"), QStringLiteral("1")}};
        const bool neu = !matte_vorhanden(m_dm, m_plan.wknr, m_plan.matte(m_nr));
        if (!matte_speichern(m_dm, m_plan.wknr, zuordnung, neu)
            || !status_speichern(m_dm, k.akid, k.gewk, gkstatus::auf_der_matte, m_plan.matte(m_nr), QString()))
            m_log.zeile({QStringLiteral("X"), QStringLiteral("Zuordnung"), k.text(), m_dm.letzter_fehler()});
        m_tafel.akid = k.akid;
        m_tafel.gewk = k.gewk;
        while (!m_plan.vorbei() && neuer_kampf(Tafel::Laden::Automatisch)) {
            kampf_spielen();
            if (m_plan.vorbei())
                break;
            // the bow, the fighters leave, the table presses "next"
            warten_kampfzeit(m_tafel.jetzt() + std::uniform_int_distribution<int>(4000, 12000)(m_zufall));
        }
        status_automatik(m_dm, k.akid);
    }

    // Saves the result shown (if any) and loads the next fight of the class.
    bool neuer_kampf(Tafel::Laden art)
    {
        const std::optional<Kampfergebnis> ergebnis = m_tafel.kampf().ergebnis();
        const Kampfdaten k = m_tafel.daten();
        const bool mit_ergebnis = ergebnis && m_tafel.geladen();
        neue_meldungen();
        m_gespeichert_ns = 0;
        const qint64 t0 = jetzt_ns();
        bool geladen = m_tafel.neuer_kampf(art);
        const qint64 t1 = jetzt_ns();
        const QStringList meldungen = neue_meldungen();
        if (mit_ergebnis) {
            QString ausgang = QStringLiteral("geschrieben");
            if (m_gespeichert_ns == 0)
                ausgang = QStringLiteral("fehler");
            else if (std::any_of(meldungen.begin(), meldungen.end(),
                                 [](const QString& m) { return m.startsWith(QLatin1String("Ergebnis nicht gespeichert")); }))
                ausgang = QStringLiteral("geaendert");
            const int sieger = ergebnis->sieger == Seite::B ? k.blau : k.weis;
            m_log.zeile({QStringLiteral("E"), QString::number(t0), QString::number(m_gespeichert_ns ? m_gespeichert_ns : t1),
                         ausgang, k.akid, k.gewk, QString::number(k.lpos), QString::number(k.blau),
                         QString::number(k.weis), QString::number(sieger), ergebnis->wertung, ergebnis->zeit,
                         meldungen.join(QLatin1Char(','))});
            // not stored (the database failed): the fight stays on the board, the table tries again
            if (ausgang == QLatin1String("fehler") && !m_plan.vorbei()) {
                warten_real(500'000'000);
                return neuer_kampf(art);
            }
        }
        if (art == Tafel::Laden::Automatisch) {
            const Kampfdaten n = m_tafel.daten();
            m_log.zeile({QStringLiteral("L"), QString::number(m_gespeichert_ns ? m_gespeichert_ns : t0),
                         QString::number(t1), m_tafel.akid, m_tafel.gewk, QString::number(geladen ? n.lpos : 0),
                         QString::number(n.blau), QString::number(n.weis)});
            if (geladen)
                m_spiel.neu(m_tafel.kampf().regeln());
        }
        return geladen;
    }

    void kampf_spielen()
    {
        while (!m_plan.vorbei()) {
            const auto schritt = m_spiel.naechster(m_tafel.kampf().stand(), m_tafel.jetzt());
            if (!schritt)
                return;  // a winner is shown
            // the clock's seconds before the key; one may change the fight (time up, hold-down)
            const auto sekunde = Kampfspiel::naechste_sekunde(m_tafel.kampf().stand());
            if (sekunde && *sekunde <= schritt->ms) {
                // the board's timer comes every 100 ms: a second is counted up to 100 ms late
                const qint64 soll = warten_kampfzeit(*sekunde + std::uniform_int_distribution<int>(0, 100)(m_zufall));
                const Kampfstand vorher = m_tafel.kampf().stand();
                m_tafel.takt();
                if (!(m_tafel.kampf().stand() == vorher))
                    m_log.zeile({QStringLiteral("T"), QString::number(soll), QString::number(jetzt_ns())});
                continue;
            }
            const qint64 soll = warten_kampfzeit(schritt->ms);
            const Kampfstand vorher = m_tafel.kampf().stand();
            m_tafel.taste(schritt->taste);
            m_spiel.gedrueckt();
            const bool gespeichert = !(m_tafel.kampf().stand() == vorher);
            m_log.zeile({QStringLiteral("K"), QString::number(soll), QString::number(jetzt_ns()),
                         taste_text(schritt->taste), gespeichert ? QStringLiteral("1") : QStringLiteral("0")});
        }
    }

    // Sleeps until the board's clock shows `ms`; the monotonic time meant.
    qint64 warten_kampfzeit(qint64 ms)
    {
        const qint64 soll = jetzt_ns() + std::max<qint64>(0, qint64(double(ms - m_tafel.jetzt()) * 1e6 / m_plan.tempo));
        schlafen_bis(soll);
        return soll;
    }

    void warten_real(qint64 ns) { schlafen_bis(jetzt_ns() + ns); }

    const Tagplan& m_plan;
    int m_nr;
    Tdm& m_dm;
    Taglog m_log;
    Simuhr m_uhr;
    Anzeigedienst m_dienst;
    Tafel m_tafel;
    Kampfspiel m_spiel;
    std::mt19937 m_zufall;
    qint64 m_gespeichert_ns = 0;
};

} // namespace

int mattenlauf(const Tagplan& plan, int nr)
{
    meldungen_aufzeichnen();
    Laufzeitwerte lw;
    Tdm dm(lw);
    QString fehler;
    if (!verbinden(dm, lw, plan, fehler)) {
        std::fprintf(stderr, "Matte %d: keine Verbindung: %s\n", nr + 1, qPrintable(fehler));
        return 1;
    }
    Matte matte(plan, nr, dm);
    matte.laufen();
    return 0;
}
