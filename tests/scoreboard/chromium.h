#pragma once
// Headless Chromium driven over its DevTools protocol on a pipe (file
// descriptors 3 and 4 of the child, messages ended by a zero byte), so that
// a test or a sample program can open pages, read what they show and take
// screenshots. Waiting spins the Qt event loop, so a web server in the same
// process keeps answering the browser.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

class Chromium {
public:
    Chromium();
    ~Chromium();
    Chromium(const Chromium&) = delete;
    Chromium& operator=(const Chromium&) = delete;

    // Starts `chromium` (or $KV_CHROMIUM); false with the reason in fehler().
    bool starten();
    QString fehler() const { return m_fehler; }

    // A new tab on `url`; returns its session (empty on failure).
    QString neue_seite(const QString& url, int breite, int hoehe, bool telefon = false);
    // The value of a JavaScript expression in the tab.
    std::optional<QJsonValue> auswerten(const QString& sitzung, const QString& ausdruck);
    // Waits (events running) until the expression is true; false after `ms`.
    bool warten_bis(const QString& sitzung, const QString& ausdruck, int ms = 30000);
    // A PNG of the tab; the whole page when `ganz`.
    QByteArray bildschirmfoto(const QString& sitzung, bool ganz = false);

    // One protocol command and its result; nullopt on error or timeout.
    std::optional<QJsonObject> befehl(const QString& methode, const QJsonObject& parameter = {},
                                      const QString& sitzung = QString(), int ms = 30000);

private:
    void lesen();

    QString m_fehler;
    QTemporaryDir m_profil;
    int m_pid = -1;
    int m_schreiben = -1;
    int m_lesen = -1;
    std::unique_ptr<QSocketNotifier> m_melder;
    QByteArray m_puffer;
    QHash<int, QJsonObject> m_antworten;
    int m_id = 0;
};

// Waits while events run until `bedingung` holds; false after `ms`.
bool warten_auf(const std::function<bool()>& bedingung, int ms);
