/*
 * Reads fight rows of the current competition from the view v_wkliste_kaempfe into KampfZeile
 * values, and derives the texts the list windows show. kaempfe_lesen builds every query: the other
 * readers only pass a condition and an order, and it always restricts the rows to
 * dm.werte().wknr(). Each row carries the name and club columns of both fighters, with the
 * suffixes "blau" and "weiss"; kaempfer_aus turns them into Kaempfer. The readers return nullopt
 * on a database error, and kampf_lesen also when it does not find exactly one row.
 */
#include "lists/kampfliste.h"

#include "core/hilfen.h"
#include "core/tdm.h"
#include "lists/fortschreibung.h"

#include <QSqlRecord>

namespace {

// The view's fighter columns differ only by the side suffix, so seite "weiss" reads STNAME_weiss,
// STVNAM_weiss, VENAME_weiss and VEVERB_weiss.
Kaempfer kaempfer_aus(const QSqlRecord& r, const QString& seite)
{
    Kaempfer k;
    k.name = r.value(QStringLiteral("STNAME_") + seite).toString();
    k.vorname = r.value(QStringLiteral("STVNAM_") + seite).toString();
    k.verein = r.value(QStringLiteral("VENAME_") + seite).toString();
    k.verband = r.value(QStringLiteral("VEVERB_") + seite).toString();
    return k;
}

// A NULL column gives ersatz instead of toInt's 0. This keeps a side not yet filled (-1) apart
// from a bye (0).
int zahl_oder(const QVariant& wert, int ersatz)
{
    return wert.isNull() ? ersatz : wert.toInt();
}

} // namespace

// Start number 0 gives the bye text even when name fields are set. When both name fields are empty
// the result is an empty string rather than ", ". Only the surname is trimmed.
QString Kaempfer::name_text(int stnr) const
{
    if (stnr == 0)
        return QStringLiteral(" - kampflos - ");
    if (name.isEmpty() && vorname.isEmpty())
        return QString();
    return rtrim(name) + QStringLiteral(", ") + vorname;
}

QString Kaempfer::verein_text() const
{
    if (verein.isEmpty() && verband.isEmpty())
        return QString();
    return rtrim(verein) + QLatin1Char('/') + verband;
}

// A winner is shown only when he is one of the two fighters and has a start number above 0. A bye
// (0) or an open side (-1) therefore never shows a name, even if sieger holds the same value.
QString KampfZeile::sieger_name() const
{
    if (sieger == blau && blau > 0)
        return k_blau.name_text(blau);
    if (sieger == weis && weis > 0)
        return k_weis.name_text(weis);
    return QString();
}

QString KampfZeile::status_text() const
{
    return Fortschreibung::kampf_status(status);
}

// Trims every part and does not go through name_text, so a bye side shows its raw name fields
// instead of the bye text.
QString KampfZeile::paarung() const
{
    return rtrim(k_blau.name) + QStringLiteral(", ") + rtrim(k_blau.vorname) + QStringLiteral(" - ") + rtrim(k_weis.name)
         + QStringLiteral(", ") + rtrim(k_weis.vorname);
}

// bedingung is appended directly after "and", so it must be a complete predicate; ordnung is
// appended as raw SQL text. A query with no rows gives an empty list, not nullopt.
std::optional<QList<KampfZeile>> kaempfe_lesen(Tdm& dm, const Sql& bedingung, const QString& ordnung)
{
    Sql sql("select * from v_wkliste_kaempfe where WLWKNR = ? and ", {dm.werte().wknr()});
    sql += bedingung;
    if (!ordnung.isEmpty())
        sql += QStringLiteral(" order by ") + ordnung;
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QList<KampfZeile> zeilen;
    while (q->next()) {
        const QSqlRecord r = q->record();
        KampfZeile k;
        k.akid = r.value(QStringLiteral("WLAKID")).toString();
        k.gewk = r.value(QStringLiteral("WLGEWK")).toString();
        k.ltyp = r.value(QStringLiteral("WLLTYP")).toString();
        k.lpos = r.value(QStringLiteral("WLLPOS")).toInt();
        k.sort = r.value(QStringLiteral("WLSORT")).toInt();
        k.blau = zahl_oder(r.value(QStringLiteral("WLBLAU")), -1);
        k.weis = zahl_oder(r.value(QStringLiteral("WLWEIS")), -1);
        // Unlike the fighters, a NULL winner reads as 0, not as the struct's -1.
        k.sieger = r.value(QStringLiteral("WLSTNR")).toInt();
        k.status = r.value(QStringLiteral("WLSTAT")).toInt();
        k.wertung = r.value(QStringLiteral("WLWRTG")).toString();
        k.zeit = r.value(QStringLiteral("WLZEIT")).toString();
        k.bemerkung = r.value(QStringLiteral("WLTEXT")).toString();
        k.geloescht = r.value(QStringLiteral("WLDEL")).toInt() == 1;
        k.k_blau = kaempfer_aus(r, QStringLiteral("blau"));
        k.k_weis = kaempfer_aus(r, QStringLiteral("weiss"));
        zeilen.append(k);
    }
    return zeilen;
}

std::optional<QList<KampfZeile>> kaempfe_der_klasse(Tdm& dm, const QString& akid, const QString& gewk,
                                                    bool nur_anstehende)
{
    Sql bedingung("WLAKID = ? and WLGEWK = ?", {akid, gewk});
    if (nur_anstehende)
        bedingung += " and WLSTAT = 1";
    // WLSORT gives the call order; WLLPOS breaks ties between fights with the same sort value.
    return kaempfe_lesen(dm, bedingung, QStringLiteral("WLSORT, WLLPOS"));
}

std::optional<KampfZeile> kampf_lesen(Tdm& dm, const QString& akid, const QString& gewk, int lpos)
{
    // No order is needed because anything other than exactly one row is rejected.
    const auto zeilen = kaempfe_lesen(dm, Sql("WLAKID = ? and WLGEWK = ? and WLLPOS = ?", {akid, gewk, lpos}), QString());
    if (!zeilen || zeilen->size() != 1)
        return std::nullopt;
    return zeilen->first();
}

std::optional<QList<KampfZeile>> kaempfe_des_starters(Tdm& dm, int stnr)
{
    // Matches the participant on either side in every class, ordered by position first and then by
    // class.
    return kaempfe_lesen(dm, Sql("(WLBLAU = ? or WLWEIS = ?)", {stnr, stnr}), QStringLiteral("WLLPOS, WLAKID, WLGEWK"));
}

// The header is built first, but it is returned only when at least one wk_liste row names the
// participant as blue or white.
std::optional<StarterKopf> starter_mit_kaempfen(Tdm& dm, int stnr)
{
    auto q = dm.abfrage(Sql("select * from starter inner join vereine on STWKNR = VEWKNR and STLOS = VELOS "
                            "where STWKNR = ? and STSTNR = ?",
                            {dm.werte().wknr(), stnr}));
    if (!q || !q->next())
        return std::nullopt;
    const QSqlRecord r = q->record();
    Kaempfer k;
    k.name = r.value(QStringLiteral("STNAME")).toString();
    k.vorname = r.value(QStringLiteral("STVNAM")).toString();
    k.verein = r.value(QStringLiteral("VENAME")).toString();
    k.verband = r.value(QStringLiteral("VEVERB")).toString();
    StarterKopf kopf{k.name_text(stnr), k.verein_text(), r.value(QStringLiteral("STAKID")).toString(),
                     r.value(QStringLiteral("STGEWK")).toString(), r.value(QStringLiteral("STPLTZ")).toString()};
    if (dm.anzahl_Saetze(Sql("select WLLPOS from wk_liste where WLWKNR = ? and (WLBLAU = ? or WLWEIS = ?)",
                             {dm.werte().wknr(), stnr, stnr})) < 1)
        return std::nullopt;
    return kopf;
}

// The checks run in order: a bye on either side wins first. Example: blau 12, weis 0, sieger 12
// gives Freilos, not Sieg. Otherwise sieger above 0 decides between Sieg and Niederlage; any other
// fight is Offen.
Ausgang ausgang_fuer(const KampfZeile& kampf, int stnr)
{
    if (kampf.blau == 0 || kampf.weis == 0)
        return Ausgang::Freilos;
    if (kampf.sieger > 0)
        return kampf.sieger == stnr ? Ausgang::Sieg : Ausgang::Niederlage;
    return Ausgang::Offen;
}

// Offen breaks out to the trailing return, which also covers any value outside the enum.
QString ausgang_text(Ausgang ausgang)
{
    switch (ausgang) {
    case Ausgang::Freilos:
        return QStringLiteral("Freilos");
    case Ausgang::Sieg:
        return QStringLiteral("Sieg");
    case Ausgang::Niederlage:
        return QStringLiteral("Niederlage");
    case Ausgang::Offen:
        break;
    }
    return QStringLiteral("noch offen");
}
