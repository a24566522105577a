/*
 * Turns the logs of a simulated day into a report and an error list. bericht_schreiben reads the
 * mat, desk, browser and hall logs named by plan.log, each one line per event with '|'-separated
 * fields and a closing ENDE, and collects latencies into Verteilung objects. Each written or
 * cancelled result becomes a Vorgang; these are matched against the browser notifications and
 * finally replayed by konsistenz against the decided fights in wk_liste. Every problem found is
 * appended to Tagbericht::fehler while the figures go to aus.
 */
#include "bench/turniertag/tagbericht.h"

#include "lists/listenpruefung.h"

#include <QFile>
#include <QMap>

#include <algorithm>

double Verteilung::anteil(double p) const
{
    if (ms.isEmpty())
        return 0;
    QList<double> s = ms;
    std::sort(s.begin(), s.end());
    // Nearest rank on a sorted copy: index floor(p·n), capped at n-1. With 10 values p=0.5 takes
    // the sixth smallest, and p=0.95 and p=1.0 both take the largest. The copy is sorted anew on
    // every call.
    return s.at(std::min(s.size() - 1, qsizetype(p * double(s.size()))));
}

QString Verteilung::text() const
{
    // No samples print as "-" rather than as the zeros anteil would give.
    if (ms.isEmpty())
        return QStringLiteral("-");
    return QStringLiteral("p50 %1  p95 %2  p99 %3  max %4 ms  (n=%5)")
        .arg(anteil(0.5), 0, 'f', 1)
        .arg(anteil(0.95), 0, 'f', 1)
        .arg(anteil(0.99), 0, 'f', 1)
        .arg(anteil(1.0), 0, 'f', 1)
        .arg(ms.size());
}

namespace {

struct Logdatei {
    QList<QStringList> zeilen;
    // vollstaendig is set by an ENDE line anywhere in the file, gefunden only by opening it.
    bool vollstaendig = false;
    bool gefunden = false;
};

Logdatei lesen(const QString& pfad)
{
    Logdatei l;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return l;
    l.gefunden = true;
    // Empty lines are skipped and every other line is split at '|', including lines after ENDE.
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh);
        if (zeile == QLatin1String("ENDE"))
            l.vollstaendig = true;
        else if (!zeile.isEmpty())
            l.zeilen << zeile.split(QLatin1Char('|'));
    }
    return l;
}

double ms(qint64 von, qint64 bis)
{
    // Nanoseconds to milliseconds: 2,500,000 ns apart gives 2.5.
    return double(bis - von) / 1e6;
}

// One save or cancellation of a result, from a mat or a desk.
struct Vorgang {
    // Start and end of the logged call in nanoseconds; t1 orders the replay in konsistenz.
    qint64 t0 = 0, t1 = 0;
    bool storno = false;
    bool matte = false;
    QString akid, gewk;
    int lpos = 0, sieger = 0;
    QString wertung, zeit;
};

QString kampfname(const QString& akid, const QString& gewk, int lpos)
{
    // The key that ties logs and database together, e.g. akid A, gewk -60 and lpos 7 give "A -60
    // Kampf 7".
    return QStringLiteral("%1 %2 Kampf %3").arg(akid, gewk).arg(lpos);
}

// Every list against its template, every saved result present once, no
// fight decided without a save (except against a bye, a withdrawn
// participant or the third fight of a best of three).
void konsistenz(Tdm& dm, const Tagplan& plan, QList<Vorgang> vorgaenge, Tagbericht& b, QTextStream& aus)
{
    // Every class with list rows in this competition is checked by listen_unstimmigkeiten; each
    // returned line counts as one discrepancy.
    auto klassen = dm.abfrage(Sql("select distinct WLAKID, WLGEWK from wk_liste where WLWKNR = ?", {plan.wknr}));
    QList<Klasse> alle;
    while (klassen && klassen->next())
        alle.append({klassen->value(0).toString(), klassen->value(1).toString()});
    // The query is released before listen_unstimmigkeiten runs its own queries.
    klassen.reset();
    int unstimmig = 0;
    for (const Klasse& k : alle) {
        const QStringList f = listen_unstimmigkeiten(dm, plan.wknr, k.akid, k.gewk);
        unstimmig += int(f.size());
        b.fehler += f;
    }
    aus << "  Listen gegen ihre Vorlage geprüft: " << alle.size() << ", Unstimmigkeiten: " << unstimmig << "\n";

    // the logged saves in the order they were committed
    std::sort(vorgaenge.begin(), vorgaenge.end(), [](const Vorgang& x, const Vorgang& y) { return x.t1 < y.t1; });
    // Replay: a save raises the fight's count and becomes its expected result; a cancellation
    // removes the expectation and lowers the count, never below 0. A count above 1 means a second
    // save while the first still stood.
    QMap<QString, Vorgang> erwartet;  // fight -> its last save, while it stands
    QMap<QString, int> entschieden;   // fight -> saves standing at once
    int doppelt = 0;
    for (const Vorgang& v : vorgaenge) {
        const QString name = kampfname(v.akid, v.gewk, v.lpos);
        if (v.storno) {
            erwartet.remove(name);
            entschieden[name] = std::max(0, entschieden.value(name) - 1);
            continue;
        }
        if (++entschieden[name] > 1) {
            ++doppelt;
            b.fehler << name + QStringLiteral(": zweimal entschieden");
        }
        erwartet.insert(name, v);
    }
    // Decided fights from the database: status 5, both sides and a winner set, not deleted and
    // positions below 1000; a fight with a side of 0 is thus left out.
    auto q = dm.abfrage(Sql("select WLAKID, WLGEWK, WLLPOS, WLSTNR, WLWRTG, WLZEIT from wk_liste where WLWKNR = ? "
                            "and WLLPOS < 1000 and WLSTAT = 5 and WLBLAU > 0 and WLWEIS > 0 and WLSTNR > 0 and WLDEL = 0",
                            {plan.wknr}));
    QMap<QString, QStringList> in_db;
    while (q && q->next())
        in_db.insert(kampfname(q->value(0).toString(), q->value(1).toString(), q->value(2).toInt()),
                     {q->value(3).toString(), q->value(4).toString(), q->value(5).toString()});
    if (!q)
        b.fehler << QStringLiteral("Kämpfe nicht lesbar: ") + dm.letzter_fehler();
    q.reset();
    int verloren = 0, ohne_speichern = 0, anders = 0;
    for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it) {
        const auto db = in_db.constFind(it.key());
        if (db == in_db.cend()) {
            ++verloren;
            b.fehler << it.key() + QStringLiteral(": gespeichertes Ergebnis fehlt");
        } else if (*db != QStringList{QString::number(it->sieger), it->wertung, it->zeit}) {
            ++anders;
            b.fehler << it.key() + QStringLiteral(": gespeichert %1 %2 %3, in der Liste %4")
                                       .arg(it->sieger).arg(it->wertung, it->zeit, db->join(QLatin1Char(' ')));
        }
    }
    // The reverse direction: a decided fight in the database for which no save stands.
    for (auto it = in_db.cbegin(); it != in_db.cend(); ++it) {
        if (!erwartet.contains(it.key())) {
            ++ohne_speichern;
            b.fehler << it.key() + QStringLiteral(": entschieden, ohne dass ein Ergebnis gespeichert wurde");
        }
    }
    aus << "  Ergebnisse, die stehen sollten: " << erwartet.size() << "; verloren: " << verloren << ", anders: " << anders
        << ", doppelt entschieden: " << doppelt << ", ohne Speichern entschieden: " << ohne_speichern << "\n";
}

} // namespace

Tagbericht bericht_schreiben(Tdm& dm, const Tagplan& plan, QTextStream& aus)
{
    Tagbericht b;
    QList<Vorgang> vorgaenge;
    Verteilung taste, sekunde, speichern, laden, pult_speichern, pult_storno, streichung, wiegen;
    QMap<QString, int> ausgaenge;
    // letzte ends up as the latest end time in any mat log; desk and browser lines do not move the
    // end of the day.
    qint64 letzte = plan.beginn_ns;
    struct Zeitraum {
        qint64 von = 0, bis = 0;
    };
    QList<Zeitraum> matten;
    QList<QPair<qint64, double>> tasten;  // key time, latency
    for (int m = 0; m < plan.matten.size(); ++m) {
        const Logdatei l = lesen(plan.log(QStringLiteral("matte"), m));
        if (!l.vollstaendig)
            b.fehler << QStringLiteral("Log der Matte %1 unvollständig").arg(m + 1);
        // A mat's working span runs from its A line, or from the start of the day if there is
        // none, to the latest end time of any of its lines.
        Zeitraum z{plan.beginn_ns, plan.beginn_ns};
        for (const QStringList& t : l.zeilen) {
            const QString art = t.value(0);
            const qint64 t0 = t.value(1).toLongLong(), t1 = t.value(2).toLongLong();
            z.bis = std::max(z.bis, t1);
            if (art == QLatin1String("A")) {
                z.von = t0;
            } else if (art == QLatin1String("K") && t.value(4) == QLatin1String("1")) {
                taste.dazu(ms(t0, t1));
                tasten.append({t0, ms(t0, t1)});
            } else if (art == QLatin1String("T")) {
                sekunde.dazu(ms(t0, t1));
            } else if (art == QLatin1String("L") && t.value(5).toInt() > 0) {
                laden.dazu(ms(t0, t1));
            } else if (art == QLatin1String("E") && t.size() >= 12) {
                ++ausgaenge[QStringLiteral("Matte ") + t[3]];
                if (t[3] == QLatin1String("fehler")) {
                    b.fehler << QStringLiteral("Matte %1: Ergebnis nicht gespeichert: %2").arg(m + 1).arg(t.join(QLatin1Char('|')));
                    continue;
                }
                speichern.dazu(ms(t0, t1));
                if (t[3] != QLatin1String("geschrieben"))
                    continue;
                ++b.ergebnisse_matten;
                vorgaenge.append({t0, t1, false, true, t[4], t[5], t[6].toInt(), t[9].toInt(), t[10], t[11]});
            } else if (art == QLatin1String("X")) {
                b.fehler << QStringLiteral("Matte %1: %2").arg(m + 1).arg(t.join(QLatin1Char(' ')));
            }
        }
        letzte = std::max(letzte, z.bis);
        matten.append(z);
    }
    QStringList spaet;
    for (int p = 0; p < plan.pulte.size(); ++p) {
        const Logdatei l = lesen(plan.log(QStringLiteral("pult"), p));
        if (!l.vollstaendig)
            b.fehler << QStringLiteral("Log des Pults %1 unvollständig").arg(p + 1);
        for (const QStringList& t : l.zeilen) {
            const QString art = t.value(0);
            const qint64 t0 = t.value(1).toLongLong(), t1 = t.value(2).toLongLong();
            // Desk results carry the kind in field 3 ("S" is a cancellation), so their fields sit
            // one later than in a mat's E line. Unlike at the mat, a failed attempt still adds its
            // latency; only written ones become a Vorgang, cancellations included.
            if (art == QLatin1String("D") && t.size() >= 13) {
                const bool storno = t[3] == QLatin1String("S");
                ++ausgaenge[QStringLiteral("Pult ") + (storno ? QStringLiteral("Storno ") : QString()) + t[4]];
                if (t[4] == QLatin1String("fehler"))
                    b.fehler << QStringLiteral("Pult %1: %2").arg(p + 1).arg(t.join(QLatin1Char('|')));
                (storno ? pult_storno : pult_speichern).dazu(ms(t0, t1));
                if (t[4] != QLatin1String("geschrieben"))
                    continue;
                if (!storno)
                    ++b.ergebnisse_pulte;
                vorgaenge.append({t0, t1, storno, false, t[5], t[6], t[7].toInt(), t[10].toInt(), t[11], t[12]});
            } else if (art == QLatin1String("W")) {
                streichung.dazu(ms(t0, t1));
                ++ausgaenge[QStringLiteral("Streichung ") + t.value(3)];
                if (t.value(3) != QLatin1String("ok"))
                    b.fehler << QStringLiteral("Pult %1: Streichung gescheitert: %2").arg(p + 1).arg(t.join(QLatin1Char('|')));
            } else if (art == QLatin1String("G")) {
                wiegen.dazu(ms(t0, t1));
                if (t.value(3) != QLatin1String("ok"))
                    b.fehler << QStringLiteral("Spätes Wiegen von %1 gescheitert").arg(t.value(4));
            } else if (art == QLatin1String("S") && t.size() >= 9) {
                // The late class: weighing from t0 to t1 shown in seconds, the draw up to the time
                // in field 3 and the list up to field 4, both in milliseconds.
                spaet << QStringLiteral("%1 %2 (%3): gewogen in %4 s, gelost in %5 ms, Liste in %6 ms%7")
                             .arg(t[6], t[7], t[8])
                             .arg(ms(t0, t1) / 1000, 0, 'f', 1)
                             .arg(ms(t1, t[3].toLongLong()), 0, 'f', 1)
                             .arg(ms(t[3].toLongLong(), t[4].toLongLong()), 0, 'f', 1)
                             .arg(t[5] == QLatin1String("ok") ? QString() : QStringLiteral(" - GESCHEITERT"));
                if (t[5] != QLatin1String("ok"))
                    b.fehler << QStringLiteral("Spätes Wiegen der Klasse gescheitert");
            } else if (art == QLatin1String("Z")) {
                spaet << QStringLiteral("Stichkampfliste %1 %2 (%3): %4").arg(t.value(4), t.value(5), t.value(6), t.value(3));
            }
        }
    }

    // the browsers: per change, when all had heard of it and had fetched their page
    const Logdatei browser = lesen(plan.log(QStringLiteral("browser"), 0));
    struct Stand {
        qint64 stand = 0, erste = 0, letzte = 0, geholt = 0;
        int gehoert = 0, geholt_von = 0;
    };
    QList<Stand> staende;
    int offen = 0, wiederverbunden = 0;
    double browser_cpu = 0;
    // An A line describes one reported change: its stand, when the first and the last browser
    // heard it, how many heard, when the last fetch ended and by how many. The B line gives the
    // totals at the end.
    for (const QStringList& t : browser.zeilen) {
        if (t.value(0) == QLatin1String("A"))
            staende.append({t[1].toLongLong(), t[2].toLongLong(), t[3].toLongLong(), t[5].toLongLong(), t[4].toInt(),
                            t[6].toInt()});
        else if (t.value(0) == QLatin1String("B")) {
            offen = t.value(2).toInt();
            wiederverbunden = t.value(3).toInt();
            browser_cpu = t.value(5).toDouble();
        }
    }
    // Sorted by first notice so lower_bound can find, for each save, the first change announced at
    // or after its start.
    std::sort(staende.begin(), staende.end(), [](const Stand& x, const Stand& y) { return x.erste < y.erste; });
    Verteilung benachrichtigt, geholt;
    int nicht_alle = 0;
    for (const Vorgang& v : vorgaenge) {
        if (v.storno)
            continue;
        // the first change the browsers heard after the save began
        const auto s = std::lower_bound(staende.begin(), staende.end(), v.t0,
                                        [](const Stand& x, qint64 t) { return x.erste < t; });
        // A save counts as unheard when no later change exists or fewer than plan.browser browsers
        // heard it; the fetch latency additionally needs all of them to have fetched.
        if (s == staende.end() || s->gehoert < plan.browser) {
            ++nicht_alle;
            continue;
        }
        benachrichtigt.dazu(ms(v.t0, s->letzte));
        if (s->geholt_von >= plan.browser)
            geholt.dazu(ms(v.t0, s->geholt));
    }
    const Logdatei halle = lesen(plan.log(QStringLiteral("halle"), 0));

    // Nanoseconds to minutes; tempo scales real time to tournament time, e.g. 30 min at tempo 8
    // are 240 tournament minutes, shown as 4.0 h.
    const double dauer_min = double(letzte - plan.beginn_ns) / 60e9;
    aus << "Der Tag: " << QString::number(dauer_min, 'f', 1) << " min (" << QString::number(dauer_min * plan.tempo / 60, 'f', 1)
        << " h Turnierzeit)\n";
    aus << "  Kämpfe an den Matten: " << b.ergebnisse_matten << ", an den Pulten: " << b.ergebnisse_pulte << "\n";
    // 600 mat results in 30 min at tempo 8 give 20 per real minute and 20 / 8 × 60 = 150 per
    // tournament hour.
    aus << "  Kämpfe je Minute: " << QString::number(dauer_min > 0 ? b.ergebnisse_matten / dauer_min : 0, 'f', 1)
        << " (Matten, echte Zeit), "
        << QString::number(dauer_min > 0 ? b.ergebnisse_matten / dauer_min / plan.tempo * 60 : 0, 'f', 0)
        << " je Turnierstunde\n";
    QStringList a;
    for (auto it = ausgaenge.cbegin(); it != ausgaenge.cend(); ++it)
        a << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    aus << "  Ausgänge: " << a.join(QStringLiteral(", ")) << "\n";
    for (const QString& s : spaet)
        aus << "  " << s << "\n";
    aus << "Latenzen\n";
    aus << "  Taste -> Ereignis gespeichert:          " << taste.text() << "\n";
    aus << "  Sekunde der Uhr -> gespeichert:         " << sekunde.text() << "\n";
    aus << "  Ergebnis -> Liste fortgeschrieben:      " << speichern.text() << "\n";
    aus << "  Ergebnis -> alle Browser benachrichtigt: " << benachrichtigt.text() << "\n";
    aus << "  Ergebnis -> alle Browser neu geladen:   " << geholt.text() << "\n";
    aus << "  nächsten Kampf laden:                   " << laden.text() << "\n";
    aus << "  Pult: Ergebnis speichern:               " << pult_speichern.text() << "\n";
    aus << "  Pult: Ergebnis stornieren:              " << pult_storno.text() << "\n";
    aus << "  Pult: Streichung:                       " << streichung.text() << "\n";
    aus << "  spätes Wiegen, je Judoka:               " << wiegen.text() << "\n";
    if (nicht_alle > 0)
        aus << "  Ergebnisse, von denen nicht alle Browser hörten: " << nicht_alle << "\n";

    // the key latency by the number of mats at work at that moment
    QMap<int, Verteilung> nach_matten;
    for (const auto& [wann, dauer] : tasten) {
        // Mats at work are those whose span contains the key time; the count falls into the
        // buckets up to 1, 5, 10 and 15, and 20 for anything above 15.
        const int aktiv = int(std::count_if(matten.begin(), matten.end(),
                                            [&](const Zeitraum& z) { return z.von <= wann && wann <= z.bis; }));
        const int stufe = aktiv <= 1 ? 1 : aktiv <= 5 ? 5 : aktiv <= 10 ? 10 : aktiv <= 15 ? 15 : 20;
        nach_matten[stufe].dazu(dauer);
    }
    if (nach_matten.size() > 1) {
        aus << "  Taste -> gespeichert nach Zahl der Matten im Kampf:\n";
        for (auto it = nach_matten.cbegin(); it != nach_matten.cend(); ++it)
            aus << "    bis " << it.key() << " Matten: " << it->text() << "\n";
        // The ratio of the busiest bucket's p99 to the lowest bucket's p99 is printed only when
        // that first p99 is above 0, so no division by zero occurs.
        const double erste = nach_matten.first().anteil(0.99);
        if (erste > 0)
            aus << "    p99 mit den meisten Matten / mit einer: " << QString::number(nach_matten.last().anteil(0.99) / erste, 'f', 1)
                << "\n";
    }
    aus << "Webserver: " << plan.browser << " Browser, " << offen << " Ströme offen am Ende, " << wiederverbunden
        << " neu verbunden, " << staende.size() << " Änderungen gemeldet";
    // Each H line of the hall log adds its fields 1, 3 and 5 to the same output line.
    for (const QStringList& t : halle.zeilen)
        if (t.value(0) == QLatin1String("H"))
            aus << "; höchstens " << t.value(1) << " Verbindungen, " << t.value(3) << " Annahmefehler, CPU des Servers "
                << t.value(5) << " s";
    aus << ", CPU der Browser " << QString::number(browser_cpu, 'f', 1) << " s\n";
    if (!halle.vollstaendig)
        b.fehler << QStringLiteral("Log des Webservers unvollständig");
    if (!browser.vollstaendig)
        b.fehler << QStringLiteral("Log der Browser unvollständig");

    aus << "Konsistenz\n";
    // The consistency check runs last, on the Vorgang list built from the mat and desk logs.
    konsistenz(dm, plan, vorgaenge, b, aus);
    return b;
}
