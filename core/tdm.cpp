/*
 * Implements the data module's connection handling and the basic services built on it. Each Tdm
 * registers its own uniquely named Qt connection. oeffnen builds that connection from m_daten,
 * einrichten opens it and sets it up for its engine, and trennen removes it and clears all
 * transaction and lock state. Every statement passes through ausfuehren, which checks the
 * statement's validity, the connection and the text widths, binds the values and records how a
 * failure counts. abfrage adds one retry on a renewed connection, Execute_SQL wraps a lone
 * statement in its own transaction, and the lookup services build on abfrage.
 */
#include "core/tdm.h"

#include "core/einstellungen.h"
#include "core/meldungen.h"
#include "core/hilfen.h"
#include "core/sqlite_funktionen.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

namespace {

// Shared by all Tdm objects; the atomic increment gives each one a distinct connection name, even
// when they are made on different threads.
QAtomicInt verbindungszaehler;

bool ist_bezeichner(const QString& name)
{
    // Table and column names are put into the SQL text by get_lfdn rather than bound, so only
    // plain identifiers are let through.
    static const QRegularExpression muster(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return muster.match(name).hasMatch();
}

// SQLite writes into the file and, for its journal, beside it: either
// refused is said in plain words rather than as a failure of the first write.
QString sqlite_schreibschutz(const QString& datei)
{
    const QFileInfo info(datei);
    // The file is checked first, then its folder, because SQLite also needs to write its journal
    // beside the file; the first refusal found is the one reported.
    if (::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0)
        return QStringLiteral("Die Datenbankdatei ist schreibgeschützt: ") + info.absoluteFilePath();
    if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) != 0)
        return QStringLiteral("Der Ordner der Datenbankdatei ist schreibgeschützt: ") + info.absolutePath();
    return QString();
}

} // namespace

Verbindungsdaten Verbindungsdaten::aus_einstellungen()
{
    const QString abschnitt = QStringLiteral("database");
    Verbindungsdaten d;
    // An explicit db_typ decides; without one, a db_server entry means PostgreSQL and no server
    // means SQLite.
    const QString typ = ini_lesen(abschnitt, QStringLiteral("db_typ")).toLower();
    const QString server = ini_lesen(abschnitt, QStringLiteral("db_server"));
    if (typ == QLatin1String("postgres") || typ == QLatin1String("postgresql"))
        d.typ = Dialekt::PostgreSQL;
    else if (typ == QLatin1String("sqlite"))
        d.typ = Dialekt::SQLite;
    else
        d.typ = server.isEmpty() ? Dialekt::SQLite : Dialekt::PostgreSQL;

    d.datei = ini_lesen(abschnitt, QStringLiteral("db_file"));
    d.user = ini_lesen(abschnitt, QStringLiteral("db_user"));
    d.passwort = ini_lesen(abschnitt, QStringLiteral("db_pw"));
    // An empty or blank password in the settings is replaced by the one passwort_fuer gives for
    // the user.
    if (rtrim(d.passwort).isEmpty())
        d.passwort = passwort_fuer(d.user, QString());
    d.arbeitsplatz = ini_lesen(abschnitt, QStringLiteral("arbeitsplatz"));
    d.fristen = Verbindungsfristen::aus_einstellungen();

    if (d.typ == Dialekt::PostgreSQL) {
        // "host:5433" gives host "host" and port 5433; a colon at position 0, as in ":5433", keeps
        // the whole text as the host and the default port 5432.
        const qsizetype doppelpunkt = server.lastIndexOf(QLatin1Char(':'));
        d.server = doppelpunkt > 0 ? server.left(doppelpunkt) : server;
        if (doppelpunkt > 0)
            d.port = server.mid(doppelpunkt + 1).toInt();
        if (d.datei.isEmpty())
            d.datei = QStringLiteral("korvalis5");
    } else {
        const QFileInfo ini(ini_datei());
        // Without a file name and without a settings file, the database lies in the user's data
        // location; otherwise a relative name such as "daten.db" is taken from the settings file's
        // folder.
        if (d.datei.isEmpty() && !ini.exists()) {
            d.datei = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                          .filePath(QStringLiteral("korvalis/korvalis5.db"));
        } else {
            if (d.datei.isEmpty())
                d.datei = QStringLiteral("korvalis5.db");
            if (QFileInfo(d.datei).isRelative())
                d.datei = ini.absoluteDir().filePath(d.datei);
        }
    }
    return d;
}

Tdm::Tdm(const Laufzeitwerte& werte)
    : m_werte(werte)
    , m_name(QStringLiteral("kv_verbindung_%1").arg(verbindungszaehler.fetchAndAddRelaxed(1)))
{
    m_uhr.start();
}

Tdm::~Tdm()
{
    trennen();
}

// Fetches the connection without opening it; once trennen has removed the name, the object is
// invalid.
QSqlDatabase Tdm::db() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Tdm::verbunden() const
{
    // contains is checked first, so that a name already removed by trennen is never looked up.
    return QSqlDatabase::contains(m_name) && db().isOpen();
}

bool Tdm::verbinden(const Verbindungsdaten& daten)
{
    // Dropping the old connection first frees the name for addDatabase and starts transaction and
    // lock state empty.
    trennen();
    m_daten = daten;
    return oeffnen();
}

bool Tdm::oeffnen()
{
    m_fehler.clear();
    if (m_daten.typ == Dialekt::SQLite) {
        // Opening a missing file would silently create an empty database.
        if (!QFileInfo::exists(m_daten.datei)) {
            m_fehler = QStringLiteral("Datenbankdatei nicht gefunden: ") + m_daten.datei;
            return false;
        }
        if (const QString schutz = sqlite_schreibschutz(m_daten.datei); !schutz.isEmpty()) {
            m_fehler = schutz;
            return false;
        }
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        d.setDatabaseName(m_daten.datei);
    } else {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        d.setHostName(m_daten.server);
        d.setPort(m_daten.port);
        d.setDatabaseName(m_daten.datei);
        d.setUserName(m_daten.user);
        d.setPassword(m_daten.passwort);
        const QString platz = m_daten.arbeitsplatz.trimmed().isEmpty() ? rechnername() : m_daten.arbeitsplatz;
        d.setConnectOptions(
            pg_verbindungsoptionen(m_daten.fristen, anwendungsname(platz, QCoreApplication::applicationName())));
    }
    return einrichten();
}

bool Tdm::einrichten()
{
    QSqlDatabase d = db();
    if (!d.open()) {
        m_fehler = d.lastError().text();
        return false;
    }
    if (m_daten.typ == Dialekt::PostgreSQL) {
        // the session's server process, to ask after a lost COMMIT
        QSqlQuery q(d);
        // 0 when the query fails, so that no session is known.
        m_sitzung = q.exec(QStringLiteral("select pg_backend_pid()")) && q.next() ? q.value(0).toLongLong() : 0;
        return true;
    }
    // A waiting writer looks for the lock for up to 10000 ms before SQLite reports the database as
    // busy.
    if (!sqlite_funktionen_registrieren(d) || !sqlite_warten_einrichten(d, 10000)) {
        m_fehler = QStringLiteral("SQLite-Funktionen konnten nicht registriert werden");
        return false;
    }
    QSqlQuery q(d);
    q.exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    return true;
}

void Tdm::trennen()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase d = QSqlDatabase::database(m_name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_textpruefung.vergessen();
    m_tiefe = 0;
    m_abgebrochen = false;
    m_klassensperren.clear();
    m_wettkampfsperren.clear();
}

bool Tdm::reconnect()
{
    trennen();
    // A short pause before the connection is opened again.
    QThread::msleep(100);
    return oeffnen();
}

Version Tdm::pruefe_version()
{
    Version v;
    auto q = abfrage(Sql("select TPWERT, TPKEY from tabpos where TPTAB = 'DB-VER'"));
    if (!q)
        return v;
    // All rows are counted, so that no version row or several of them give the default status
    // NichtLesbar; TPWERT 5440.0 rounds to 5440.
    int zeilen = 0;
    while (q->next()) {
        ++zeilen;
        v.nummer = qRound(q->value(0).toDouble());
        v.text = q->value(1).toString();
    }
    if (zeilen != 1)
        return Version{};
    v.status = v.nummer == db_version ? VersionsStatus::Ok
             : v.nummer < db_version  ? VersionsStatus::Aelter
                                      : VersionsStatus::Neuer;
    return v;
}

bool Tdm::ausfuehren(QSqlQuery& q, const Sql& sql)
{
    // gueltig is false when a value could not be formatted for its type; such a statement never
    // reaches the database.
    if (!sql.gueltig) {
        m_fehler = QStringLiteral("Ungültiger Wert in der Anweisung");
        return false;
    }
    if (!verbunden()) {
        m_fehler = QStringLiteral("Keine Verbindung zur Datenbank");
        m_stoerung = Fehlerart::Verbindung;
        return false;
    }
    // statements without values (transaction control) keep the reason of
    // the refusal they follow
    if (!sql.werte.isEmpty()) {
        // Each statement with values is checked against the column widths before it runs, and the
        // reason for a refusal is kept for eingabefehler().
        m_eingabefehler = m_textpruefung.pruefen(db(), m_daten.typ, sql);
        if (!m_eingabefehler.isEmpty()) {
            m_fehler = m_eingabefehler;
            return false;
        }
    }
    ++m_anweisungen;
    // Statements without values run directly: PostgreSQL cannot prepare
    // transaction control such as BEGIN or SAVEPOINT.
    bool ok = false;
    if (sql.werte.isEmpty()) {
        ok = q.exec(sql.text);
    } else if (q.prepare(sql.text)) {
        // Values are bound in the order of the '?' placeholders in the text.
        for (const QVariant& wert : sql.werte) {
            // A null QString would reach the database as NULL; text columns
            // hold empty texts. NULL is bound only on purpose (QVariant()).
            if (wert.typeId() == QMetaType::QString && wert.toString().isNull())
                q.addBindValue(QStringLiteral(""));
            else
                q.addBindValue(wert);
        }
        ok = q.exec();
    }
    if (!ok) {
        m_fehler = q.lastError().text();
        m_fehlercode = q.lastError().nativeErrorCode().trimmed();
        // The attempt's fault kind is combined through schwerer with this failure's kind, and the
        // transaction logic later reads it.
        m_stoerung = schwerer(m_stoerung, fehlerart(m_daten.typ, q.lastError()));
        // The mark is set only inside a transaction on PostgreSQL; SQLite statements and reads
        // outside a transaction leave it unset.
        if (m_tiefe > 0 && m_daten.typ == Dialekt::PostgreSQL)
            m_pg_abgebrochen = true;
    }
    return ok;
}

bool Tdm::steuern(const char* anweisung)
{
    QSqlQuery q(db());
    return ausfuehren(q, Sql(anweisung));
}

int Tdm::spaltenbreite(const QString& tabelle, const QString& spalte)
{
    // Without a connection, the width is 0.
    const Spaltenbreiten* b = verbunden() ? m_textpruefung.breiten(db(), m_daten.typ) : nullptr;
    return b ? b->breite(tabelle, spalte) : 0;
}

int Tdm::feldbreite(const QString& tabelle, const QString& feldcode)
{
    const Spaltenbreiten* b = verbunden() ? m_textpruefung.breiten(db(), m_daten.typ) : nullptr;
    return b ? b->breite_fuer_feld(tabelle, feldcode) : 0;
}

std::optional<QSqlQuery> Tdm::abfrage(const Sql& sql)
{
    // At depth 0 each read starts a fresh fault record; inside a transaction, the attempt's record
    // keeps what came before.
    if (m_tiefe == 0) {
        m_stoerung = Fehlerart::Keiner;
        m_fehler_gemeldet = false;
    }
    QSqlQuery q(db());
    if (ausfuehren(q, sql))
        return q;
    // a read outside a transaction may simply be asked again on a new connection
    if (m_tiefe == 0 && nach_ausfall_erneuert()) {
        q = QSqlQuery(db());
        if (ausfuehren(q, sql))
            return q;
    }
    return std::nullopt;
}

std::optional<QVariant> Tdm::wert(const Sql& sql)
{
    auto q = abfrage(sql);
    // An empty result gives nullopt, exactly as a failed query does.
    if (!q || !q->next())
        return std::nullopt;
    return q->value(0);
}

int Tdm::anzahl_Saetze(const Sql& sql)
{
    auto q = abfrage(sql);
    if (!q)
        return 0;
    int anzahl = 0;
    while (q->next())
        ++anzahl;
    return anzahl;
}

bool Tdm::Execute_SQL(const Sql& sql, int* geaendert)
{
    // A statement of its own runs as a transaction of its own, so that it is
    // tried again after a deadlock or a lost connection like any other;
    // settings of the connection (SQLite's PRAGMA) cannot run inside one.
    if (m_tiefe == 0 && !sql.text.trimmed().startsWith(QLatin1String("pragma"), Qt::CaseInsensitive))
        return transaktion([&] { return Execute_SQL(sql, geaendert); });
    QSqlQuery q(db());
    if (!ausfuehren(q, sql))
        return false;
    if (geaendert)
        *geaendert = q.numRowsAffected();
    return true;
}

int Tdm::get_lfdn(const QString& tabelle, const QString& spalte, int inkrement, const QString& bereich)
{
    // "*" means no where clause; any other bereich names the column that is compared with the
    // current competition number.
    if (!ist_bezeichner(tabelle) || !ist_bezeichner(spalte) || (bereich != QLatin1String("*") && !ist_bezeichner(bereich)))
        return 0;
    Sql sql(QStringLiteral("select max(%1) as max_wert from %2").arg(spalte, tabelle));
    if (bereich != QLatin1String("*"))
        sql.plus(QStringLiteral(" where %1 = ?").arg(bereich), m_werte.wknr());
    auto q = abfrage(sql);
    if (!q || !q->next())
        return 0;
    // max over no rows is NULL, which converts to 0, so the first key is the increment itself;
    // with max 41 and increment 1 the result is 42.
    return q->value(0).toInt() + inkrement;
}

std::optional<TabSatz> Tdm::lies_tabsatz(const QString& tabelle, const QString& schluessel)
{
    const QString key = rtrim(gross(schluessel));
    const Sql basis(QStringLiteral("select * from tabpos where TPFIRM = '000' and TPTAB = ?"), {tabelle});
    auto lesen = [&](const Sql& bedingung) -> std::optional<QList<QSqlRecord>> {
        auto q = abfrage(basis + bedingung);
        if (!q)
            return std::nullopt;
        QList<QSqlRecord> zeilen;
        // At most two rows are read, which is enough to tell a single match from several.
        while (q->next() && zeilen.size() < 2)
            zeilen.append(q->record());
        return zeilen;
    };
    // A prefix search comes first, so "MU" finds "MUELLER"; if "A" matches both "A" and "AB", the
    // exact search that follows picks "A".
    auto zeilen = lesen(Sql(" and upper(TPKEY) like ? escape '\\'", {like_text(key) + QLatin1Char('%')}));
    if (zeilen && zeilen->size() > 1)
        zeilen = lesen(Sql(" and upper(TPKEY) = ?", {key}));
    // No row or several rows, even after the exact search, give nullopt.
    if (!zeilen || zeilen->size() != 1)
        return std::nullopt;
    const QSqlRecord& r = zeilen->first();
    TabSatz s;
    s.key = r.value(QStringLiteral("TPKEY")).toString();
    s.bez = r.value(QStringLiteral("TPBEZ")).toString();
    s.zus1 = r.value(QStringLiteral("TPZUS1")).toString();
    s.zus2 = r.value(QStringLiteral("TPZUS2")).toString();
    s.zus3 = r.value(QStringLiteral("TPZUS3")).toString();
    s.num1 = r.value(QStringLiteral("TPNUM1")).toInt();
    s.num2 = r.value(QStringLiteral("TPNUM2")).toInt();
    s.wert = r.value(QStringLiteral("TPWERT")).toDouble();
    s.zahl = r.value(QStringLiteral("TPZAHL")).toDouble();
    return s;
}

bool Tdm::get_tabsatz(const QString& tabelle, const QString& schluessel)
{
    // Only tab_bez is cleared on failure; the other tab_ fields keep the values of the last lookup
    // that succeeded.
    tab_bez.clear();
    const auto satz = lies_tabsatz(tabelle, schluessel);
    if (!satz)
        return false;
    tab_key = satz->key;
    tab_bez = satz->bez;
    tab_zus1 = satz->zus1;
    tab_zus2 = satz->zus2;
    tab_zus3 = satz->zus3;
    tab_num1 = satz->num1;
    tab_num2 = satz->num2;
    tab_wert = satz->wert;
    tab_zahl = satz->zahl;
    return true;
}

QString Tdm::get_matchcode(const QString& tabelle)
{
    return matchcode_dialog ? matchcode_dialog(tabelle) : QString();
}

QString Tdm::get_WKName(const QString& nummer)
{
    bool ok = false;
    // The trimmed text must be a whole integer, so "12a" shows 19002.
    const int nr = nummer.trimmed().toInt(&ok);
    if (!ok) {
        meldung(19002);
        return QString();
    }
    auto q = abfrage(Sql("select WKBEZ from wettkampf where WKWKNR = ?", {nr}));
    if (!q) {
        meldung(19002);
        return QString();
    }
    // An unknown competition number gives an empty text without any message.
    return q->next() ? q->value(0).toString() : QString();
}

QString Tdm::get_WKSatz(const QString& nummer)
{
    return get_WKName(nummer);
}

double Tdm::summe(const Sql& sql)
{
    auto q = abfrage(sql);
    if (!q || !q->next())
        return 0;
    // The sum is read from the column named COLUMN1, so the query has to name its result that way;
    // a missing column gives 0.
    return q->record().value(QStringLiteral("COLUMN1")).toDouble();
}

bool Tdm::ist_schluesselkonflikt(const QSqlError& fehler)
{
    const QString code = fehler.nativeErrorCode();
    // The native code decides, or otherwise the message text, so a driver that leaves the code
    // empty is still recognised.
    return code == QLatin1String("23505") || code == QLatin1String("2067")
        || code == QLatin1String("1555") || fehler.text().contains(QLatin1String("UNIQUE constraint"), Qt::CaseInsensitive);
}

Sql Tdm::gewklassen_sql(const Sql& bedingung, const QString& ordnung) const
{
    // The one bound value is the current competition number for the starter count, so any values
    // of `bedingung` must come after it. calcBLKN cuts the run of '=' to the rounded status value,
    // so 3 gives "===". calcOFFN counts the list rows below status 5 as text, and gives an empty
    // text when there are none.
    Sql sql(QStringLiteral(
        "select g.GKAKID || g.GKGEWK as PKEY, g.*, "
        "(select count(*) from starter s where s.STWKNR = ? and s.STAKID = g.GKAKID and s.STGEWK = g.GKGEWK) as calcANZA, "
        "coalesce(st.TPBEZ, 'unbekannt') as calcSTTX, "
        "coalesce(cast(round(st.TPWERT) as integer), 0) as calcSTBA, "
        "coalesce(substr('====================', 1, cast(round(st.TPWERT) as integer)), '') as calcBLKN, "
        "(select case when count(*) > 0 then cast(count(*) as varchar(5)) else '' end from wk_liste w "
        " where w.WLWKNR = g.GKWKNR and w.WLAKID = g.GKAKID and w.WLGEWK = g.GKGEWK and w.WLSTAT < 5) as calcOFFN "
        "from gew_klassen g left join tabpos st on st.TPFIRM = '000' and st.TPTAB = 'Status' "
        "and st.TPKEY = cast(g.GKSTAT as varchar(20))"),
        {m_werte.wknr()});
    // A blank condition adds no where clause.
    if (!bedingung.text.trimmed().isEmpty()) {
        sql += QStringLiteral(" where ");
        sql += bedingung;
    }
    if (!ordnung.isEmpty())
        sql += QStringLiteral(" order by ") + ordnung;
    return sql;
}
