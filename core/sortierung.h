#pragma once
// Names ordered as German readers expect ("Özdemir" before "Weiß", case
// and accents not splitting the list): SQLite compares bytes and
// PostgreSQL follows the database's locale, so order clauses name a German
// collation: on SQLite "deutsch", registered on every connection; on
// PostgreSQL the ICU collation "de-x-icu" where the server has one (a
// server built without ICU sorts as its database does).

#include <QString>

class Tdm;

// `spalte` for an order clause, with the German collation.
QString deutsch_sortiert(const Tdm& dm, const QString& spalte);
