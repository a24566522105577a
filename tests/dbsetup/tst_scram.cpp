// Logins get their password as a SCRAM-SHA-256 verifier made on the client:
// the client library of the programs signs in with the clear password
// against what this tool computed (also for texts SASLprep changes), and a
// failed role creation leaves no clear password in the server log.
// PostgreSQL cases need a server (PGHOST, PGPORT, PGUSER as a superuser,
// PGPASSWORD); the log case also KV_PG_SERVERLOG, set by tools/test.sh.

#include "dbsetup/datenbank_erstellen.h"
#include "dbsetup/scram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

bool pg_verfuegbar()
{
    return !qEnvironmentVariable("PGHOST").isEmpty();
}

int pg_port()
{
    const int port = qEnvironmentVariableIntValue("PGPORT");
    return port > 0 ? port : 5432;
}

// Opens a connection to the maintenance database; empty error text on success.
QString anmelden(const QString& name, const QString& user, const QString& pw)
{
    QString fehler;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        d.setHostName(qEnvironmentVariable("PGHOST"));
        d.setPort(pg_port());
        d.setDatabaseName(QStringLiteral("postgres"));
        d.setUserName(user);
        d.setPassword(pw);
        if (!d.open()) fehler = d.lastError().text();
    }
    return fehler;
}

QSqlDatabase admin()
{
    const QString name = QStringLiteral("tst_scram_admin");
    if (!QSqlDatabase::contains(name)) anmelden(name, qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD"));
    return QSqlDatabase::database(name);
}

QString rolle(const QString& art)
{
    static int zaehler = 0;
    return QStringLiteral("kvt_scram_%1_%2_%3").arg(art).arg(QCoreApplication::applicationPid()).arg(++zaehler);
}

}  // namespace

class TstScram : public QObject {
    Q_OBJECT

private:
    QStringList m_rollen;

    void passwoerter()
    {
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<QString>("vorbereitet");
        const auto text = [](const char16_t* t) { return QString::fromUtf16(t); };
        QTest::newRow("ASCII unverändert, auch Steuerzeichen") << text(u"a b\tC'\"\\") << text(u"a b\tC'\"\\");
        QTest::newRow("Umlaute") << text(u"Prüfwört") << text(u"Prüfwört");
        QTest::newRow("geschütztes Leerzeichen wird Blank") << text(u"ä\u00A0b\u3000c") << text(u"ä b c");
        QTest::newRow("weiches Trennzeichen fällt weg") << text(u"ä\u00ADb\u200Dc") << text(u"äbc");
        QTest::newRow("NFKC: Ligatur und Vollbreite") << text(u"\uFB01\uFF21ö") << text(u"fiAö");
        QTest::newRow("verboten: privater Bereich bleibt wie er ist") << text(u"\uE000ä") << text(u"\uE000ä");
        QTest::newRow("verboten: Steuerzeichen neben Umlaut") << text(u"ä\tb") << text(u"ä\tb");
        QTest::newRow("verboten: rechts-nach-links mit lateinisch") << text(u"\u05D0ab\u05D1") << text(u"\u05D0ab\u05D1");
        QTest::newRow("rechts-nach-links allein") << text(u"\u05D0\u05D1\u05D2") << text(u"\u05D0\u05D1\u05D2");
        QTest::newRow("nach der Abbildung leer") << text(u"\u00AD") << text(u"\u00AD");
    }

private slots:
    void cleanupTestCase()
    {
        if (!pg_verfuegbar()) return;
        QSqlQuery q(admin());
        for (const QString& r : std::as_const(m_rollen)) q.exec(QStringLiteral("DROP ROLE IF EXISTS ") + r);
    }

    void saslprep_data() { passwoerter(); }
    void saslprep()
    {
        QFETCH(QString, passwort);
        QFETCH(QString, vorbereitet);
        QCOMPARE(dbsetup::saslprep(passwort), vorbereitet);
    }

    // The verifier format and its inputs: salt and iterations are in it, the
    // salt changes it, the clear text is never part of it.
    void verifier_aufbau()
    {
        const QByteArray salz = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        const std::optional<QString> v = dbsetup::scram_verifier(QStringLiteral("rin46"), salz, 4096);
        QVERIFY(v.has_value());
        const QStringList teile = v->split(QLatin1Char('$'));
        QCOMPARE(teile.size(), 3);
        QCOMPARE(teile.at(0), QStringLiteral("SCRAM-SHA-256"));
        QCOMPARE(teile.at(1), QStringLiteral("4096:") + QString::fromLatin1(salz.toBase64()));
        const QStringList schluessel = teile.at(2).split(QLatin1Char(':'));
        QCOMPARE(schluessel.size(), 2);
        QCOMPARE(QByteArray::fromBase64(schluessel.at(0).toLatin1()).size(), 32);
        QCOMPARE(QByteArray::fromBase64(schluessel.at(1).toLatin1()).size(), 32);
        QCOMPARE(dbsetup::scram_verifier(QStringLiteral("rin46"), salz, 4096), v);
        QVERIFY(dbsetup::scram_verifier(QStringLiteral("rin46"), QByteArray(16, 'x'), 4096) != v);
        QVERIFY(dbsetup::scram_verifier(QStringLiteral("rin46")) != dbsetup::scram_verifier(QStringLiteral("rin46")));
        QVERIFY(!dbsetup::scram_verifier(QString()).has_value());
        QVERIFY(!dbsetup::scram_verifier(QString(1025, QLatin1Char('x'))).has_value());
    }

    // The server checks the password the programs send against the stored
    // verifier: only a verifier built exactly as the client library prepares
    // and hashes the text lets them in.
    void anmeldung_mit_verifier_data() { passwoerter(); }
    void anmeldung_mit_verifier()
    {
        if (!pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
        QFETCH(QString, passwort);
        const QString name = rolle(QStringLiteral("login"));
        m_rollen << name;
        const std::optional<QString> verifier = dbsetup::scram_verifier(passwort);
        QVERIFY(verifier.has_value());
        QSqlQuery q(admin());
        // a verifier holds only Base64, digits, "$" and ":"
        QVERIFY2(q.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name, *verifier)),
                 qPrintable(q.lastError().text()));
        const QString verbindung = name + QStringLiteral("_v");
        const QString fehler = anmelden(verbindung, name, passwort);
        QSqlDatabase::removeDatabase(verbindung);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        const QString falsch = anmelden(verbindung, name, passwort + QLatin1Char('x'));
        QSqlDatabase::removeDatabase(verbindung);
        QVERIFY(!falsch.isEmpty());
    }

    // A role creation that fails is written to the server log with its
    // statement: the statement carries the verifier, not the password.
    void serverlog_ohne_klartext()
    {
        if (!pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
        const QString logdatei = qEnvironmentVariable("KV_PG_SERVERLOG");
        if (logdatei.isEmpty()) QSKIP("Serverprotokoll unbekannt (KV_PG_SERVERLOG)");

        // an administrator who may create databases but no roles
        const QString admin_rolle = rolle(QStringLiteral("admin"));
        const QString admin_pw = QStringLiteral("Adm1n-%1").arg(QCoreApplication::applicationPid());
        m_rollen << admin_rolle;
        QSqlQuery q(admin());
        QVERIFY2(q.exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD '%2'")
                            .arg(admin_rolle, *dbsetup::scram_verifier(admin_pw))),
                 qPrintable(q.lastError().text()));

        dbsetup::PgZiel z;
        z.host = qEnvironmentVariable("PGHOST");
        z.port = pg_port();
        z.datenbank = rolle(QStringLiteral("db"));
        z.admin_user = admin_rolle;
        z.admin_pw = admin_pw;
        z.login = rolle(QStringLiteral("neu"));
        z.login_pw = QStringLiteral("Klartext-%1-Geheim").arg(QCoreApplication::applicationPid());
        m_rollen << z.login;
        const dbsetup::Ergebnis erg = dbsetup::erstelle_postgres(z, false);
        QVERIFY(!erg.ok);
        QVERIFY2(erg.fehler.startsWith(QStringLiteral("Benutzer konnte nicht angelegt werden")), qPrintable(erg.fehler));

        // the server writes its log asynchronously: wait until our statement is there
        QString log;
        QElapsedTimer uhr;
        uhr.start();
        const QString anweisung = QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD 'SCRAM-SHA-256$").arg(z.login);
        while (!log.contains(anweisung) && uhr.elapsed() < 60000) {
            QFile f(logdatei);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(logdatei));
            log = QString::fromUtf8(f.readAll());
            if (!log.contains(anweisung)) QTest::qWait(100);
        }
        QVERIFY2(log.contains(anweisung), "the failed statement was not logged");
        QVERIFY(!log.contains(z.login_pw));
    }
};

QTEST_GUILESS_MAIN(TstScram)
#include "tst_scram.moc"
