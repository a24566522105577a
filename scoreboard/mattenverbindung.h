#pragma once
// Whether the board reaches its database. A statement that found the
// database gone makes the board offline: from then on it sends nothing (a
// silent network would hold it for seconds at each try) and a watch tries a
// fresh connection of its own every few seconds on a thread of its own,
// never on the board's. When one gets through, the board is online again and
// delivers what it kept meanwhile.

#include "core/tdm.h"

#include <QObject>
#include <QThread>

#include <functional>

class Verbindungsprobe;

class Mattenverbindung : public QObject {
    Q_OBJECT
public:
    explicit Mattenverbindung(const Verbindungsdaten& daten, QObject* eltern = nullptr);
    ~Mattenverbindung() override;

    bool online() const { return m_online; }
    // A statement found the database gone (or it could not be reached at the start).
    void ausgefallen();
    // One attempt now, on the calling thread; online again when it got through.
    bool pruefen();
    // The watch on its own thread, one attempt every `pause_ms` while offline.
    void wachen(int pause_ms);

signals:
    void offline();
    void wieder_erreichbar();

private:
    void erreicht();

    Verbindungsdaten m_daten;
    bool m_online = true;
    QThread m_faden;
    Verbindungsprobe* m_probe = nullptr;
    int m_pause_ms = 0;
};

// Runs a database step of the board on `dm`. One that finds the database
// gone drops its messages (the control panel shows the outage) and takes the
// board offline; without a watch it is just run.
bool datenbankschritt(Mattenverbindung* verbindung, Tdm& dm, const std::function<bool()>& schritt);

// Tries a fresh connection with `daten` and closes it; true when it got through.
bool datenbank_erreichbar(const Verbindungsdaten& daten);
