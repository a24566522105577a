// The transactions of the data module: one attempt after another until one
// commits or a failure is final, the locks that serialise the workstations,
// the keys made as largest plus one, and the messages held back meanwhile.

#include "core/meldungen.h"
#include "core/tdm.h"

#include <QRandomGenerator>
#include <QThread>

namespace {

constexpr int hoechstens_versuche = 5;

// Key spaces of the advisory locks taken as two integers.
constexpr int raum_wettkampf = 1;

// A stable hash (the same on every workstation) for lock keys.
quint64 fnv(const QString& text)
{
    quint64 h = 1469598103934665603ULL;
    for (char c : text.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// A 63-bit key for the lock of one weight class.
qint64 klassenschluessel(int wknr, const QString& akid, const QString& gewk)
{
    return qint64(fnv(QString::number(wknr) + QLatin1Char('|') + akid + QLatin1Char('|') + gewk) & 0x7fffffffffffffffULL);
}

// Key space of the numbers of one column (above the fixed spaces).
int raum_nummern(const QString& tabelle, const QString& spalte)
{
    return int(fnv(tabelle.toLower() + QLatin1Char('.') + spalte.toLower()) & 0x3fffffff) | 0x40000000;
}

} // namespace

bool Tdm::transaktion(const std::function<bool()>& arbeit)
{
    if (m_tiefe > 0) {
        ++m_tiefe;
        const bool ok = arbeit();
        --m_tiefe;
        if (!ok)
            m_abgebrochen = true;
        return ok;
    }
    m_fehler_gemeldet = false;
    for (int nummer = 1;; ++nummer) {
        Meldungsaufschub aufschub;
        if (versuch(arbeit)) {
            aufschub.alle_zeigen();
            return true;
        }
        const Fehlerart stoerung = m_stoerung;
        if (stoerung == Fehlerart::Wiederholbar) {
            // a lock waited for in vain is waited for until a silent
            // holder's transaction has been ended by the server
            const int versuche = m_belegt ? m_daten.fristen.sperrversuche(hoechstens_versuche) : hoechstens_versuche;
            aufschub.verwerfen();
            if (nummer < versuche) {
                vor_neuem_versuch(nummer);
                continue;
            }
            belegt_melden();
            m_fehler_gemeldet = true;
            return false;
        }
        if (stoerung == Fehlerart::Verbindung && verbindung_verloren()) {
            bool gesendet = m_commit_gesendet;
            const bool neu = wiederverbinden();
            if (neu && gesendet) {
                const Commitausgang ausgang = commit_ausgang();
                if (ausgang == Commitausgang::Angekommen) {
                    aufschub.alle_zeigen();
                    return true;
                }
                // nothing of it was written: the same as a COMMIT never sent
                gesendet = ausgang != Commitausgang::Verworfen;
            }
            aufschub.verwerfen();
            if (neu && !gesendet && nummer < hoechstens_versuche)
                continue;
            // after a commit was sent and its fate cannot be asked, nobody
            // can say whether it arrived
            meldung(gesendet ? 19912 : 19911);
            m_fehler_gemeldet = true;
            return false;
        }
        if (stoerung == Fehlerart::Schreibschutz) {
            aufschub.verwerfen();
            meldung(19913);
            m_fehler_gemeldet = true;
            return false;
        }
        m_fehler_gemeldet = aufschub.ersten_fehler_zeigen();
        return false;
    }
}

bool Tdm::versuch(const std::function<bool()>& arbeit)
{
    m_stoerung = Fehlerart::Keiner;
    m_pg_abgebrochen = false;
    m_commit_gesendet = false;
    m_xid = 0;
    m_belegt.reset();
    m_klassensperren.clear();
    m_wettkampfsperren.clear();
    const bool sqlite = m_daten.typ == Dialekt::SQLite;
    if (sqlite) {
        if (const int pause = m_schreibtakt.vor_schreiben(m_uhr.elapsed()))
            QThread::msleep(quint32(pause));
    }
    // SQLite takes the write lock at once, so that two writers never meet
    // half-way; PostgreSQL serialises through advisory locks.
    if (!steuern(sqlite ? "BEGIN IMMEDIATE" : "BEGIN"))
        return false;
    const qint64 begonnen = m_uhr.elapsed();
    m_tiefe = 1;
    m_abgebrochen = false;
    bool ok = arbeit();
    m_tiefe = 0;
    // PostgreSQL turns the commit of a transaction with a failed statement
    // into a rollback without an error: such a transaction did not succeed.
    ok = ok && !m_abgebrochen && !m_pg_abgebrochen;
    m_abgebrochen = false;
    m_klassensperren.clear();
    m_wettkampfsperren.clear();
    ok = commit(ok);
    if (sqlite)
        m_schreibtakt.gehalten(begonnen, m_uhr.elapsed());
    return ok;
}

bool Tdm::commit(bool ok)
{
    // PostgreSQL: the transaction's number, so that after a COMMIT without
    // an answer the new connection can ask what became of it
    if (ok && m_daten.typ == Dialekt::PostgreSQL) {
        QSqlQuery q(db());
        ok = ausfuehren(q, Sql("select txid_current_if_assigned()")) && q.next();
        m_xid = ok ? q.value(0).toLongLong() : 0;
        m_xid_sitzung = m_sitzung;
    }
    if (ok) {
        m_commit_gesendet = true;
        if (steuern("COMMIT"))
            return true;
    }
    const QString fehler = m_fehler;
    steuern("ROLLBACK");
    m_fehler = fehler;
    return false;
}

Tdm::Commitausgang Tdm::commit_ausgang()
{
    if (m_daten.typ != Dialekt::PostgreSQL)
        return Commitausgang::Unbekannt;
    // no number: the transaction had written nothing
    if (m_xid == 0)
        return Commitausgang::Verworfen;
    const auto status = [this] {
        QSqlQuery q(db());
        return ausfuehren(q, Sql("select txid_status(?)", {m_xid})) && q.next() ? q.value(0).toString() : QString();
    };
    QString stand = status();
    if (stand == QLatin1String("in progress")) {
        // the old session still holds it (the server has not yet noticed
        // the silence): ended now, so that its fate is settled
        QSqlQuery q(db());
        ausfuehren(q, Sql("select pg_terminate_backend(pid, 5000) from pg_stat_activity "
                          "where pid = ? and backend_xid = cast(? as xid)",
                          {m_xid_sitzung, QString::number(quint64(m_xid) & 0xffffffffULL)}));
        stand = status();
    }
    if (stand == QLatin1String("committed"))
        return Commitausgang::Angekommen;
    return stand == QLatin1String("aborted") ? Commitausgang::Verworfen : Commitausgang::Unbekannt;
}

void Tdm::vor_neuem_versuch(int versuch)
{
    // a short pause of random length, so that the same two do not meet again
    QThread::msleep(quint32(QRandomGenerator::global()->bounded(10, 40) * qMin(versuch, 5)));
}

void Tdm::fehler_melden(int nummer)
{
    if (m_tiefe == 0 && m_fehler_gemeldet)
        return;
    // a text refused before it reached the database says why
    if (m_eingabefehler.isEmpty())
        meldung(nummer);
    else
        zeige_meldung(m_eingabefehler, QStringLiteral("F"));
}

bool Tdm::wettkampf_sperren(int wknr, bool exklusiv)
{
    if (m_daten.typ != Dialekt::PostgreSQL)
        return true;
    const auto gehalten = m_wettkampfsperren.find(wknr);
    if (gehalten != m_wettkampfsperren.end() && (gehalten->second || !exklusiv))
        return true;
    const Sql sperre(exklusiv ? "select pg_advisory_xact_lock(cast(? as integer), cast(? as integer))"
                              : "select pg_advisory_xact_lock_shared(cast(? as integer), cast(? as integer))",
                     {raum_wettkampf, wknr});
    if (!Execute_SQL(sperre)) {
        sperre_vermerken({wknr, QString(), QString(), 0});
        return false;
    }
    m_wettkampfsperren[wknr] = exklusiv;
    return true;
}

bool Tdm::klasse_sperren(int wknr, const QString& akid, const QString& gewk)
{
    // SQLite: the transaction itself holds the one write lock of the file
    const qint64 schluessel = klassenschluessel(wknr, akid, gewk);
    if (m_klassensperren.count(schluessel))
        return true;
    if (m_daten.typ == Dialekt::PostgreSQL) {
        // the competition (shared) before the class; one round trip for both,
        // a select list being evaluated from left to right
        const bool mit_wettkampf = !m_wettkampfsperren.count(wknr);
        const Sql sperre = mit_wettkampf
            ? Sql("select pg_advisory_xact_lock_shared(cast(? as integer), cast(? as integer)), "
                  "pg_advisory_xact_lock(cast(? as bigint))",
                  {raum_wettkampf, wknr, schluessel})
            : Sql("select pg_advisory_xact_lock(cast(? as bigint))", {schluessel});
        if (!Execute_SQL(sperre)) {
            sperre_vermerken({wknr, akid, gewk, schluessel});
            return false;
        }
        if (mit_wettkampf)
            m_wettkampfsperren[wknr] = false;
    }
    m_klassensperren.insert(schluessel);
    if (nach_klassensperre)
        nach_klassensperre(akid, gewk);
    return true;
}

void Tdm::sperre_vermerken(const Sperrziel& ziel)
{
    // 55P03: lock_timeout ran out
    if (m_fehlercode == QLatin1String("55P03"))
        m_belegt = ziel;
}

QStringList Tdm::sperre_halter(qint64 oben, qint64 unten, int art, bool nur_exklusiv)
{
    // An advisory lock shows in pg_locks as classid (upper half of a bigint
    // key, or the first integer), objid (lower half, or the second) and
    // objsubid (1 for a bigint key, 2 for two integers); who holds it is
    // named by the application_name of the session.
    auto q = abfrage(Sql("select distinct a.application_name from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                         "where l.locktype = 'advisory' and l.granted and l.pid <> pg_backend_pid() "
                         "and l.database = (select oid from pg_database where datname = current_database()) "
                         "and cast(l.classid as bigint) = ? and cast(l.objid as bigint) = ? and l.objsubid = ? "
                         "and (l.mode = 'ExclusiveLock' or ? = 0) order by 1",
                         {oben, unten, art, int(nur_exklusiv)}));
    QStringList namen;
    while (q && q->next())
        namen << q->value(0).toString();
    return namen;
}

void Tdm::belegt_melden()
{
    if (!m_belegt || m_daten.typ != Dialekt::PostgreSQL) {
        meldung(19916);
        return;
    }
    const Sperrziel ziel = *m_belegt;
    const auto genannt = [](const QStringList& namen) {
        return namen.isEmpty() ? QStringLiteral("Arbeitsplatz unbekannt") : namen.join(QStringLiteral(", "));
    };
    if (ziel.klasse != 0) {
        const QStringList klasse = sperre_halter(qint64(quint64(ziel.klasse) >> 32), ziel.klasse & 0xffffffffLL, 1, false);
        // a class writer also waits for a draw that holds the whole competition
        const QStringList wettkampf = klasse.isEmpty() ? sperre_halter(raum_wettkampf, ziel.wknr, 2, true) : QStringList();
        if (!wettkampf.isEmpty())
            meldung_eingesetzt(19915, {genannt(wettkampf)});
        else
            meldung_eingesetzt(19914, {ziel.akid + QLatin1Char(' ') + ziel.gewk, genannt(klasse)});
        return;
    }
    meldung_eingesetzt(19915, {genannt(sperre_halter(raum_wettkampf, ziel.wknr, 2, false))});
}

bool Tdm::transaktion_klasse(int wknr, const QString& akid, const QString& gewk, const std::function<bool()>& arbeit)
{
    return transaktion([&] { return klasse_sperren(wknr, akid, gewk) && arbeit(); });
}

bool Tdm::transaktion_wettkampf(int wknr, const std::function<bool()>& arbeit)
{
    return transaktion([&] { return wettkampf_sperren(wknr, true) && arbeit(); });
}

int Tdm::einfuegen_mit_lfdn(const QString& tabelle, const QString& spalte, const QString& bereich,
                            const std::function<Sql(int)>& insert)
{
    int schluessel = 0;
    const bool ok = transaktion([&] {
        schluessel = 0;
        // Workstations that add rows at the same moment take their turns for
        // largest plus one: one number space per column and competition.
        if (m_daten.typ == Dialekt::PostgreSQL
            && !Execute_SQL(Sql("select pg_advisory_xact_lock(cast(? as integer), cast(? as integer))",
                                {raum_nummern(tabelle, spalte), bereich == QLatin1String("*") ? 0 : m_werte.wknr()})))
            return false;
        // a writer that does not take the turn (an import with numbers of its
        // own) may still have taken the number: then the next one is tried
        for (int versuch = 0; versuch < 20; ++versuch) {
            const int kandidat = get_lfdn(tabelle, spalte, 1, bereich);
            if (kandidat <= 0)
                return false;
            const bool abgebrochen = m_pg_abgebrochen;
            if (!Execute_SQL(Sql("SAVEPOINT kv_lfdn")))
                return false;
            QSqlQuery q(db());
            if (ausfuehren(q, insert(kandidat))) {
                Execute_SQL(Sql("RELEASE SAVEPOINT kv_lfdn"));
                schluessel = kandidat;
                return true;
            }
            const QSqlError fehler = q.lastError();
            if (!ist_schluesselkonflikt(fehler))
                return false;
            if (!Execute_SQL(Sql("ROLLBACK TO SAVEPOINT kv_lfdn")))
                return false;
            m_pg_abgebrochen = abgebrochen;
            m_fehler = fehler.text();
        }
        return false;
    });
    return ok ? schluessel : 0;
}
