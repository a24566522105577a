/*
 * Reads one weight class's list into a Listendaten and answers the layout's questions from it.
 * listendaten_lesen loads the rows and requires exactly one list type. It then copies that type's
 * template and reads the header values, setting meldung for each failing step. The accessors
 * afterwards look up names, clubs, results, places and fights in the loaded rows and starters
 * without touching the database.
 */
#include "lists/druck/listendaten.h"

#include "core/hilfen.h"
#include "core/tdm.h"

#include <QVariant>

#include <algorithm>

NameVerein Listendaten::name_verein(int pos) const
{
    return name_verein_stnr(belegung(pos));
}

NameVerein Listendaten::name_verein_stnr(int stnr) const
{
    NameVerein e;
    // Start numbers of 0 or below, such as belegung's -1 for a position without a row, give an
    // empty, not-found result.
    if (stnr <= 0)
        return e;
    const auto it = liste.starter.find(stnr);
    if (it == liste.starter.end())
        return e;
    e.name = it->second.name;
    e.verein = it->second.verein;
    e.gefunden = true;
    return e;
}

NameWertung Listendaten::name_wrtg(int pos) const
{
    NameWertung e;
    const Listenzeile* z = pos > 0 ? liste.zeile(pos) : nullptr;
    if (!z || z->stnr <= 0)
        return e;
    e.name = name_verein_stnr(z->stnr).name;
    // A del value of 1 replaces score and time with the walkover marks; the name is kept.
    e.wertung = z->del == 1 ? QStringLiteral("**") : z->wrtg;
    e.zeit = z->del == 1 ? QStringLiteral("***") : z->zeit;
    return e;
}

QList<Platzierung> Listendaten::plaetze() const
{
    QList<Platzierung> p;
    for (const auto& [stnr, s] : liste.starter) {
        const QString platz = s.pltz;
        // This is a string comparison, so any place text sorting between "1" and "9" passes. Only
        // starters still in the class count.
        if (s.in_klasse && platz >= QLatin1String("1") && platz <= QLatin1String("9"))
            p.append({stnr, platz});
    }
    // A stable sort keeps the starters' iteration order among equal places, such as two third
    // places.
    std::stable_sort(p.begin(), p.end(), [](const Platzierung& a, const Platzierung& b) { return a.platz < b.platz; });
    return p;
}

QList<const Listenzeile*> Listendaten::kaempfe() const
{
    QList<const Listenzeile*> k;
    for (const auto& [lpos, z] : liste.zeilen)
        if (lpos > 0 && lpos < 1000)
            k.append(&z);
    std::stable_sort(k.begin(), k.end(), [](const Listenzeile* a, const Listenzeile* b) {
        // Ordered by the sort field, with ties broken by position.
        return a->sort != b->sort ? a->sort < b->sort : a->lpos < b->lpos;
    });
    return k;
}

std::optional<Listendaten> listendaten_lesen(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                             bool blau_oben, int& meldung)
{
    Listendaten d;
    d.blau_oben = blau_oben;
    // The database code is set first, so any early failure reports it; empty or mixed list types
    // override it with 3004 or 31045. A missing template also leaves 19902.
    meldung = 19902;
    if (!d.liste.laden(dm, wknr, akid, gewk))
        return std::nullopt;
    const std::set<QString> typen = d.liste.typen();
    if (typen.empty()) {
        meldung = 3004;
        return std::nullopt;
    }
    if (typen.size() > 1) {
        meldung = 31045;
        return std::nullopt;
    }
    Vorlagen vorlagen;
    const Listenvorlage* v = vorlagen.holen(dm, *typen.begin());
    if (!v)
        return std::nullopt;
    d.vorlage = *v;

    auto q = dm.abfrage(Sql("select WKBEZ, WKORT, WKDATU from klassen inner join wettkampf on AKWKNR = WKWKNR "
                            "where AKWKNR = ? and AKAKID = ?",
                            {wknr, akid}));
    if (!q)
        return std::nullopt;
    // Without a matching class or competition row, the header keeps empty name, place and date,
    // and reading still succeeds.
    if (q->next()) {
        d.kopf.wkbez = rtrim(q->value(0).toString());
        d.kopf.wkort = rtrim(q->value(1).toString());
        d.kopf.datum = zahl_datum(q->value(2).toInt());
    }
    d.kopf.akid = rtrim(akid);
    d.kopf.gewk = rtrim(gewk);
    for (const auto& [stnr, s] : d.liste.starter)
        if (s.in_klasse)
            ++d.kopf.teilnehmer;
    meldung = 0;
    return d;
}
