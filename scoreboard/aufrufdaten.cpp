/*
 * Builds the call-up boards' data: every row of the mat assignment is read in mat order, and for
 * each active mat the shared call order is asked for up to three fights with the mat's own fight
 * selection. Each fight row becomes the fight number, label and both fighters' name and club
 * texts. Inactive mats are listed without fights. Any database error makes the whole result
 * nullopt.
 */
#include "scoreboard/aufrufdaten.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/aufruffolge.h"
#include "scoreboard/kaempfertext.h"

#include <QSqlRecord>
#include <QVariant>

namespace {

// Class ids and label are right-trimmed; names and clubs are built by name_text and verein_text.
Aufrufkampf aufrufkampf(const QSqlRecord& r)
{
    return {rtrim(r.value(QStringLiteral("WLAKID")).toString()),
            rtrim(r.value(QStringLiteral("WLGEWK")).toString()),
            r.value(QStringLiteral("WLLPOS")).toInt(),
            rtrim(r.value(QStringLiteral("WLLTXT")).toString()),
            name_text(r, "STNAME_blau", "STVNAM_blau"),
            verein_text(r, "VENAME_blau", "VEVERB_blau"),
            name_text(r, "STNAME_weiss", "STVNAM_weiss"),
            verein_text(r, "VENAME_weiss", "VEVERB_weiss")};
}

} // namespace

std::optional<QList<Aufrufmatte>> aufruf_matten(Tdm& dm, int wknr)
{
    auto q = dm.abfrage(Sql("select MBMATT, MBTXT2, MBAKID, MBGEWK, MBKMPF, MBAKTV from matten_belegung "
                            "where MBWKNR = ? order by MBMATT",
                            {wknr}));
    if (!q)
        return std::nullopt;
    QList<Aufrufmatte> matten;
    // Holds each mat's fight selection (MBKMPF), kept parallel to `matten` by index.
    QStringList auswahl;
    while (q->next()) {
        Aufrufmatte m;
        m.matte = rtrim(q->value(0).toString());
        m.bezeichnung = rtrim(q->value(1).toString());
        m.akid = q->value(2).toString();
        m.gewk = q->value(3).toString();
        m.aktiv = q->value(5).toInt() > 0;
        matten.append(m);
        auswahl.append(q->value(4).toString());
    }
    // The assignment query is ended before the per-mat call-order queries start.
    q->finish();
    for (qsizetype i = 0; i < matten.size(); ++i) {
        Aufrufmatte& m = matten[i];
        if (!m.aktiv)
            continue;
        // The mat asks without an instance, so the fight of its living board comes first, then up
        // to two more.
        const auto folge = aufruffolge(dm, wknr, Aufrufer{m.matte, QString()}, m.akid, m.gewk, auswahl.at(i), 3);
        if (!folge)
            return std::nullopt;
        for (const QSqlRecord& r : *folge)
            m.kaempfe.append(aufrufkampf(r));
        // The call-order query above used the class ids as read; they are trimmed only for what
        // the boards show.
        m.akid = rtrim(m.akid);
        m.gewk = rtrim(m.gewk);
    }
    return matten;
}
