// A desk of the simulated day, as a process of its own: it enters the
// results of its own classes from the sheets that come from their mats
// (through the list management's services), now and then cancels one it got
// wrong and enters it again, withdraws an injured participant of any class,
// and desk 1 weighs the late class, draws it and makes its list. Desk 2
// makes a tie-break list for three participants of one of its finished
// tables. Every save is logged with its time.

#include "bench/turniertag/rollen.h"
#include "bench/turniertag/tagaufbau.h"
#include "lists/kampfliste.h"
#include "lists/listenerzeugung.h"
#include "lists/listenfuehrung.h"
#include "lists/losen.h"
#include "lists/storno_folgen.h"
#include "weighin/streichung.h"
#include "weighin/zusatzlisten.h"

#include <QRandomGenerator>

#include <random>

namespace {

QString ausgang_text(Schreibergebnis e)
{
    switch (e) {
    case Schreibergebnis::Geschrieben:
        return QStringLiteral("geschrieben");
    case Schreibergebnis::Geaendert:
        return QStringLiteral("geaendert");
    case Schreibergebnis::Fehler:
        break;
    }
    return QStringLiteral("fehler");
}

class Pult {
public:
    Pult(const Tagplan& plan, int nr, Tdm& dm)
        : m_plan(plan)
        , m_nr(nr)
        , m_dm(dm)
        , m_log(plan.log(QStringLiteral("pult"), nr))
        , m_klassen(plan.pulte.value(nr))
        , m_zufall(plan.saat * 15485863 + quint32(nr))
    {
    }

    void laufen()
    {
        const qint64 beginn = jetzt_ns();
        bool gewogen = m_nr != 0 || m_plan.spaet.akid.isEmpty();
        bool stichkampf = m_nr != 1;
        qint64 naechste_streichung = beginn + kampfzeit_ns(240);
        // the late class comes to the scale a quarter of an hour into the day,
        // in a short day after a third of it
        qint64 waage = beginn + kampfzeit_ns(900);
        if (m_plan.ende_ns > 0)
            waage = std::min(waage, beginn + (m_plan.ende_ns - beginn) / 3);
        while (!m_plan.vorbei()) {
            if (!gewogen && jetzt_ns() >= waage) {
                spaet_wiegen();
                gewogen = true;
                continue;
            }
            if (jetzt_ns() >= naechste_streichung) {
                streichen();
                naechste_streichung = jetzt_ns() + kampfzeit_ns(std::uniform_real_distribution<double>(300, 900)(m_zufall));
                continue;
            }
            if (!stichkampf)
                stichkampf = stichkampfliste();
            if (!ergebnis())
                warten(kampfzeit_ns(20));
        }
        m_log.ende();
    }

private:
    qint64 kampfzeit_ns(double sekunden) const { return qint64(sekunden * 1e9 / m_plan.tempo); }
    void warten(qint64 ns)
    {
        const qint64 bis = jetzt_ns() + ns;
        while (!m_plan.vorbei() && jetzt_ns() < bis)
            schlafen_bis(std::min(bis, jetzt_ns() + 200'000'000));
    }

    // The next pending fight of the desk's classes (in turn), entered after
    // the time its sheet needs to come from the mat.
    bool ergebnis()
    {
        for (int i = 0; i < m_klassen.size(); ++i) {
            const Klasse k = m_klassen[(m_runde + i) % m_klassen.size()];
            const auto offen = kaempfe_der_klasse(m_dm, k.akid, k.gewk, true);
            if (!offen || offen->isEmpty())
                continue;
            m_runde = (m_runde + i + 1) % std::max<qsizetype>(1, m_klassen.size());
            warten(kampfzeit_ns(std::uniform_real_distribution<double>(25, 70)(m_zufall)));
            if (m_plan.vorbei())
                return true;
            eintragen(offen->first());
            return true;
        }
        return false;
    }

    void eintragen(const KampfZeile& kampf)
    {
        static const char* const wertungen[] = {"10", "07", "05", "01"};
        Ergebnis e;
        e.sieger_seite = std::bernoulli_distribution(0.5)(m_zufall) ? 1 : 2;
        e.wertung = QString::fromLatin1(wertungen[std::discrete_distribution<int>({45, 35, 10, 10})(m_zufall)]);
        const int sekunden = std::uniform_int_distribution<int>(20, 300)(m_zufall);
        e.zeit = QStringLiteral("%1:%2").arg(sekunden / 60).arg(sekunden % 60, 2, 10, QLatin1Char('0'));
        if (pruefe_ergebnis(e).meldung != 0)
            return;
        neue_meldungen();
        const qint64 t0 = jetzt_ns();
        const Schreibergebnis r = ergebnis_eintragen(m_dm, kampf, e);
        const qint64 t1 = jetzt_ns();
        const int sieger = e.sieger_seite == 1 ? kampf.blau : kampf.weis;
        m_log.zeile({QStringLiteral("D"), QString::number(t0), QString::number(t1), QStringLiteral("E"), ausgang_text(r),
                     kampf.akid, kampf.gewk, QString::number(kampf.lpos), QString::number(kampf.blau),
                     QString::number(kampf.weis), QString::number(sieger), e.wertung, e.zeit,
                     neue_meldungen().join(QLatin1Char(','))});
        // now and then a result was typed wrong: cancelled at once, while
        // nothing else follows from it, and entered again when it comes up
        if (r == Schreibergebnis::Geschrieben && std::bernoulli_distribution(0.12)(m_zufall))
            stornieren(kampf.akid, kampf.gewk, kampf.lpos);
    }

    void stornieren(const QString& akid, const QString& gewk, int lpos)
    {
        const auto folgen = storno_folgen(m_dm, m_plan.wknr, akid, gewk, lpos);
        const auto kampf = kampf_lesen(m_dm, akid, gewk, lpos);
        if (!folgen || !folgen->isEmpty() || !kampf)
            return;
        warten(kampfzeit_ns(std::uniform_real_distribution<double>(5, 20)(m_zufall)));
        neue_meldungen();
        const qint64 t0 = jetzt_ns();
        const Schreibergebnis r = ergebnis_stornieren(m_dm, *kampf);
        const qint64 t1 = jetzt_ns();
        m_log.zeile({QStringLiteral("D"), QString::number(t0), QString::number(t1), QStringLiteral("S"), ausgang_text(r),
                     akid, gewk, QString::number(lpos), QString::number(kampf->blau), QString::number(kampf->weis),
                     QString::number(kampf->sieger), kampf->wertung, kampf->zeit, neue_meldungen().join(QLatin1Char(','))});
    }

    // An injured participant of any class with a fight still to come.
    void streichen()
    {
        QList<Klasse> alle = m_klassen;
        for (const auto& matte : m_plan.matten)
            alle += matte;
        for (int versuch = 0; versuch < 10 && !alle.isEmpty(); ++versuch) {
            const Klasse k = alle[std::uniform_int_distribution<qsizetype>(0, alle.size() - 1)(m_zufall)];
            const auto offen = kaempfe_der_klasse(m_dm, k.akid, k.gewk, true);
            if (!offen || offen->isEmpty())
                continue;
            const KampfZeile& kampf = offen->last();
            const int stnr = std::bernoulli_distribution(0.5)(m_zufall) ? kampf.blau : kampf.weis;
            const QString status = QStringLiteral("11");
            if (!streichung_pruefen(m_dm, stnr, k.akid, k.gewk, status).ok())
                continue;
            neue_meldungen();
            const qint64 t0 = jetzt_ns();
            const bool ok = streichung_speichern(m_dm, stnr, k.akid, k.gewk, status, QStringLiteral("verletzt (Sim.)"));
            const qint64 t1 = jetzt_ns();
            m_log.zeile({QStringLiteral("W"), QString::number(t0), QString::number(t1), ok ? QStringLiteral("ok") : QStringLiteral("fehler"),
                         k.akid, k.gewk, QString::number(stnr), neue_meldungen().join(QLatin1Char(','))});
            return;
        }
    }

    // The late class: every participant weighed, the class drawn, its list made.
    void spaet_wiegen()
    {
        const Klasse& k = m_plan.spaet;
        const qint64 t0 = jetzt_ns();
        bool ok = true;
        for (const int stnr : m_plan.spaet_starter) {
            const qint64 w0 = jetzt_ns();
            const bool gewogen = wiegen(m_dm, m_plan.wknr, k.akid, stnr, gewicht_fuer(k.gewk, m_zufall)).isEmpty();
            m_log.zeile({QStringLiteral("G"), QString::number(w0), QString::number(jetzt_ns()),
                         gewogen ? QStringLiteral("ok") : QStringLiteral("fehler"), QString::number(stnr)});
            ok = ok && gewogen;
        }
        const qint64 t1 = jetzt_ns();
        ok = ok && losen_automatisch(m_dm, Losbereich{m_plan.wknr, k.akid, k.gewk},
                                     [&](int bis) { return std::uniform_int_distribution<int>(1, bis)(m_zufall); });
        const qint64 t2 = jetzt_ns();
        QString typ = m_plan.spaet_typ;
        ok = ok && Listenerzeugung(m_dm, m_plan.wknr).schreiben_liste(k.akid, k.gewk, typ, false);
        m_log.zeile({QStringLiteral("S"), QString::number(t0), QString::number(t1), QString::number(t2),
                     QString::number(jetzt_ns()), ok ? QStringLiteral("ok") : QStringLiteral("fehler"), k.akid, k.gewk, typ,
                     neue_meldungen().join(QLatin1Char(','))});
    }

    // Three participants of a finished all-play-all table of this desk fight
    // a tie-break list, which this desk then enters like its other classes.
    bool stichkampfliste()
    {
        for (const Klasse& k : m_klassen) {
            const auto alle = kaempfe_der_klasse(m_dm, k.akid, k.gewk, false);
            if (!alle || alle->isEmpty() || !alle->first().ltyp.startsWith(QLatin1String("JGJ")))
                continue;
            if (std::any_of(alle->begin(), alle->end(), [](const KampfZeile& z) { return z.status < 5; }))
                continue;
            const QList<Klassenstarter> starter = starter_der_klasse(m_dm, m_plan.wknr, k.akid, k.gewk);
            if (starter.size() < 3)
                continue;
            Zusatzliste liste;
            liste.art = Zusatzart::Stichkampf;
            liste.akid = k.akid;
            liste.gewk = k.gewk;
            liste.down = std::bernoulli_distribution(0.5)(m_zufall);
            for (int i = 0; i < 3; ++i)
                zusatz_hinzufuegen(liste, zusatzstarter_lesen(m_dm, m_plan.wknr, starter[i].stnr));
            QRandomGenerator zufall(m_plan.saat);
            zusatz_losen(liste, zufall);
            Zusatzlisten zusatz(m_dm, m_plan.wknr);
            const qint64 t0 = jetzt_ns();
            const int fehler = zusatz.vorhanden(liste) ? -2 : zusatz.erstellen(liste);
            m_log.zeile({QStringLiteral("Z"), QString::number(t0), QString::number(jetzt_ns()),
                         fehler == 0 ? QStringLiteral("ok") : QStringLiteral("fehler %1").arg(fehler), liste.akid,
                         liste.klasse(), liste.listentyp(), neue_meldungen().join(QLatin1Char(','))});
            if (fehler == 0)
                m_klassen.append({liste.akid, liste.klasse()});
            return true;
        }
        return false;
    }

    const Tagplan& m_plan;
    int m_nr;
    Tdm& m_dm;
    Taglog m_log;
    QList<Klasse> m_klassen;
    std::mt19937 m_zufall;
    qsizetype m_runde = 0;
};

} // namespace

int pultlauf(const Tagplan& plan, int nr)
{
    meldungen_aufzeichnen();
    Laufzeitwerte lw;
    Tdm dm(lw);
    QString fehler;
    if (!verbinden(dm, lw, plan, fehler)) {
        std::fprintf(stderr, "Pult %d: keine Verbindung: %s\n", nr + 1, qPrintable(fehler));
        return 1;
    }
    Pult pult(plan, nr, dm);
    pult.laufen();
    return 0;
}
