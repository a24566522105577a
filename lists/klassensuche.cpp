/*
 * Resolves a class code typed by the user to one age class or one weight class of a competition.
 * An exact match on the upper-cased input is tried first, then a contains match; the result is
 * none, several or exactly one. anzahl_teilnehmer counts the participants of a weight class.
 */
#include "lists/klassensuche.h"

#include "core/hilfen.h"
#include "core/sql.h"
#include "core/tdm.h"

#include <QStringList>

namespace {

// Wildcards typed by the user match only themselves.
QString enthaelt_muster(const QString& text)
{
    return QLatin1Char('%') + like_text(text) + QLatin1Char('%');
}

// Stops after two rows, which is enough to tell one match from several; a failed query gives an
// empty list.
QStringList codes(Tdm& dm, const Sql& sql)
{
    QStringList ergebnis;
    auto q = dm.abfrage(sql);
    while (q && q->next() && ergebnis.size() < 2)
        ergebnis << q->value(0).toString();
    return ergebnis;
}

// basis selects the code column and ends with the scope; spalte is the code column.
Klassensuche suchen(Tdm& dm, const Sql& basis, const QString& spalte, const QString& eingabe)
{
    // A blank input returns the default Klassensuche without querying.
    const QString wert = gross(rtrim(eingabe));
    if (wert.trimmed().isEmpty())
        return {};
    // An exact match wins even when a contains match would find more. With "U15" and "U15A"
    // present, typing "u15" gives Eindeutig "U15", while "u1" with no exact match gives Mehrere.
    QStringList treffer = codes(dm, Sql(basis).plus(QStringLiteral(" and upper(%1) = ?").arg(spalte), wert));
    if (treffer.isEmpty())
        treffer = codes(dm, Sql(basis).plus(QStringLiteral(" and upper(%1) like ? escape '\\'").arg(spalte),
                                            enthaelt_muster(wert)));
    if (treffer.isEmpty())
        return {};
    if (treffer.size() > 1)
        return {Klassentreffer::Mehrere, QString()};
    return {Klassentreffer::Eindeutig, treffer.first()};
}

} // namespace

Klassensuche altersklasse_suchen(Tdm& dm, int wknr, const QString& eingabe)
{
    return suchen(dm, Sql("select AKAKID from klassen where AKWKNR = ?", {wknr}), QStringLiteral("AKAKID"), eingabe);
}

Klassensuche gewichtsklasse_suchen(Tdm& dm, int wknr, const QString& akid, const QString& eingabe)
{
    return suchen(dm, Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ?", {wknr, akid}),
                  QStringLiteral("GKGEWK"), eingabe);
}

int anzahl_teilnehmer(Tdm& dm, int wknr, const QString& akid, const QString& gewk)
{
    const auto n = dm.wert(Sql("select count(*) from starter where STWKNR = ? and STAKID = ? and STGEWK = ?",
                               {wknr, akid, gewk}));
    // A database error gives 0, the same as a class without participants.
    return n ? n->toInt() : 0;
}
