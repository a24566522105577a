// Keeping the connection of the data module: a connection lost (a server
// restart, a network gap) is noticed at the first failing statement, made
// again at once, and the status bar says what is going on. When the
// database cannot be reached the operator is told so in plain words.

#include "core/meldungen.h"
#include "core/tdm.h"

#include <QSqlError>

bool Tdm::verbindung_verloren()
{
    if (!verbunden())
        return true;
    if (m_daten.typ != Dialekt::PostgreSQL)
        return false;
    // a failure without a code may or may not have been the connection: ask
    QSqlQuery probe(db());
    return !probe.exec(QStringLiteral("select 1"));
}

QString verbindungstext(Verbindungslage lage)
{
    switch (lage) {
    case Verbindungslage::Unterbrochen:
        return QStringLiteral("Verbindung zur Datenbank unterbrochen - wird wiederhergestellt ...");
    case Verbindungslage::Wiederhergestellt:
        return QStringLiteral("Verbindung zur Datenbank wiederhergestellt");
    case Verbindungslage::Getrennt:
        break;
    }
    return QStringLiteral("Keine Verbindung zur Datenbank");
}

void Tdm::anzeigen(Verbindungslage lage)
{
    if (verbindungsanzeige)
        verbindungsanzeige(lage);
}

bool Tdm::wiederverbinden()
{
    if (m_tiefe > 0 || !QSqlDatabase::contains(m_name))
        return false;
    if (m_fehlversuch.isValid() && m_fehlversuch.elapsed() < m_pause_ms)
        return false;
    anzeigen(Verbindungslage::Unterbrochen);
    {
        // the same connection object, so that open queries of windows
        // become inactive instead of dangling
        QSqlDatabase d = db();
        d.close();
    }
    if (!einrichten()) {
        m_fehlversuch.start();
        anzeigen(Verbindungslage::Getrennt);
        return false;
    }
    m_fehlversuch.invalidate();
    m_ausfall_gemeldet = false;
    anzeigen(Verbindungslage::Wiederhergestellt);
    return true;
}

bool Tdm::nach_ausfall_erneuert()
{
    if (m_stoerung != Fehlerart::Verbindung || !verbindung_verloren())
        return false;
    const QString fehler = m_fehler;
    if (wiederverbinden())
        return true;
    m_fehler = fehler;
    // said once per outage; every write that fails meanwhile says so itself
    if (!m_ausfall_gemeldet) {
        m_ausfall_gemeldet = true;
        meldung(19910);
    }
    m_fehler_gemeldet = true;
    return false;
}
