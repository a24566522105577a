// Creating a PostgreSQL database through psql: login role, database owned by
// it, then the scripts run as that login.

#include "dbsetup/datenbank_erstellen.h"
#include "dbsetup/pg_neubau.h"
#include "dbsetup/protokoll_texte.h"
#include "dbsetup/scram.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>

#include <map>
#include <optional>

namespace dbsetup {

namespace {

// The login's password reaches psql only through this variable of the child's
// environment (psql's \getenv), never through its command line or the script text.
const QString pw_variable = QStringLiteral("KV_DBSETUP_LOGIN_PW");

// One psql call: login, target database and extras, which psql_lauf turns into arguments and
// environment.
struct PsqlAufruf {
    QString benutzer;
    QString passwort;   // empty: psql finds its own (PGPASSWORD, ~/.pgpass)
    QString datenbank;
    QStringList variablen;                    // psql variables "name=wert", nothing secret
    std::map<QString, QString> umgebung;      // further variables of the child's environment
    bool nur_werte = false;                   // unaligned output without headers
};

// ausgabe holds the trimmed stdout, which the version query reads. fehler holds stderr, or a
// fallback text.
struct PsqlAntwort {
    bool ok = false;
    QString ausgabe;
    QString fehler;
};

// -X skips psqlrc and -w never prompts, so a missing password fails instead of hanging.
// ON_ERROR_STOP=1 makes the first failing statement end psql with a nonzero code, which leaves ok
// false. "-f -" reads the script from stdin.
PsqlAntwort psql_lauf(const QString& programm, const PgZiel& ziel, const PsqlAufruf& a, const QString& eingabe)
{
    QStringList args{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-w"), QStringLiteral("-v"),
                     QStringLiteral("ON_ERROR_STOP=1")};
    // An empty host is left out, so psql uses its default local connection.
    if (!ziel.host.isEmpty()) args << QStringLiteral("--host=") + ziel.host;
    args << QStringLiteral("--port=") + QString::number(ziel.port) << QStringLiteral("--username=") + a.benutzer
         << QStringLiteral("--dbname=") + a.datenbank;
    // Unaligned output without headers prints a single value per line, which is what the version
    // check counts.
    if (a.nur_werte) args << QStringLiteral("-A") << QStringLiteral("-t");
    for (const QString& v : a.variablen) args << QStringLiteral("-v") << v;
    args << QStringLiteral("-f") << QStringLiteral("-");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    // A timeout already set in the environment wins over the default of 2 seconds.
    if (!env.contains(QStringLiteral("PGCONNECT_TIMEOUT"))) {
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("2"));
    }
    if (!a.passwort.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), a.passwort);
    // These are inserted last, so they override any variable of the same name.
    for (const auto& [name, wert] : a.umgebung) env.insert(name, wert);

    QProcess p;
    p.setProgram(programm);
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.start();
    PsqlAntwort antwort;
    if (!p.waitForStarted(10000)) {
        antwort.fehler = QStringLiteral("psql konnte nicht gestartet werden: ") + p.errorString();
        return antwort;
    }
    // Closing the write channel gives psql end of input, so it exits after the last statement.
    p.write(eingabe.toUtf8());
    p.closeWriteChannel();
    // Each run gets 300000 ms, which is five minutes. On timeout psql is killed and the answer
    // stays not ok.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished(5000);
        antwort.fehler = QStringLiteral("psql hat nicht geantwortet");
        return antwort;
    }
    antwort.ausgabe = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    antwort.fehler = QString::fromUtf8(p.readAllStandardError()).trimmed();
    antwort.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!antwort.ok && antwort.fehler.isEmpty()) {
        antwort.fehler = QStringLiteral("psql endete mit Code %1").arg(p.exitCode());
    }
    return antwort;
}

bool ist_systemdatenbank(const QString& name)
{
    // Lower-casing also rejects "Postgres" or "TEMPLATE1". The quoted name would be a different
    // database, but it is still refused.
    const QString n = name.toLower();
    return n == QLatin1String("postgres") || n == QLatin1String("template0") || n == QLatin1String("template1");
}

// Whether the role exists; nullopt when the server cannot be asked.
std::optional<bool> rolle_vorhanden(PgVerbindung& server, const QString& rolle)
{
    QSqlQuery q(server.db());
    // The role name is bound, not spliced into the SQL. Then q.next() is true exactly when a row
    // came back.
    q.prepare(QStringLiteral("select 1 from pg_roles where rolname = ?"));
    q.addBindValue(rolle);
    if (!q.exec()) return std::nullopt;
    return q.next();
}

}  // namespace

bool ist_gueltiger_name(const QString& name)
{
    // Accepts 1 to 63 ASCII letters, digits and underscores, 63 being PostgreSQL's identifier
    // limit: "turnier_a" passes, "mein-turnier" fails. temp_datenbank cuts at 57 characters so
    // that 57 plus "_kvneu" fits the same 63.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,63}$"));
    return re.match(name).hasMatch();
}

// Validates everything before touching the server. It then connects as admin, clears leftovers,
// checks the role and the existing database, and creates the role if needed. Next it builds the
// temporary database owned by the login, runs the scripts as that login, checks the version row
// and swaps the new database in. Every failure returns through fehlschlag, which logs it.
Ergebnis erstelle_postgres(const PgZiel& ziel, bool ueberschreiben, const Protokoll& log_aufruf)
{
    const Ablauf log(log_aufruf);
    const auto fehlschlag = [&log](const QString& text) { return log.fehlschlag(text); };

    if (!ist_gueltiger_name(ziel.datenbank) || ist_systemdatenbank(ziel.datenbank)) {
        return fehlschlag(QStringLiteral("Ungültiger Datenbankname (erlaubt: A-Z, a-z, 0-9, _; keine Systemdatenbank): ") +
                          ziel.datenbank);
    }
    if (!ist_gueltiger_name(ziel.login)) {
        return fehlschlag(QStringLiteral("Ungültiger Benutzername (erlaubt: A-Z, a-z, 0-9, _): ") + ziel.login);
    }
    if (ziel.admin_user.trimmed().isEmpty()) return fehlschlag(QStringLiteral("Kein Administrator angegeben"));
    if (ziel.port < 1 || ziel.port > 65535) return fehlschlag(QStringLiteral("Ungültiger Port: %1").arg(ziel.port));
    const QString psql = QStandardPaths::findExecutable(QStringLiteral("psql"));
    if (psql.isEmpty()) return fehlschlag(QStringLiteral("Programm psql nicht gefunden"));
    // Scripts are loaded before any server change, so a script error has no side effects.
    const Skripte skripttexte = skripte(Engine::PostgreSQL);
    if (!skripttexte.fehler.isEmpty()) return fehlschlag(skripttexte.fehler);

    // The login reaches psql as a variable; :"login" in the script inserts it as a quoted
    // identifier.
    const QStringList variablen{QStringLiteral("login=") + ziel.login};
    // Fields in order: user, password, maintenance database postgres, variables, no extra
    // environment, values only.
    const PsqlAufruf admin{ziel.admin_user, ziel.admin_pw, QStringLiteral("postgres"), variablen, {}, true};

    log.zeile(texte::verbindung_aufbauen());
    log.zeile(texte::leer());
    // Creating, renaming and dropping databases run over this connection to postgres, never to the
    // database being replaced.
    PgVerbindung server(PgServer{ziel.host, ziel.port}, QStringLiteral("postgres"), ziel.admin_user, ziel.admin_pw);
    if (!server.offen()) return fehlschlag(QStringLiteral("Kein Zugriff auf Datenbank (19909): ") + server.fehler());
    log.zeile(texte::server_gefunden());
    log.zeile(texte::admin_angemeldet());
    log.zeile(texte::leer());

    // Built under a temporary name and put in place only when complete, so
    // that the programs never find a half-built database under the real name.
    PgNeubau bau(server, ziel.datenbank, log_aufruf);
    // Runs before vorhanden, so a database renamed back from the set-aside name counts as
    // existing.
    if (!bau.reste_entfernen())
        return fehlschlag(QStringLiteral("Rest eines abgebrochenen Laufs nicht entfernt: ") + bau.fehler());
    const bool db_vorhanden = bau.vorhanden();
    const std::optional<bool> login_vorhanden = rolle_vorhanden(server, ziel.login);
    if (!login_vorhanden) return fehlschlag(QStringLiteral("Kein Zugriff auf Datenbank (19909): ") + server.fehler());
    // A password is required only for a new role. An existing role keeps its own.
    if (!*login_vorhanden && ziel.login_pw.isEmpty()) {
        return fehlschlag(QStringLiteral("Kein Passwort für den neuen Benutzer %1 angegeben").arg(ziel.login));
    }
    if (db_vorhanden) {
        log.zeile(texte::existierende_gefunden());
        if (!ueberschreiben) {
            log.zeile(texte::existierende_nicht_geloescht());
            return fehlschlag(QStringLiteral("Datenbank %1 existiert bereits (zum Ersetzen --ueberschreiben angeben)")
                                  .arg(ziel.datenbank));
        }
        // Counted before any change; einsetzen checks again at the moment of the swap.
        if (const int n = bau.verbindungen(); n > 0) return fehlschlag(texte::in_benutzung_meldung(ziel.datenbank, n));
    }

    log.zeile(texte::leer());
    log.zeile(texte::benutzer_anlegen());
    if (*login_vorhanden) {
        log.zeile(texte::user_vorhanden(ziel.login));
    } else {
        // Only the verifier, never the plain password, goes into the child's environment and
        // CREATE ROLE. PostgreSQL stores a SCRAM verifier given as PASSWORD as it is.
        const std::optional<QString> verifier = scram_verifier(ziel.login_pw);
        if (!verifier) return fehlschlag(QStringLiteral("Passwort des neuen Benutzers ist zu lang (höchstens 1024 Byte)"));
        // A copy, so admin itself stays without the password variable.
        PsqlAufruf rolle = admin;
        rolle.umgebung[pw_variable] = *verifier;
        // \getenv loads the verifier into kv_pw, and :'kv_pw' inserts it as a quoted literal.
        const PsqlAntwort angelegt =
            psql_lauf(psql, ziel, rolle,
                      QStringLiteral("\\getenv kv_pw ") + pw_variable +
                          QStringLiteral("\nCREATE ROLE :\"login\" LOGIN PASSWORD :'kv_pw';\n"));
        if (!angelegt.ok) return fehlschlag(QStringLiteral("Benutzer konnte nicht angelegt werden: ") + angelegt.fehler);
        log.zeile(texte::user_erstellt(ziel.login));
    }

    log.zeile(texte::leer());
    log.zeile(texte::erstellen_leere());
    // Owned by the login, so the scripts can run as that login.
    if (!bau.anlegen(ziel.login)) {
        log.zeile(texte::fehler_beim_erstellen());
        return fehlschlag(bau.fehler());
    }
    log.zeile(texte::datenbank_erstellt());

    // The objects belong to the login, who is the owner of the database.
    const PsqlAufruf standard_user{ziel.login, ziel.login_pw, bau.temp(), {}, {}, true};
    log.zeile(texte::leer());
    log.zeile(texte::installation_gestartet());
    // Each script is a separate psql run. The first failure drops the temporary database, leaving
    // the real one untouched.
    for (const QString& skript : skripttexte.texte) {
        const PsqlAntwort lauf = psql_lauf(psql, ziel, standard_user, skript);
        if (!lauf.ok) {
            log.zeile(texte::fehler_beim_laden());
            bau.verwerfen();
            return fehlschlag(lauf.fehler);
        }
    }
    log.zeile(texte::installation_erfolgreich());

    log.zeile(texte::leer());
    const PsqlAntwort version =
        psql_lauf(psql, ziel, standard_user, QStringLiteral("SELECT TPKEY FROM tabpos WHERE TPTAB = 'DB-VER';\n"));
    // Exactly one non-empty line is required: no row gives an empty output and several rows give a
    // newline. That line becomes the reported version.
    if (!version.ok || version.ausgabe.isEmpty() || version.ausgabe.contains(QLatin1Char('\n'))) {
        bau.verwerfen();
        return fehlschlag(texte::fehlerhafte_datenbank() + (version.fehler.isEmpty() ? QString()
                                                                                     : QStringLiteral(": ") + version.fehler));
    }
    log.zeile(texte::standard_user_angemeldet());

    // Into place; the old database goes only now. A run stopped before
    // leaves the old database under the real name and the new one under the
    // temporary name, which the next run removes.
    const PgNeubau::Tausch tausch = bau.einsetzen();
    // InBenutzung reports the count from belegt(), and Fehler logs a line and reports the error.
    // In both cases the temporary database is dropped and the real name keeps the old database.
    if (tausch != PgNeubau::Tausch::Erfolg) {
        const QString grund = tausch == PgNeubau::Tausch::InBenutzung
            ? texte::in_benutzung_meldung(ziel.datenbank, bau.belegt())
            : bau.fehler();
        if (tausch == PgNeubau::Tausch::Fehler)
            log.zeile(db_vorhanden ? texte::loeschen_fehlgeschlagen() : texte::fehler_beim_erstellen());
        bau.verwerfen();
        return fehlschlag(grund);
    }
    if (db_vorhanden) log.zeile(texte::loeschen_erfolgreich());
    return log.erfolg(version.ausgabe);
}

}  // namespace dbsetup
