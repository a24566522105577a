#include "reports/prozessgruppe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// How often the end of a group is looked for.
constexpr int pruefabstand_ms = 20;

// Whether the process described by /proc/<pid>/stat runs in `gruppe`. The
// name field may hold blanks and parentheses; the fields after its last ")"
// are the state and then parent and group.
bool laeuft_in(const QByteArray& stat, qint64 gruppe)
{
    const qsizetype ende = stat.lastIndexOf(')');
    if (ende < 0)
        return false;
    const QList<QByteArray> felder = stat.mid(ende + 2).split(' ');
    if (felder.size() < 3)
        return false;
    const QByteArray zustand = felder.at(0);
    return zustand != "Z" && zustand != "X" && felder.at(2).toLongLong() == gruppe;
}

bool warten_bis_beendet(qint64 gruppe, int frist_ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (prozessgruppe_lebt(gruppe)) {
        if (uhr.elapsed() > frist_ms)
            return false;
        QThread::msleep(pruefabstand_ms);
    }
    return true;
}

} // namespace

void eigene_prozessgruppe(QProcess& prozess)
{
    prozess.setChildProcessModifier([] { ::setpgid(0, 0); });
}

bool prozessgruppe_lebt(qint64 gruppe)
{
    if (gruppe <= 0)
        return false;
    // No member can be signalled: the group is gone (zombies still answer).
    if (::kill(-pid_t(gruppe), 0) != 0 && errno == ESRCH)
        return false;
    const QStringList prozesse = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (prozesse.isEmpty())
        return true;   // no /proc to look into: the signal test above must do
    for (const QString& pid : prozesse) {
        if (!pid.front().isDigit())
            continue;
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (stat.open(QIODevice::ReadOnly) && laeuft_in(stat.readAll(), gruppe))
            return true;
    }
    return false;
}

bool prozessgruppe_beenden(qint64 gruppe, int frist_ms)
{
    if (gruppe <= 0)
        return true;
    ::kill(-pid_t(gruppe), SIGTERM);
    if (warten_bis_beendet(gruppe, frist_ms))
        return true;
    ::kill(-pid_t(gruppe), SIGKILL);
    return warten_bis_beendet(gruppe, frist_ms);
}
