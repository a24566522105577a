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
        if (stoerung == Fehlerart::Wiederholbar && nummer < hoechstens_versuche) {
            aufschub.verwerfen();
            vor_neuem_versuch(nummer);
            continue;
        }
        if (stoerung == Fehlerart::Verbindung && verbindung_verloren()) {
            aufschub.verwerfen();
            const bool gesendet = m_commit_gesendet;
            if (wiederverbinden() && !gesendet && nummer < hoechstens_versuche)
                continue;
            // after a commit was sent nobody can say whether it arrived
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
    m_klassensperren.clear();
    m_wettkampfsperren.clear();
    // SQLite takes the write lock at once, so that two writers never meet
    // half-way; PostgreSQL serialises through advisory locks.
    if (!steuern(m_daten.typ == Dialekt::SQLite ? "BEGIN IMMEDIATE" : "BEGIN"))
        return false;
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

void Tdm::vor_neuem_versuch(int versuch)
{
    // a short pause of random length, so that the same two do not meet again
    QThread::msleep(quint32(QRandomGenerator::global()->bounded(10, 40) * versuch));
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
    if (!Execute_SQL(sperre))
        return false;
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
        if (!Execute_SQL(sperre))
            return false;
        if (mit_wettkampf)
            m_wettkampfsperren[wknr] = false;
    }
    m_klassensperren.insert(schluessel);
    if (nach_klassensperre)
        nach_klassensperre(akid, gewk);
    return true;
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
