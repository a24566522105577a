#pragma once
// Fair turns at the one write lock of a SQLite file. SQLite's own busy
// handler sleeps the longer the longer it waits (up to 100 ms between two
// looks), so a writer that writes again and again finds the lock free at
// each of its own starts while the others look at the wrong moments: four
// workstations entering results waited up to 16 s behind a draw repeated in
// a loop. Here a waiting writer looks every few milliseconds, and a writer
// that held the lock for most of the last moments steps back briefly before
// it takes it again, so that a writer waiting meanwhile gets its turn.

#include <QtGlobal>

class QSqlDatabase;

// When a writer steps back. Times in milliseconds of one monotonic clock;
// no clock of its own, so that tests can drive it.
class Schreibtakt {
public:
    static constexpr qint64 fenster = 250;  // the moments looked back on
    static constexpr int pause = 15;        // a step back: several looks of a waiting writer

    // Before taking the write lock: how long to step back first.
    int vor_schreiben(qint64 jetzt);
    // The lock was held from `von` until `bis`.
    void gehalten(qint64 von, qint64 bis);

private:
    qint64 m_anfang = -1;   // start of the current window
    qint64 m_gehalten = 0;  // lock time inside it
};

// Installs the waiting writer's handler on an open SQLite connection: a look
// every one to three milliseconds (random, so that two waiters do not keep
// step), for at most `hoechstens_ms`. False when it is no SQLite connection.
bool sqlite_warten_einrichten(QSqlDatabase& db, int hoechstens_ms);
