/*
 * Sets up and reads back list data for the fight progression tests without running list
 * generation. klasse_anlegen fills competition 1 with a class, vorlage_anlegen writes a list type
 * into listkopf and listdef, and liste_anlegen lays out wk_liste rows from that template, so the
 * template must exist first. zeile_lesen and listenzustand read the rows back, and platz_von reads
 * one participant's place. Reads use the competition number of dm.werte(); liste_anlegen writes
 * with that of t.lw.
 */
#include "tests/lists/listen_testhilfe.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <set>

// Participant i gets club "Verein i" with lot i, so no two participants share a club.
QList<int> klasse_anlegen(TestDatenbank& t, const QString& akid, const QString& gewk, int anzahl)
{
    t.wettkampf(1);
    t.altersklasse(akid);
    t.gewichtsklasse(akid, gewk);
    QList<int> nr;
    for (int i = 1; i <= anzahl; ++i) {
        t.verein(i, QStringLiteral("Verein %1").arg(i), QStringLiteral("NJV"));
        nr << t.starter(QStringLiteral("Name%1").arg(i), QStringLiteral("V%1").arg(i), akid, gewk, i);
    }
    return nr;
}

void vorlage_anlegen(TestDatenbank& t, const QString& ltyp, int maxt, int tabk, int pool, int trpo,
                     const QList<Vorlagenkampf>& kaempfe)
{
    // LKSORT is always 900; the other header values come from the caller.
    t.ausfuehren(Sql("insert into listkopf (LKLTYP, LKLBEZ, LKMAXT, LKSORT, LKTABK, LKPOOL, LKTRPO) "
                     "values (?, ?, ?, 900, ?, ?, ?)",
                     {ltyp, ltyp + QStringLiteral(" (Test)"), maxt, tabk, pool, trpo}));
    for (const Vorlagenkampf& k : kaempfe)
        t.ausfuehren(Sql("insert into listdef (LDLTYP, LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT) "
                         "values (?, ?, ?, ?, ?, ?, 'Test')",
                         {ltyp, k.lpos, k.blau, k.weis, k.sieg, k.verl}));
}

void liste_anlegen(TestDatenbank& t, const QString& akid, const QString& gewk, const QString& ltyp,
                   const QList<int>& belegung)
{
    const int wknr = t.lw.wknr();
    // WLSORT is set to the position itself, so the rows sort in position order.
    const auto einfuegen = [&](int lpos, int stnr, int stat) {
        t.ausfuehren(Sql("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLSTAT, WLSORT) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?)",
                         {wknr, akid, gewk, ltyp, lpos, stnr, stat, lpos}));
    };
    const auto maxt = t.dm.wert(Sql("select LKMAXT from listkopf where LKLTYP = ?", {ltyp}));
    const auto trpo = t.dm.wert(Sql("select LKTRPO from listkopf where LKLTYP = ?", {ltyp}));
    // Example: LKMAXT 4 and belegung {11, 12} give rows 1001→11, 1002→12, 1003→0 and 1004→0.
    // Occupants beyond LKMAXT are ignored, and a missing listkopf row yields no starting slots.
    for (int i = 0; i < (maxt ? maxt->toInt() : 0); ++i)
        einfuegen(1001 + i, i < belegung.size() ? belegung[i] : 0, 9);

    // Sets remove duplicates: a loser slot named by several fights, or a position listed twice,
    // gets a single row.
    std::set<int> verlierer;
    std::set<int> kaempfe;
    auto q = t.dm.abfrage(Sql("select LDLPOS, LDVERL from listdef where LDLTYP = ?", {ltyp}));
    while (q && q->next()) {
        kaempfe.insert(q->value(0).toInt());
        const int verl = q->value(1).toInt();
        // Only LDVERL values between 2001 and 2999 create loser rows; all other values are ignored
        // here.
        if (verl > 2000 && verl < 3000)
            verlierer.insert(verl);
    }
    for (int lpos : verlierer)
        einfuegen(lpos, -1, 9);
    // For types starting with "KO" there are four blocks of LKTRPO slots: with 2 this gives 2101,
    // 2102, 2201, 2202, up to 2402.
    if (ltyp.startsWith(QLatin1String("KO")))
        for (int j = 1; j <= 4; ++j)
            for (int i = 0; i < (trpo ? trpo->toInt() : 0); ++i)
                einfuegen(2000 + 100 * j + 1 + i, -1, 9);
    // Fight rows are written last, with occupant -1 and status 0.
    for (int lpos : kaempfe)
        einfuegen(lpos, -1, 0);
}

// When no row exists, stnr stays -2. NULL fighters leave blau and weis empty instead of 0.
Zeilenwerte zeile_lesen(Tdm& dm, const QString& akid, const QString& gewk, int lpos)
{
    Zeilenwerte z;
    auto q = dm.abfrage(Sql("select WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLTEXT, WLDEL from wk_liste "
                            "where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                            {dm.werte().wknr(), akid, gewk, lpos}));
    if (!q || !q->next())
        return z;
    z.stnr = q->value(0).toInt();
    if (!q->value(1).isNull())
        z.blau = q->value(1).toInt();
    if (!q->value(2).isNull())
        z.weis = q->value(2).toInt();
    z.stat = q->value(3).toInt();
    z.wrtg = q->value(4).toString();
    z.zeit = q->value(5).toString();
    z.text = q->value(6).toString();
    z.del = q->value(7).toInt();
    return z;
}

QStringList listenzustand(Tdm& dm, const QString& akid, const QString& gewk)
{
    QStringList zustand;
    // NULL is written as "NULL", so it differs from an empty string in the comparison.
    const auto feld = [](const QVariant& v) { return v.isNull() ? QStringLiteral("NULL") : v.toString(); };
    auto q = dm.abfrage(Sql("select WLLPOS, WLLTYP, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLZEIT, WLTEXT, WLDEL, "
                            "WLSORT from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? order by WLLPOS",
                            {dm.werte().wknr(), akid, gewk}));
    while (q && q->next()) {
        QStringList werte;
        // Every selected column is included, joined by '|' in select order.
        for (int i = 0; i < q->record().count(); ++i)
            werte << feld(q->value(i));
        zustand << werte.join(QLatin1Char('|'));
    }
    // The places of the class's participants follow the rows, ordered by start number.
    auto s = dm.abfrage(Sql("select STSTNR, STPLTZ from starter where STWKNR = ? and STAKID = ? and STGEWK = ? "
                            "order by STSTNR",
                            {dm.werte().wknr(), akid, gewk}));
    while (s && s->next())
        zustand << QStringLiteral("Platz %1: %2").arg(s->value(0).toString(), s->value(1).toString());
    return zustand;
}

// Returns "(kein Starter)" when the lookup yields no value.
QString platz_von(Tdm& dm, int stnr)
{
    const auto platz = dm.wert(Sql("select STPLTZ from starter where STWKNR = ? and STSTNR = ?",
                                   {dm.werte().wknr(), stnr}));
    return platz ? platz->toString() : QStringLiteral("(kein Starter)");
}
