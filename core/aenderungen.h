#pragma once
// Other workstations' views (the hall's web pages) learn of a change at once:
// a writer that changed what they show calls aenderung_melden inside its
// transaction. On PostgreSQL that is a NOTIFY on one channel, delivered at
// commit; SQLite has no such thing and its readers watch the file instead.

class Tdm;

inline constexpr char aenderungskanal[] = "kv_aenderung";

// Sends the notification; false on a database error (the caller's
// transaction then fails, as for any statement of it).
bool aenderung_melden(Tdm& dm);
