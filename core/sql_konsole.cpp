/*
 * Runs statements typed in the service console exactly as typed, and gives example texts for it.
 * ist_abfrage judges a text by the first letter of its first line. A query comes back as the open
 * QSqlQuery, to be read row by row; any other statement comes back as the number of rows it
 * changed. Both paths share one helper that refuses without an open connection and hands the
 * driver's error text back through `fehler`.
 */
#include "core/sql_konsole.h"

#include "core/hilfen.h"

#include <QSqlError>

QString sql_beispiel(const QString& name)
{
    if (name == QLatin1String("Select"))
        return QStringLiteral("select * from table where feld = \"xx\"");
    if (name == QLatin1String("Count"))
        return QStringLiteral("select count(*) from table where feld = \"xx\"");
    if (name == QLatin1String("Update"))
        return QStringLiteral("update table set feld = \"xx\" where feld = \"xx\"");
    if (name == QLatin1String("Delete"))
        return QStringLiteral("delete from table where feld = \"xx\"");
    if (name == QLatin1String("Join"))
        return QStringLiteral("select * from starter st inner join vereine ve on st.stlos = ve.velos  "
                              "where stwknr = 1 and feld = \"xx\"");
    return QString();
}

bool ist_abfrage(const QString& sql)
{
    // Only the first line counts, so a text whose first line is empty is no query even when a
    // select follows it.
    const QString erste_zeile = rtrim(sql.section(QLatin1Char('\n'), 0, 0));
    return erste_zeile.startsWith(QLatin1Char('S')) || erste_zeile.startsWith(QLatin1Char('s'));
}

namespace {

// Typed statements are executed directly (not prepared), so that a '?' or a
// ':name' in them is taken literally.
std::optional<QSqlQuery> ausfuehren(Tdm& dm, const QString& sql, QString& fehler)
{
    if (!dm.verbunden()) {
        fehler = QStringLiteral("Keine Verbindung zur Datenbank");
        return std::nullopt;
    }
    QSqlQuery q(dm.db());
    if (!q.exec(sql)) {
        fehler = q.lastError().text();
        return std::nullopt;
    }
    return q;
}

} // namespace

std::optional<QSqlQuery> konsole_abfrage(Tdm& dm, const QString& sql, QString& fehler)
{
    return ausfuehren(dm, sql, fehler);
}

std::optional<int> konsole_anweisung(Tdm& dm, const QString& sql, QString& fehler)
{
    auto q = ausfuehren(dm, sql, fehler);
    if (!q)
        return std::nullopt;
    // Qt gives -1 here when the driver cannot tell how many rows changed.
    return q->numRowsAffected();
}
