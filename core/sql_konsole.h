#pragma once
// The SQL console for service work: the statement typed is run as typed, which
// is its purpose; it is reached only through the console password.

#include "core/tdm.h"

#include <QSqlQuery>
#include <QString>

#include <optional>

// Example texts by name ("Select", "Count", "Update", "Delete", "Join");
// anything else gives the empty text.
QString sql_beispiel(const QString& name);
// A query is a text whose first line begins with "S" or "s".
bool ist_abfrage(const QString& sql);

// Runs a query; nullopt and the database's error text on failure.
std::optional<QSqlQuery> konsole_abfrage(Tdm& dm, const QString& sql, QString& fehler);
// Runs any other statement; the number of rows it changed, or nullopt and the
// database's error text.
std::optional<int> konsole_anweisung(Tdm& dm, const QString& sql, QString& fehler);
