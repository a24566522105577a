/*
 * Implements the step-back rule and the busy handler for SQLite writers. Schreibtakt measures lock
 * time in windows of `fenster` ms. When the lock was held for more than half of a window that has
 * just ended, it asks for `pause` before the next write.
 */
#include "core/sqlite_warten.h"

#include "core/sqlite_funktionen.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

int Schreibtakt::vor_schreiben(qint64 jetzt)
{
    if (m_anfang < 0 || jetzt - m_anfang < 0) {
        m_anfang = jetzt;
        m_gehalten = 0;
        return 0;
    }
    const qint64 dauer = jetzt - m_anfang;
    if (dauer < fenster)
        return 0;
    // the lock for more than half of the window: others may be waiting
    const bool zuviel = m_gehalten * 2 > dauer;
    // Example: in a window of 300 ms the lock was held for 160 ms; 320 > 300, so the writer pauses
    // 15 ms and the next window starts 15 ms later.
    m_anfang = zuviel ? jetzt + pause : jetzt;
    m_gehalten = 0;
    return zuviel ? pause : 0;
}

void Schreibtakt::gehalten(qint64 von, qint64 bis)
{
    if (m_anfang < 0)
        m_anfang = von;
    // Only the time after the window start counts: von 100, window start 120 and bis 180 add 60.
    m_gehalten += std::max<qint64>(0, bis - std::max(von, m_anfang));
}

namespace {

// SQLite's busy handler: count is 0 at the first look of each wait.
int warten(void* hoechstens, int versuche)
{
    thread_local QElapsedTimer seit;
    if (versuche == 0)
        seit.start();
    // Returning 0 makes SQLite give up with SQLITE_BUSY.
    if (seit.elapsed() >= qint64(reinterpret_cast<std::intptr_t>(hoechstens)))
        return 0;
    sqlite3_sleep(1 + int(QRandomGenerator::global()->bounded(3)));
    return 1;
}

} // namespace

bool sqlite_warten_einrichten(QSqlDatabase& db, int hoechstens_ms)
{
    sqlite3* handle = sqlite_griff(db);
    return handle
        && sqlite3_busy_handler(handle, &warten, reinterpret_cast<void*>(std::intptr_t(hoechstens_ms))) == SQLITE_OK;
}
