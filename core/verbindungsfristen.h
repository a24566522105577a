#pragma once
// How a PostgreSQL session notices a silent peer and how long it waits for
// a lock. A network in a sports hall fails by going silent (a switch
// reboots, a cable is pulled, a laptop sleeps) rather than by closing the
// connection: without these limits a workstation that went silent in the
// middle of a result kept its weight class locked for as long as the
// silence lasted, and every other workstation of that class waited without
// a word. Now
//   - both ends probe a quiet connection (TCP keepalives) and give up on
//     data that stays unacknowledged (TCP user timeout): about 10 s;
//   - the server ends a transaction whose client went silent
//     (idle_in_transaction_session_timeout), which frees its locks;
//   - a session waits for a lock only lock_timeout, then the data module
//     tries again and at last says which class is busy and who holds it.
// Section `database` of the settings file; the keys are PostgreSQL's own
// names, in PostgreSQL's units.

#include <QString>

struct Verbindungsfristen {
    int keepalives_idle = 5;                           // s of quiet before the first probe
    int keepalives_interval = 2;                       // s between two probes
    int keepalives_count = 3;                          // probes unanswered: the peer is gone
    int tcp_user_timeout = 10000;                      // ms sent data may stay unacknowledged
    int lock_timeout = 3000;                           // ms a statement waits for a lock
    int idle_in_transaction_session_timeout = 10000;   // ms the server keeps a silent transaction

    // Section `database`; a missing key keeps its default, a value out of
    // range is brought to its nearest bound.
    static Verbindungsfristen aus_einstellungen();

    // Attempts of one transaction that fails on lock waits: enough that
    // the last one starts after the server has ended a silent holder.
    int sperrversuche(int mindestens) const;
};

// The application_name of a session: workstation and program ("turnier-pc3
// korvalis5"), printable ASCII only, at most 63 characters (PostgreSQL's limit).
QString anwendungsname(const QString& arbeitsplatz, const QString& programm);

// The connect options of the PostgreSQL driver: connect timeout, keepalives,
// user timeout, application_name, and the session settings sent along with
// the login (so they cost no round trip of their own).
QString pg_verbindungsoptionen(const Verbindungsfristen& fristen, const QString& anwendung);
