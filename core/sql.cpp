/*
 * Builds parameterised SQL pieces: each Sql carries text, bound values and a validity flag that
 * joining keeps false once any part is false. SqlFelder converts its named text fields by type
 * letter through sql_wert into set, where and insert lists. los_filter turns a position filter
 * into a where clause.
 */
#include "core/sql.h"

#include "core/hilfen.h"

Sql& Sql::operator+=(const Sql& anderes)
{
    text += anderes.text;
    werte += anderes.werte;
    gueltig = gueltig && anderes.gueltig;
    return *this;
}

Sql& Sql::plus(const QString& t, const QVariant& wert)
{
    text += t;
    werte.append(wert);
    return *this;
}

Sql operator+(Sql a, const Sql& b)
{
    a += b;
    return a;
}

QString sql_text(const QString& wert)
{
    QString t = wert;
    // Replaces each double quote with two acute accents and each single quote with one, so text
    // values carry no quote characters.
    t.replace(QLatin1Char('"'), QStringLiteral("´´"));
    t.replace(QLatin1Char('\''), QStringLiteral("´"));
    return t;
}

QString like_text(const QString& text)
{
    QString t = text;
    // The backslash is doubled first; doing it after would double the backslashes just added
    // before % and _.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return t;
}

std::optional<QVariant> sql_wert(const QString& wert, QChar typ)
{
    // The type letter is case-insensitive; letters other than D, I, N and Z fall through to text.
    switch (typ.toUpper().unicode()) {
    case 'D':
        return QVariant(datum_zahl(wert));
    case 'I': {
        bool ok = false;
        const qlonglong ganz = wert.trimmed().toLongLong(&ok);
        // Tries an integer first, then a real: "12" gives 12, "1.5" gives 1.5, and "abc" gives no
        // value.
        if (ok)
            return QVariant(ganz);
        const double reell = wert.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(reell)) : std::nullopt;
    }
    case 'N':
    case 'Z': {
        QString t = wert.trimmed();
        // A decimal comma is accepted: "1,5" gives 1.5.
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double reell = t.toDouble(&ok);
        return ok ? std::optional<QVariant>(QVariant(reell)) : std::nullopt;
    }
    default:
        return QVariant(sql_text(wert));
    }
}

SqlFelder::SqlFelder()
    : feld_typen(groesse, QLatin1Char('T'))
{
    for (int i = 0; i < groesse; ++i) {
        feld_namen.append(QString());
        feld_werte.append(QString());
    }
}

void SqlFelder::setze(int i, const QString& name, QChar typ, const QString& wert)
{
    Q_ASSERT(i >= 0 && i < groesse);
    feld_namen[i] = name;
    feld_typen[i] = typ;
    feld_werte[i] = wert;
    // The count becomes the highest index set plus one: after setting index 5, anfuegen uses 6.
    m_anzahl = qMax(m_anzahl, i + 1);
}

int SqlFelder::anfuegen(const QString& name, QChar typ, const QString& wert)
{
    const int i = m_anzahl;
    setze(i, name, typ, wert);
    return i;
}

Sql SqlFelder::liste(int von, int bis, const QString& trenner, bool mit_namen) const
{
    Sql sql;
    for (int i = von; i < bis; ++i) {
        if (i > von)
            sql.text += trenner;
        sql.text += mit_namen ? feld_namen.at(i) + QStringLiteral(" = ?") : QStringLiteral("?");
        const auto wert = sql_wert(feld_werte.at(i), feld_typen.at(i));
        // An unconvertible value binds null and marks the whole result invalid rather than failing
        // here.
        sql.gueltig = sql.gueltig && wert.has_value();
        sql.werte.append(wert.value_or(QVariant()));
    }
    return sql;
}

Sql SqlFelder::sql_set_liste(int n) const
{
    return liste(0, n, QStringLiteral(", "), true);
}

Sql SqlFelder::sql_where_liste(int erste, int n) const
{
    // erste counts from 1 and n is the last field: sql_where_liste(2, 3) gives the fields at
    // indexes 1 and 2.
    return liste(erste - 1, n, QStringLiteral(" and "), true);
}

Sql SqlFelder::sql_insert_liste(int n) const
{
    Sql sql(QStringLiteral(" (") + QStringList(feld_namen.mid(0, n)).join(QStringLiteral(", "))
            + QStringLiteral(") values ("));
    sql += liste(0, n, QStringLiteral(", "), false);
    sql.text += QStringLiteral(") ");
    return sql;
}

QString SqlFelder::werte_liste(int n) const
{
    return QStringList(feld_werte.mid(0, n)).join(QLatin1Char(';'));
}

namespace {

QString nur_ziffern(const QString& text)
{
    QString z;
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            z += c;
    return z;
}

} // namespace

Sql los_filter(const QString& text)
{
    // Text without any digit gives an empty Sql.
    if (nur_ziffern(text).isEmpty())
        return Sql();
    Sql teile;
    int anzahl = 0;
    const QStringList stuecke = text.split(QLatin1Char(';'));
    for (const QString& teil : stuecke) {
        const qsizetype strich = teil.indexOf(QLatin1Char('-'));
        Sql stueck;
        if (strich < 0) {
            const QString zahl = nur_ziffern(teil);
            if (zahl.isEmpty())
                continue;
            stueck.plus(QStringLiteral(" WLLPOS = ?"), zahl.toInt());
        } else {
            const QString unten = nur_ziffern(teil.left(strich));
            const QString oben = nur_ziffern(teil.mid(strich + 1));
            // Missing bounds default to 0 and 999, so "5-" covers 5 to 999 and "-7" covers 0 to 7.
            stueck.plus(QStringLiteral(" ( WLLPOS >= ?"), unten.isEmpty() ? 0 : unten.toInt());
            stueck.plus(QStringLiteral(" and WLLPOS <= ?"), oben.isEmpty() ? 999 : oben.toInt());
            stueck.text += QStringLiteral(" ) ");
        }
        if (anzahl++ > 0)
            teile.text += QStringLiteral(" or ");
        teile += stueck;
    }
    if (anzahl == 0)
        return Sql();
    // Example: "3;5-7" gives and ( WLLPOS = ? or ( WLLPOS >= ? and WLLPOS <= ? ) ), with 3, 5 and
    // 7 bound in that order.
    Sql ergebnis(QStringLiteral(" and ( "));
    ergebnis += teile;
    ergebnis.text += QStringLiteral(" ) ");
    return ergebnis;
}
