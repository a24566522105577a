/*
 * Computes and stores the table of a list held in memory. kopf takes the table values from the
 * template of the first row whose template has a head. grenze and vollstaendigkeit tell whether
 * the table fights are exactly finished. lesen builds one row per participant from the starting
 * slots 1001 to 1999, with the wins and points that ergebnisse adds up and the place already
 * stored. plaetze_rechnen ranks those rows. speichern writes the places back, either as final
 * places or as pool rows 5p01 to 5p99.
 */
#include "lists/pooltabelle.h"

#include "core/einstellungen.h"
#include "core/hilfen.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pooltabelle {

Tabellenkopf kopf(const Wettkampfliste& liste, Vorlagen& vorlagen, Tdm& dm)
{
    Tabellenkopf k;
    // Only the first row whose template exists and has a head is used; the break below ends the
    // search there.
    for (const auto& [lpos, z] : liste.zeilen) {
        const Listenvorlage* v = vorlagen.holen(dm, z.ltyp);
        if (!v || !v->kopf)
            continue;
        k.gefunden = true;
        k.ltyp = v->ltyp;
        k.lbez = v->lbez;
        k.tabk = v->tabk;
        k.pool = v->pool;
        for (const auto& [pos, kampf] : v->kaempfe) {
            for (const int ref : {kampf.blau, kampf.weis}) {
                // References from 5101 to 5299 with nonzero last two digits name a pool place,
                // e.g. 5203 gives pool 2, place 3; each pool keeps its highest place.
                const int pool = (ref - 5000) / 100;
                if (ref > 5100 && ref < 5300 && ref % 100 > 0)
                    k.bezogen[pool] = std::max(k.bezogen[pool], ref % 100);
            }
        }
        break;
    }
    return k;
}

int grenze(const Wettkampfliste& liste)
{
    // Worked cases: no pending fight with decided fights up to 12 gives 12; nothing decided gives
    // 0. Because keys ascend, the break skips every row at 1000 or above.
    int offen = 9998;
    int entschieden = 0;
    for (const auto& [lpos, z] : liste.zeilen) {
        if (lpos >= 1000)
            break;
        if (z.stat == 1)
            offen = std::min(offen, lpos);
        if (z.stat >= 5)
            entschieden = std::max(entschieden, lpos);
    }
    return std::min(offen, entschieden);
}

int vollstaendigkeit(const Wettkampfliste& liste, int tabk)
{
    const int b = grenze(liste);
    // With tabk 10: a fight pending at 7 gives 7 < 10, so 3009; fights decided up to 11 with none
    // pending give 11 > 10, so 3010.
    if (b < tabk)
        return 3009;
    if (b > tabk)
        return 3010;
    return 0;
}

Ergebnisse ergebnisse(const Wettkampfliste& liste, int stnr, int bis)
{
    Ergebnisse e;
    for (const auto& [lpos, z] : liste.zeilen) {
        if (lpos >= 1000 || lpos > bis)
            break;
        // Fights with a missing side or a side of 0 or below are not counted, for either fighter.
        if (z.blau.value_or(-1) <= 0 || z.weis.value_or(-1) <= 0)
            continue;
        if (*z.blau != stnr && *z.weis != stnr)
            continue;
        // The winner adds the rating's digits to plus; the other fighter adds them to minus, but
        // only when a winner is set.
        const int punkte = int(ziffern_zahl(z.wrtg));
        if (z.stnr == stnr) {
            ++e.siege;
            e.plus += punkte;
        } else if (z.stnr > 0) {
            e.minus += punkte;
        }
    }
    return e;
}

QList<Tabellenzeile> lesen(const Wettkampfliste& liste, const Tabellenkopf& kopf, int pool)
{
    QList<Tabellenzeile> zeilen;
    for (auto it = liste.zeilen.upper_bound(1000); it != liste.zeilen.end() && it->first < 2000; ++it) {
        const int slot = it->first;
        // Pool 1 takes odd slots and pool 2 even ones, e.g. slot 1003 goes to pool 1.
        if (pool != ein_tisch && (slot % 2 == 1) != (pool == 1))
            continue;
        const auto s = liste.starter.find(it->second.stnr);
        if (s == liste.starter.end() || !s->second.geladen)
            continue;
        Tabellenzeile t;
        t.stnr = s->first;
        t.slot = slot;
        t.name = s->second.name;
        t.verein = s->second.verein;
        // A pool counts fights only up to the table limit; the one table counts every fight below
        // 1000.
        const Ergebnisse e = ergebnisse(liste, t.stnr, pool == ein_tisch ? 9999 : kopf.tabk);
        t.siege = e.siege;
        t.plus = e.plus;
        t.minus = e.minus;
        if (pool == ein_tisch) {
            t.platz = s->second.pltz;
        } else {
            for (auto p = liste.zeilen.upper_bound(5000); p != liste.zeilen.end() && p->first < 6000; ++p) {
                if (p->second.stnr == t.stnr) {
                    // The pool place is the last digit of the first row from 5001 to 5999 holding
                    // the participant, e.g. 5103 gives "3".
                    t.platz = QString::number(p->first % 10);
                    break;
                }
            }
        }
        zeilen.append(t);
    }
    return zeilen;
}

bool plaetze_rechnen(QList<Tabellenzeile>& zeilen, bool ein_tisch, bool platz32, bool platz52)
{
    QList<double> schluessel;
    for (Tabellenzeile& z : zeilen) {
        // Wins weigh most, then plus points, and fewer minus points raise the key slightly: 2
        // wins, 15 plus and 4 minus give 2015.996.
        schluessel.append(z.siege * 1000.0 + z.plus + (1000.0 - z.minus) / 1000.0);
        z.platz.clear();
    }

    // Neighbours change places only when the first is strictly lower, so
    // equal keys keep the starting-slot order.
    bool gleichstand = false;
    bool getauscht = true;
    while (getauscht) {
        getauscht = false;
        for (qsizetype i = 0; i + 1 < zeilen.size(); ++i) {
            // Keys are divided by 1000 and rounded, so 2015.996 and 2008.5 both give 2 and count
            // as a tie, even when the sort leaves them in their order.
            if (std::lround(schluessel[i] / 1000.0) == std::lround(schluessel[i + 1] / 1000.0))
                gleichstand = true;
            if (schluessel[i] < schluessel[i + 1]) {
                schluessel.swapItemsAt(i, i + 1);
                zeilen.swapItemsAt(i, i + 1);
                getauscht = true;
            }
        }
    }

    int platz = 0;
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // Equal keys share a place, and the next key takes its position: keys 5, 5, 3 give 1., 1.,
        // 3.
        if (i == 0 || schluessel[i] < schluessel[i - 1])
            platz = int(i + 1);
        QString text = QString::number(platz) + QLatin1Char('.');
        if (ein_tisch && platz == 4 && platz32)
            text = QStringLiteral("3.2");
        if (ein_tisch && platz == 6 && platz52)
            text = QStringLiteral("5.2");
        zeilen[i].platz = text;
    }
    return !gleichstand;
}

bool plaetze_rechnen(QList<Tabellenzeile>& zeilen, bool ein_tisch)
{
    const auto gesetzt = [](const char* schluessel) {
        // A setting counts as set when the digits of its text give a number above 0.
        return ziffern_zahl(ini_lesen(QStringLiteral("control"), QString::fromLatin1(schluessel))) > 0;
    };
    return plaetze_rechnen(zeilen, ein_tisch, gesetzt("platz32"), gesetzt("platz52"));
}

int doppelter_platz(const QList<Tabellenzeile>& zeilen)
{
    std::set<qint64> vergeben;
    for (const Tabellenzeile& z : zeilen) {
        const qint64 platz = ziffern_zahl(z.platz);
        // Rows without a positive place number are ignored; the first number seen twice is
        // returned.
        if (platz > 0 && !vergeben.insert(platz).second)
            return int(platz);
    }
    return 0;
}

void speichern(Wettkampfliste& liste, const Tabellenkopf& kopf, const QList<Tabellenzeile>& zeilen, int pool)
{
    if (pool == ein_tisch) {
        // All final places are cleared first, so a row left blank ends without a place.
        liste.plaetze_leeren();
        for (const Tabellenzeile& z : zeilen) {
            const QString platz = rtrim(z.platz);
            if (!platz.trimmed().isEmpty())
                liste.setze_platz(z.stnr, platz);
        }
        return;
    }

    // Pool p owns rows 5p00 to 5p99, e.g. 5200 to 5299 for pool 2; all of them are erased before
    // they are written again.
    const int basis = 5000 + 100 * pool;
    for (auto it = liste.zeilen.lower_bound(basis); it != liste.zeilen.end() && it->first <= basis + 99;)
        it = liste.zeilen.erase(it);

    std::map<int, int> besetzt;  // place -> participant, 0 when taken twice
    for (const Tabellenzeile& z : zeilen) {
        const qint64 platz = ziffern_zahl(z.platz);
        if (platz <= 0 || platz > 99)
            continue;
        const auto [it, neu] = besetzt.emplace(int(platz), z.stnr);
        // A second row with the same place sets that place's participant to 0, and the loop below
        // skips it.
        if (!neu)
            it->second = 0;
    }
    const auto zeile = [&](int platz, int stnr) {
        Listenzeile r;
        r.ltyp = kopf.ltyp;
        r.lpos = basis + platz;
        r.stnr = stnr;
        r.stat = 9;
        r.sort = r.lpos;
        liste.zeilen[r.lpos] = r;
    };
    for (const auto& [platz, stnr] : besetzt)
        if (stnr != 0)
            zeile(platz, stnr);
    // Example: 2 rows and a highest taken place of 4 add 5p03 and 5p04 with participant 0, unless
    // a row already claimed one of those places.
    for (int platz = int(zeilen.size()) + 1; platz <= kopf.bezogen[pool]; ++platz)
        if (!besetzt.count(platz))
            zeile(platz, 0);
}

} // namespace pooltabelle
