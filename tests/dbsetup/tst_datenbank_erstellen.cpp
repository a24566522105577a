// The database scripts and the setup tool: catalogue, initial rows, views,
// atomic runs, refusing and replacing existing databases, the engines' own
// clients. PostgreSQL cases need a server (PGHOST, PGPORT, PGUSER as a
// superuser, PGPASSWORD) and are skipped without one.

#include "dbsetup/datenbank_erstellen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <vector>

using dbsetup::Engine;
// Registers the engine enum with Qt's meta-type system. QTest::addColumn<Engine> and QFETCH store
// data-row values in a QVariant, which needs a declared type.
Q_DECLARE_METATYPE(dbsetup::Engine)

namespace {

// Every table with its columns as "NAME kind": i integer, s small integer,
// r real number, t<n> text of n characters.
const std::vector<std::pair<QString, QString>>& erwartete_tabellen()
{
    // Built once on first call and shared by every test. The column order inside each string is
    // the order katalog_vollstaendig and clients_fuehren_skripte_aus expect from the catalogue.
    // The order of the tables does not matter, because their names are sorted before comparing.
    // The kind "b" also appears here: spalten reports a bigint column that way.
    static const std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("wettkampf"),
         QStringLiteral("WKWKNR i, WKBEZ t60, WKDATU i, WKORT t60, WKLTG t60, WKSGLD r, WKTEXT t60, WKAUSW t20, "
                        "WKFLDJ i, WKFLDL i, WKFLDP i, WKFLDB i, WKFLDS i, WKUSER t30, WKAEDA i, WKAETI i, "
                        "WKERUS t30, WKERDA i, WKERTI i")},
        {QStringLiteral("klassen"),
         QStringLiteral("AKWKNR i, AKAKID t20, AKTEXT t20, AKGEWT t20, AKJGMI i, AKJGMA i, AKMW t20, AKKATI i, "
                        "AKGSTI i, AKWAZA i, AKYUKO i, AK2WAZ i, AKMSHD i, AKHGTM i, AKHTG2 i, AKRSTR t10")},
        {QStringLiteral("gew_klassen"),
         QStringLiteral("GKWKNR i, GKAKID t20, GKGEWK t10, GKSORT i, GKGEWN i, GKSTAT i, GKMATT t20, GKTEXT t80, "
                        "GKLTYP t20")},
        {QStringLiteral("starter"),
         QStringLiteral("STWKNR i, STSTNR i, STNAME t30, STVNAM t30, STAKID t20, STGEWK t10, STJG i, STLOS i, "
                        "STGEWN r, STPLTZ t10, STSETZ i, STTEXT t20, STSORT i, STSTAT i")},
        {QStringLiteral("vereine"),
         QStringLiteral("VEWKNR i, VELOS i, VENAME t30, VENAME_UPC t30, VEVERB t20, VEORT t30, VEMLDG i, VEANZA i, "
                        "VESGLD i, VEPKTE i, VETEXT t60, VEALOS i")},
        {QStringLiteral("temp_vereine"),
         QStringLiteral("TMLFDN i, TMUSER t30, TMWKNR i, TMLOS i, TMVERN t30, TMVERB t20, TMPKTE i")},
        {QStringLiteral("vereinsliste"),
         QStringLiteral("VLVEID i, VLNAME t100, VLVERN t100, VLNAME_UPC t100, VLVERB t20")},
        {QStringLiteral("tabkopf"),
         QStringLiteral("TKFIRM t20, TKTAB t20, TKBEZ t60, TKKLEN i, TKWERT t30, TKZUS1 t30, TKZUS2 t30")},
        {QStringLiteral("tabpos"),
         QStringLiteral("TPFIRM t20, TPTAB t20, TPKEY t20, TPBEZ t255, TPWERT r, TPZUS1 t60, TPZUS2 t60, "
                        "TPZUS3 t60, TPNUM1 i, TPNUM2 i, TPZAHL r, TPUSER t30, TPAEDA i, TPAETI i")},
        {QStringLiteral("bc_convert"), QStringLiteral("CDORG t20, CDBARC t20")},
        {QStringLiteral("wk_liste"),
         QStringLiteral("WLWKNR i, WLAKID t20, WLGEWK t10, WLLTYP t20, WLLPOS i, WLSTNR i, WLBLAU i, WLWEIS i, "
                        "WLSTAT s, WLWRTG t20, WLZEIT t20, WLTEXT t255, WLDEL s, WLSORT i")},
        {QStringLiteral("listkopf"),
         QStringLiteral("LKLTYP t20, LKLBEZ t60, LKMAXT i, LKSORT i, LKTABK i, LKPOOL i, LKTRPO i")},
        {QStringLiteral("listdef"),
         QStringLiteral("LDLTYP t20, LDLPOS i, LDBLAU i, LDWEIS i, LDSIEG i, LDVERL i, LDTEXT t50")},
        {QStringLiteral("wk_protokoll"),
         QStringLiteral("WPWKNR i, WPAKID t20, WPGEWK t10, WPLPOS i, WPZEIT i, WPTEXT t80, WPAKTI t10, WPSTAT i")},
        {QStringLiteral("matten_belegung"),
         QStringLiteral("MBWKNR i, MBMATT t20, MBTXT2 t60, MBAKID t20, MBGEWK t10, MBKMPF t255, MBAKTV i")},
        {QStringLiteral("kampf_reservierung"),
         QStringLiteral("KRWKNR i, KRAKID t20, KRGEWK t10, KRLPOS i, KRMATT t60, KRINST t40, KRBLAU i, KRWEIS i, "
                        "KRREGL t1000, KRDATU i, KRZEIT i, KRVORM i")},
        {QStringLiteral("kampf_ereignis"),
         QStringLiteral("KEWKNR i, KEAKID t20, KEGEWK t10, KELPOS i, KELFDN i, KEMS b, KETAST t20")},
        {QStringLiteral("tafel_sitzung"), QStringLiteral("TSINST t40, TSWKNR i, TSMATT t60, TSRECH t60, TSPROZ t80, TSLEBT b")},
        {QStringLiteral("klassen_regelwerk"), QStringLiteral("RWWKNR i, RWAKID t20, RWJAHR t4")},
        {QStringLiteral("kampf_zeiten"),
         QStringLiteral("KZWKNR i, KZAKID t20, KZGEWK t10, KZLPOS i, KZMATT t60, KZENDE b, KZDAUR i")},
    };
    // Returns a reference to the function-local static, so callers may hold it for the whole run.
    return t;
}

// The fourteen wk_liste columns in table order, each followed by a single space. A further name
// list can then be appended directly, and the whole string split on ' ' gives no empty entry in
// the middle.
QString wk_liste_spalten()
{
    return QStringLiteral("WLWKNR WLAKID WLGEWK WLLTYP WLLPOS WLSTNR WLBLAU WLWEIS WLSTAT WLWRTG WLZEIT WLTEXT WLDEL "
                          "WLSORT ");
}

// Views are checked by column name only, never by kind. Each value is a space-separated list that
// katalog_vollstaendig splits and compares as a sorted set, so the order written here does not
// matter. The first view is every wk_liste column plus thirteen joined columns.
const std::vector<std::pair<QString, QString>>& erwartete_views()
{
    static const std::vector<std::pair<QString, QString>> v = {
        {QStringLiteral("v_wkliste_kaempfe"),
         wk_liste_spalten() +
             QStringLiteral("WLLTXT STNAME_BLAU STVNAM_BLAU STJG_BLAU STPLTZ_BLAU VENAME_BLAU VEVERB_BLAU "
                            "STNAME_WEISS STVNAM_WEISS STJG_WEISS STPLTZ_WEISS VENAME_WEISS VEVERB_WEISS")},
        {QStringLiteral("v_wkliste_export"),
         QStringLiteral("WLWKNR WLAKID WLGEWK WLLTYP WLLPOS WLSTNR WLWRTG WLZEIT WLBLAU WLWEIS WLSTAT WLTEXT "
                        "STNAME_BLAU STVNAM_BLAU VENAME_BLAU VEVERB_BLAU STNAME_WEISS STVNAM_WEISS VENAME_WEISS "
                        "VEVERB_WEISS STNAME_SIEGER STVNAM_SIEGER VENAME_SIEGER VEVERB_SIEGER")},
        {QStringLiteral("v_medaillen_verband"), QStringLiteral("VEVERB TPBEZ P1 P2 P3 P5 P7 TN STWKNR")},
    };
    return v;
}

QString sql_datei(const QString& name)
{
    // KV_SQL_DIR is a string-literal macro joined with "/" at compile time. For example,
    // "postgres/schema.sql" becomes that directory followed by "/postgres/schema.sql".
    return QStringLiteral(KV_SQL_DIR "/") + name;
}

QByteArray datei_lesen(const QString& pfad)
{
    QFile f(pfad);
    // An unreadable file gives an empty array, not an error. Callers pass the empty script on, and
    // the problem only shows as a wrong result later.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Result of one child-process run: the exit code and the decoded standard output and standard
// error.
struct Lauf {
    // Stays -1 when the program could not be started or ended abnormally, so checks for 0 or 1
    // also fail in those cases.
    int code = -1;
    QString ausgabe;
    QString fehler;
};

// Runs a program synchronously, feeding stdin from eingabe. Entries in umgebung are layered over
// the current environment and override inherited variables of the same name. Used for the database
// clients and for the setup program's command line.
Lauf starte(const QString& programm, const QStringList& args, const QByteArray& eingabe = {},
            const std::map<QString, QString>& umgebung = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited environment carries PGHOST, PGPORT, PGUSER and PGPASSWORD into psql. That is
    // how the psql path reaches the server with no connection arguments beyond the database name.
    for (const auto& [k, v] : umgebung) env.insert(k, v);
    p.setProcessEnvironment(env);
    p.start(programm, args);
    Lauf l;
    // If the process has not started within ten seconds, fehler holds Qt's error text and code
    // stays -1.
    if (!p.waitForStarted(10000)) {
        l.fehler = p.errorString();
        return l;
    }
    // The whole input is written and the channel closed before waiting, so a client reading a
    // script from stdin sees end of input. Without closeWriteChannel, sqlite3 would keep waiting
    // for more input until the two-minute wait ran out.
    p.write(eingabe);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    // A crashed process reports -1 instead of whatever exitCode holds.
    l.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are read only after the process has finished. They are decoded as UTF-8, which
    // the comparisons with German log and error texts need.
    l.ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

bool pg_verfuegbar()
{
    // PGHOST alone decides whether PostgreSQL cases run; the other variables are assumed set
    // whenever it is.
    return !qEnvironmentVariable("PGHOST").isEmpty();
}

int pg_port()
{
    const int port = qEnvironmentVariableIntValue("PGPORT");
    // An unset, non-numeric or zero PGPORT makes qEnvironmentVariableIntValue return 0, and the
    // port falls back to 5432, the PostgreSQL default.
    return port > 0 ? port : 5432;
}

QString eindeutig(const QString& praefix)
{
    static int zaehler = 0;
    // Produces names like prefix_<pid>_<n>. The process id keeps concurrent runs on one server
    // apart, and the single counter, shared by all prefixes, keeps names unique within a run. With
    // the lowercase prefixes used here the result is a valid unquoted PostgreSQL identifier, and
    // leere_db and cleanupTestCase splice it into SQL unquoted.
    return QStringLiteral("%1_%2_%3").arg(praefix).arg(QCoreApplication::applicationPid()).arg(++zaehler);
}

// One test database: an SQLite file or a PostgreSQL database, with an open connection.
struct TestDb {
    Engine engine = Engine::SQLite;
    QString name;  // file path or database name
    // Qt connection name, unique for every opened database, so several databases can stay open at
    // once.
    QString verbindung;
    // Looks the connection up by name on every call; after schliessen it returns an invalid
    // handle.
    QSqlDatabase db() const { return QSqlDatabase::database(verbindung); }
};

// Turns the current row into text values, writing SQL NULL as the word NULL. An expected "|NULL|"
// is thus told apart from an empty string "||".
QStringList zeile(QSqlQuery& q)
{
    QStringList werte;
    for (int i = 0; i < q.record().count(); ++i) {
        werte << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
    }
    return werte;
}

}  // namespace

// Tests for the database setup tool. Each slot that depends on the engine runs once per engine
// through engines(). The helpers create databases either through the tool or empty, open
// connections to them, and read rows and catalogue data back as text for comparison. PostgreSQL
// databases and roles created along the way are collected in the member lists and dropped in
// cleanupTestCase.
class TstDatenbankErstellen : public QObject {
    Q_OBJECT

private:
    // Holds every SQLite file the tests create; it is removed together with the test object.
    QTemporaryDir m_ordner;
    // Each PostgreSQL database name is appended before the database is created, so cleanupTestCase
    // also drops one whose creation failed halfway.
    QStringList m_pg_datenbanken;
    // Extra login roles created by single tests; m_login is added separately at cleanup.
    QStringList m_pg_rollen;
    // One login shared by every database erstellte_db builds. After the first creation it already
    // exists, which postgres_datenbank_vorhanden sees in the tool's log.
    QString m_login = eindeutig(QStringLiteral("kvt_login"));
    // Contains a non-ASCII letter, a single quote and a backslash. Every PostgreSQL creation
    // therefore also exercises how the tool hands the password to the server, and the tests then
    // sign in with exactly this text.
    QString m_login_pw = QStringLiteral("Pr\u00fcf'wort\\1");

    QSqlDatabase pg_admin();
    dbsetup::PgZiel pg_ziel(const QString& datenbank) const;
    TestDb oeffnen(Engine e, const QString& name, const QString& user = {}, const QString& pw = {});
    TestDb erstellte_db(Engine e);
    TestDb leere_db(Engine e);
    void schliessen(TestDb& t);
    std::map<QString, int> zeilenzahlen(const TestDb& t);
    QStringList spalten(const TestDb& t, const QString& tabelle, bool mit_typ);
    QStringList abfrage(const TestDb& t, const QString& sql);
    void ausfuehren(const TestDb& t, const QString& sql);
    bool skript_mit(const QString& weg, const TestDb& t, const QString& datei, QString& fehler);

    // Adds the engine column with one row for SQLite and one for PostgreSQL. It is shared by the
    // _data slots whose tests start with KV_ENGINE.
    static void engines();

private slots:
    void initTestCase();
    void cleanupTestCase();

    void anweisungen_zerlegen_data();
    void anweisungen_zerlegen();

    void katalog_vollstaendig_data() { engines(); }
    void katalog_vollstaendig();
    void schluessel_und_vorgaben_data() { engines(); }
    void schluessel_und_vorgaben();
    void startdaten_data() { engines(); }
    void startdaten();
    void vorlagen_data() { engines(); }
    void vorlagen();
    void views_data() { engines(); }
    void views();

    void zweiter_lauf_aendert_nichts_data() { engines(); }
    void zweiter_lauf_aendert_nichts();
    void abbruch_am_ende_laesst_nichts_zurueck_data();
    void abbruch_am_ende_laesst_nichts_zurueck();
    void clients_fuehren_skripte_aus_data();
    void clients_fuehren_skripte_aus();

    void sqlite_datei_vorhanden();
    void postgres_datenbank_vorhanden();
    void postgres_ungueltige_namen_data();
    void postgres_ungueltige_namen();
    void postgres_passwort_mit_sonderzeichen();
    void kommandozeile();
};

void TstDatenbankErstellen::engines()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("sqlite") << Engine::SQLite;
    QTest::newRow("postgres") << Engine::PostgreSQL;
}

// Fetches the engine column into a local named e. Without a server it skips only the current data
// row, not the whole slot. It must be the first statement of a test so nothing is created before
// the skip.
#define KV_ENGINE(e)                                                                          \
    QFETCH(Engine, e);                                                                        \
    if (e == Engine::PostgreSQL && !pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)")

// Superuser connection to the maintenance database "postgres", created once under a fixed name and
// reused afterwards. A failed open only warns, so later admin statements fail with their own
// errors.
QSqlDatabase TstDatenbankErstellen::pg_admin()
{
    const QString name = QStringLiteral("tst_pg_admin");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    d.setHostName(qEnvironmentVariable("PGHOST"));
    d.setPort(pg_port());
    d.setUserName(qEnvironmentVariable("PGUSER"));
    d.setPassword(qEnvironmentVariable("PGPASSWORD"));
    d.setDatabaseName(QStringLiteral("postgres"));
    if (!d.open()) qWarning("PostgreSQL-Admin: %s", qPrintable(d.lastError().text()));
    return d;
}

// Target for the tool: server and administrator from the environment, the given database name, and
// the shared login with its password.
dbsetup::PgZiel TstDatenbankErstellen::pg_ziel(const QString& datenbank) const
{
    dbsetup::PgZiel z;
    z.host = qEnvironmentVariable("PGHOST");
    z.port = pg_port();
    z.datenbank = datenbank;
    z.admin_user = qEnvironmentVariable("PGUSER");
    z.admin_pw = qEnvironmentVariable("PGPASSWORD");
    z.login = m_login;
    z.login_pw = m_login_pw;
    return z;
}

// Opens a fresh connection. For PostgreSQL, an empty user means the administrator credentials from
// the environment; otherwise user and pw are used. SQLite ignores both. A failed open only warns,
// and the test then fails at its first query.
TestDb TstDatenbankErstellen::oeffnen(Engine e, const QString& name, const QString& user, const QString& pw)
{
    TestDb t{e, name, eindeutig(QStringLiteral("tst"))};
    QSqlDatabase d = QSqlDatabase::addDatabase(e == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                               t.verbindung);
    // For SQLite the name is the file path, and QSQLITE creates a missing file when it opens.
    d.setDatabaseName(name);
    if (e == Engine::PostgreSQL) {
        d.setHostName(qEnvironmentVariable("PGHOST"));
        d.setPort(pg_port());
        d.setUserName(user.isEmpty() ? qEnvironmentVariable("PGUSER") : user);
        d.setPassword(user.isEmpty() ? qEnvironmentVariable("PGPASSWORD") : pw);
    }
    if (!d.open()) qWarning("Testdatenbank %s: %s", qPrintable(name), qPrintable(d.lastError().text()));
    return t;
}

// Builds a complete database with the tool, never replacing an existing one, and opens it.
// PostgreSQL databases are opened as the login, not the administrator, so queries see the
// catalogue and current_schema as the login sees them.
TestDb TstDatenbankErstellen::erstellte_db(Engine e)
{
    if (e == Engine::SQLite) {
        const QString pfad = m_ordner.filePath(eindeutig(QStringLiteral("erstellt")) + QStringLiteral(".db"));
        const dbsetup::Ergebnis erg = dbsetup::erstelle_sqlite(pfad, false);
        if (!erg.ok) qWarning("erstelle_sqlite: %s", qPrintable(erg.fehler));
        return oeffnen(e, pfad);
    }
    const QString name = eindeutig(QStringLiteral("kvt_db"));
    // Registered before creation, so cleanup also covers a partially created database.
    m_pg_datenbanken << name;
    const dbsetup::Ergebnis erg = dbsetup::erstelle_postgres(pg_ziel(name), false);
    if (!erg.ok) qWarning("erstelle_postgres: %s", qPrintable(erg.fehler));
    return oeffnen(e, name, m_login, m_login_pw);
}

// An empty database with no script run: a new SQLite path in the temporary folder, or a PostgreSQL
// database created by the administrator and opened with administrator rights.
TestDb TstDatenbankErstellen::leere_db(Engine e)
{
    if (e == Engine::SQLite) {
        return oeffnen(e, m_ordner.filePath(eindeutig(QStringLiteral("leer")) + QStringLiteral(".db")));
    }
    const QString name = eindeutig(QStringLiteral("kvt_leer"));
    m_pg_datenbanken << name;
    QSqlQuery q(pg_admin());
    if (!q.exec(QStringLiteral("CREATE DATABASE ") + name)) qWarning("%s", qPrintable(q.lastError().text()));
    return oeffnen(e, name);
}

// Closes and unregisters the connection; t.name stays set, so the same database can be reopened.
void TstDatenbankErstellen::schliessen(TestDb& t)
{
    {
        // The handle lives in its own scope so it is destroyed before removeDatabase. Otherwise Qt
        // warns that the connection is still in use.
        QSqlDatabase d = t.db();
        d.close();
    }
    QSqlDatabase::removeDatabase(t.verbindung);
}

// Runs a query and returns each row as values joined by '|', for example "4|20|20|X|0|" with an
// empty last value. A failed query warns with the statement and error and returns the single line
// FEHLER, which no expected list contains.
QStringList TstDatenbankErstellen::abfrage(const TestDb& t, const QString& sql)
{
    QStringList zeilen;
    QSqlQuery q(t.db());
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {QStringLiteral("FEHLER")};
    }
    while (q.next()) zeilen << zeile(q).join(QLatin1Char('|'));
    return zeilen;
}

// QVERIFY2 inside a helper returns only from the helper. The calling test keeps running, but it is
// already recorded as failed, with the statement and the server message.
void TstDatenbankErstellen::ausfuehren(const TestDb& t, const QString& sql)
{
    QSqlQuery q(t.db());
    QVERIFY2(q.exec(sql), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

// Tables and views with their row counts (-1 for a view that cannot be read).
std::map<QString, int> TstDatenbankErstellen::zeilenzahlen(const TestDb& t)
{
    std::map<QString, int> zahlen;
    QSqlDatabase d = t.db();
    // Tables and views together, so the map's size counts both: a database built by the tool has
    // 23 entries, 20 tables and 3 views.
    QStringList namen = d.tables(QSql::Tables) + d.tables(QSql::Views);
    for (const QString& n : namen) {
        QSqlQuery q(d);
        // Keys are lower-cased so the two engines' spellings compare equal. Maps with identical
        // keys and counts compare equal as a whole, which the rerun and client tests compare
        // directly.
        zahlen[n.toLower()] = q.exec(QStringLiteral("select count(*) from ") + n) && q.next() ? q.value(0).toInt() : -1;
    }
    return zahlen;
}

// Columns of a table or view from the database catalogue, as "NAME kind".
QStringList TstDatenbankErstellen::spalten(const TestDb& t, const QString& tabelle, bool mit_typ)
{
    QSqlQuery q(t.db());
    if (t.engine == Engine::SQLite) {
        q.prepare(QStringLiteral("select name, lower(type), 0 from pragma_table_info(?) order by cid"));
    } else {
        // PostgreSQL reports the type name and the maximum length separately. Only the current
        // schema is searched, so same-named tables in other schemas do not mix in.
        q.prepare(QStringLiteral("select column_name, data_type, coalesce(character_maximum_length, 0) "
                                 "from information_schema.columns where table_schema = current_schema() "
                                 "and table_name = ? order by ordinal_position"));
    }
    q.addBindValue(tabelle.toLower());
    // A failing query returns a one-element list holding the error text, so the caller's
    // comparison fails and prints it.
    if (!q.exec()) return {q.lastError().text()};
    QStringList liste;
    while (q.next()) {
        QString art = q.value(1).toString();
        const int laenge = q.value(2).toInt();
        // Maps both engines' spellings onto one letter code. SQLite's "varchar(60)" becomes "t60"
        // by dropping "varchar(" and the closing parenthesis, and PostgreSQL's "character varying"
        // with length 60 becomes "t60" as well. Any other type name passes through unchanged and
        // will not match an expected kind.
        if (art == QLatin1String("integer")) art = QStringLiteral("i");
        else if (art == QLatin1String("smallint")) art = QStringLiteral("s");
        else if (art == QLatin1String("bigint")) art = QStringLiteral("b");
        else if (art == QLatin1String("real") || art == QLatin1String("double precision")) art = QStringLiteral("r");
        else if (art.startsWith(QLatin1String("varchar("))) art = QStringLiteral("t") + art.mid(8).chopped(1);
        else if (art == QLatin1String("character varying")) art = QStringLiteral("t%1").arg(laenge);
        // Upper-cased so names match the expected lists whatever case the engine stores.
        const QString name = q.value(0).toString().toUpper();
        // With mit_typ false only names are returned, as the view checks and the keyless-table
        // inserts need.
        liste << (mit_typ ? name + QLatin1Char(' ') + art : name);
    }
    return liste;
}

// Runs one script file on the database the way `weg` does it.
bool TstDatenbankErstellen::skript_mit(const QString& weg, const TestDb& t, const QString& datei, QString& fehler)
{
    // The file is read even for psql, which is given the path instead. An unreadable file hands
    // the runner and sqlite3 an empty script.
    const QByteArray text = datei_lesen(sql_datei(datei));
    if (weg == QLatin1String("runner")) {
        QSqlDatabase d = t.db();
        // The tool's own statement runner gets the script text and the test's open connection, so
        // it runs on the same connection the test reads from afterwards.
        const dbsetup::Ergebnis erg = dbsetup::skript_ausfuehren_sqlite(d, QString::fromUtf8(text));
        fehler = erg.fehler;
        return erg.ok;
    }
    if (weg == QLatin1String("sqlite3")) {
        // -bail: the engine-neutral scripts stop at the first error as under psql
        const Lauf l = starte(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), t.name}, text);
        fehler = l.fehler;
        // Success means exit code 0. A start failure or a crash gives -1 and counts as failure.
        return l.code == 0;
    }
    // psql: every script as a file exactly as shipped
    const Lauf l = starte(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                                   QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), t.name,
                                                   QStringLiteral("-f"), sql_datei(datei)});
    fehler = l.fehler;
    return l.code == 0;
}

void TstDatenbankErstellen::initTestCase()
{
    // Without a usable temporary folder no SQLite test could create its files.
    QVERIFY(m_ordner.isValid());
}

void TstDatenbankErstellen::cleanupTestCase()
{
    // Nothing to drop without a server; the SQLite files go away with m_ordner.
    if (!pg_verfuegbar()) return;
    // Every test connection except the admin one is removed first, which closes it, so the test's
    // own sessions are gone before the databases are dropped.
    const QStringList verbindungen = QSqlDatabase::connectionNames();
    for (const QString& v : verbindungen) {
        if (v != QLatin1String("tst_pg_admin")) QSqlDatabase::removeDatabase(v);
    }
    QSqlQuery q(pg_admin());
    for (const QString& db : std::as_const(m_pg_datenbanken)) {
        // WITH (FORCE) ends remaining sessions on the database before dropping it. IF EXISTS
        // covers names registered but never created. Results are not checked.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db));
    }
    // Roles are dropped only after all databases, because a role that still owns objects in a
    // database cannot be dropped. The shared login is appended last.
    for (const QString& rolle : std::as_const(m_pg_rollen) + QStringList{m_login}) {
        q.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(rolle));
    }
}

// Each row gives a script and the statements the splitter must return. Semicolons split only
// outside single-quoted text, double-quoted identifiers and comments. Comments disappear,
// surrounding whitespace is trimmed and empty statements are dropped. A line beginning with a dot
// where a statement would start is a sqlite3 command and is removed, while a dot inside a
// statement or string stays.
void TstDatenbankErstellen::anweisungen_zerlegen_data()
{
    QTest::addColumn<QString>("skript");
    QTest::addColumn<QStringList>("anweisungen");
    QTest::newRow("zwei Anweisungen") << QStringLiteral("CREATE TABLE a (x int);\nINSERT INTO a VALUES (1);")
                                      << QStringList{QStringLiteral("CREATE TABLE a (x int)"),
                                                     QStringLiteral("INSERT INTO a VALUES (1)")};
    QTest::newRow("Semikolon im Text") << QStringLiteral("INSERT INTO t VALUES ('a;b');")
                                       << QStringList{QStringLiteral("INSERT INTO t VALUES ('a;b')")};
    // A doubled single quote stays inside the string, so the semicolon after "it''s" does not
    // split.
    QTest::newRow("verdoppeltes Hochkomma")
        << QStringLiteral("INSERT INTO t VALUES ('it''s; ok');SELECT 1")
        << QStringList{QStringLiteral("INSERT INTO t VALUES ('it''s; ok')"), QStringLiteral("SELECT 1")};
    QTest::newRow("Kommentare mit Semikolon")
        << QStringLiteral("-- a; b\nSELECT 1; /* x; y */ SELECT 2")
        << QStringList{QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")};
    QTest::newRow("Kommentarzeichen im Text") << QStringLiteral("SELECT '--;' ; SELECT '/*'")
                                              << QStringList{QStringLiteral("SELECT '--;'"), QStringLiteral("SELECT '/*'")};
    QTest::newRow("Bezeichner in Anführungszeichen") << QStringLiteral("SELECT \"a;b\" FROM t;")
                                                     << QStringList{QStringLiteral("SELECT \"a;b\" FROM t")};
    // ".bail on" and ".quit" are dropped, yet COMMIT after ".quit" is still returned, so the
    // splitter does not stop at ".quit".
    QTest::newRow("sqlite3-Befehlszeile") << QStringLiteral(".bail on\nBEGIN;\nSELECT 1;\n.quit\nCOMMIT;")
                                          << QStringList{QStringLiteral("BEGIN"), QStringLiteral("SELECT 1"),
                                                         QStringLiteral("COMMIT")};
    // The dot follows a line break inside an unfinished statement, so it is part of the number .5
    // and not a sqlite3 command.
    QTest::newRow("Punkt innerhalb einer Anweisung") << QStringLiteral("SELECT\n.5;")
                                                     << QStringList{QStringLiteral("SELECT\n.5")};
    QTest::newRow("Text über mehrere Zeilen") << QStringLiteral("SELECT 'a\n.b;c';")
                                              << QStringList{QStringLiteral("SELECT 'a\n.b;c'")};
    // Only separators, whitespace and a comment, giving an empty list.
    QTest::newRow("leere Anweisungen") << QStringLiteral(";;\n ; -- nur Kommentar") << QStringList{};
}

void TstDatenbankErstellen::anweisungen_zerlegen()
{
    QFETCH(QString, skript);
    QFETCH(QStringList, anweisungen);
    QCOMPARE(dbsetup::anweisungen_zerlegen(skript), anweisungen);
}

void TstDatenbankErstellen::katalog_vollstaendig()
{
    KV_ENGINE(engine);
    TestDb t = erstellte_db(engine);
    QStringList tabellen;
    // Table names are lower-cased and sorted, so this checks the exact set: a missing or extra
    // table fails here before any column is looked at.
    for (const QString& n : t.db().tables(QSql::Tables)) tabellen << n.toLower();
    QStringList erwartet;
    for (const auto& [name, _] : erwartete_tabellen()) erwartet << name;
    tabellen.sort();
    erwartet.sort();
    QCOMPARE(tabellen, erwartet);
    for (const auto& [name, liste] : erwartete_tabellen()) {
        // Columns compared in catalogue order with their kinds, e.g. "WKWKNR i, WKBEZ t60, …", so
        // a column that is moved, retyped or resized fails.
        QCOMPARE(spalten(t, name, true).join(QStringLiteral(", ")), liste);
    }
    for (const auto& [name, liste] : erwartete_views()) {
        // View columns compared only as sorted name sets.
        QStringList ist = spalten(t, name, false);
        QStringList soll = liste.split(QLatin1Char(' '));
        ist.sort();
        soll.sort();
        QCOMPARE(ist, soll);
    }
    schliessen(t);
}

void TstDatenbankErstellen::schluessel_und_vorgaben()
{
    KV_ENGINE(engine);
    TestDb t = erstellte_db(engine);
    // One key per table: the key columns, a value for them, and a second value that differs only
    // in the last key column.
    struct Schluessel {
        const char* tabelle;
        const char* spalten;
        const char* werte;
        const char* anderer_wert;  // the same key with its last column changed
    };
    const Schluessel schluessel[] = {
        {"wettkampf", "WKWKNR", "99", "98"},
        {"klassen", "AKWKNR, AKAKID", "99, 'U18'", "99, 'U21'"},
        {"gew_klassen", "GKWKNR, GKAKID, GKGEWK", "99, 'U18', '-60'", "99, 'U18', '-66'"},
        {"starter", "STWKNR, STSTNR", "99, 1", "99, 2"},
        {"vereine", "VEWKNR, VELOS", "99, 1", "99, 2"},
        {"tabkopf", "TKFIRM, TKTAB", "'000', 'Test'", "'000', 'Test2'"},
        {"tabpos", "TPFIRM, TPTAB, TPKEY", "'000', 'Test', 'A'", "'000', 'Test', 'B'"},
        {"bc_convert", "CDORG", "'~'", "'^'"},
        {"wk_liste", "WLWKNR, WLAKID, WLGEWK, WLLPOS", "99, 'U18', '-60', 1", "99, 'U18', '-60', 2"},
        {"listkopf", "LKLTYP", "'TEST'", "'TEST2'"},
        {"listdef", "LDLTYP, LDLPOS", "'TEST', 1", "'TEST', 2"},
        {"matten_belegung", "MBWKNR, MBMATT", "99, 'M1'", "99, 'M2'"},
        {"kampf_reservierung", "KRWKNR, KRAKID, KRGEWK, KRMATT, KRLPOS", "99, 'U18', '-60', 'M1', 1",
         "99, 'U18', '-60', 'M1', 2"},
        {"kampf_ereignis", "KEWKNR, KEAKID, KEGEWK, KELPOS, KEMS, KELFDN", "99, 'U18', '-60', 1, 0, 1",
         "99, 'U18', '-60', 1, 0, 2"},
        {"tafel_sitzung", "TSWKNR, TSINST", "99, 'a'", "99, 'b'"},
        {"klassen_regelwerk", "RWWKNR, RWAKID", "99, 'U18'", "99, 'U21'"},
        {"kampf_zeiten", "KZWKNR, KZAKID, KZGEWK, KZLPOS", "99, 'U18', '-60', 1", "99, 'U18', '-60', 2"},
    };
    // For each key, the first insert must succeed and repeating it must fail, which proves a
    // unique key over these columns. The insert with the changed last column must then succeed,
    // which proves that column belongs to the key. Since only key columns are given, every other
    // column needs a default or must allow NULL.
    for (const Schluessel& s : schluessel) {
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(QLatin1String(s.tabelle), QLatin1String(s.spalten));
        QSqlQuery q(t.db());
        QVERIFY2(q.exec(insert + QStringLiteral("(%1)").arg(QLatin1String(s.werte))), qPrintable(q.lastError().text()));
        // The table name is the message, since an expected failure has no error worth printing.
        QVERIFY2(!q.exec(insert + QStringLiteral("(%1)").arg(QLatin1String(s.werte))), s.tabelle);
        QVERIFY2(q.exec(insert + QStringLiteral("(%1)").arg(QLatin1String(s.anderer_wert))), qPrintable(q.lastError().text()));
    }
    // tables without a key take the same row twice
    for (const char* tabelle : {"temp_vereine", "vereinsliste", "wk_protokoll"}) {
        // The first catalogue column gets the value 1 in both inserts. Two identical rows
        // succeeding shows that no unique constraint covers that column.
        const QString spalte = spalten(t, QLatin1String(tabelle), false).value(0);
        for (int i = 0; i < 2; ++i) ausfuehren(t, QStringLiteral("INSERT INTO %1 (%2) VALUES (1)").arg(QLatin1String(tabelle), spalte));
    }
    // partial rows take the documented defaults
    QCOMPARE(abfrage(t, QStringLiteral("select AKMSHD, AKHGTM, AKHTG2, AKRSTR, AKWAZA, AKTEXT from klassen where AKAKID = 'U18'")),
             QStringList{QStringLiteral("4|20|20|X|0|")});
    // Starter 1 of competition 99: empty STPLTZ text and 0 in the numeric columns.
    QCOMPARE(abfrage(t, QStringLiteral("select STSORT, STSTAT, STPLTZ, STGEWN from starter where STSTNR = 1")),
             QStringList{QStringLiteral("0|0||0")});
    // WLSTNR defaults to -1 and WLDEL to 0, while WLBLAU and WLWEIS stay NULL.
    QCOMPARE(abfrage(t, QStringLiteral("select WLSTNR, WLBLAU, WLWEIS, WLDEL from wk_liste where WLLPOS = 1")),
             QStringList{QStringLiteral("-1|NULL|NULL|0")});
    schliessen(t);
}

void TstDatenbankErstellen::startdaten()
{
    KV_ENGINE(engine);
    TestDb t = erstellte_db(engine);
    // The version row has the dotted version as its key and the same digits as a number.
    QCOMPARE(abfrage(t, QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'DB-VER'")),
             QStringList{QStringLiteral("5.4.4.0|5440")});

    // every lookup table has its header, and its keys fit the header's key length
    QCOMPARE(abfrage(t, QStringLiteral("select TPTAB, TPKEY from tabpos p where not exists (select 1 from tabkopf k "
                                       "where k.TKFIRM = p.TPFIRM and k.TKTAB = p.TPTAB) or TPFIRM <> '000'")),
             QStringList{});
    // Key length check: with TKKLEN 2, a key "11" fits while "100" would be listed here.
    QCOMPARE(abfrage(t, QStringLiteral("select TPTAB, TPKEY from tabpos p join tabkopf k on k.TKFIRM = p.TPFIRM and "
                                       "k.TKTAB = p.TPTAB where length(p.TPKEY) > k.TKKLEN")),
             QStringList{});
    // The counts per lookup table add up to 63 rows, so a row added or removed anywhere changes
    // this list.
    QCOMPARE(abfrage(t, QStringLiteral("select TPTAB, count(*) from tabpos group by TPTAB order by TPTAB")),
             (QStringList{QStringLiteral("DB-VER|1"), QStringLiteral("Gewichtsklassen|12"), QStringLiteral("Infotexte|1"),
                          QStringLiteral("Matten|3"), QStringLiteral("Startgeldbeleg|8"), QStringLiteral("Status|8"),
                          QStringLiteral("Strafen|4"), QStringLiteral("Streichungen|3"), QStringLiteral("Teamwertung|5"),
                          QStringLiteral("Verband|18")}));

    // the rows the schema upgrade writes, exactly
    QCOMPARE(abfrage(t, QStringLiteral("select TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2 from tabkopf where TKTAB in "
                                       "('Streichungen', 'Strafen', 'Infotexte', 'Matten') order by TKTAB")),
             (QStringList{QStringLiteral("Infotexte|Texte für Mattenbelegung|3|Gesperrt (<>0)||"),
                          QStringLiteral("Matten|Bezeichnungen für Wettkampfflächen|3|Gesperrt (<>0)|Shortcut|"),
                          QStringLiteral("Strafen|Bedeutung der Strafen für Ermittlung Sieger|1|||"),
                          QStringLiteral("Streichungen|Ursachen für Streichen aus WK-Liste|2|||")}));
    QCOMPARE(abfrage(t, QStringLiteral("select TPTAB, TPKEY, TPBEZ, TPWERT, TPZUS1 from tabpos where TPTAB in "
                                       "('Streichungen', 'Strafen', 'Infotexte', 'Matten') order by TPTAB, TPKEY")),
             (QStringList{QStringLiteral("Infotexte|010|Herzlich Willkommen|1|"),
                          QStringLiteral("Matten|M1|Matte 1|0|F1"), QStringLiteral("Matten|M2|Matte 2|0|F2"),
                          QStringLiteral("Matten|M3|Matte 3|0|F3"), QStringLiteral("Strafen|0|keine Relevanz|0|"),
                          QStringLiteral("Strafen|1|nur im Golden Score|0|"),
                          QStringLiteral("Strafen|2|werden immer berücksichtigt|0|"),
                          QStringLiteral("Strafen|X|in INI-Datei gesetzt|0|"),
                          QStringLiteral("Streichungen|0|Aktiv|0|"), QStringLiteral("Streichungen|11|verletzt|0|"),
                          QStringLiteral("Streichungen|12|disqualifiziert|0|")}));

    // status: the program's own states exist; the bar grows with the status, at most 20
    const QStringList status = abfrage(t, QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'Status'"));
    // Keys are converted to integers in a std::map, so iteration runs in numeric order (2 before
    // 10), not text order.
    std::map<int, double> balken;
    for (const QString& z : status) balken[z.section(QLatin1Char('|'), 0, 0).toInt()] = z.section(QLatin1Char('|'), 1).toDouble();
    // Status keys 0, 2, 4, 6, 8 and 9 must each be present.
    for (int pflicht : {0, 2, 4, 6, 8, 9}) QVERIFY2(balken.count(pflicht) == 1, qPrintable(QString::number(pflicht)));
    double vorher = -1;
    // Walks the states in ascending key order. Each bar value must exceed the previous one and be
    // at most 20; starting from -1 lets a first value of 0 pass.
    for (const auto& [key, wert] : balken) {
        QVERIFY2(wert > vorher && wert <= 20, qPrintable(QString::number(key)));
        vorher = wert;
    }
    // The lowest state has an empty bar and the highest a full bar of 20.
    QCOMPARE(balken.at(0), 0.0);
    QCOMPARE(balken.rbegin()->second, 20.0);

    // weight tables: ascending "-" classes, closed by "+" of the last limit
    QCOMPARE(abfrage(t, QStringLiteral("select TPBEZ from tabpos where TPTAB = 'Gewichtsklassen' and TPKEY = 'M-SEN'")),
             QStringList{QStringLiteral("-60;-66;-73;-81;-90;-100;+100")});
    // For every weight table: at least seven entries, every entry but the last a "-" limit rising
    // strictly, and the last "+" with the highest limit. Tracing "-60;-66;-73;-81;-90;-100;+100":
    // grenze becomes 60, 66, 73, 81, 90, 100, and the last entry must equal "+100".
    for (const QString& z : abfrage(t, QStringLiteral("select TPKEY, TPBEZ from tabpos where TPTAB = 'Gewichtsklassen'"))) {
        const QStringList klassen = z.section(QLatin1Char('|'), 1).split(QLatin1Char(';'));
        QVERIFY2(klassen.size() >= 7, qPrintable(z));
        int grenze = 0;
        for (int i = 0; i + 1 < klassen.size(); ++i) {
            // Negating toInt turns "-66" into 66. An entry without the minus sign already fails
            // the startsWith part.
            QVERIFY2(klassen[i].startsWith(QLatin1Char('-')) && -klassen[i].toInt() > grenze, qPrintable(z));
            grenze = -klassen[i].toInt();
        }
        QCOMPARE(klassen.last(), QStringLiteral("+%1").arg(grenze));
    }

    // associations: 18, distinct names and lot blocks
    const QStringList verband = abfrage(t, QStringLiteral("select count(distinct TPBEZ), count(distinct TPWERT), min(TPWERT) "
                                                          "from tabpos where TPTAB = 'Verband'"));
    // Eighteen association rows with distinct names and distinct lot-block values, the lowest
    // block being 100.
    QCOMPARE(verband, QStringList{QStringLiteral("18|18|100")});

    // Team scoring points by place: 7, 5, 3, 2 and 1 for places 1, 2, 3, 5 and 7.
    QCOMPARE(abfrage(t, QStringLiteral("select TPKEY, TPWERT from tabpos where TPTAB = 'Teamwertung' order by TPKEY")),
             (QStringList{QStringLiteral("1.|7"), QStringLiteral("2.|5"), QStringLiteral("3.|3"), QStringLiteral("5.|2"),
                          QStringLiteral("7.|1")}));
    // Besides the text lines, the receipt table holds an amount key and four header keys. With 8
    // rows in total, per the count above, three keys begin with TEXT.
    QCOMPARE(abfrage(t, QStringLiteral("select TPKEY from tabpos where TPTAB = 'Startgeldbeleg' and TPKEY not like 'TEXT%' "
                                       "order by TPKEY")),
             (QStringList{QStringLiteral("BETRAG"), QStringLiteral("KOPF1"), QStringLiteral("KOPF2"),
                          QStringLiteral("KOPF3"), QStringLiteral("KOPF4")}));

    // barcode substitutions: one plain character each, a replacement character
    // a barcode can carry, never "B" (blank) and never used twice
    const QString barcode_zeichen = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+- /");
    QStringList ersatz;
    const QStringList bc = abfrage(t, QStringLiteral("select CDORG, CDBARC from bc_convert"));
    for (const QString& z : bc) {
        const QString org = z.section(QLatin1Char('|'), 0, 0);
        const QString barc = z.section(QLatin1Char('|'), 1);
        QVERIFY2(org.size() == 1 && !barcode_zeichen.contains(org), qPrintable(z));
        QVERIFY2(barc.size() == 1 && barcode_zeichen.contains(barc) && barc != QLatin1String("B"), qPrintable(z));
        // ersatz collects the replacements seen so far, so a second use of the same character
        // fails.
        QVERIFY2(!ersatz.contains(barc), qPrintable(z));
        ersatz << barc;
    }
    // Upper-case umlauts and sharp s must map to their base letters.
    for (const QString& muss : {QStringLiteral("Ä|A"), QStringLiteral("Ö|O"), QStringLiteral("Ü|U"), QStringLiteral("ß|S")}) {
        QVERIFY2(bc.contains(muss), qPrintable(muss));
    }
    for (const QString& muss : {QStringLiteral("ä"), QStringLiteral("ö"), QStringLiteral("ü")}) {
        QVERIFY2(!bc.filter(QRegularExpression(QLatin1Char('^') + muss + QLatin1Char('|'))).isEmpty(), qPrintable(muss));
    }
    schliessen(t);
}

void TstDatenbankErstellen::vorlagen()
{
    KV_ENGINE(engine);
    TestDb t = erstellte_db(engine);
    // the rows the program itself holds; tst_vorlagen checks the other types
    QCOMPARE(abfrage(t, QStringLiteral("select LKLTYP, LKLBEZ, LKMAXT, LKSORT, LKTABK, LKPOOL, LKTRPO from listkopf "
                                       "where LKLTYP in ('BESTOF3', 'STICHDOWN', 'STICHUP') order by LKLTYP")),
             (QStringList{QStringLiteral("BESTOF3|Best of 3|2|20|3|1|0"),
                          QStringLiteral("STICHDOWN|Stichkämpfe Down|3|999|0|0|0"),
                          QStringLiteral("STICHUP|Stichkämpfe Up|3|999|0|0|0")}));
    // Template positions with their sources and targets, compared row by row in key order; any
    // changed number fails the comparison.
    QCOMPARE(abfrage(t, QStringLiteral("select LDLTYP, LDLPOS, LDBLAU, LDWEIS, LDSIEG, LDVERL, LDTEXT from listdef "
                                       "where LDLTYP in ('BESTOF3', 'STICHDOWN', 'STICHUP') order by LDLTYP, LDLPOS")),
             (QStringList{QStringLiteral("BESTOF3|1|1001|1002|0|0|Best of 3"),
                          QStringLiteral("BESTOF3|2|1001|1002|0|0|Best of 3"),
                          QStringLiteral("BESTOF3|3|1001|1002|0|0|Best of 3"),
                          QStringLiteral("STICHDOWN|1|1001|1002|9001|2001|Stichkampf"),
                          QStringLiteral("STICHDOWN|2|1003|2001|9002|9003|Stichkampf"),
                          QStringLiteral("STICHUP|1|1001|1002|0|9003|Stichkampf"),
                          QStringLiteral("STICHUP|2|1|1003|9001|9002|Stichkampf")}));
    schliessen(t);
}

void TstDatenbankErstellen::views()
{
    KV_ENGINE(engine);
    TestDb t = erstellte_db(engine);
    // clubs: NWJV and BAY have a "Verband" row, XYZ has none; lot 9 has no club
    for (const QString& sql : {
             QStringLiteral("INSERT INTO vereine (VEWKNR, VELOS, VENAME, VEVERB) VALUES (1, 1, 'Verein A', 'NWJV')"),
             QStringLiteral("INSERT INTO vereine (VEWKNR, VELOS, VENAME, VEVERB) VALUES (1, 2, 'Verein B', 'XYZ')"),
             QStringLiteral("INSERT INTO vereine (VEWKNR, VELOS, VENAME, VEVERB) VALUES (1, 3, 'Verein C', 'BAY')"),
             QStringLiteral("INSERT INTO vereine (VEWKNR, VELOS, VENAME, VEVERB) VALUES (2, 1, 'Verein A2', 'NWJV')")}) {
        ausfuehren(t, sql);
    }
    struct S {
        int wk, nr, los;
        const char* gewk;
        const char* platz;
    };
    // Thirteen starters. In competition 1, lot 1 gives starter 1 " 3.2" as a third place, starter
    // 2 "1." as a first place, and starter 6 (empty place) only as a participant: P1 1, P3 1, TN
    // 3. Starters 3, 4 and 5 in classes "-60#1", "ohne" and "-73$1" add to no column. Lot 3 gives
    // P1 2, P5 1, P7 1, TN 4. Lot 2's association has no lookup row and lot 9 no club, so neither
    // appears. Competition 2's single starter forms its own row with P2 1.
    const S starter[] = {
        {1, 1, 1, "-60", " 3.2"}, {1, 2, 1, "-66", "1."},    {1, 3, 1, "-60#1", "2."}, {1, 4, 1, "ohne", "1."},
        {1, 5, 1, "-73$1", "5.1"}, {1, 6, 1, "-73", ""},     {1, 7, 2, "-60", "1."},   {1, 8, 3, "-60", "1."},
        {1, 9, 3, "-66", "1."},   {1, 10, 3, "-73", "7.1"}, {1, 11, 3, "-81", "5.2"}, {1, 12, 9, "-60", "2."},
        {2, 1, 1, "-60", "2."},
    };
    QSqlQuery ins(t.db());
    // Class and birth year are fixed; the place is bound as text, exactly as written, including a
    // leading space.
    ins.prepare(QStringLiteral("INSERT INTO starter (STWKNR, STSTNR, STNAME, STVNAM, STAKID, STGEWK, STJG, STLOS, STPLTZ) "
                               "VALUES (?, ?, ?, ?, 'U18', ?, 2008, ?, ?)"));
    for (const S& s : starter) {
        for (const QVariant& v : {QVariant(s.wk), QVariant(s.nr), QVariant(QStringLiteral("Name%1").arg(s.nr)),
                                  QVariant(QStringLiteral("Vorname%1").arg(s.nr)), QVariant(QString::fromUtf8(s.gewk)),
                                  QVariant(s.los), QVariant(QStringLiteral("%1").arg(QString::fromUtf8(s.platz)))}) {
            ins.addBindValue(v);
        }
        QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
    }
    // The query has no ORDER BY, so the comparison takes the rows in the order the view returns
    // them.
    QCOMPARE(abfrage(t, QStringLiteral("select VEVERB, TPBEZ, P1, P2, P3, P5, P7, TN, STWKNR from v_medaillen_verband")),
             (QStringList{QStringLiteral("BAY|Bayerischer Judo-Verband|2|0|0|1|1|4|1"),
                          QStringLiteral("NWJV|Nordrhein-Westfälischer Judo-Verband|1|0|1|0|0|3|1"),
                          QStringLiteral("NWJV|Nordrhein-Westfälischer Judo-Verband|0|1|0|0|0|1|2")}));

    // a list: three starting slots, a loser slot, a decided fight, an open one
    // with side -1, and a fight without a template row whose blue side is a bye
    // and whose white fighter's lot has no club
    struct W {
        // A default-constructed blau or weiss stands for a NULL side.
        int pos, stnr;
        QVariant blau, weiss;
        int stat;
    };
    // The first four rows are slot rows at positions 1001 to 2001 with status 9, and the view
    // result below lists only positions 1 to 3. Fight 1 is decided (status 5) between starters 1
    // and 8. Fight 2 is open with blue -1. Fight 3 has blue 0 and white starter 12 from lot 9.
    const W liste[] = {
        {1001, 1, {}, {}, 9}, {1002, 8, {}, {}, 9}, {1003, 7, {}, {}, 9}, {2001, -1, {}, {}, 9},
        {1, 8, 1, 8, 5},      {2, -1, -1, 7, 0},    {3, -1, 0, 12, 1},
    };
    QSqlQuery wl(t.db());
    wl.prepare(QStringLiteral("INSERT INTO wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, "
                              "WLWRTG, WLSORT) VALUES (1, 'U18', '-60', 'STICHUP', ?, ?, ?, ?, ?, ?, ?)"));
    for (const W& w : liste) {
        wl.addBindValue(w.pos);
        wl.addBindValue(w.stnr);
        // An invalid QVariant is replaced by a null of integer type, so the driver binds SQL NULL
        // for the integer column.
        wl.addBindValue(w.blau.isValid() ? w.blau : QVariant(QMetaType::fromType<int>()));
        wl.addBindValue(w.weiss.isValid() ? w.weiss : QVariant(QMetaType::fromType<int>()));
        wl.addBindValue(w.stat);
        // Only the decided fight gets the rating "10". The others get an empty string, not NULL,
        // which shows as an empty field in the expected rows.
        wl.addBindValue(w.stat == 5 ? QStringLiteral("10") : QStringLiteral(""));
        // WLSORT is the position plus 200, giving 201 to 203 below.
        wl.addBindValue(w.pos + 200);
        QVERIFY2(wl.exec(), qPrintable(wl.lastError().text()));
    }
    // Mixed-case column names here, and "V_wkliste_export" below, check that both engines resolve
    // names regardless of case. Fight 1 has the text "Stichkampf" from STICHUP position 1, blue
    // starter 1 with club A, and white starter 8 with club C. In fight 2, blue -1 matches no
    // starter, so all blue fields are NULL. In fight 3, STICHUP has no position 3, so WLLTXT is
    // NULL, and lot 9 has no club.
    QCOMPARE(abfrage(t, QStringLiteral("select WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLWRTG, WLSORT, WLLTXT, "
                                       "STNAME_blau, STVNAM_blau, STJG_blau, STPLTZ_blau, VENAME_blau, VEVERB_blau, "
                                       "STNAME_weiss, STVNAM_weiss, STJG_weiss, STPLTZ_weiss, VENAME_weiss, VEVERB_weiss "
                                       "from v_wkliste_kaempfe where WLWKNR = 1 order by WLLPOS")),
             (QStringList{
                 QStringLiteral("1|8|1|8|5|10|201|Stichkampf|Name1|Vorname1|2008| 3.2|Verein A|NWJV|Name8|Vorname8|2008|1.|Verein C|BAY"),
                 QStringLiteral("2|-1|-1|7|0||202|Stichkampf|NULL|NULL|NULL|NULL|NULL|NULL|Name7|Vorname7|2008|1.|Verein B|XYZ"),
                 QStringLiteral("3|-1|0|12|1||203|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Name12|Vorname12|2008|2.|NULL|NULL")}));
    // The export view names starter 8, the white fighter of the decided fight, as winner; the two
    // open fights have no winner.
    QCOMPARE(abfrage(t, QStringLiteral("select WLLPOS, STNAME_Blau, VENAME_Weiss, VEVERB_Weiss, STNAME_Sieger, STVNAM_Sieger, "
                                       "VENAME_Sieger, VEVERB_Sieger from V_wkliste_export where WLWKNR = 1 order by WLLPOS")),
             (QStringList{QStringLiteral("1|Name1|Verein C|BAY|Name8|Vorname8|Verein C|BAY"),
                          QStringLiteral("2|NULL|Verein B|XYZ|NULL|NULL|NULL|NULL"),
                          QStringLiteral("3|NULL|NULL|NULL|NULL|NULL|NULL|NULL")}));
    schliessen(t);
}

void TstDatenbankErstellen::zweiter_lauf_aendert_nichts()
{
    KV_ENGINE(engine);
    TestDb t = erstellte_db(engine);
    // A user row placed before the rerun: if a script dropped and recreated wettkampf, its count
    // would fall from 1 to 0.
    ausfuehren(t, QStringLiteral("INSERT INTO wettkampf (WKWKNR, WKBEZ) VALUES (1, 'Bleibt')"));
    const std::map<QString, int> vorher = zeilenzahlen(t);
    // 20 tables plus 3 views, 23 entries.
    QCOMPARE(vorher.size(), erwartete_tabellen().size() + erwartete_views().size());
    // SQLite goes through the tool's runner, PostgreSQL through psql.
    const QString weg = engine == Engine::SQLite ? QStringLiteral("runner") : QStringLiteral("psql");
    const QString schema = engine == Engine::SQLite ? QStringLiteral("sqlite/schema.sql") : QStringLiteral("postgres/schema.sql");
    for (const QString& datei : {schema, QStringLiteral("daten.sql"), QStringLiteral("vorlagen.sql")}) {
        QString fehler;
        // Rerunning each script on a finished database must fail with a message and leave every
        // row count as it was, so no partial inserts stay behind.
        QVERIFY2(!skript_mit(weg, t, datei, fehler), qPrintable(datei));
        QVERIFY2(!fehler.isEmpty(), qPrintable(datei));
        QVERIFY2(zeilenzahlen(t) == vorher, qPrintable(datei));
    }
    schliessen(t);
}

void TstDatenbankErstellen::abbruch_am_ende_laesst_nichts_zurueck_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("weg");
    // Each way of running scripts gets its own row; the runner and sqlite3 both work on SQLite.
    QTest::newRow("eigener Runner") << Engine::SQLite << QStringLiteral("runner");
    QTest::newRow("sqlite3") << Engine::SQLite << QStringLiteral("sqlite3");
    QTest::newRow("psql") << Engine::PostgreSQL << QStringLiteral("psql");
}

// A statement that fails at the very end of a script takes everything before it back.
void TstDatenbankErstellen::abbruch_am_ende_laesst_nichts_zurueck()
{
    KV_ENGINE(engine);
    QFETCH(QString, weg);
    // The tool's runner needs no executable; a missing sqlite3 or psql skips only this row.
    if (weg != QLatin1String("runner") && QStandardPaths::findExecutable(weg).isEmpty()) QSKIP("Client fehlt");
    const QString schema = engine == Engine::SQLite ? QStringLiteral("sqlite/schema.sql") : QStringLiteral("postgres/schema.sql");
    QString fehler;

    // the last view of the schema collides with a table that is already there
    TestDb t = leere_db(engine);
    // This table blocks the creation of the view at the end of the schema script.
    ausfuehren(t, QStringLiteral("CREATE TABLE v_medaillen_verband (x integer)"));
    QVERIFY(!skript_mit(weg, t, schema, fehler));
    // Afterwards only the pre-made, empty table remains. Views are counted too, so any table or
    // view surviving from the schema would add an entry.
    QCOMPARE(zeilenzahlen(t), (std::map<QString, int>{{QStringLiteral("v_medaillen_verband"), 0}}));
    schliessen(t);

    // the last substitution row of the initial data is already there
    TestDb t2 = leere_db(engine);
    QVERIFY2(skript_mit(weg, t2, schema, fehler), qPrintable(fehler));
    // The schema alone succeeds first. Then the row the data script inserts last is made present
    // beforehand.
    ausfuehren(t2, QStringLiteral("INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('%', 'Z')"));
    QVERIFY(!skript_mit(weg, t2, QStringLiteral("daten.sql"), fehler));
    // tabpos and tabkopf are empty again and bc_convert holds only the pre-inserted row, so the
    // failing last insert took every earlier insert of the script back.
    QCOMPARE(abfrage(t2, QStringLiteral("select (select count(*) from tabpos), (select count(*) from tabkopf), "
                                        "(select count(*) from bc_convert)")),
             QStringList{QStringLiteral("0|0|1")});
    schliessen(t2);
}

void TstDatenbankErstellen::clients_fuehren_skripte_aus_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("weg");
    QTest::newRow("sqlite3") << Engine::SQLite << QStringLiteral("sqlite3");
    QTest::newRow("psql") << Engine::PostgreSQL << QStringLiteral("psql");
}

// The engines' own clients build the same database as the tool.
void TstDatenbankErstellen::clients_fuehren_skripte_aus()
{
    KV_ENGINE(engine);
    QFETCH(QString, weg);
    // Skipped when the client program is not installed.
    if (QStandardPaths::findExecutable(weg).isEmpty()) QSKIP("Client fehlt");
    TestDb t = leere_db(engine);
    const QString schema = engine == Engine::SQLite ? QStringLiteral("sqlite/schema.sql") : QStringLiteral("postgres/schema.sql");
    // Schema, initial data and templates in that order; each must succeed, with the client's
    // standard error in the message.
    for (const QString& datei : {schema, QStringLiteral("daten.sql"), QStringLiteral("vorlagen.sql")}) {
        QString fehler;
        QVERIFY2(skript_mit(weg, t, datei, fehler), qPrintable(datei + QStringLiteral(": ") + fehler));
    }
    // A second database built by the tool serves as reference.
    TestDb vom_tool = erstellte_db(engine);
    // Same tables and views with the same row counts in both.
    QCOMPARE(zeilenzahlen(t), zeilenzahlen(vom_tool));
    for (const auto& [name, liste] : erwartete_tabellen()) QCOMPARE(spalten(t, name, true).join(QStringLiteral(", ")), liste);
    // The lookup rows compared value by value, ordered so both databases return the same sequence.
    const QString inhalt = QStringLiteral("select TPTAB, TPKEY, TPBEZ, TPWERT, TPZUS1 from tabpos order by TPTAB, TPKEY");
    QCOMPARE(abfrage(t, inhalt), abfrage(vom_tool, inhalt));
    schliessen(t);
    schliessen(vom_tool);
}

void TstDatenbankErstellen::sqlite_datei_vorhanden()
{
    QTemporaryDir ordner;
    // The path is filled with text that is not a database.
    const QString pfad = ordner.filePath(QStringLiteral("korvalis5.db"));
    {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keine Datenbank");
    }
    QStringList log;
    // The callback collects every log line in order; the last line tells the outcome.
    const dbsetup::Ergebnis abgelehnt = dbsetup::erstelle_sqlite(pfad, false, [&](const QString& z) { log << z; });
    QVERIFY(!abgelehnt.ok);
    QVERIFY2(abgelehnt.fehler.contains(QStringLiteral("existiert bereits")), qPrintable(abgelehnt.fehler));
    QVERIFY(log.contains(QStringLiteral("Existierende Datenbank nicht gelöscht")));
    QCOMPARE(log.last(), QStringLiteral("Datenbanksetup ist fehlgeschlagen"));
    // The refused run left the file unchanged byte for byte.
    QCOMPARE(datei_lesen(pfad), QByteArray("keine Datenbank"));

    log.clear();
    // With replacement allowed, the same path is rebuilt and reports its version in the result and
    // in the log.
    const dbsetup::Ergebnis ersetzt = dbsetup::erstelle_sqlite(pfad, true, [&](const QString& z) { log << z; });
    QVERIFY2(ersetzt.ok, qPrintable(ersetzt.fehler));
    QCOMPARE(ersetzt.version, QStringLiteral("5.4.4.0"));
    QVERIFY(log.contains(QStringLiteral("Datenbank-Version: 5.4.4.0")));
    QCOMPARE(log.last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
    TestDb t = oeffnen(Engine::SQLite, pfad);
    QCOMPARE(abfrage(t, QStringLiteral("select TPWERT from tabpos where TPTAB = 'DB-VER'")), QStringList{QStringLiteral("5440")});
    schliessen(t);
    // no temporary file stays beside the database
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("korvalis5.db")});

    // A path under a missing folder fails, and the folder is not created.
    const dbsetup::Ergebnis ohne_ordner = dbsetup::erstelle_sqlite(ordner.filePath(QStringLiteral("fehlt/k.db")), false);
    QVERIFY(!ohne_ordner.ok);
    QVERIFY(!QFile::exists(ordner.filePath(QStringLiteral("fehlt"))));
}

void TstDatenbankErstellen::postgres_datenbank_vorhanden()
{
    if (!pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
    TestDb t = erstellte_db(Engine::PostgreSQL);
    // Marker row showing later whether the database was kept or replaced.
    ausfuehren(t, QStringLiteral("INSERT INTO wettkampf (WKWKNR, WKBEZ) VALUES (7, 'Markierung')"));
    schliessen(t);

    QStringList log;
    // t.name is still set after schliessen, which only drops the connection.
    const dbsetup::Ergebnis abgelehnt = dbsetup::erstelle_postgres(pg_ziel(t.name), false, [&](const QString& z) { log << z; });
    QVERIFY(!abgelehnt.ok);
    QVERIFY2(abgelehnt.fehler.contains(QStringLiteral("existiert bereits")), qPrintable(abgelehnt.fehler));
    QVERIFY(log.contains(QStringLiteral("Existierende Datenbank nicht gelöscht")));
    // The marker survives the refused run.
    t = oeffnen(Engine::PostgreSQL, t.name, m_login, m_login_pw);
    QCOMPARE(abfrage(t, QStringLiteral("select WKBEZ from wettkampf")), QStringList{QStringLiteral("Markierung")});
    schliessen(t);

    log.clear();
    // With replacement the old database is dropped and rebuilt. The login already exists and keeps
    // its password, so m_login_pw still opens the database below.
    const dbsetup::Ergebnis ersetzt = dbsetup::erstelle_postgres(pg_ziel(t.name), true, [&](const QString& z) { log << z; });
    QVERIFY2(ersetzt.ok, qPrintable(ersetzt.fehler));
    QCOMPARE(ersetzt.version, QStringLiteral("5.4.4.0"));
    QVERIFY(log.contains(QStringLiteral("Löschen der existierenden Datenbank erfolgreich")));
    QVERIFY(log.contains(QStringLiteral("Benutzer existiert bereits (Passwort unverändert): ") + m_login));
    QCOMPARE(log.last(), QStringLiteral("Setup erfolgreich abgeschlossen"));
    t = oeffnen(Engine::PostgreSQL, t.name, m_login, m_login_pw);
    // The marker is gone: wettkampf starts empty again.
    QCOMPARE(abfrage(t, QStringLiteral("select count(*) from wettkampf")), QStringList{QStringLiteral("0")});
    // the login owns what the scripts created
    QCOMPARE(abfrage(t, QStringLiteral("select distinct tableowner from pg_tables where schemaname = current_schema()")),
             QStringList{m_login});
    schliessen(t);
}

void TstDatenbankErstellen::postgres_ungueltige_namen_data()
{
    // Each row has one invalid name: punctuation, a space, a non-ASCII letter, an empty name, a
    // system database, or 64 characters, one more than PostgreSQL's 63-byte identifier limit.
    QTest::addColumn<QString>("datenbank");
    QTest::addColumn<QString>("login");
    QTest::newRow("Semikolon im Datenbanknamen") << QStringLiteral("kv;drop") << QStringLiteral("kv_user02");
    QTest::newRow("Anführungszeichen im Login") << QStringLiteral("kv_ok") << QStringLiteral("kv\"x");
    QTest::newRow("Leerzeichen") << QStringLiteral("kv 5") << QStringLiteral("kv_user02");
    QTest::newRow("Umlaut") << QStringLiteral("kv_ok") << QStringLiteral("kv_müller");
    QTest::newRow("leer") << QString() << QStringLiteral("kv_user02");
    QTest::newRow("Systemdatenbank") << QStringLiteral("template1") << QStringLiteral("kv_user02");
    QTest::newRow("zu lang") << QString(64, QLatin1Char('a')) << QStringLiteral("kv_user02");
}

// Refused before any server is asked: the target needs no server at all.
void TstDatenbankErstellen::postgres_ungueltige_namen()
{
    QFETCH(QString, datenbank);
    QFETCH(QString, login);
    dbsetup::PgZiel z;
    // The reserved .invalid top-level domain never resolves, so trying the server would give a
    // connection error instead of the expected "Ungültiger" message.
    z.host = QStringLiteral("host.invalid");
    z.datenbank = datenbank;
    z.login = login;
    z.login_pw = QStringLiteral("x");
    // Replacement is allowed, so the refusal cannot come from an existing database.
    const dbsetup::Ergebnis erg = dbsetup::erstelle_postgres(z, true);
    QVERIFY(!erg.ok);
    QVERIFY2(erg.fehler.startsWith(QStringLiteral("Ungültiger")), qPrintable(erg.fehler));
}

// The password reaches the server unchanged, whatever quotes it holds: the
// login then signs in with exactly that text (the servers of the test command
// check passwords), and the server stored a hash, never the text itself.
void TstDatenbankErstellen::postgres_passwort_mit_sonderzeichen()
{
    if (!pg_verfuegbar()) QSKIP("kein PostgreSQL-Server (PGHOST)");
    dbsetup::PgZiel z = pg_ziel(eindeutig(QStringLiteral("kvt_pw")));
    z.login = eindeutig(QStringLiteral("kvt_pwlogin"));
    // Quotes, a backslash, psql variable syntax with colons, dollar quotes, a non-ASCII letter and
    // statement-like text in one password.
    z.login_pw = QStringLiteral("it's \\ :'x' :\"y\" $$ $a$ \u00e4\"; drop role x; --");
    // Registered before the run, so cleanup drops both even if the test stops early.
    m_pg_datenbanken << z.datenbank;
    m_pg_rollen << z.login;
    const dbsetup::Ergebnis erg = dbsetup::erstelle_postgres(z, false);
    QVERIFY2(erg.ok, qPrintable(erg.fehler));
    {
        // A separate connection name keeps the probe apart from other connections. Opening it
        // succeeds only with exactly the stored password.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("kv_pw_probe"));
        d.setHostName(z.host);
        d.setPort(z.port);
        d.setDatabaseName(z.datenbank);
        d.setUserName(z.login);
        d.setPassword(z.login_pw);
        QVERIFY2(d.open(), qPrintable(d.lastError().text()));
        d.close();
    }
    // Removed outside the scope, after the handle d is destroyed.
    QSqlDatabase::removeDatabase(QStringLiteral("kv_pw_probe"));
    QSqlQuery q(pg_admin());
    // pg_authid holds stored passwords and is readable by superusers, so the admin connection is
    // used.
    q.prepare(QStringLiteral("select rolpassword from pg_authid where rolname = ?"));
    q.addBindValue(z.login);
    QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
    const QString gespeichert = q.value(0).toString();
    // The stored value must start like a SCRAM-SHA-256 or MD5 verifier, not like plain text.
    QVERIFY2(gespeichert.startsWith(QStringLiteral("SCRAM-SHA-256$")) || gespeichert.startsWith(QStringLiteral("md5")),
             qPrintable(gespeichert));
    // No part of the password text appears in the stored value.
    QVERIFY(!gespeichert.contains(QStringLiteral("drop role")));
}

void TstDatenbankErstellen::kommandozeile()
{
    // The setup program under test, named by the KV_DBSTP macro.
    const QString programm = QStringLiteral(KV_DBSTP);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("k.db"));
    // A new file: exit code 0 and the version line on standard output.
    const Lauf neu = starte(programm, {QStringLiteral("--sqlite"), pfad});
    QCOMPARE(neu.code, 0);
    QVERIFY2(neu.ausgabe.contains(QStringLiteral("Datenbank-Version: 5.4.4.0\n")), qPrintable(neu.ausgabe));
    // Same path again: exit code 1 and the refusal on standard error.
    const Lauf nochmal = starte(programm, {QStringLiteral("--sqlite"), pfad});
    QCOMPARE(nochmal.code, 1);
    QVERIFY2(nochmal.fehler.contains(QStringLiteral("existiert bereits")), qPrintable(nochmal.fehler));
    // With --ueberschreiben the existing file is replaced and the run succeeds.
    QCOMPARE(starte(programm, {QStringLiteral("--sqlite"), pfad, QStringLiteral("--ueberschreiben")}).code, 0);
    // neither engine named (without any argument the window opens instead)
    QCOMPARE(starte(programm, {QStringLiteral("--ueberschreiben")}).code, 2);

    // The PostgreSQL part runs only with a server; the SQLite checks above already count.
    if (!pg_verfuegbar()) return;
    const QString geheim = QStringLiteral("Geh31m-Wort-xyz");
    const QString db = eindeutig(QStringLiteral("kvt_cli"));
    const QString login = eindeutig(QStringLiteral("kvt_clilogin"));
    m_pg_datenbanken << db;
    m_pg_rollen << login;
    // Both passwords go through the KV_ADMIN_PW and KV_LOGIN_PW environment variables, not as
    // arguments, and stdin stays empty.
    const Lauf pg = starte(programm,
                           {QStringLiteral("--postgres"), QStringLiteral("--host"), qEnvironmentVariable("PGHOST"),
                            QStringLiteral("--port"), QString::number(pg_port()), QStringLiteral("--db"), db,
                            QStringLiteral("--admin"), qEnvironmentVariable("PGUSER"), QStringLiteral("--login"), login},
                           {}, {{QStringLiteral("KV_ADMIN_PW"), qEnvironmentVariable("PGPASSWORD")},
                                {QStringLiteral("KV_LOGIN_PW"), geheim}});
    QCOMPARE(pg.code, 0);
    QVERIFY2(pg.ausgabe.contains(QStringLiteral("Datenbank-Version: 5.4.4.0\n")), qPrintable(pg.ausgabe + pg.fehler));
    // The login password must appear in neither output stream.
    QVERIFY(!pg.ausgabe.contains(geheim));
    QVERIFY(!pg.fehler.contains(geheim));
}

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstDatenbankErstellen)
#include "tst_datenbank_erstellen.moc"
