#pragma once
// The bounds of the hall's web server and its counters. The server runs in a
// thread of its own; the counters are written there and read by the program
// (and by tests and benchmarks) from any thread.

#include <QtGlobal>

#include <atomic>

struct Webgrenzen {
    // Open connections at once, event streams included; at the bound the
    // server stops accepting and the clients wait in the listen queue. It
    // is lowered to what the process's file handles allow.
    int verbindungen = 4000;
    // Open event streams; one more is answered 503.
    int stroeme = 3000;
    // Time for a request's head to arrive, and for the client to take an
    // answer and send its next request; then the connection is closed.
    int anfrage_ms = 10000;
    // Request line and headers; a longer head is refused with 431.
    int kopf_bytes = 8192;
    // Listen queue (the kernel caps it at net.core.somaxconn).
    int warteschlange = 4096;
    // Pause before accepting again when the process ran out of file handles.
    int annahmepause_ms = 1000;
    // A comment line to every stream, so that streams of pages gone are noticed.
    int herzschlag_ms = 15000;
    // Unsent bytes after which a stream whose reader stopped is dropped.
    int strom_rueckstau = 256 * 1024;
    // Pages kept until the next change, by size of their answers.
    qint64 seitenspeicher_bytes = 32 * 1024 * 1024;
};

struct Webzaehler {
    std::atomic<int> verbindungen{0};
    std::atomic<int> hoechststand{0};   // most connections open at once
    std::atomic<int> stroeme{0};
    std::atomic<int> annahmefehler{0};  // accepts that failed (no file handle left)
    std::atomic<int> gespeicherte_seiten{0};
    std::atomic<qint64> gespeicherte_bytes{0};
    std::atomic<qint64> stand{1};       // counts the changes told to the pages
};
