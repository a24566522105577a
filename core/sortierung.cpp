/*
 * Builds order-clause text with a German collation. SQLite always gets its registered one;
 * PostgreSQL gets the ICU one only after a catalogue check made once per connection.
 */
#include "core/sortierung.h"

#include "core/tdm.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>

namespace {

// Whether the server of a connection offers the ICU collation, asked once per connection.
bool icu_deutsch(const Tdm& dm)
{
    static QMutex sperre;
    static QHash<QString, bool> bekannt;
    const QSqlDatabase db = dm.db();
    // Host, port and database join the connection name, so a reused name that points at another
    // server is asked again.
    const QString schluessel = db.connectionName() + QLatin1Char('|') + db.hostName() + QLatin1Char(':')
                             + QString::number(db.port()) + QLatin1Char('/') + db.databaseName();
    const QMutexLocker gesperrt(&sperre);
    const auto it = bekannt.constFind(schluessel);
    if (it != bekannt.constEnd())
        return *it;
    QSqlQuery q(db);
    const bool vorhanden = q.exec(QStringLiteral("select 1 from pg_collation where collname = 'de-x-icu'")) && q.next();
    // The answer for a closed connection is not cached, so the check repeats once the connection
    // is open.
    if (db.isOpen())
        bekannt.insert(schluessel, vorhanden);
    return vorhanden;
}

} // namespace

QString deutsch_sortiert(const Tdm& dm, const QString& spalte)
{
    if (dm.dialekt() == Dialekt::SQLite)
        return spalte + QStringLiteral(" collate deutsch");
    return icu_deutsch(dm) ? spalte + QStringLiteral(" collate \"de-x-icu\"") : spalte;
}
