/*
 * Builds the rows and title line of the participant list, and the list of weight classes, from
 * database queries and search fields. Both queries return nullopt when the query fails, so callers
 * can tell a failed read from an empty result.
 */
#include "reports/teilnehmerliste.h"

#include "core/hilfen.h"

#include <QSqlRecord>

std::optional<QList<Teilnehmerzeile>> teilnehmerliste(Tdm& dm, const Sql& auswahl)
{
    // The caller's statement must not already end in an order clause, because sorting by surname
    // and then first name is appended here.
    auto q = dm.abfrage(auswahl + Sql(" order by s.STNAME, s.STVNAM"));
    if (!q)
        return std::nullopt;
    QList<Teilnehmerzeile> zeilen;
    while (q->next()) {
        const QSqlRecord r = q->record();
        auto text = [&](const char* spalte) { return r.value(QString::fromLatin1(spalte)).toString(); };
        zeilen.append({text("STNAME") + QStringLiteral(", ") + text("STVNAM"),
                       text("VENAME") + QLatin1Char('/') + text("VEVERB"), text("STGEWK")});
    }
    return zeilen;
}

QString auswahlzeile(const Suchfelder& felder)
{
    QStringList teile;
    auto dazu = [&](const char* name, const QString& wert) {
        // A field that is empty after trailing spaces are trimmed adds nothing, so all-empty
        // fields give an empty string.
        if (!rtrim(wert).isEmpty())
            teile.append(QString::fromUtf8(name) + QLatin1Char(' ') + rtrim(wert));
    };
    dazu("Altersklasse", felder.akid);
    dazu("Name", felder.name);
    dazu("Gew.-Kl.", felder.gewk);
    dazu("Los-Nr.", felder.los);
    return teile.join(QStringLiteral(", "));
}

std::optional<QStringList> gewichtsklassen_der_teilnehmer(Tdm& dm, int wknr, const QString& akid)
{
    Sql sql("select distinct STGEWK from Starter where STWKNR = ?", {wknr});
    const QString ak = gross(akid).trimmed();
    // The age class is matched upper-cased as a prefix, with backslash as the escape character:
    // "U1" becomes "U1%", which matches U15 and U18.
    if (!ak.isEmpty())
        sql.plus(" and upper(STAKID) like ? escape '\\'", like_text(ak) + QLatin1Char('%'));
    // Classes named "ohne" in any letter case, with or without trailing spaces, are left out.
    sql += " and upper(rtrim(STGEWK)) <> 'OHNE' order by STGEWK";
    auto q = dm.abfrage(sql);
    if (!q)
        return std::nullopt;
    QStringList klassen;
    while (q->next())
        klassen.append(q->value(0).toString());
    return klassen;
}
