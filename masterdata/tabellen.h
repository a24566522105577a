#pragma once
// Lookup tables: headers in tabkopf, rows in tabpos (company "000").

#include "core/sql.h"

#include <QHash>
#include <QString>

#include <optional>

class Tdm;

struct Tabkopf {
    QString tab, bez;
    int klen = 0;                   // maximum key length
    QString zus1, zus2, wert;       // captions of the optional fields; empty = field disabled
};

Sql tabkopf_abfrage();
std::optional<Tabkopf> lies_tabkopf(Tdm& dm, const QString& tab);
// Rows of one table whose key starts with the filter, ordered by key.
Sql tabpos_abfrage(const QString& tab, const QString& filter);

bool tabpos_vorhanden(Tdm& dm, const QString& tab, const QString& key);
// Saves a row from TPKEY, TPBEZ, TPZUS1, TPZUS2, TPWERT with date, time and user of the change.
bool tabpos_speichern(Tdm& dm, const QString& tab, const QHash<QString, QString>& werte, bool neu,
                      const QString& user);
bool tabpos_loeschen(Tdm& dm, const QString& tab, const QString& key);
