// The setup window's flows on a PostgreSQL server: the new database is built
// under a temporary name beside the old one (pg_neubau.h), filled through
// psql or pg_restore, checked, given to every kv_user login, and only then put
// in the old one's place; the next free login of kv_user02 ... kv_user09 is
// created as well.

#include "dbsetup/einrichtung.h"
#include "dbsetup/pg_neubau.h"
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

// The group role that owns the objects of the database; every kv_user login
// is a member.
const QString eigentuemer = QStringLiteral("kv_eigentuemer");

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
    QString ziel;  // the database being filled: the temporary one while setting up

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
        args << QStringLiteral("--dbname=") + ziel << QStringLiteral("--file=") + datei;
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
        // objects and rights of the source database do not travel: the
        // logins get their rights afterwards
        args << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction") << QStringLiteral("--no-owner")
             << QStringLiteral("--no-privileges") << QStringLiteral("--dbname=") + ziel << datei;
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

    // The TPKEY of the one version row of the new database, read by the
    // administrator; nullopt when there is not exactly one.
    std::optional<QString> version_lesen() const
    {
        PgVerbindung db(server, ziel, e.admin, e.admin_pw);
        QSqlQuery q(db.db());
        if (!db.offen() || !q.exec(QStringLiteral("select TPKEY from tabpos where TPTAB = 'DB-VER'"))) return std::nullopt;
        QStringList zeilen;
        while (q.next()) zeilen << q.value(0).toString().trimmed();
        if (zeilen.size() != 1) return std::nullopt;
        return zeilen.first();
    }

    // The logins kv_user02 ... kv_user09 the server has.
    QStringList logins(PgVerbindung& admin) const
    {
        QSqlQuery q(admin.db());
        QStringList namen;
        if (!q.exec(QStringLiteral("select rolname from pg_roles where rolcanlogin and rolname ~ '^kv_user0[2-9]$'"
                                   " order by rolname")))
            return namen;
        while (q.next()) namen << q.value(0).toString();
        return namen;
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

    // The objects of the new database belong to one group role without login;
    // every login is a member and works as that role in this database. So all
    // of them read and write everything, and the program's schema upgrade may
    // change it whichever login runs it (what the upgrade adds belongs to the
    // group as well). The objects in one transaction, the logins in another.
    bool rechte_erteilen(PgVerbindung& admin, const QStringList& logins) const
    {
        if (!admin.ausfuehren(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1')"
                                             " THEN CREATE ROLE %1 NOLOGIN; END IF; END $$")
                                  .arg(eigentuemer)))
            return false;
        {
            PgVerbindung db(server, ziel, e.admin, e.admin_pw);
            const QStringList objekte = {
                QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(eigentuemer),
                QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(eigentuemer),
                QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(eigentuemer),
                QStringLiteral("DO $$ DECLARE r record; BEGIN"
                               " FOR r IN SELECT c.relname FROM pg_class c"
                               " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'm', 'p')"
                               " LOOP EXECUTE format('ALTER TABLE %I OWNER TO %2', r.relname); END LOOP; END $$")
                    .arg(eigentuemer),
            };
            if (!db.offen() || !db.in_einer_transaktion(objekte)) return false;
        }
        QStringList rollen{QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(pg_bezeichner(ziel), eigentuemer)};
        for (const QString& login : logins) {
            // a login of an earlier setup is a member already
            rollen << QStringLiteral("DO $$ BEGIN IF NOT pg_has_role('%2', '%1', 'MEMBER') THEN GRANT %1 TO %2; END IF; END $$")
                          .arg(eigentuemer, login)
                   << QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET role = '%3'")
                          .arg(login, pg_bezeichner(ziel), eigentuemer);
        }
        return admin.in_einer_transaktion(rollen);
    }

    // Signs in as `login` on the finished database and reports the version row.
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

    void in_benutzung(int verbindungen) const { in_benutzung_melden(d, e.datenbank, verbindungen); }
};

QString temp_neben(const QString& pfad)
{
    return pfad + QStringLiteral(".kvneu");
}

}  // namespace

Einrichtungsergebnis einrichten_postgres(const Eingaben& e, const Dialog& d)
{
    Lauf l{e, d, {}, 0, temp_datenbank(e.datenbank)};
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
    PgVerbindung admin(l.server, wartung, e.admin, e.admin_pw);
    if (!admin.offen()) {
        l.melden(19909);
        return fehlgeschlagen();
    }
    l.hauptversion = admin.hauptversion();
    l.log(texte::server_gefunden());
    l.log(texte::admin_angemeldet());

    l.log(texte::leer());
    PgNeubau bau(admin, e.datenbank, d.log);
    if (!bau.reste_entfernen()) {
        l.log(bau.fehler());
        return fehlgeschlagen();
    }
    const bool vorhanden = bau.vorhanden();
    if (vorhanden) {
        l.log(texte::existierende_gefunden());
        if (!d.frage || !d.frage(texte::alte_loeschen())) {
            l.log(texte::existierende_nicht_geloescht());
            return fehlgeschlagen();
        }
        if (const int n = bau.verbindungen(); n > 0) {
            l.in_benutzung(n);
            return fehlgeschlagen();
        }
    }

    // From here on a failure takes back what this run made; the old database
    // stays as it is until the new one is complete.
    QString neuer_login;
    const auto zuruecknehmen = [&](bool unveraendert_melden = true) {
        bau.verwerfen();
        if (!neuer_login.isEmpty()) admin.ausfuehren(QStringLiteral("DROP ROLE IF EXISTS %1").arg(neuer_login));
        l.log(texte::angelegte_entfernt());
        if (vorhanden && unveraendert_melden) l.log(texte::existierende_unveraendert());
        return fehlgeschlagen();
    };

    l.log(texte::leer());
    l.log(texte::erstellen_leere());
    if (!bau.anlegen()) {
        l.log(texte::fehler_beim_erstellen());
        return fehlgeschlagen();
    }
    l.log(texte::datenbank_erstellt());

    l.log(texte::leer());
    if (!l.laden()) {
        l.log(texte::fehler_beim_laden());
        return zuruecknehmen();
    }
    l.log(texte::installation_erfolgreich());
    // a file without a readable version row replaces no database
    if (!l.version_lesen()) {
        l.log(texte::fehlerhafte_datenbank());
        l.melden(99980);
        return zuruecknehmen();
    }

    l.log(texte::leer());
    l.log(texte::benutzer_anlegen());
    neuer_login = l.login_anlegen(admin);
    if (!neuer_login.isEmpty()) l.log(texte::user_erstellt(neuer_login));

    // Every login of the server gets its rights, not only the new one: the
    // workstations' settings name the logins they have always used.
    const QStringList logins = l.logins(admin);
    bool rechte = false;
    if (!logins.isEmpty()) {
        l.log(texte::leer());
        l.log(texte::berechtigung());
        rechte = l.rechte_erteilen(admin, logins);
        l.log(rechte ? texte::erteilt() : texte::nicht_erteilt());
        // a database no login can use does not replace one they could use
        if (!rechte && vorhanden) return zuruecknehmen();
        if (rechte) l.log(texte::zugriff(logins));
    }

    const PgNeubau::Tausch tausch = bau.einsetzen();
    if (tausch == PgNeubau::Tausch::InBenutzung) {
        l.in_benutzung(bau.belegt());
        return zuruecknehmen(false);
    }
    if (tausch == PgNeubau::Tausch::Fehler) {
        l.log(vorhanden ? texte::loeschen_fehlgeschlagen() : texte::fehler_beim_erstellen());
        return zuruecknehmen();
    }
    if (vorhanden) l.log(texte::loeschen_erfolgreich());
    if (rechte) l.version_melden(neuer_login.isEmpty() ? logins.first() : neuer_login);

    l.log(rechte ? texte::setup_erfolgreich() : texte::ohne_berechtigung());
    return rechte ? Einrichtungsergebnis::Erfolgreich : Einrichtungsergebnis::OhneBerechtigung;
}

bool sichern_postgres(const Eingaben& e, const Dialog& d)
{
    Lauf l{e, d, {}, 0, e.datenbank};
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
