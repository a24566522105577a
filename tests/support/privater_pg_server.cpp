/*
 * Sets up and runs a PostgreSQL server of its own for one test: the constructor finds the newest
 * installed server, makes a data folder with a random password, and starts it on a free loopback
 * port. After a successful start it points the PG variables at it. Every external program goes
 * through ausfuehren, which records the output of a failing run in m_fehler. The data folder is
 * removed with m_ordner, so the destructor stops the server first whenever m_laeuft says one is
 * running.
 */
#include "tests/support/privater_pg_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QVersionNumber>

#include <unistd.h>

namespace {

// The newest installed server.
QString server_bin()
{
    // An empty result means no version folder contains pg_ctl; the constructor treats that as "not
    // installed".
    QString bester;
    QVersionNumber hoechste;
    const QDir wurzel(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version : wurzel.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Versions are compared numerically, so a folder "16" beats "9", which a plain string
        // comparison would not.
        const QVersionNumber nummer = QVersionNumber::fromString(version);
        if (QFile::exists(wurzel.filePath(version + QStringLiteral("/bin/pg_ctl"))) && nummer > hoechste) {
            hoechste = nummer;
            bester = wurzel.filePath(version + QStringLiteral("/bin"));
        }
    }
    return bester;
}

int freier_port()
{
    // Port 0 lets the system pick a free port; the probe closes on return, and the number is then
    // handed to the server.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool als_root()
{
    return ::geteuid() == 0;
}

} // namespace

PrivaterPgServer::PrivaterPgServer()
    // the server's own user must reach the folder: not below a private TMPDIR
    : m_ordner(QStringLiteral("/tmp/kv_pg_XXXXXX"))
    , m_bin(server_bin())
{
    if (m_bin.isEmpty() || !m_ordner.isValid()) {
        m_fehler = QStringLiteral("PostgreSQL-Server nicht installiert");
        return;
    }
    // Mode 0755: other users may enter and read the folder, but only the owner writes in it.
    QFile::setPermissions(m_ordner.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadOther | QFileDevice::ExeOther
                                               | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    // A random 64-bit number in base 36; it is written for initdb here and put into PGPASSWORD
    // later.
    const QString passwort = QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString pwdatei = m_ordner.filePath(QStringLiteral("pw"));
    QFile pw(pwdatei);
    if (!pw.open(QIODevice::WriteOnly) || pw.write(passwort.toUtf8() + '\n') < 0) {
        m_fehler = QStringLiteral("Passwortdatei nicht geschrieben");
        return;
    }
    pw.close();
    // The server programs will not run as root, so as root the folder first goes to the postgres
    // user, and ausfuehren runs every later program under that user.
    if (als_root() && !ausfuehren(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_ordner.path()}))
        return;
    if (!ausfuehren(m_bin + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), m_ordner.filePath(QStringLiteral("data")), QStringLiteral("-U"),
                     QStringLiteral("kv_privat"), QStringLiteral("--pwfile=") + pwdatei, QStringLiteral("-A"),
                     QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C.UTF-8")}))
        return;
    // The password file is needed only by initdb.
    QFile::remove(pwdatei);
    m_port = freier_port();
    if (!starten())
        return;
    qputenv("PGHOST", "127.0.0.1");
    qputenv("PGPORT", QByteArray::number(m_port));
    qputenv("PGUSER", "kv_privat");
    qputenv("PGPASSWORD", passwort.toUtf8());
    qputenv("PGDATABASE", "postgres");
    // With no preset template, TestDatenbank builds its template database on this server instead
    // of taking a name meant for another server.
    qunsetenv("KV_PG_VORLAGE");
    m_ok = true;
}

PrivaterPgServer::~PrivaterPgServer()
{
    // "immediate" skips the shutdown work, because the whole data folder is deleted afterwards
    // anyway.
    if (m_laeuft)
        pg_ctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

bool PrivaterPgServer::ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // chown itself must stay root to hand the files over; everything else runs as postgres.
    if (als_root() && programm != QLatin1String("chown"))
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), programm}
                                               + argumente);
    else
        p.start(programm, argumente);
    // Two minutes at most; a timeout, a crash or a nonzero exit code all count as failure, with
    // the merged output as the error text.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_fehler = programm + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool PrivaterPgServer::pg_ctl(const QStringList& argumente)
{
    // -w waits until the start or stop has finished, and -l keeps the server's log in the folder.
    return ausfuehren(m_bin + QStringLiteral("/pg_ctl"),
                      QStringList{QStringLiteral("-D"), m_ordner.filePath(QStringLiteral("data")), QStringLiteral("-w"),
                                  QStringLiteral("-l"), m_ordner.filePath(QStringLiteral("server.log"))}
                          + argumente);
}

bool PrivaterPgServer::starten()
{
    // -k puts the server's socket in the private folder. fsync and synchronous_commit off trade
    // durability for speed, which a throwaway server does not need.
    m_laeuft = pg_ctl({QStringLiteral("-o"),
                       QStringLiteral("-k %1 -c listen_addresses=127.0.0.1 -p %2 -c fsync=off -c synchronous_commit=off")
                           .arg(m_ordner.path())
                           .arg(m_port),
                       QStringLiteral("start")});
    return m_laeuft;
}

bool PrivaterPgServer::stoppen()
{
    const bool ok = pg_ctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    // On failure m_laeuft stays set, so the destructor still tries an immediate stop.
    if (ok)
        m_laeuft = false;
    return ok;
}

bool PrivaterPgServer::neu_starten()
{
    // Starting is not tried when stopping failed.
    return stoppen() && starten();
}
