#pragma once
// The read-only web server of the hall: answers GET requests with the pages
// and JSON of Webinhalt, and keeps the event streams (/ereignisse) of open
// pages, to which it sends a message within a second of every change it
// notices: a NOTIFY of the writers on PostgreSQL, the database file's data
// version on SQLite (polled every 250 ms). Anything that is not a GET of a
// known path gets 404. It reads on a connection of its own.

#include "core/tdm.h"
#include "scoreboard/web/webseiten.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

struct Webeinstellungen {
    bool aktiv = false;
    QString adresse = QStringLiteral("127.0.0.1");
    int port = 8080;
};
// Section [web]: aktiv (1 = start with the program), adresse, port.
Webeinstellungen web_einstellungen();

class Hallenserver : public QAbstractHttpServer {
    Q_OBJECT
public:
    // `daten`: the connection to read with; `lw`: the program's run-time
    // values (the loaded competition).
    Hallenserver(const Verbindungsdaten& daten, const Laufzeitwerte& lw, QObject* eltern = nullptr);
    ~Hallenserver() override;

    // Listens on `adresse`:`port` (0: a free port); the port, or 0 on failure.
    quint16 starten(const QHostAddress& adresse, quint16 port);
    quint16 port() const { return m_port; }
    int offene_ereignisstroeme() const;
    qint64 stand() const { return m_stand; }

    // Checks for a change now (the timer's work) and tells the open pages.
    void pruefen();
    // Tells the open pages of a change.
    void aenderung();

signals:
    void geaendert(qint64 stand);

private slots:
    void benachrichtigt(const QString& kanal);

protected:
    bool handleRequest(const QHttpServerRequest& anfrage, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& anfrage, QTcpSocket* socket) override;

private:
    void antworten(QTcpSocket* socket, int status, const QByteArray& typ, const QByteArray& inhalt);
    void strom_oeffnen(QTcpSocket* socket);
    void benachrichtigung_abonnieren();
    std::optional<qint64> datenversion();

    const Laufzeitwerte& m_lw;
    Tdm m_dm;
    Webinhalt m_inhalt;
    quint16 m_port = 0;
    QList<QPointer<QTcpSocket>> m_stroeme;
    QHash<QString, Webantwort> m_zwischenspeicher;
    QTimer m_takt;
    QTimer m_herzschlag;
    qint64 m_stand = 1;
    std::optional<qint64> m_version;
};
