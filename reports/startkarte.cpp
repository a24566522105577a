/*
 * Reads weigh cards: each starter row joined with its club becomes one Startkarte. The cards are
 * read either for one start number or for the desk's search statement, and the latter are ordered
 * by lot, age class and name.
 */
#include "reports/startkarte.h"

#include "core/hilfen.h"
#include "core/startnummer.h"
#include "core/webadressen.h"

#include <QSqlRecord>

namespace {

std::optional<QList<Startkarte>> karten(Tdm& dm, const Sql& sql)
{
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<Startkarte> liste;
    while (q->next()) {
        const QSqlRecord r = q->record();
        auto text = [&](const char* spalte) { return r.value(QString::fromLatin1(spalte)).toString(); };
        const int jg = r.value(QStringLiteral("STJG")).toInt();
        const int stnr = r.value(QStringLiteral("STSTNR")).toInt();
        // The values follow the fields of Startkarte: age class, "Name, Vorname", year, club,
        // federation, lot, printed number and page address. A year of 0 or less stays empty.
        liste.append({text("STAKID"), rtrim(text("STNAME")) + QStringLiteral(", ") + text("STVNAM"),
                      jg > 0 ? QString::number(jg) : QString(), text("VENAME"), text("VEVERB"), text("VELOS"),
                      gedruckte_startnummer(stnr), judoka_adresse(stnr)});
    }
    return liste;
}

} // namespace

QString gedruckte_startnummer(int stnr)
{
    return startnummer_gedruckt(stnr);
}

std::optional<QList<Startkarte>> startkarte_lesen(Tdm& dm, int wknr, int stnr)
{
    return karten(dm, Sql("select * from Starter s, Vereine v  where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS "
                          " and s.STWKNR = ? and s.STSTNR = ?",
                          {wknr, stnr}));
}

std::optional<QList<Startkarte>> startkarten_auswahl(Tdm& dm, const Sql& auswahl)
{
    // The order clause is appended, so auswahl must end without one and must use the alias s for
    // the starters.
    return karten(dm, auswahl + Sql(" order by s.STLOS, s.STAKID, s.STNAME, s.STVNAM"));
}
