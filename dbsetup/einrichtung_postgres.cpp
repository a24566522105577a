// The setup window's flows on a PostgreSQL server: the database is made on
// the administrator's connection to the maintenance database, filled through
// psql or pg_restore, and one of the logins kv_user02 ... kv_user09 gets what
// the programs need.

#include "dbsetup/einrichtung.h"
#include "dbsetup/pg_werkzeuge.h"
#include "dbsetup/protokoll_texte.h"
#include "dbsetup/scram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>

namespace dbsetup {

namespace {

const QString wartung = QStringLiteral("postgres");

bool ist_systemdatenbank(const QString& name)
{
    const QString n = name.toLower();
    return n == QLatin1String("postgres") || n == QLatin1String("template0") || n == QLatin1String("template1");
}

// A checked database name (ist_gueltiger_name) as an identifier that keeps its
// case, as psql and the programs use it.
QString bezeichner(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The options every client call shares; the password goes through the environment.
QStringList verbindungsargumente(const PgServer& s, const QString& login)
{
    return {QStringLiteral("--no-password"), QStringLiteral("--host=") + s.host,
            QStringLiteral("--port=") + QString::number(s.port), QStringLiteral("--username=") + login};
}

struct Lauf {
    const Eingaben& e;
    const Dialog& d;
    PgServer server;
    int hauptversion = 0;

    void log(const QString& zeile) const
    {
        if (d.log) d.log(zeile);
    }
    void melden(int nummer) const
    {
        if (d.meldung) d.meldung(nummer);
    }

    Kindergebnis psql(const QString& datei, bool eine_transaktion) const
    {
        QStringList args = verbindungsargumente(server, e.admin);
        args << QStringLiteral("--no-psqlrc") << QStringLiteral("--quiet") << QStringLiteral("--set=ON_ERROR_STOP=1");
        if (eine_transaktion) args << QStringLiteral("--single-transaction");
        args << QStringLiteral("--dbname=") + e.datenbank << QStringLiteral("--file=") + datei;
        return pg_kind(pg_programm(QStringLiteral("psql"), hauptversion), args, e.admin_pw);
    }

    // The shipped scripts, each one transaction of its own.
    bool mitgelieferte_skripte() const
    {
        const Skripte mitgeliefert = skripte(Engine::PostgreSQL);
        if (!mitgeliefert.fehler.isEmpty()) {
            log(mitgeliefert.fehler);
            return false;
        }
        for (const QString& text : mitgeliefert.texte) {
            QTemporaryFile datei;
            if (!datei.open() || datei.write(text.toUtf8()) < 0 || !datei.flush()) return false;
            if (!psql(datei.fileName(), false).ok) return false;
        }
        return true;
    }

    bool zuruecksichern(const QString& datei) const
    {
        QStringList args = verbindungsargumente(server, e.admin);
        // objects and rights of the source database do not travel: the new
        // login gets its rights afterwards
        args << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction") << QStringLiteral("--no-owner")
             << QStringLiteral("--no-privileges") << QStringLiteral("--dbname=") + e.datenbank << datei;
        return pg_kind(pg_programm(QStringLiteral("pg_restore"), hauptversion), args, e.admin_pw).ok;
    }

    // Fills the new database from the file field: nothing = the shipped scripts.
    bool laden() const
    {
        const QString feld = e.datei.trimmed();
        if (feld.isEmpty()) {
            log(texte::installation_gestartet());
            return mitgelieferte_skripte();
        }
        const QString pfad = QFileInfo(feld).absoluteFilePath();
        if (ist_skript(e.datei)) return psql(pfad, true).ok;
        log(texte::zuruecksichern());
        return zuruecksichern(pfad);
    }

    // The first free login of kv_user02 ... kv_user09; empty when none could be made.
    QString login_anlegen(PgVerbindung& admin) const
    {
        // the server stores the verifier: the clear password never reaches it
        const std::optional<QString> verifier = scram_verifier(e.login_pw);
        if (!verifier) return {};
        for (int i = 2; i <= 9; ++i) {
            const QString name = QStringLiteral("kv_user%1").arg(i, 2, 10, QLatin1Char('0'));
            if (admin.ausfuehren(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(name, *verifier))) return name;
        }
        return {};
    }

    // Connect, read and write every table and sequence, now and later, and
    // own the tables and views so that the program's schema upgrade may
    // change them; all or nothing.
    bool rechte_erteilen(PgVerbindung& db, const QString& login) const
    {
        const QString name = e.datenbank;
        const QStringList anweisungen = {
            QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(bezeichner(name), login),
            QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(login),
            QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(login),
            QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(login),
            QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %1")
                .arg(login),
            QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %1")
                .arg(login),
            QStringLiteral("DO $$ DECLARE r record; BEGIN"
                           " FOR r IN SELECT c.relname FROM pg_class c"
                           " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p')"
                           " LOOP EXECUTE format('ALTER TABLE %I OWNER TO %2', r.relname); END LOOP; END $$")
                .arg(login),
        };
        if (!db.db().transaction()) return false;
        for (const QString& sql : anweisungen) {
            if (!db.ausfuehren(sql)) {
                db.db().rollback();
                return false;
            }
        }
        return db.db().commit();
    }

    // Signs in as the new login and reports the version row.
    void version_melden(const QString& login) const
    {
        PgVerbindung user(server, e.datenbank, login, e.login_pw);
        if (!user.offen()) {
            log(texte::keine_verbindung_korvalis());
            melden(19909);
            return;
        }
        log(texte::standard_user_angemeldet());
        QSqlQuery q(user.db());
        if (!q.exec(QStringLiteral("select TPKEY from tabpos where TPTAB = 'DB-VER'"))) {
            log(texte::fehlerhafte_datenbank());
            melden(99980);
            return;
        }
        QStringList zeilen;
        while (q.next()) zeilen << q.value(0).toString().trimmed();
        if (zeilen.size() == 1) log(texte::version(zeilen.first()));
    }
};

QString temp_neben(const QString& pfad)
{
    return pfad + QStringLiteral(".kvneu");
}

}  // namespace

Einrichtungsergebnis einrichten_postgres(const Eingaben& e, const Dialog& d)
{
    Lauf l{e, d, {}, 0};
    const auto fehlgeschlagen = [&l]() {
        l.log(texte::setup_fehlgeschlagen());
        return Einrichtungsergebnis::Fehlgeschlagen;
    };
    l.log(texte::setup_gestartet());
    l.log(texte::verbindung_aufbauen());
    l.log(texte::leer());
    if (!server_lesen(e.server, l.server) || !ist_gueltiger_name(e.datenbank) || ist_systemdatenbank(e.datenbank)) {
        l.melden(19909);
        return fehlgeschlagen();
    }
    std::optional<PgVerbindung> admin;
    admin.emplace(l.server, wartung, e.admin, e.admin_pw);
    if (!admin->offen()) {
        l.melden(19909);
        return fehlgeschlagen();
    }
    l.hauptversion = admin->hauptversion();
    l.log(texte::server_gefunden());
    l.log(texte::admin_angemeldet());

    l.log(texte::leer());
    bool vorhanden = false;
    {
        QSqlQuery q(admin->db());
        q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
        q.addBindValue(e.datenbank);
        if (!q.exec()) return fehlgeschlagen();
        vorhanden = q.next();
    }
    if (vorhanden) {
        l.log(texte::existierende_gefunden());
        if (!d.frage || !d.frage(texte::alte_loeschen())) {
            l.log(texte::existierende_nicht_geloescht());
            return fehlgeschlagen();
        }
        // FORCE ends the other sessions on it first
        if (!admin->ausfuehren(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(bezeichner(e.datenbank)))) {
            l.log(texte::loeschen_fehlgeschlagen());
            return fehlgeschlagen();
        }
        l.log(texte::loeschen_erfolgreich());
    }

    l.log(texte::leer());
    l.log(texte::erstellen_leere());
    if (!admin->ausfuehren(
            QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(bezeichner(e.datenbank)))) {
        l.log(texte::fehler_beim_erstellen());
        return fehlgeschlagen();
    }
    l.log(texte::datenbank_erstellt());

    l.log(texte::leer());
    if (!l.laden()) {
        l.log(texte::fehler_beim_laden());
        // no half-filled database stays behind
        if (admin->ausfuehren(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(bezeichner(e.datenbank)))) {
            l.log(texte::angelegte_entfernt());
        }
        return fehlgeschlagen();
    }
    l.log(texte::installation_erfolgreich());

    l.log(texte::leer());
    l.log(texte::benutzer_anlegen());
    const QString login = l.login_anlegen(*admin);
    if (!login.isEmpty()) l.log(texte::user_erstellt(login));
    admin.reset();

    bool rechte = false;
    if (!login.isEmpty()) {
        l.log(texte::leer());
        l.log(texte::berechtigung());
        PgVerbindung db(l.server, e.datenbank, e.admin, e.admin_pw);
        if (!db.offen()) {
            l.log(texte::keine_verbindung_korvalis());
            l.melden(19909);
        } else {
            rechte = l.rechte_erteilen(db, login);
        }
        l.log(rechte ? texte::erteilt() : texte::nicht_erteilt());
    }
    if (rechte) l.version_melden(login);

    l.log(rechte ? texte::setup_erfolgreich() : texte::ohne_berechtigung());
    return rechte ? Einrichtungsergebnis::Erfolgreich : Einrichtungsergebnis::OhneBerechtigung;
}

bool sichern_postgres(const Eingaben& e, const Dialog& d)
{
    Lauf l{e, d, {}, 0};
    l.log(texte::backup_gestartet());
    l.log(texte::leer());
    const QString pfad = backup_ziel(e, d);
    if (pfad.isEmpty())
        return false;
    bool ok = false;
    if (!server_lesen(e.server, l.server) || !ist_gueltiger_name(e.datenbank)) {
        l.melden(19909);
    } else {
        PgVerbindung admin(l.server, wartung, e.admin, e.admin_pw);
        if (!admin.offen()) {
            l.melden(19909);
        } else {
            l.hauptversion = admin.hauptversion();
            l.log(texte::zuruecksichern());
            const QString temp = temp_neben(pfad);
            QFile::remove(temp);
            QStringList args = verbindungsargumente(l.server, e.admin);
            args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + temp
                 << QStringLiteral("--dbname=") + e.datenbank;
            ok = pg_kind(pg_programm(QStringLiteral("pg_dump"), l.hauptversion), args, e.admin_pw).ok;
            // a backup holds every participant: for its owner only
            ok = ok && QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner);
            ok = ok && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(pfad).constData()) == 0;
            if (!ok) QFile::remove(temp);
        }
    }
    l.log(texte::leer());
    l.log(ok ? texte::backup_erfolgreich() : texte::backup_fehlgeschlagen());
    return ok;
}

}  // namespace dbsetup
