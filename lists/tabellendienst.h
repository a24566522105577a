#pragma once
// What the table window needs: the list's table values, whether the table
// may be computed, the rows of a table, the fights of a participant, and
// saving the places (a pool's places then fill the fights after the pools).

#include "lists/pooltabelle.h"

#include <QList>
#include <QString>

#include <memory>

class Tdm;
class Vorlagen;

struct Tabellenkampf {
    QString gegner;    // the other fighter's name
    QString ergebnis;  // "gewonnen", "verloren" or "offen"
    QString wertung;   // score when decided, else a blank
};

class Tabellendienst {
public:
    // wknr 0: the current competition of the data module, read at each call.
    explicit Tabellendienst(Tdm& dm, int wknr = 0);
    ~Tabellendienst();

    // The list's type and table values; `meldung` 3004 without a list, 3008
    // when the list has no table, else 0.
    struct Auswahl {
        int meldung = 0;
        Tabellenkopf kopf;
    };
    Auswahl auswahl(const QString& akid, const QString& gewk);

    // 0 when every table fight is decided and no later fight is; 3009 or 3010.
    int vollstaendigkeit(const QString& akid, const QString& gewk);

    // Rows of the one table (pool 0) or of "Pool A" (1) / "Pool B" (2).
    QList<Tabellenzeile> lesen(const QString& akid, const QString& gewk, int pool);

    // Real fights of a participant up to the table limit.
    QList<Tabellenkampf> kaempfe(const QString& akid, const QString& gewk, int stnr, int tabk);

    // Pool number of the choice: 1 "Pool A", 2 "Pool B", 0 anything else.
    static int pool_nummer(const QString& auswahl);

    // Saves the places of one table: pool 0 writes final places, pool 1 or 2
    // pool place rows followed by the automatic fill. Refused (3009/3010) when
    // the table is no longer complete, which another workstation may have
    // changed since it was read. Pool places given twice are refused with a
    // message naming the place.
    bool speichern(const QString& akid, const QString& gewk, const QList<Tabellenzeile>& zeilen, int pool);

private:
    int wknr() const;

    Tdm& m_dm;
    int m_wknr;
    std::unique_ptr<Vorlagen> m_vorlagen;
};
