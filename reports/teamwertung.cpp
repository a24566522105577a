/*
 * Scores clubs by the places of their starters. platzierte reads the placed starters in lot order,
 * and summieren adds up the points per club. schreibe_auswertung writes these sums as a new run
 * into temp_vereine, reads them back ranked by points and deletes them again, all in one
 * transaction. get_punkte and teamplaetze serve the printed list.
 */
#include "reports/teamwertung.h"

#include "core/hilfen.h"
#include "core/sql.h"

#include <QHash>
#include <QSqlRecord>

#include <cmath>

namespace {

const QString tabelle = QStringLiteral("Teamwertung");

struct Platzzeile {
    int los = 0;
    QString verein, verband, platz;
};

std::optional<QList<Platzzeile>> platzierte(Tdm& dm, int wknr, const QString& akid)
{
    // Only starters with a place count; weight classes holding "#" or "$" are left out.
    Sql sql("select s.STPLTZ, v.VELOS, v.VENAME, v.VEVERB from Starter s, Vereine v "
            " where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS and s.STWKNR = ?"
            " and s.STGEWK not like '%#%' and s.STGEWK not like '%$%' and s.STPLTZ <> ''",
            {wknr});
    // "*" keeps all age classes; any other value limits the list to that one class.
    if (akid != QLatin1String("*"))
        sql.plus(" and s.STAKID = ?", akid);
    // Lot order lets summieren group a club's rows by comparing each row with the last club only.
    sql += " order by v.VELOS";
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<Platzzeile> zeilen;
    while (q->next())
        zeilen.append({q->value(1).toInt(), q->value(2).toString(), q->value(3).toString(), q->value(0).toString()});
    return zeilen;
}

// Sums per club in lot-number order; clubs without points are left out.
QList<Teamzeile> summieren(Tdm& dm, const QList<Platzzeile>& zeilen)
{
    QHash<int, int> punkte_je_platz;
    QList<Teamzeile> vereine;
    for (const Platzzeile& z : zeilen) {
        // A new Teamzeile starts whenever the lot changes, which relies on the rows arriving
        // sorted by lot.
        if (vereine.isEmpty() || vereine.last().los != z.los)
            vereine.append({z.los, z.verein, z.verband, 0});
        // Points are looked up once per place number and cached, so "3." and "3.1" share the entry
        // for 3.
        const int nr = platz_nummer(z.platz);
        if (!punkte_je_platz.contains(nr))
            punkte_je_platz.insert(nr, get_punkte(dm, z.platz));
        vereine.last().punkte += punkte_je_platz.value(nr);
    }
    // Clubs whose sum is 0 or less are dropped after summing, such as a club with only places the
    // table gives no points for.
    vereine.removeIf([](const Teamzeile& v) { return v.punkte <= 0; });
    return vereine;
}

bool lauf_schreiben(Tdm& dm, int wknr, int lauf, const QString& user, const QList<Teamzeile>& vereine)
{
    for (const Teamzeile& v : vereine) {
        SqlFelder f;
        f.anfuegen(QStringLiteral("TMUSER"), QLatin1Char('T'), user);
        f.anfuegen(QStringLiteral("TMWKNR"), QLatin1Char('I'), QString::number(wknr));
        f.anfuegen(QStringLiteral("TMLFDN"), QLatin1Char('I'), QString::number(lauf));
        f.anfuegen(QStringLiteral("TMLOS"), QLatin1Char('I'), QString::number(v.los));
        f.anfuegen(QStringLiteral("TMVERN"), QLatin1Char('T'), v.verein);
        f.anfuegen(QStringLiteral("TMVERB"), QLatin1Char('T'), v.verband);
        f.anfuegen(QStringLiteral("TMPKTE"), QLatin1Char('I'), QString::number(v.punkte));
        // Each club is one insert; the first one that fails returns false and so makes the
        // transaction fail.
        if (!dm.Execute_SQL(Sql("insert into temp_vereine ") + f.sql_insert_liste(f.anzahl())))
            return false;
    }
    return true;
}

std::optional<QList<Teamzeile>> lauf_lesen(Tdm& dm, int lauf)
{
    // Clubs are ranked by points, highest first, with ties ordered by club name and then lot.
    auto q = dm.abfrage(Sql("select * from temp_vereine where TMLFDN = ? order by TMPKTE desc, TMVERN, TMLOS", {lauf}));
    if (!q)
        return std::nullopt;
    QList<Teamzeile> zeilen;
    while (q->next()) {
        const QSqlRecord r = q->record();
        zeilen.append({r.value(QStringLiteral("TMLOS")).toInt(), r.value(QStringLiteral("TMVERN")).toString(),
                       r.value(QStringLiteral("TMVERB")).toString(), r.value(QStringLiteral("TMPKTE")).toInt()});
    }
    return zeilen;
}

} // namespace

int get_punkte(Tdm& dm, const QString& platz)
{
    const int nr = platz_nummer(platz);
    // A place text with no leading number, or with 0, earns nothing.
    if (nr <= 0)
        return 0;
    // The table's keys may be written "3" or "3."; with both 1. and 10. in the
    // table the prefix rule alone would find neither for place 1.
    auto satz = dm.lies_tabsatz(tabelle, QString::number(nr));
    if (!satz)
        satz = dm.lies_tabsatz(tabelle, QString::number(nr) + QLatin1Char('.'));
    // The table value is rounded to the nearest integer.
    return satz ? int(std::lround(satz->wert)) : 0;
}

QStringList teamplaetze(const QList<int>& punkte)
{
    QStringList plaetze;
    // Tied rows print blank and share the place of the first row of the tie: points 30, 20, 20, 10
    // give "1.", "2.", "", "4.".
    for (int i = 0; i < punkte.size(); ++i)
        plaetze.append(i > 0 && punkte.at(i) == punkte.at(i - 1) ? QString() : QString::number(i + 1) + QLatin1Char('.'));
    return plaetze;
}

std::optional<QList<Teamzeile>> schreibe_auswertung(Tdm& dm, int wknr, const QString& akid, const QString& user,
                                                    const std::function<void()>& nach_schreiben)
{
    std::optional<QList<Teamzeile>> ergebnis;
    // When the lambda returns false, transaktion reports failure, and the function returns nullopt
    // whatever ergebnis holds.
    const bool ok = dm.transaktion([&] {
        const auto zeilen = platzierte(dm, wknr, akid);
        if (!zeilen)
            return false;
        const QList<Teamzeile> vereine = summieren(dm, *zeilen);
        // The new run number is one above the highest in temp_vereine. On an empty table max gives
        // null, which toInt turns into 0, so the first run is 1.
        const auto hoechster = dm.wert(Sql("select max(TMLFDN) as max_wert from temp_vereine"));
        if (!hoechster)
            return false;
        const int lauf = hoechster->toInt() + 1;
        if (!lauf_schreiben(dm, wknr, lauf, user, vereine))
            return false;
        if (nach_schreiben)
            nach_schreiben();
        ergebnis = lauf_lesen(dm, lauf);
        // The rows are deleted only after reading them back has succeeded, and a failed delete
        // fails the whole scoring.
        return ergebnis && dm.Execute_SQL(Sql("delete from temp_vereine where TMLFDN = ? and TMUSER = ?", {lauf, user}));
    });
    if (!ok)
        return std::nullopt;
    return ergebnis;
}

std::optional<int> anzahl_vereine(Tdm& dm, int wknr)
{
    const auto n = dm.wert(Sql("select count(*) from vereine where VEWKNR = ?", {wknr}));
    if (!n)
        return std::nullopt;
    return n->toInt();
}
