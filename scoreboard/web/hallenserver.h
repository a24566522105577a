#pragma once
// The read-only web server of the hall: answers GET requests with the pages
// and JSON of Webinhalt and keeps the event streams (/ereignisse) of open
// pages, to which it sends a message within a second of every change it
// notices. Anything that is not a GET of a known path gets 404.
//
// It serves from a thread of its own (Hallendienst) with a database
// connection of its own, so the program's window never waits on the web and
// the web never on the window. Connections, the time to send a request, the
// length of its head and the pages kept are bounded (Webgrenzen). This
// object, in the program's thread, starts and stops the thread and tells it
// which competition the program has loaded.

#include "core/tdm.h"
#include "scoreboard/web/webgrenzen.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>
#include <QTimer>

class Hallendienst;

struct Webeinstellungen {
    bool aktiv = false;
    QString adresse = QStringLiteral("127.0.0.1");
    int port = 8080;
};
// Section [web]: aktiv (1 = start with the program), adresse, port.
Webeinstellungen web_einstellungen();

class Hallenserver : public QObject {
    Q_OBJECT
public:
    // `daten`: the database to read; `lw`: the program's run-time values,
    // whose competition the pages show.
    Hallenserver(const Verbindungsdaten& daten, const Laufzeitwerte& lw, const Webgrenzen& grenzen = Webgrenzen(),
                 QObject* eltern = nullptr);
    ~Hallenserver() override;

    // Listens on `adresse`:`port` (0: a free port); the port, or 0 on failure.
    quint16 starten(const QHostAddress& adresse, quint16 port);
    quint16 port() const { return m_port; }
    int offene_ereignisstroeme() const { return m_zaehler.stroeme; }
    qint64 stand() const { return m_zaehler.stand; }
    const Webzaehler& zaehler() const { return m_zaehler; }

    // Tells the open pages of a change (the server notices changes itself).
    void aenderung();

private:
    void wettkampf_folgen();

    const Laufzeitwerte& m_lw;
    Webzaehler m_zaehler;
    QThread m_thread;
    Hallendienst* m_dienst;
    QTimer m_wettkampf;
    int m_wknr = 0;
    quint16 m_port = 0;
};
