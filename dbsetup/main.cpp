// korvalis5_dbstp: without arguments the setup window, otherwise creates the
// Korvalis 5 database from the command line.

#include "core/meldungen.h"
#include "core/ui/meldungsbox.h"
#include "dbsetup/datenbank_erstellen.h"
#include "dbsetup/ui/tfrmdbsetup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

namespace {

// Window mode: the message box output is registered while the dialog runs and unset before boxen
// is destroyed; the dialog's result is ignored and the exit code is always 0.
int fenster(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvalis5_dbstp"));
    // German becomes the default locale for every QLocale the window creates without arguments.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Meldungsbox boxen;
    setze_meldungsausgabe(&boxen);
    TfrmDBSetup setup;
    setup.exec();
    setze_meldungsausgabe(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Any argument at all, even --help, selects command-line mode; only a bare start opens the
    // window.
    if (argc <= 1) return fenster(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalis5_dbstp"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.20"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Korvalis5 - DB-Setup: erstellt die Datenbank aus den mitgelieferten Skripten.\n"
        "Passwörter kommen aus Umgebungsvariablen und werden nie ausgegeben:\n"
        "  KV_ADMIN_PW  Passwort des Administrators (ohne: PGPASSWORD bzw. ~/.pgpass)\n"
        "  KV_LOGIN_PW  Passwort des Benutzers (ohne: das Standardpasswort)"));
    parser.addHelpOption();
    parser.addVersionOption();
    // --sqlite carries the file path as its value, while --postgres is a plain switch; the
    // remaining options matter only for PostgreSQL and fall back to the given defaults.
    const QCommandLineOption optSqlite(QStringLiteral("sqlite"), QStringLiteral("SQLite-Datenbankdatei erstellen."),
                                       QStringLiteral("datei"));
    const QCommandLineOption optPostgres(QStringLiteral("postgres"), QStringLiteral("PostgreSQL-Datenbank erstellen."));
    const QCommandLineOption optHost(QStringLiteral("host"), QStringLiteral("Datenbankserver (PostgreSQL)."),
                                     QStringLiteral("host"));
    const QCommandLineOption optPort(QStringLiteral("port"), QStringLiteral("Port (PostgreSQL)."),
                                     QStringLiteral("port"), QStringLiteral("5432"));
    const QCommandLineOption optDb(QStringLiteral("db"), QStringLiteral("Name der Datenbank (PostgreSQL)."),
                                   QStringLiteral("name"), QStringLiteral("korvalis5"));
    const QCommandLineOption optAdmin(QStringLiteral("admin"), QStringLiteral("Administrator (PostgreSQL)."),
                                      QStringLiteral("benutzer"), QStringLiteral("postgres"));
    const QCommandLineOption optLogin(QStringLiteral("login"),
                                      QStringLiteral("Benutzer der Programme, wird bei Bedarf angelegt (PostgreSQL)."),
                                      QStringLiteral("benutzer"), QStringLiteral("kv_user02"));
    const QCommandLineOption optUeber(QStringLiteral("ueberschreiben"),
                                      QStringLiteral("Eine vorhandene Datenbank löschen und neu erstellen."));
    parser.addOptions({optSqlite, optPostgres, optHost, optPort, optDb, optAdmin, optLogin, optUeber});
    // process() answers --help and --version itself and ends the program, and also ends it on an
    // unknown option.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool sqlite = parser.isSet(optSqlite);
    const bool postgres = parser.isSet(optPostgres);
    // Both switches or neither is a usage error with exit code 2, the same as a bad port.
    if (sqlite == postgres) {
        err << "Fehler: genau eine der Optionen --sqlite oder --postgres angeben (--help zeigt alle Optionen)\n";
        return 2;
    }
    // Flushes after every line so progress appears at once even when stdout is a pipe.
    const dbsetup::Protokoll log = [&out](const QString& zeile) { out << zeile << '\n' << Qt::flush; };

    dbsetup::Ergebnis erg;
    if (sqlite) {
        erg = dbsetup::erstelle_sqlite(parser.value(optSqlite), parser.isSet(optUeber), log);
    } else {
        bool port_ok = false;
        dbsetup::PgZiel ziel;
        ziel.host = parser.value(optHost);
        // Only text toInt cannot read, such as "abc", is refused here.
        ziel.port = parser.value(optPort).toInt(&port_ok);
        if (!port_ok) {
            err << "Fehler: ungültiger Port: " << parser.value(optPort) << '\n';
            return 2;
        }
        ziel.datenbank = parser.value(optDb);
        ziel.admin_user = parser.value(optAdmin);
        // Passwords come only from the environment, never from arguments; an unset or empty
        // KV_LOGIN_PW falls back to the standard password.
        ziel.admin_pw = qEnvironmentVariable("KV_ADMIN_PW");
        ziel.login = parser.value(optLogin);
        ziel.login_pw = qEnvironmentVariable("KV_LOGIN_PW");
        if (ziel.login_pw.isEmpty()) ziel.login_pw = dbsetup::standard_passwort();
        erg = dbsetup::erstelle_postgres(ziel, parser.isSet(optUeber), log);
    }
    // Exit codes: 0 on success, 1 when creation failed with its error on stderr, 2 for the usage
    // errors above.
    if (!erg.ok) {
        err << "Fehler: " << erg.fehler << '\n';
        return 1;
    }
    return 0;
}
