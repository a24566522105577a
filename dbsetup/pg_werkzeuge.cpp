// PostgreSQL connections and clients of the setup window.

#include "dbsetup/pg_werkzeuge.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace dbsetup {

namespace {

// A function-local static holds the hook, so it starts out empty and pg_kind skips the call until
// setze_kindbeobachter stores one.
std::function<void(qint64)>& kindbeobachter()
{
    static std::function<void(qint64)> beobachter;
    return beobachter;
}

}  // namespace

QString pg_bezeichner(const QString& name)
{
    // Double quotes keep the case: "Turnier" stays Turnier, where an unquoted name would fold to
    // turnier. Embedded quotes are not doubled, so callers pass names that ist_gueltiger_name
    // accepted.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

bool server_lesen(const QString& text, PgServer& server)
{
    const QString t = text.trimmed();
    // The last colon splits off the port: "db.local:5433" gives host db.local and port 5433.
    // Without a colon the whole text is the host.
    const qsizetype doppelpunkt = t.lastIndexOf(QLatin1Char(':'));
    server.host = doppelpunkt > 0 ? t.left(doppelpunkt) : t;
    // Reset first, so a reused PgServer does not keep an earlier port when the text has none.
    server.port = 5432;
    if (doppelpunkt > 0) {
        bool ok = false;
        server.port = t.mid(doppelpunkt + 1).toInt(&ok);
        if (!ok || server.port < 1 || server.port > 65535) return false;
    }
    return !server.host.isEmpty();
}

PgVerbindung::PgVerbindung(const PgServer& server, const QString& datenbank, const QString& login,
                           const QString& passwort)
    : m_name(QStringLiteral("kv_dbsetup_pg_") + QUuid::createUuid().toString(QUuid::Id128))
{
    // The UUID in m_name gives every object its own named Qt connection, so the destructor removes
    // only this one.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setDatabaseName(datenbank);
    db.setUserName(login);
    db.setPassword(passwort);
    // a wrong server name must not keep the window waiting
    db.setConnectOptions(QStringLiteral("connect_timeout=2"));
    // ausfuehren and in_einer_transaktion return false at once when this stayed false.
    m_offen = db.open();
    if (!m_offen) m_fehler = db.lastError().text();
}

PgVerbindung::~PgVerbindung()
{
    {
        // The handle lives in its own scope so that it is destroyed before removeDatabase. Qt
        // warns when a connection that is still referenced is removed.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase PgVerbindung::db() const
{
    // The false keeps Qt from reopening the connection here.
    return QSqlDatabase::database(m_name, false);
}

bool PgVerbindung::ausfuehren(const QString& sql, const QVariantList& werte)
{
    if (!m_offen) return false;
    QSqlQuery q(db());
    bool ok = false;
    // Without values the statement runs directly. With values it is prepared and bound
    // positionally, in list order, and a failed prepare skips exec.
    if (werte.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& w : werte) q.addBindValue(w);
        ok = ok && q.exec();
    }
    if (!ok) m_fehler = q.lastError().text();
    return ok;
}

bool PgVerbindung::in_einer_transaktion(const QStringList& anweisungen)
{
    if (!m_offen || !db().transaction()) return false;
    for (const QString& sql : anweisungen) {
        // The first failing statement rolls back the earlier ones, and m_fehler keeps that
        // statement's error text.
        if (!ausfuehren(sql)) {
            db().rollback();
            return false;
        }
    }
    return db().commit();
}

int PgVerbindung::hauptversion()
{
    QSqlQuery q(db());
    // server_version_num 150004 divided by 10000 gives 15. A failed query gives 0.
    if (!q.exec(QStringLiteral("select current_setting('server_version_num')::int / 10000")) || !q.next()) return 0;
    return q.value(0).toInt();
}

QString pg_programm(const QString& name, int hauptversion)
{
    if (hauptversion > 0) {
        // For name pg_dump and version 15 this is /usr/lib/postgresql/15/bin/pg_dump. If that is
        // missing, findExecutable searches the PATH and returns empty when nothing is found, which
        // pg_kind reports.
        const QString pfad = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(hauptversion).arg(name);
        if (QFileInfo(pfad).isExecutable()) return pfad;
    }
    return QStandardPaths::findExecutable(name);
}

Kindergebnis pg_kind(const QString& programm, const QStringList& argumente, const QString& passwort)
{
    Kindergebnis erg;
    if (programm.isEmpty()) {
        erg.fehler = QStringLiteral("Programm nicht gefunden");
        return erg;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("2"));
    // PGPASSFILE is removed and PGPASSWORD is replaced or removed, so the child gets no password
    // except the one passed in.
    env.remove(QStringLiteral("PGPASSFILE"));
    if (passwort.isEmpty())
        env.remove(QStringLiteral("PGPASSWORD"));
    else
        env.insert(QStringLiteral("PGPASSWORD"), passwort);
    QProcess p;
    p.setProgram(programm);
    p.setArguments(argumente);
    p.setProcessEnvironment(env);
    // Input and output go to the null device, so only stderr is collected, and a client that reads
    // input gets end of file instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(10000)) {
        erg.fehler = p.errorString();
        return erg;
    }
    if (kindbeobachter()) kindbeobachter()(p.processId());
    // waits for the client's end (no time limit: a large restore takes long);
    // its messages are read meanwhile so that a full pipe cannot stop it
    QByteArray meldungen;
    // Waits in 100 ms steps. processEvents keeps the window painted but leaves user input
    // unhandled until the client ends.
    while (!p.waitForFinished(100)) {
        meldungen += p.readAllStandardError();
        if (p.state() == QProcess::NotRunning) break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    meldungen += p.readAllStandardError();
    // A crash counts as failure even when its exit code reads 0.
    erg.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    erg.fehler = QString::fromUtf8(meldungen).trimmed();
    if (!erg.ok && erg.fehler.isEmpty()) erg.fehler = QStringLiteral("Programm endete mit Code %1").arg(p.exitCode());
    return erg;
}

void setze_kindbeobachter(const std::function<void(qint64 pid)>& beobachter)
{
    kindbeobachter() = beobachter;
}

}  // namespace dbsetup
