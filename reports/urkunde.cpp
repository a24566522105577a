/*
 * Turns a participant's record into the bookmark values of a certificate, and selects the
 * participants of a certificate run. lies_urkundendaten reads one start number together with its
 * age class and club. urkunden_auswahl filters one age class, and optionally one weight class, by
 * place. It sorts the result in a fixed order that does not depend on the database.
 */
#include "reports/urkunde.h"

#include "core/hilfen.h"

#include <QSqlRecord>

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

// Reads a column by name as text.
QString feld(const QSqlRecord& r, const char* spalte)
{
    return r.value(QString::fromLatin1(spalte)).toString();
}

} // namespace

int urkunde_platz(const QString& platz)
{
    const QString nummer = bis_punkt(platz);
    // A number part longer than 12 characters counts as no place (0); otherwise it is the value of
    // ziffern_zahl.
    return nummer.size() > 12 ? 0 : int(ziffern_zahl(nummer));
}

// Example: weight class "60kg" and place text "3." give GEWICHT "60", PLATZ "3" and PLATZP "3.".
// With no place, PLATZ is "T" and PLATZP is a single space. ALTERSKLASSE takes the class text
// unless it is blank, and then the class code.
Textmarken urkunde_textmarken(const Urkundendaten& d)
{
    const QString gewk = rtrim(d.gewichtsklasse);
    const int platz = urkunde_platz(d.platz);
    const QString ziffer = platz > 0 ? QString::number(platz) : QString();
    return {
        {QStringLiteral("NAME"), d.vorname + QLatin1Char(' ') + d.name},
        {QStringLiteral("NACHNAME"), d.name},
        {QStringLiteral("VORNAME"), d.vorname},
        // The club alone: a document that wants the association uses VEREIN_VERBAND.
        {QStringLiteral("VEREIN"), d.verein},
        {QStringLiteral("VEREIN_VERBAND"), d.verein + QLatin1Char('/') + d.verband},
        {QStringLiteral("GEWKLASSE"), gewk},
        {QStringLiteral("GEWICHT"), gewk.size() > 2 ? gewk.chopped(2) : QString()},
        {QStringLiteral("ALTERSKLASSE"), rtrim(d.altersklasse_text).isEmpty() ? d.altersklasse : d.altersklasse_text},
        {QStringLiteral("PLATZ"), platz > 0 ? ziffer : QStringLiteral("T")},
        {QStringLiteral("PLATZP"), platz > 0 ? ziffer + QLatin1Char('.') : QStringLiteral(" ")},
    };
}

std::optional<QList<Urkundendaten>> lies_urkundendaten(Tdm& dm, int wknr, int stnr)
{
    // Inner joins: a participant without a matching class row or club row gives no row. More than
    // one match gives several rows, which the run treats as a stop.
    auto q = dm.abfrage(Sql("select * from starter  inner join klassen on STWKNR = AKWKNR and STAKID = AKAKID "
                            " inner join vereine on STWKNR = VEWKNR and STLOS  = VELOS  where STWKNR = ? and STSTNR = ?",
                            {wknr, stnr}));
    if (!q)
        return std::nullopt;
    QList<Urkundendaten> liste;
    while (q->next()) {
        const QSqlRecord r = q->record();
        liste.append({feld(r, "STNAME"), feld(r, "STVNAM"), feld(r, "VENAME"), feld(r, "VEVERB"), feld(r, "STGEWK"),
                      feld(r, "AKTEXT"), feld(r, "STAKID"), feld(r, "STPLTZ")});
    }
    return liste;
}

std::optional<QList<Urkundenteilnehmer>> urkunden_auswahl(Tdm& dm, int wknr, const Urkundenauswahl& auswahl)
{
    Sql sql("select STSTNR, STNAME, STVNAM, STGEWK, STPLTZ from starter where STWKNR = ? and STAKID = ?",
            {wknr, rtrim(auswahl.altersklasse)});
    // The weight class filter is added only when the class is not "*".
    if (rtrim(auswahl.gewichtsklasse) != QLatin1String("*"))
        sql.plus(" and STGEWK = ?", rtrim(auswahl.gewichtsklasse));
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    struct Zeile {
        QString gewk;
        int platz;
        QString platztext, name;
        Urkundenteilnehmer t;
    };
    QList<Zeile> zeilen;
    while (q->next()) {
        const QSqlRecord r = q->record();
        const int platz = urkunde_platz(feld(r, "STPLTZ"));
        // Unless every participant is wanted, only places from 1 to bis_platz pass; unplaced
        // participants (0) are skipped.
        if (!auswahl.alle && (platz < 1 || platz > auswahl.bis_platz))
            continue;
        zeilen.append({feld(r, "STGEWK"), platz, feld(r, "STPLTZ"), feld(r, "STNAME"),
                       {r.value(QStringLiteral("STSTNR")).toInt(), feld(r, "STVNAM") + QLatin1Char(' ') + feld(r, "STNAME")}});
    }
    // By weight class, then place (participants without place last); the
    // same order on every engine.
    auto schluessel = [](const Zeile& z) {
        // INT_MAX puts participants without a place last. Place text, name and start number break
        // ties, so the order never depends on the database's row order. Example: places 2, 1 and
        // none in one class come out as 1, 2, none.
        return std::make_tuple(z.gewk, z.platz > 0 ? z.platz : INT_MAX, z.platztext, z.name, z.t.stnr);
    };
    std::sort(zeilen.begin(), zeilen.end(), [&](const Zeile& a, const Zeile& b) { return schluessel(a) < schluessel(b); });
    QList<Urkundenteilnehmer> liste;
    for (const Zeile& z : zeilen)
        liste.append(z.t);
    return liste;
}
