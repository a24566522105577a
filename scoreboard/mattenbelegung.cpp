/*
 * Reads the mats of the lookup table and the weight classes placed on each, and pages through them
 * for the occupancy board. klassen_der_matte counts each class's open rows and its rows with
 * status 5; matten_lesen walks the mats after a given key. Mattenbelegung keeps the last mat, the
 * last info text, the panel count and a count of successful ticks between calls. takt() renews the
 * connection, moves the headline on and, from the second successful tick on, the page.
 */
#include "scoreboard/mattenbelegung.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

#include <algorithm>

QString Belegungsklasse::zahlen() const
{
    if (gesamt <= 0)
        return QString();
    return QString::number(offen) + QStringLiteral(" / ") + QString::number(gesamt);
}

Klassenfarbe Belegungsklasse::farbe() const
{
    // This also holds for a class with no fights at all (0 of 0). Example: 4 of 10 open gives
    // green, 3 of 10 gives yellow.
    if (offen == gesamt)
        return Klassenfarbe::Grau;
    return offen > 3 ? Klassenfarbe::Gruen : Klassenfarbe::Gelb;
}

quint32 klassenfarbe_rgb(Klassenfarbe f)
{
    switch (f) {
    case Klassenfarbe::Gruen: return 0x00FF00;
    case Klassenfarbe::Gelb: return 0xFFFF00;
    case Klassenfarbe::Grau: break;
    }
    return 0x808080;
}

int panels_pro_seite(int matten)
{
    static const QList<int> drei = {1, 2, 3, 5, 6, 9};
    // Example: 4 mats give 4 panels, one full page; 7 mats give 4 panels, a page of 4 and then a
    // page of 3.
    return drei.contains(matten) ? 3 : 4;
}

std::optional<QList<Belegungsklasse>> klassen_der_matte(Tdm& dm, int wknr, const QString& matte)
{
    // fights only (list positions below 1000)
    auto q = dm.abfrage(Sql(
        "select g.GKAKID, g.GKGEWK, "
        "(select count(*) from wk_liste w where w.WLWKNR = g.GKWKNR and w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK "
        "and w.WLLPOS < 1000 and w.WLSTAT in (0, 1)), "
        "(select count(*) from wk_liste w where w.WLWKNR = g.GKWKNR and w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK "
        "and w.WLLPOS < 1000 and w.WLSTAT = 5 and w.WLBLAU > 0 and w.WLWEIS > 0) "
        "from gew_klassen g where g.GKWKNR = ? and g.GKMATT = ? and g.GKSTAT in (4, 6) order by g.GKAKID, g.GKSORT",
        {wknr, matte}));
    if (!q)
        return std::nullopt;
    QList<Belegungsklasse> klassen;
    while (q->next()) {
        Belegungsklasse k;
        k.akid = rtrim(q->value(0).toString());
        k.gewk = rtrim(q->value(1).toString());
        k.offen = q->value(2).toInt();
        // gesamt is the open rows plus the status-5 rows where both sides are filled; rows with
        // any other status count for neither.
        k.gesamt = k.offen + q->value(3).toInt();
        klassen.append(k);
    }
    // A stable sort keeps the query's order (akid, GKSORT) among classes with equal counts; mid(0,
    // 3) keeps at most three and is shorter when there are fewer.
    std::stable_sort(klassen.begin(), klassen.end(), [](const Belegungsklasse& a, const Belegungsklasse& b) {
        return a.gesamt - a.offen > b.gesamt - b.offen;
    });
    return klassen.mid(0, 3);
}

namespace {

std::optional<QList<Belegungsmatte>> matten_lesen(Tdm& dm, int wknr, const QString& nach, int hoechstens)
{
    auto q = dm.abfrage(Sql("select TPKEY, TPBEZ from tabpos where TPTAB = 'Matten' and TPWERT = 0 and TPKEY > ? "
                            "order by TPKEY",
                            {nach}));
    if (!q)
        return std::nullopt;
    QList<Belegungsmatte> matten;
    // hoechstens 0 or less means no limit, as alle_matten uses it.
    while ((hoechstens <= 0 || matten.size() < hoechstens) && q->next())
        matten.append({q->value(0).toString(), q->value(1).toString(), {}});
    // finish() releases the mat query's results before the per-mat class queries run.
    q->finish();
    for (Belegungsmatte& m : matten) {
        auto klassen = klassen_der_matte(dm, wknr, m.schluessel);
        if (!klassen)
            return std::nullopt;
        m.klassen = *klassen;
    }
    return matten;
}

} // namespace

std::optional<QList<Belegungsmatte>> alle_matten(Tdm& dm, int wknr)
{
    return matten_lesen(dm, wknr, QString(), 0);
}

Mattenbelegung::Mattenbelegung(Tdm& dm, int wknr, std::function<bool()> verbinden)
    : m_dm(dm)
    , m_wknr(wknr)
    , m_verbinden(verbinden ? std::move(verbinden) : std::function<bool()>([&dm] { return dm.reconnect(); }))
{
}

std::optional<Belegungsseite> Mattenbelegung::naechste_seite()
{
    const auto anzahl = m_dm.wert(Sql("select count(*) from tabpos where TPTAB = 'Matten' and TPWERT = 0"));
    if (!anzahl)
        return std::nullopt;
    Belegungsseite s;
    s.panels = panels_pro_seite(anzahl->toInt());
    // A new panel count empties m_matte, so the new layout starts at the first mat. On the very
    // first page m_panels is still 0, so neu_ausgelegt stays false.
    if (s.panels != m_panels) {
        s.neu_ausgelegt = m_panels != 0;
        m_panels = s.panels;
        m_matte.clear();
    }
    auto matten = matten_lesen(m_dm, m_wknr, m_matte, s.panels);
    // Past the last mat the key query finds nothing, so a second read from the start wraps around.
    // With m_matte empty the first read already started at the top, so an empty result means the
    // table has no mats.
    if (matten && matten->isEmpty() && !m_matte.isEmpty())
        matten = matten_lesen(m_dm, m_wknr, QString(), s.panels);
    if (!matten)
        return std::nullopt;
    s.matten = *matten;
    if (!s.matten.isEmpty())
        m_matte = s.matten.last().schluessel;
    return s;
}

std::optional<QString> Mattenbelegung::naechste_ueberschrift()
{
    const Sql info("select TPKEY, TPBEZ from tabpos where TPTAB = 'Infotexte' and TPWERT = 0 and TPKEY > ? "
                   "order by TPKEY");
    // Two passes: first after the last text shown, then from the top. If m_info is already empty,
    // the first pass is the read from the top, and the break skips repeating it.
    for (const QString& nach : {m_info, QString()}) {
        auto q = m_dm.abfrage(Sql(info.text, {nach}));
        if (!q)
            return std::nullopt;
        if (q->next()) {
            m_info = q->value(0).toString();
            return q->value(1).toString();
        }
        if (nach.isEmpty())
            break;
    }
    const auto name = m_dm.wert(Sql("select WKBEZ from wettkampf where WKWKNR = ?", {m_wknr}));
    if (!name)
        return std::nullopt;
    return rtrim(name->toString());
}

Mattenbelegung::Takt Mattenbelegung::takt()
{
    Takt t;
    if (!m_verbinden()) {
        // The next successful tick then continues with the info texts whose keys sort after
        // "Offline".
        m_info = QStringLiteral("Offline");
        return t;
    }
    const auto ueberschrift = naechste_ueberschrift();
    if (!ueberschrift) {
        m_info = QStringLiteral("Offline");
        return t;
    }
    t.online = true;
    t.ueberschrift = *ueberschrift;
    // The first successful tick brings only the headline; pages follow from the second on.
    if (++m_erfolge >= 2)
        t.seite = naechste_seite();
    return t;
}
