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

// Competition 1 with age class U18 (240 s), weight class -60, `anzahl`
// participants of clubs of their own and their list of type `ltyp`.
bool bench_klasse(Tdm& dm, int anzahl, const QString& ltyp);
