/*
 * Runs the child board program with its settings in environment variables and talks to it by
 * lines. senden writes a command, and zeile reads the answer while setting aside messages and
 * questions. The destructor ends a child that is still running.
 */
#include "tafelprozess.h"

#include <QJsonDocument>

#include <signal.h>

Tafelprozess::Tafelprozess(const TestDatenbank& t, const Kindoptionen& o)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Verbindungsdaten& d = t.daten();
    env.insert(QStringLiteral("KV_KIND_TYP"), d.typ == Dialekt::PostgreSQL ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
    env.insert(QStringLiteral("KV_KIND_SERVER"), d.server);
    env.insert(QStringLiteral("KV_KIND_PORT"), QString::number(d.port));
    env.insert(QStringLiteral("KV_KIND_DATEI"), d.datei);
    env.insert(QStringLiteral("KV_KIND_USER"), d.user);
    env.insert(QStringLiteral("KV_KIND_PW"), d.passwort);
    env.insert(QStringLiteral("KV_KIND_MATTE"), o.matte);
    env.insert(QStringLiteral("KV_KIND_ANTWORT"), o.antwort);
    env.insert(QStringLiteral("KV_KIND_VORRAT"), QString::number(o.vorrat));
    env.insert(QStringLiteral("KV_KIND_WACHE"), QString::number(o.wache_ms));
    // Without a folder, the child inherits the caller's XDG_DATA_HOME and keeps its journal there.
    if (!o.datenordner.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), o.datenordner);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KV_TAFEL_KIND), {});
}

Tafelprozess::~Tafelprozess()
{
    if (p.state() != QProcess::NotRunning) {
        // A child stopped through signal() is continued, then killed and awaited for up to 30 s.
        signal(SIGCONT);
        p.kill();
        p.waitForFinished(30000);
    }
}

QByteArray Tafelprozess::zeile()
{
    for (;;) {
        // Up to 600 waits of 100 ms, 60 s in all, stopping early at a full line or once the child
        // has ended.
        for (int i = 0; i < 600 && !p.canReadLine() && p.state() != QProcess::NotRunning; ++i)
            p.waitForReadyRead(100);
        if (!p.canReadLine())
            return p.readAll().trimmed();
        const QByteArray z = p.readLine().trimmed();
        if (z.startsWith("meldung ") || z.startsWith("frage "))
            meldungen << QString::fromUtf8(z);
        else
            return z;
    }
}

QByteArray Tafelprozess::senden(const QByteArray& befehl)
{
    p.write(befehl + '\n');
    p.waitForBytesWritten(10000);
    return zeile();
}

QJsonObject Tafelprozess::zustand()
{
    // An answer that is no JSON object gives an empty object.
    return QJsonDocument::fromJson(senden("zustand")).object();
}

bool Tafelprozess::beendet(int code)
{
    // False also when the child was killed or crashed: a refused board passes beendet(2) only by
    // exiting normally with 2.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == code;
}

void Tafelprozess::signal(int nummer)
{
    ::kill(pid_t(p.processId()), nummer);
}
