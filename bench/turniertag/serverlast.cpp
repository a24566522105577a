/*
 * Measures what a run costs the machine and a local PostgreSQL server. postmaster finds the
 * server's parent process through the connection's own backend pid, and prozessorzeit_messen then
 * sums the processor time of that process and its children from /proc, together with the machine's
 * busy time and one-minute load. The other two functions reset and read pg_stat_statements for the
 * current database only, so the reset comes before the work whose statements are to be listed.
 */
#include "bench/turniertag/serverlast.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <unistd.h>

namespace {

QByteArray datei(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Prozess {
    QByteArray name;
    qint64 eltern = 0;
    double eigene_s = 0;  // utime + stime
    double kinder_s = 0;  // cutime + cstime: children already ended and reaped
};

std::optional<Prozess> prozess(const QString& pid)
{
    const QByteArray stat = datei(QStringLiteral("/proc/%1/stat").arg(pid));
    // The name is cut between the first '(' and the last ')', because a process name may itself
    // contain spaces or parentheses; the numeric fields start two characters after that last ')'.
    const qsizetype auf = stat.indexOf('('), zu = stat.lastIndexOf(')');
    if (auf < 0 || zu < 0)
        return std::nullopt;
    const QList<QByteArray> f = stat.mid(zu + 2).split(' ');
    // After the name, field 0 is the state, so the parent is index 1 and the four time counters
    // are indices 11 to 14; a line with fewer than 15 such fields gives no process.
    if (f.size() < 15)
        return std::nullopt;
    const double tick = double(sysconf(_SC_CLK_TCK));
    Prozess p;
    p.name = stat.mid(auf + 1, zu - auf - 1);
    p.eltern = f[1].toLongLong();
    p.eigene_s = double(f[11].toLongLong() + f[12].toLongLong()) / tick;
    p.kinder_s = double(f[13].toLongLong() + f[14].toLongLong()) / tick;
    return p;
}

} // namespace

qint64 postmaster(Tdm& dm)
{
    if (dm.dialekt() != Dialekt::PostgreSQL)
        return 0;
    const auto backend = dm.wert(Sql("select pg_backend_pid()"));
    if (!backend)
        return 0;
    const auto p = prozess(backend->toString());
    // Only a local process named postgres counts as a backend, and its parent is the postmaster;
    // any other pid gives 0.
    return p && p->name == "postgres" ? p->eltern : 0;
}

Prozessorzeit prozessorzeit_messen(qint64 postmaster)
{
    Prozessorzeit z;
    // the postmaster counts its ended backends as children, the living ones count themselves
    if (postmaster > 0) {
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            if (!pid.front().isDigit())
                continue;
            const auto p = prozess(pid);
            if (!p)
                continue;
            if (pid.toLongLong() == postmaster)
                z.server_s = std::max(0.0, z.server_s) + p->eigene_s + p->kinder_s;
            else if (p->eltern == postmaster)
                z.server_s = std::max(0.0, z.server_s) + p->eigene_s;
        }
    }
    // The first line holds the totals over all processors since boot; simplified collapses the
    // double space after the label, so index 0 is the label and 1 to 8 the counters. Like
    // server_s, these totals give a span's cost only as the difference of two measurements.
    const QList<QByteArray> cpu = datei(QStringLiteral("/proc/stat")).split('\n').value(0).simplified().split(' ');
    if (cpu.size() > 8) {
        // user nice system idle iowait irq softirq steal: busy is all but idle and iowait
        qint64 beschaeftigt = 0;
        for (int i = 1; i <= 8; ++i)
            if (i != 4 && i != 5)
                beschaeftigt += cpu[i].toLongLong();
        z.maschine_s = double(beschaeftigt) / double(sysconf(_SC_CLK_TCK));
    }
    z.last = datei(QStringLiteral("/proc/loadavg")).split(' ').value(0).toDouble();
    return z;
}

bool anweisungen_zuruecksetzen(Tdm& dm)
{
    if (dm.dialekt() != Dialekt::PostgreSQL)
        return false;
    QSqlQuery q(dm.db());
    q.exec(QStringLiteral("create extension if not exists pg_stat_statements"));
    // Zeros for user and query id with this database's oid reset only this database's statements;
    // only this call decides the return value, not the creation of the extension.
    return q.exec(QStringLiteral("select pg_stat_statements_reset(0, (select oid from pg_database where datname = "
                                 "current_database()), 0)"));
}

QStringList teuerste_anweisungen(Tdm& dm, int anzahl)
{
    QStringList zeilen;
    QSqlQuery q(dm.db());
    q.prepare(QStringLiteral("select calls, total_exec_time, mean_exec_time, rows, regexp_replace(query, '\\s+', ' ', 'g') "
                             "from pg_stat_statements where dbid = (select oid from pg_database where datname = "
                             "current_database()) order by total_exec_time desc limit ?"));
    q.addBindValue(anzahl);
    if (!q.exec())
        return zeilen;
    while (q.next())
        zeilen << QStringLiteral("%1 ms gesamt, %2 x, je %3 ms: %4")
                      .arg(q.value(1).toDouble(), 8, 'f', 0)
                      .arg(q.value(0).toLongLong(), 7)
                      .arg(q.value(2).toDouble(), 6, 'f', 2)
                      .arg(q.value(4).toString().left(150));
    return zeilen;
}
