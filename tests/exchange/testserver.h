/*
 * Serves HTTP on a free loopback port picked by the system; basis() builds the download address
 * from that port. Bytes from every connection are appended to one request buffer, and once the
 * header end has arrived the server writes status, type and antwort with a matching
 * Content-Length, then closes the connection. Setting stumm keeps it from answering at all. The
 * public fields are read when a request arrives, so set them before the client connects.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the download tests.

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server: answers every request with `antwort`, or not at all.
class Testserver : public QObject {
public:
    Testserver()
    {
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("Testserver startet nicht");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_anfrage += s->readAll();
                    if (!m_anfrage.contains("\r\n\r\n") || stumm)
                        return;
                    s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + typ + "\r\nContent-Length: "
                             + QByteArray::number(antwort.size()) + "\r\nConnection: close\r\n\r\n" + antwort);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl basis() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/verband/").arg(m_server.serverPort())); }
    QByteArray anfrage() const { return m_anfrage; }

    QByteArray antwort;
    QByteArray typ = "text/html; charset=ISO-8859-1";
    QByteArray status = "200 OK";
    bool stumm = false;

private:
    QTcpServer m_server;
    QByteArray m_anfrage;
};

