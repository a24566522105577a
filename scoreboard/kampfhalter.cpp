/*
 * Reads and ends a board's claim on a fight in kampf_reservierung. Every statement binds the same
 * four keys: the competition number and the fight's akid, gewk and lpos. halter_des_kampfs also
 * counts the claiming instance's sessions that pass lebt_sql, which tells whether that holder
 * still lives.
 */
#include "scoreboard/kampfhalter.h"

#include "core/sql.h"
#include "core/tdm.h"
#include "scoreboard/lebenszeichen.h"

Sql kampfbedingung(const char* text, int wknr, const Kampfdaten& k)
{
    // The values are bound in this order, so every statement must name its placeholders as
    // competition, akid, gewk, lpos.
    return Sql(text, {wknr, k.akid, k.gewk, k.lpos});
}

bool anspruch_beenden(Tdm& dm, int wknr, const Kampfdaten& k)
{
    // The claim is deleted first, and && skips the event delete once the claim delete fails. The
    // caller's transaction decides what stays.
    return dm.Execute_SQL(kampfbedingung("delete from kampf_reservierung where KRWKNR = ? and KRAKID = ? "
                                         "and KRGEWK = ? and KRLPOS = ?",
                                         wknr, k))
        && dm.Execute_SQL(kampfbedingung("delete from kampf_ereignis where KEWKNR = ? and KEAKID = ? "
                                         "and KEGEWK = ? and KELPOS = ?",
                                         wknr, k));
}

std::optional<Halter> halter_des_kampfs(Tdm& dm, int wknr, const Kampfdaten& k)
{
    auto q = dm.abfrage(Sql(QStringLiteral("select r.KRINST, r.KRMATT, r.KRBLAU, r.KRWEIS, r.KRREGL, r.KRVORM, "
                                             "(select count(*) from tafel_sitzung s where s.TSINST = r.KRINST and %1) "
                                             "from kampf_reservierung r where r.KRWKNR = ? and r.KRAKID = ? "
                                             "and r.KRGEWK = ? and r.KRLPOS = ?")
                                  .arg(lebt_sql(dm.dialekt())),
                              {wknr, k.akid, k.gewk, k.lpos}));
    // A failed query gives nullopt, while a fight nobody holds gives a Halter with vorhanden
    // false.
    if (!q)
        return std::nullopt;
    Halter h;
    if (q->next()) {
        h.vorhanden = true;
        h.instanz = q->value(0).toString();
        h.matte = q->value(1).toString();
        h.blau = q->value(2).toInt();
        h.weis = q->value(3).toInt();
        // The rules text may yield no rules, so regeln stays optional.
        h.regeln = regeln_aus_json(q->value(4).toString());
        h.vorrat = q->value(5).toInt() != 0;
        // The subquery counts the instance's live sessions, so any one of them marks the holder as
        // living.
        h.lebt = q->value(6).toInt() > 0;
    }
    return h;
}

