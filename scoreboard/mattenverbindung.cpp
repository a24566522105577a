/*
 * Tracks whether a board's database is reachable and, while it is not, probes it on a separate
 * thread until it answers. Mattenverbindung keeps the online flag on its own thread. ausgefallen
 * starts the probe's timer and erreicht stops it, each through a queued call into the probe's
 * thread, and each emits its signal only when the flag actually changes. datenbankschritt wraps
 * one database step so that a failure with a lost connection reports the outage and drops the
 * step's held messages.
 */
#include "scoreboard/mattenverbindung.h"

#include "core/laufzeitwerte.h"
#include "core/meldungen.h"

#include <QTimer>

bool datenbankschritt(Mattenverbindung* verbindung, Tdm& dm, const std::function<bool()>& schritt)
{
    if (!verbindung)
        return schritt();
    Meldungsaufschub aufschub;
    const bool ok = schritt();
    // Only a failure with the connection gone counts as an outage; any other failure shows its
    // messages like a success.
    if (!ok && !dm.verbunden()) {
        aufschub.verwerfen();
        verbindung->ausgefallen();
        return false;
    }
    aufschub.alle_zeigen();
    return ok;
}

bool datenbank_erreichbar(const Verbindungsdaten& daten)
{
    Laufzeitwerte lw;
    // Each attempt uses a fresh Tdm, so probing never touches the board's own connection.
    Tdm dm(lw);
    // a failed attempt is no news for the operator: the control panel shows the outage
    Meldungsaufschub still;
    const bool ok = dm.verbinden(daten);
    still.verwerfen();
    return ok;
}

// Lives on the watch's thread: one attempt per tick while started.
class Verbindungsprobe : public QObject {
public:
    Verbindungsprobe(const Verbindungsdaten& daten, std::function<void()> erreicht)
        : m_daten(daten)
        , m_erreicht(std::move(erreicht))
        , m_takt(this)
    {
        QObject::connect(&m_takt, &QTimer::timeout, this, [this] {
            // On success the timer stops before the callback, so one outage reports at most one
            // arrival.
            if (datenbank_erreichbar(m_daten)) {
                m_takt.stop();
                m_erreicht();
            }
        });
    }
    void starten(int pause_ms)
    {
        m_takt.setInterval(pause_ms);
        m_takt.start();
    }
    void anhalten() { m_takt.stop(); }

private:
    Verbindungsdaten m_daten;
    std::function<void()> m_erreicht;
    QTimer m_takt;
};

Mattenverbindung::Mattenverbindung(const Verbindungsdaten& daten, QObject* eltern)
    : QObject(eltern)
    , m_daten(daten)
{
}

Mattenverbindung::~Mattenverbindung()
{
    if (m_probe) {
        // the probe goes with its thread
        m_faden.quit();
        m_faden.wait();
    }
}

void Mattenverbindung::wachen(int pause_ms)
{
    if (m_probe)
        return;
    m_probe = new Verbindungsprobe(m_daten, [this] {
        // The callback runs on the probe's thread; the queued call runs erreicht on this object's
        // thread, where m_online is kept.
        QMetaObject::invokeMethod(this, [this] { erreicht(); }, Qt::QueuedConnection);
    });
    m_pause_ms = pause_ms;
    m_probe->moveToThread(&m_faden);
    connect(&m_faden, &QThread::finished, m_probe, &QObject::deleteLater);
    m_faden.start();
    // While m_online is set, the probe stays idle until ausgefallen starts it.
    if (!m_online)
        QMetaObject::invokeMethod(m_probe, [p = m_probe, pause_ms] { p->starten(pause_ms); }, Qt::QueuedConnection);
}

void Mattenverbindung::ausgefallen()
{
    if (!m_online)
        return;
    m_online = false;
    if (m_probe)
        QMetaObject::invokeMethod(m_probe, [p = m_probe, pause = m_pause_ms] { p->starten(pause); }, Qt::QueuedConnection);
    emit offline();
}

bool Mattenverbindung::pruefen()
{
    if (m_online)
        return true;
    if (!datenbank_erreichbar(m_daten))
        return false;
    erreicht();
    return true;
}

void Mattenverbindung::erreicht()
{
    if (m_online)
        return;
    m_online = true;
    if (m_probe)
        QMetaObject::invokeMethod(m_probe, [p = m_probe] { p->anhalten(); }, Qt::QueuedConnection);
    emit wieder_erreichbar();
}
