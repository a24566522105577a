/*
 * Assigns start numbers to the participants an import inserts into one competition, and caches the
 * results of lookups during an import. Startnummern reads the highest number once, then counts up
 * after each successful insert, and re-reads only when an insert fails.
 */
#include "exchange/startnummern.h"

bool Startnummern::naechste_lesen()
{
    const auto hoechste = m_dm.wert(Sql("select max(STSTNR) from starter where STWKNR = ?", {m_wknr}));
    if (!hoechste)
        return false;
    m_naechste = hoechste->toInt() + 1;
    return true;
}

int Startnummern::einfuegen(const std::function<Sql(int)>& insert)
{
    if (m_naechste <= 0 && !naechste_lesen())
        return 0;
    // On PostgreSQL a failed statement aborts the whole open transaction, so each attempt runs
    // inside a savepoint that can be rolled back alone. Without a transaction there is nothing to
    // protect, and no savepoint is set.
    const bool sicherung = m_dm.dialekt() == Dialekt::PostgreSQL && m_dm.in_transaktion();
    for (int versuch = 0; versuch < 20; ++versuch) {
        const int nummer = m_naechste;
        if (sicherung && !m_dm.Execute_SQL(Sql("SAVEPOINT kv_startnr")))
            return 0;
        if (m_dm.Execute_SQL(insert(nummer))) {
            if (sicherung)
                m_dm.Execute_SQL(Sql("RELEASE SAVEPOINT kv_startnr"));
            ++m_naechste;
            return nummer;
        }
        // Example: number 15 fails because another station took it; the re-read maximum is 15, so
        // the next try uses 16. If the failure had another cause, the maximum stays at 14, the
        // next number would be 15 again, and the loop gives up.
        if (sicherung)
            m_dm.Execute_SQL(Sql("ROLLBACK TO SAVEPOINT kv_startnr"));
        // only a number taken in the meantime is worth another try
        if (!naechste_lesen() || m_naechste <= nummer) {
            // Resetting to 0 makes the next call read the maximum again instead of reusing a
            // number that failed.
            m_naechste = 0;
            return 0;
        }
    }
    return 0;
}

QStringList Abfragepuffer::werte(const Sql& sql, int hoechstens)
{
    // The key is the SQL text plus each bound value and the row limit, joined by control
    // characters, so the same text with other values or another limit is a separate entry.
    QString schluessel = sql.text;
    for (const QVariant& v : sql.werte)
        schluessel += QChar(0x1f) + v.toString();
    schluessel += QChar(0x1e) + QString::number(hoechstens);
    const auto gefunden = m_puffer.constFind(schluessel);
    if (gefunden != m_puffer.constEnd())
        return *gefunden;
    QStringList ergebnis;
    auto q = m_dm.abfrage(sql);
    if (!q)
        return ergebnis;
    // Only the first `hoechstens` rows are read: with the default of 2 a caller can tell no match,
    // one match and several matches apart without fetching every row.
    while (q->next() && ergebnis.size() < hoechstens)
        ergebnis.append(q->value(0).toString());
    m_puffer.insert(schluessel, ergebnis);
    return ergebnis;
}
