#pragma once
// The throwaway databases of the benchmarks: a SQLite file, and a database
// on the PostgreSQL server that PGHOST, PGPORT, PGUSER and PGPASSWORD name.

#include "core/tdm.h"

#include <QString>

#include <optional>

// A fresh SQLite database with the shipped content at `datei`.
std::optional<Verbindungsdaten> bench_sqlite(const QString& datei, QString& fehler);

// A fresh PostgreSQL database named `name`; nullopt with an empty `fehler`
// when no server is named.
std::optional<Verbindungsdaten> bench_postgres(const QString& name, QString& fehler);
// Drops the database again.
void bench_postgres_entfernen(const QString& name);
