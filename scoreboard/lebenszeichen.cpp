/*
 * Builds SQL conditions that judge a board's sign of life by the database's own clock, and names
 * this machine and process so that a board can recognise rows left by its own earlier processes.
 * prozess_laeuft can only rule a process dead when it ran on this machine.
 */
#include "scoreboard/lebenszeichen.h"

#include "core/tdm.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

QString jetzt_sql(Dialekt d)
{
    return d == Dialekt::PostgreSQL ? QStringLiteral("cast(extract(epoch from clock_timestamp()) as bigint)")
                                    : QStringLiteral("cast(strftime('%s', 'now') as integer)");
}

QString lebt_sql(Dialekt d)
{
    return QStringLiteral("s.TSLEBT >= %1 - %2").arg(jetzt_sql(d)).arg(lebensfrist_s);
}

namespace {

QString diese_maschine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    // Without a unique machine id the host name stands in, so the first part of dieser_prozess
    // still names this machine.
    return id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
}

} // namespace

QString dieser_rechner()
{
    return QSysInfo::machineHostName().left(60);
}

QString dieser_prozess()
{
    return (diese_maschine() + QLatin1Char(':') + QString::number(QCoreApplication::applicationPid())).left(80);
}

bool prozess_laeuft(const QString& prozess, const QString& rechner)
{
    const qsizetype trenner = prozess.lastIndexOf(QLatin1Char(':'));
    if (trenner < 0 || rechner != dieser_rechner() || prozess.left(trenner) != diese_maschine())
        return true;  // another machine's board: only its sign of life tells
    bool zahl = false;
    const qint64 pid = prozess.mid(trenner + 1).toLongLong(&zahl);
    if (!zahl || pid <= 0)
        return true;
    // Signal 0 sends nothing and only checks whether the process exists; EPERM means it exists
    // under another user, so it still counts as running.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

