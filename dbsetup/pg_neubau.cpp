// Building a PostgreSQL database beside the old one and swapping it in.

#include "dbsetup/pg_neubau.h"

#include "dbsetup/protokoll_texte.h"

#include <QSqlQuery>
#include <QThread>

namespace dbsetup {

QString temp_datenbank(const QString& datenbank)
{
    return datenbank.left(57) + QStringLiteral("_kvneu");
}

QString alt_datenbank(const QString& datenbank)
{
    return datenbank.left(57) + QStringLiteral("_kvalt");
}

PgNeubau::PgNeubau(PgVerbindung& admin, const QString& datenbank, Protokoll log)
    : m_admin(admin)
    , m_db(datenbank)
    , m_temp(temp_datenbank(datenbank))
    , m_alt(alt_datenbank(datenbank))
    , m_log(std::move(log))
{
}

bool PgNeubau::ausfuehren(const QString& sql)
{
    if (m_admin.ausfuehren(sql)) return true;
    m_fehler = m_admin.fehler();
    return false;
}

bool PgNeubau::in_einer_transaktion(const QStringList& anweisungen)
{
    if (m_admin.in_einer_transaktion(anweisungen)) return true;
    m_fehler = m_admin.fehler();
    return false;
}

// Which of the real, temporary and set-aside names exist.
QStringList PgNeubau::datenbanken()
{
    QSqlQuery q(m_admin.db());
    q.prepare(QStringLiteral("select datname from pg_database where datname in (?, ?, ?)"));
    q.addBindValue(m_db);
    q.addBindValue(m_temp);
    q.addBindValue(m_alt);
    QStringList namen;
    if (!q.exec()) return namen;
    while (q.next()) namen << q.value(0).toString();
    return namen;
}

bool PgNeubau::reste_entfernen()
{
    const QStringList da = datenbanken();
    if (da.contains(m_temp)) {
        if (!ausfuehren(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(pg_bezeichner(m_temp)))) return false;
        if (m_log) m_log(texte::rest_entfernt(m_temp));
    }
    if (da.contains(m_alt)) {
        if (da.contains(m_db)) {
            if (!ausfuehren(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(pg_bezeichner(m_alt)))) return false;
            if (m_log) m_log(texte::rest_entfernt(m_alt));
        } else {
            // only a run stopped between the renames by hand leaves this; the old database comes back
            if (!ausfuehren(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pg_bezeichner(m_alt), pg_bezeichner(m_db))))
                return false;
            if (m_log) m_log(texte::alte_zurueck(m_db));
        }
    }
    return true;
}

bool PgNeubau::vorhanden()
{
    return datenbanken().contains(m_db);
}

int PgNeubau::zaehlen()
{
    QSqlQuery q(m_admin.db());
    q.prepare(QStringLiteral("select count(*) from pg_stat_activity where datname = ? and pid <> pg_backend_pid()"
                             " and backend_type = 'client backend'"));
    q.addBindValue(m_db);
    // unknown counts as free: the swap finds a session all the same
    if (!q.exec() || !q.next()) return 0;
    return q.value(0).toInt();
}

int PgNeubau::verbindungen()
{
    int n = zaehlen();
    for (int i = 0; n > 0 && i < 20; ++i) {
        QThread::msleep(100);
        n = zaehlen();
    }
    return n;
}

bool PgNeubau::anlegen(const QString& besitzer)
{
    QString sql = QStringLiteral("CREATE DATABASE %1").arg(pg_bezeichner(m_temp));
    if (!besitzer.isEmpty()) sql += QStringLiteral(" OWNER %1").arg(pg_bezeichner(besitzer));
    return ausfuehren(sql + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
}

bool PgNeubau::verwerfen()
{
    return ausfuehren(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pg_bezeichner(m_temp)));
}

PgNeubau::Tausch PgNeubau::einsetzen()
{
    m_belegt = 0;
    const bool alte = vorhanden();
    // Both renames or neither. The server itself waits a few seconds for
    // sessions that are just ending (those of this run's clients on the new
    // database) before it calls a database busy.
    QStringList umbenennen;
    if (alte) umbenennen << QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pg_bezeichner(m_db), pg_bezeichner(m_alt));
    umbenennen << QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pg_bezeichner(m_temp), pg_bezeichner(m_db));
    if (!in_einer_transaktion(umbenennen)) {
        m_belegt = alte ? zaehlen() : 0;
        return m_belegt > 0 ? Tausch::InBenutzung : Tausch::Fehler;
    }
    // nobody can be on the old database any more: it no longer has its name
    if (alte && !ausfuehren(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(pg_bezeichner(m_alt)))) {
        // the new database is in place all the same; the next run removes the old one
        if (m_log) m_log(texte::alte_nicht_entfernt(m_alt));
    }
    return Tausch::Erfolg;
}

}  // namespace dbsetup
