#pragma once

// The password of a new PostgreSQL login travels as its SCRAM-SHA-256
// verifier, computed here; the server stores a verifier as it is, so the
// clear text never reaches the server or its log.

#include <QByteArray>
#include <QString>

#include <optional>

namespace dbsetup {

// The password as PostgreSQL's client library prepares it before hashing
// (SASLprep, RFC 4013): non-ASCII spaces become blanks, characters that map
// to nothing go, NFKC; a text the profile does not allow is used unchanged.
QString saslprep(const QString& passwort);

// "SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>" (Base64);
// nullopt for an empty password or one longer than the 1024 bytes the
// server accepts.
std::optional<QString> scram_verifier(const QString& passwort, const QByteArray& salz, int iterationen = 4096);
// The same with 16 random bytes of salt.
std::optional<QString> scram_verifier(const QString& passwort);

}  // namespace dbsetup
