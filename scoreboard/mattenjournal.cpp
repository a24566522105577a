/*
 * Keeps a per-mat SQLite file with two tables: kampf holds fights keyed by competition, class and
 * list position, and ereignis holds each fight's numbered events. Each instance opens its own
 * named Qt connection and closes and removes it on destruction. Writes touching several rows run
 * in one transaction and are committed or rolled back together through abschliessen; single-row
 * updates run on their own. A fight row goes from stand 0 (held) through 1 (running) to 2
 * (decided) and leaves with erledigt or nur_ergebnisse_behalten. The readers turn rows back into
 * Journalkampf and Journalereignis.
 */
#include "scoreboard/mattenjournal.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Qt identifies connections by name, so the counter gives each journal its own name, such as
// kv_journal_0, then kv_journal_1, even across threads.
QAtomicInt zaehler;

// A private file of this machine, not the shared database: it makes its own tables.
const char* const tabellen[] = {
    "create table if not exists kampf ("
    " wknr integer not null, akid text not null, gewk text not null, lpos integer not null,"
    " ltyp text not null default '', ktxt text not null default '', blau integer not null default 0,"
    " weis integer not null default 0, name_b text not null default '', verein_b text not null default '',"
    " name_w text not null default '', verein_w text not null default '', regeln text not null default '',"
    " sort integer not null default 0, stand integer not null default 0, instanz text not null default '',"
    " blau_siegt integer not null default 0, wertung text not null default '', zeit text not null default '',"
    " bemerkung text not null default '', seit integer not null default 0,"
    " primary key (wknr, akid, gewk, lpos))",
    "create table if not exists ereignis ("
    " wknr integer not null, akid text not null, gewk text not null, lpos integer not null,"
    " lfdn integer not null, ms integer not null, taste text not null default '',"
    " protokoll text not null default '', zugestellt integer not null default 0,"
    " primary key (wknr, akid, gewk, lpos, lfdn))",
};

// The fight's key in the order the where clauses below bind it: wknr, akid, gewk, lpos.
QVariantList schluessel(int wknr, const Kampfdaten& k)
{
    return {wknr, k.akid, k.gewk, k.lpos};
}

// Protocol rows are stored as a compact JSON array of objects with the keys wert, was and
// sekunden; protokoll_aus reads them back.
QString protokoll_text(const QList<Protokolleintrag>& p)
{
    QJsonArray a;
    for (const Protokolleintrag& e : p)
        a.append(QJsonObject{{QStringLiteral("wert"), e.wert}, {QStringLiteral("was"), e.was},
                             {QStringLiteral("sekunden"), e.sekunden}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QList<Protokolleintrag> protokoll_aus(const QString& text)
{
    QList<Protokolleintrag> p;
    // Text that does not parse gives an empty array and so no rows; a missing key reads as 0 or as
    // an empty string.
    for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        p.append({o.value(QStringLiteral("wert")).toInt(), o.value(QStringLiteral("was")).toString(),
                  o.value(QStringLiteral("sekunden")).toInt()});
    }
    return p;
}

Journalkampf kampf_aus(const QSqlRecord& r)
{
    Journalkampf j;
    const auto t = [&](const char* feld) { return r.value(QString::fromLatin1(feld)).toString(); };
    const auto z = [&](const char* feld) { return r.value(QString::fromLatin1(feld)).toInt(); };
    j.daten.akid = t("akid");
    j.daten.gewk = t("gewk");
    j.daten.lpos = z("lpos");
    j.daten.ltyp = t("ltyp");
    j.daten.ktxt = t("ktxt");
    j.daten.blau = z("blau");
    j.daten.weis = z("weis");
    j.daten.name_b = t("name_b");
    j.daten.verein_b = t("verein_b");
    j.daten.name_w = t("name_w");
    j.daten.verein_w = t("verein_w");
    // Rules text that regeln_aus_json cannot read falls back to default Regeln.
    j.regeln = regeln_aus_json(t("regeln")).value_or(Regeln{});
    j.sort = z("sort");
    j.stand = Journalstand(z("stand"));
    j.instanz = t("instanz");
    j.blau_siegt = z("blau_siegt") != 0;
    j.wertung = t("wertung");
    j.zeit = t("zeit");
    j.bemerkung = t("bemerkung");
    return j;
}

} // namespace

Mattenjournal::Mattenjournal(const QString& datei)
    : m_datei(datei)
    , m_name(QStringLiteral("kv_journal_%1").arg(zaehler.fetchAndAddRelaxed(1)))
{
    // On the first start the folder may not exist yet.
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(datei);
    // While another connection holds a lock, a statement waits up to 5000 ms before it fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // On failure m_ok stays false, and ok() reports it.
    if (!db.open())
        return;
    QSqlQuery q(db);
    // survives a killed process and a power cut: every event is on disk before the display shows it
    m_ok = q.exec(QStringLiteral("pragma journal_mode = wal")) && q.exec(QStringLiteral("pragma synchronous = full"));
    // Once one statement has failed, the && skips the remaining ones and m_ok stays false.
    for (const char* t : tabellen)
        m_ok = m_ok && q.exec(QString::fromLatin1(t));
    // The file is left readable and writable by its owner only.
    QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Mattenjournal::~Mattenjournal()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QString Mattenjournal::datei_der_matte(const QString& matte)
{
    // Percent-encoding turns '/', spaces and other special characters into %XX, so a mat name
    // stays a single file name: "Matte 1" becomes "Matte%201". An encoded name longer than 120
    // characters is replaced by the 64-character hex SHA-256 of the name.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(matte));
    if (name.size() > 120)
        name = QString::fromLatin1(QCryptographicHash::hash(matte.toUtf8(), QCryptographicHash::Sha256).toHex());
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("korvalis/matten/matte_") + name + QStringLiteral(".journal"));
}

namespace {

bool ausfuehren(const QString& verbindung, const QString& text, const QVariantList& werte,
                QList<QSqlRecord>* zeilen = nullptr)
{
    // false: the connection the constructor opened is used as it is and is not reopened here.
    QSqlQuery q(QSqlDatabase::database(verbindung, false));
    if (!q.prepare(text))
        return false;
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec())
        return false;
    // Without a zeilen list the result rows are not read.
    while (zeilen && q.next())
        zeilen->append(q.record());
    return true;
}

// Commits what went well, else leaves the file as it was.
bool abschliessen(QSqlDatabase& db, bool ok)
{
    if (ok)
        return db.commit();
    // The rollback's own result is not checked; the caller gets false either way.
    db.rollback();
    return false;
}

// The fight and its events go (inside the caller's transaction).
bool kampf_entfernen(const QString& verbindung, int wknr, const Kampfdaten& k)
{
    // Events go before their fight row. Both deletes run in the caller's transaction, so a failure
    // keeps both.
    return ausfuehren(verbindung, QStringLiteral("delete from ereignis where wknr = ? and akid = ? and gewk = ? and lpos = ?"),
                      schluessel(wknr, k))
        && ausfuehren(verbindung, QStringLiteral("delete from kampf where wknr = ? and akid = ? and gewk = ? and lpos = ?"),
                      schluessel(wknr, k));
}

} // namespace

bool Mattenjournal::vorrat_setzen(int wknr, const QString& instanz, const QList<Journalkampf>& vorrat)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return false;
    // Only this board's held rows are replaced. "insert or ignore" leaves an existing row with the
    // same key untouched, such as a running or decided fight or another board's row.
    bool ok = ausfuehren(m_name, QStringLiteral("delete from kampf where wknr = ? and stand = 0 and instanz = ?"),
                         {wknr, instanz});
    for (const Journalkampf& j : vorrat) {
        const Kampfdaten& d = j.daten;
        // After the first failed insert the rest are skipped, and abschliessen rolls the whole
        // replacement back.
        ok = ok
            && ausfuehren(m_name,
                          QStringLiteral("insert or ignore into kampf (wknr, akid, gewk, lpos, ltyp, ktxt, blau, weis, "
                                         "name_b, verein_b, name_w, verein_w, regeln, sort, stand, instanz) "
                                         "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                          {wknr, d.akid, d.gewk, d.lpos, d.ltyp, d.ktxt, d.blau, d.weis, d.name_b, d.verein_b, d.name_w,
                           d.verein_w, regeln_json(j.regeln), j.sort, instanz});
    }
    return abschliessen(db, ok);
}

bool Mattenjournal::laeuft(int wknr, const QString& instanz, const Kampfdaten& d, const Regeln& r, int sort)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return false;
    // a fight taken anew starts without events of an earlier bout
    const bool ok
        = kampf_entfernen(m_name, wknr, d)
       && ausfuehren(m_name,
                     QStringLiteral("insert into kampf (wknr, akid, gewk, lpos, ltyp, ktxt, blau, weis, name_b, verein_b, "
                                    "name_w, verein_w, regeln, sort, stand, instanz, seit) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
                                    "(select coalesce(max(seit), 0) + 1 from kampf))"),
                     {wknr, d.akid, d.gewk, d.lpos, d.ltyp, d.ktxt, d.blau, d.weis, d.name_b, d.verein_b, d.name_w,
                      d.verein_w, regeln_json(r), sort, instanz});
    return abschliessen(db, ok);
}

bool Mattenjournal::ereignis(int wknr, const Kampfdaten& k, const Journalereignis& e)
{
    QVariantList werte = schluessel(wknr, k);
    // lfdn numbers the events within the fight; "insert or replace" overwrites an event that was
    // written again with the same number.
    werte << e.lfdn << e.ereignis.ms << e.ereignis.schluessel() << protokoll_text(e.protokoll) << (e.zugestellt ? 1 : 0);
    return ausfuehren(m_name,
                      QStringLiteral("insert or replace into ereignis (wknr, akid, gewk, lpos, lfdn, ms, taste, protokoll, "
                                     "zugestellt) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      werte);
}

bool Mattenjournal::zugestellt(int wknr, const Kampfdaten& k, int lfdn)
{
    // lfdn comes first to match the placeholder order of the statement.
    QVariantList werte{lfdn};
    werte << schluessel(wknr, k);
    return ausfuehren(m_name,
                      QStringLiteral("update ereignis set zugestellt = 1 where lfdn = ? and wknr = ? and akid = ? "
                                     "and gewk = ? and lpos = ?"),
                      werte);
}

bool Mattenjournal::entschieden(int wknr, const Kampfdaten& k, bool blau_siegt, const QString& wertung,
                                const QString& zeit, const QString& bemerkung)
{
    // Without a matching row the update changes nothing and still reports success.
    QVariantList werte{blau_siegt ? 1 : 0, wertung, zeit, bemerkung};
    werte << schluessel(wknr, k);
    return ausfuehren(m_name,
                      QStringLiteral("update kampf set stand = 2, blau_siegt = ?, wertung = ?, zeit = ?, bemerkung = ? "
                                     "where wknr = ? and akid = ? and gewk = ? and lpos = ?"),
                      werte);
}

bool Mattenjournal::erledigt(int wknr, const Kampfdaten& k)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return false;
    // The transaction makes the deletion of the events and the fight one step.
    return abschliessen(db, kampf_entfernen(m_name, wknr, k));
}

bool Mattenjournal::nur_ergebnisse_behalten(int wknr)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        return false;
    // Every event whose fight is not decided goes, and so does every event with no fight row; the
    // decided fights keep their rows and events.
    const bool ok = ausfuehren(m_name,
                               QStringLiteral("delete from ereignis where wknr = ? and not exists (select 1 from kampf k "
                                              "where k.wknr = ereignis.wknr and k.akid = ereignis.akid "
                                              "and k.gewk = ereignis.gewk and k.lpos = ereignis.lpos and k.stand = 2)"),
                               {wknr})
                 && ausfuehren(m_name, QStringLiteral("delete from kampf where wknr = ? and stand <> 2"), {wknr});
    return abschliessen(db, ok);
}

bool Mattenjournal::instanz_setzen(int wknr, const Kampfdaten& k, const QString& instanz)
{
    QVariantList werte{instanz};
    werte << schluessel(wknr, k);
    return ausfuehren(m_name,
                      QStringLiteral("update kampf set instanz = ? where wknr = ? and akid = ? and gewk = ? and lpos = ?"),
                      werte);
}

QList<Journalkampf> Mattenjournal::kaempfe(int wknr)
{
    QList<QSqlRecord> zeilen;
    // A failed query gives an empty list, the same as an empty journal.
    ausfuehren(m_name,
               QStringLiteral("select * from kampf where wknr = ? order by case stand when 2 then 0 when 1 then 1 else 2 end, "
                              "seit, sort, lpos"),
               {wknr}, &zeilen);
    QList<Journalkampf> liste;
    for (const QSqlRecord& r : std::as_const(zeilen))
        liste.append(kampf_aus(r));
    return liste;
}

QList<Journalereignis> Mattenjournal::ereignisse(int wknr, const Kampfdaten& k)
{
    QList<QSqlRecord> zeilen;
    ausfuehren(m_name,
               QStringLiteral("select lfdn, ms, taste, protokoll, zugestellt from ereignis where wknr = ? and akid = ? "
                              "and gewk = ? and lpos = ? order by lfdn"),
               schluessel(wknr, k), &zeilen);
    QList<Journalereignis> liste;
    for (const QSqlRecord& r : std::as_const(zeilen)) {
        // Rows that Ereignis::aus cannot turn back into an event are left out.
        const auto e = Ereignis::aus(r.value(1).toLongLong(), r.value(2).toString());
        if (e)
            liste.append({r.value(0).toInt(), *e, protokoll_aus(r.value(3).toString()), r.value(4).toInt() != 0});
    }
    return liste;
}

std::optional<Journalkampf> Mattenjournal::naechster_vorrat(int wknr)
{
    QList<QSqlRecord> zeilen;
    // The held fight with the lowest sort, and on a tie the lowest list position.
    ausfuehren(m_name, QStringLiteral("select * from kampf where wknr = ? and stand = 0 order by sort, lpos limit 1"), {wknr},
               &zeilen);
    if (zeilen.isEmpty())
        return std::nullopt;
    return kampf_aus(zeilen.first());
}
