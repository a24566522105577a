#pragma once
// Start numbers for the many participants one import writes into a
// competition inside one transaction: the largest number plus one is read
// once and then counted on. When another workstation took a number in the
// meantime (PostgreSQL; SQLite lets no other writer in during the
// transaction), the largest number is read again and the insert repeated.

#include "core/sql.h"
#include "core/tdm.h"

#include <functional>

class Startnummern {
public:
    Startnummern(Tdm& dm, int wknr) : m_dm(dm), m_wknr(wknr) {}

    // Inserts with the next start number; returns it, 0 on failure (the
    // reason in dm.letzter_fehler()).
    int einfuegen(const std::function<Sql(int stnr)>& insert);

private:
    bool naechste_lesen();

    Tdm& m_dm;
    int m_wknr;
    int m_naechste = 0;
};

// Lookups that cannot change during one import, asked once each.
class Abfragepuffer {
public:
    explicit Abfragepuffer(Tdm& dm) : m_dm(dm) {}
    Tdm& dm() { return m_dm; }
    // The first column of the rows, at most `hoechstens`; an empty list also
    // when the query fails (then not kept).
    QStringList werte(const Sql& sql, int hoechstens = 2);

private:
    Tdm& m_dm;
    QHash<QString, QStringList> m_puffer;
};
