#pragma once

#include <QSqlDatabase>

// SQLite's own upper() and lower() know only ASCII letters. The program
// compares names such as "Müller" in upper case, so both are replaced by
// versions that map every letter on its own, as PostgreSQL does.
bool sqlite_funktionen_registrieren(QSqlDatabase& db);

struct sqlite3;
// The SQLite handle of an open QSQLITE connection; nullptr for any other.
sqlite3* sqlite_griff(const QSqlDatabase& db);
