#include "core/verbindungsfristen.h"

#include "core/einstellungen.h"

#include <QStringList>

#include <algorithm>

Verbindungsfristen Verbindungsfristen::aus_einstellungen()
{
    const QString abschnitt = QStringLiteral("database");
    const Verbindungsfristen v;
    Verbindungsfristen f;
    f.keepalives_idle = ini_zahl(abschnitt, QStringLiteral("keepalives_idle"), v.keepalives_idle, 1, 3600);
    f.keepalives_interval = ini_zahl(abschnitt, QStringLiteral("keepalives_interval"), v.keepalives_interval, 1, 600);
    f.keepalives_count = ini_zahl(abschnitt, QStringLiteral("keepalives_count"), v.keepalives_count, 1, 100);
    f.tcp_user_timeout = ini_zahl(abschnitt, QStringLiteral("tcp_user_timeout"), v.tcp_user_timeout, 1000, 3600000);
    f.lock_timeout = ini_zahl(abschnitt, QStringLiteral("lock_timeout"), v.lock_timeout, 100, 600000);
    f.idle_in_transaction_session_timeout = ini_zahl(abschnitt, QStringLiteral("idle_in_transaction_session_timeout"),
                                                     v.idle_in_transaction_session_timeout, 1000, 3600000);
    return f;
}

int Verbindungsfristen::sperrversuche(int mindestens) const
{
    // the holder's transaction ends idle_in_transaction_session_timeout
    // after it went silent; one attempt more waits for the lock after that
    return std::max(mindestens, idle_in_transaction_session_timeout / std::max(1, lock_timeout) + 2);
}

namespace {

// The connect options are split at ';', quoted with ' and escaped with
// '\'; the server shows other characters than printable ASCII as '?'.
QString bereinigt(QString name)
{
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('\'') || c == QLatin1Char('\\')
            || c == QLatin1Char(';'))
            c = QLatin1Char('_');
    }
    return name.trimmed().left(63);
}

} // namespace

QString anwendungsname(const QString& arbeitsplatz, const QString& programm)
{
    return bereinigt(arbeitsplatz.trimmed() + QLatin1Char(' ') + programm.trimmed());
}

QString pg_verbindungsoptionen(const Verbindungsfristen& f, const QString& anwendung)
{
    const auto setze = [](const char* name, int wert) {
        return QStringLiteral("-c %1=%2").arg(QLatin1String(name)).arg(wert);
    };
    // the server probes the workstation too, so that a session whose client
    // vanished ends even when it holds nothing
    const QStringList sitzung{
        setze("lock_timeout", f.lock_timeout),
        setze("idle_in_transaction_session_timeout", f.idle_in_transaction_session_timeout),
        setze("tcp_keepalives_idle", f.keepalives_idle),
        setze("tcp_keepalives_interval", f.keepalives_interval),
        setze("tcp_keepalives_count", f.keepalives_count),
        setze("tcp_user_timeout", f.tcp_user_timeout),
    };
    return QStringLiteral("connect_timeout=10 keepalives=1 keepalives_idle=%1 keepalives_interval=%2 "
                          "keepalives_count=%3 tcp_user_timeout=%4 application_name='%5' options='%6'")
        .arg(f.keepalives_idle)
        .arg(f.keepalives_interval)
        .arg(f.keepalives_count)
        .arg(f.tcp_user_timeout)
        .arg(bereinigt(anwendung), sitzung.join(QLatin1Char(' ')));
}
