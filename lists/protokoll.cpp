/*
 * Reads, cleans, replaces and deletes the protocol entries of one fight in wk_protokoll. A fight
 * is identified by the current competition number, age class, weight class and list position.
 * Saving first cleans the rows in memory. Inside one transaction it then deletes every entry of
 * the fight and inserts the cleaned rows.
 */
#include "lists/protokoll.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

namespace {

// Cleaned times are clamped to 0 to 599 seconds.
constexpr int hoechste_sekunde = 599;
constexpr int text_laenge = 80;

Sql kampf_bedingung(const Tdm& dm, const QString& akid, const QString& gewk, int lpos)
{
    return Sql(" where WPWKNR = ? and WPAKID = ? and WPGEWK = ? and WPLPOS = ?", {dm.werte().wknr(), akid, gewk, lpos});
}

} // namespace

bool ProtokollEintrag::ruecknahme() const
{
    bool ok = false;
    // Any negative number in the code marks a withdrawal; text that is not a number counts as
    // none.
    const int wert = code.trimmed().toInt(&ok);
    return ok && wert < 0;
}

std::optional<QList<ProtokollEintrag>> protokoll_lesen(Tdm& dm, const QString& akid, const QString& gewk, int lpos)
{
    auto q = dm.abfrage(Sql("select WPZEIT, WPTEXT, WPAKTI from wk_protokoll") + kampf_bedingung(dm, akid, gewk, lpos)
                        + Sql(" order by WPZEIT"));
    if (!q)
        return std::nullopt;
    QList<ProtokollEintrag> eintraege;
    while (q->next())
        eintraege.append({q->value(0).toInt(), q->value(1).toString(), q->value(2).toString()});
    return eintraege;
}

QList<ProtokollZeile> protokoll_bereinigen(const QList<ProtokollZeile>& zeilen)
{
    QList<ProtokollZeile> ergebnis;
    for (const ProtokollZeile& z : zeilen) {
        // Rows whose action text is blank are dropped entirely.
        if (rtrim(z.aktion).isEmpty())
            continue;
        // Example: a time read as 700 seconds is stored as 599 and formatted again through
        // sekunden_text.
        const int sekunden = qBound(0, sekunden_lesen(z.zeit), hoechste_sekunde);
        // The action is cut to 80 characters, and any nonblank withdrawal mark becomes "X".
        ergebnis.append({sekunden_text(sekunden, false), z.aktion.left(text_laenge),
                         rtrim(z.rueckn).isEmpty() ? QString() : QStringLiteral("X")});
    }
    return ergebnis;
}

bool protokoll_speichern(Tdm& dm, const QString& akid, const QString& gewk, int lpos,
                         const QList<ProtokollZeile>& zeilen)
{
    const QList<ProtokollZeile> bereinigt = protokoll_bereinigen(zeilen);
    return dm.transaktion([&] {
        // Any failed delete or insert makes the lambda return false, and the remaining rows are
        // not written.
        if (!dm.Execute_SQL(Sql("delete from wk_protokoll") + kampf_bedingung(dm, akid, gewk, lpos)))
            return false;
        for (const ProtokollZeile& z : bereinigt) {
            SqlFelder f;
            f.anfuegen(QStringLiteral("WPWKNR"), QLatin1Char('I'), QString::number(dm.werte().wknr()));
            f.anfuegen(QStringLiteral("WPAKID"), QLatin1Char('T'), akid);
            f.anfuegen(QStringLiteral("WPGEWK"), QLatin1Char('T'), gewk);
            f.anfuegen(QStringLiteral("WPLPOS"), QLatin1Char('I'), QString::number(lpos));
            // The stored seconds are parsed again from the cleaned time text.
            f.anfuegen(QStringLiteral("WPZEIT"), QLatin1Char('I'), QString::number(sekunden_lesen(z.zeit)));
            f.anfuegen(QStringLiteral("WPTEXT"), QLatin1Char('T'), z.aktion);
            // the code column is a text column on every engine
            f.anfuegen(QStringLiteral("WPAKTI"), QLatin1Char('T'), z.rueckn.isEmpty() ? QStringLiteral("1") : QStringLiteral("-1"));
            f.anfuegen(QStringLiteral("WPSTAT"), QLatin1Char('I'), QStringLiteral("0"));
            if (!dm.Execute_SQL(Sql("insert into wk_protokoll") + f.sql_insert_liste(f.anzahl())))
                return false;
        }
        return true;
    });
}

bool protokoll_loeschen(Tdm& dm, const QString& akid, const QString& gewk, int lpos)
{
    // This deletes every entry of the fight in a single statement, outside any transaction of its
    // own.
    return dm.Execute_SQL(Sql("delete from wk_protokoll") + kampf_bedingung(dm, akid, gewk, lpos));
}
