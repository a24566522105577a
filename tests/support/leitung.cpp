/*
 * Provides a TCP relay for tests that sits between a workstation and a server on a local target
 * port. Leitung owns a thread on which a Weiche listens on a free localhost port. For each
 * accepted client, Weiche opens its own connection to the target and copies bytes both ways. Each
 * Leitung call runs the matching Weiche call on that thread and blocks until it is done, so the
 * change is in effect when the call returns. Silencing, whether immediate or triggered by a
 * pattern, stops forwarding on a pair and bumps the shared atomic counter. pg_anfrage builds a
 * PostgreSQL simple-query message.
 */
#include "tests/support/leitung.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <memory>
#include <vector>

// The forwarder itself, living on the line's thread.
class Weiche : public QObject {
public:
    Weiche(quint16 ziel, QAtomicInt& verstummte)
        : m_ziel(ziel)
        , m_verstummte(verstummte)
    {
    }

    // Port 0 lets the system pick a free port. It is kept so that abweisen(false) can listen on
    // the same port again.
    quint16 starten()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &Weiche::annehmen);
        m_server.listen(QHostAddress::LocalHost, 0);
        m_port = m_server.serverPort();
        return m_port;
    }

    // Silences only the pairs that exist now; later connections are forwarded normally.
    void verstummen()
    {
        for (auto& p : m_paare)
            verstumme(*p);
    }

    // The pattern fires once and is cleared on its first match. It is searched only within a
    // single chunk read at once. With vorher set, the matching chunk is dropped; otherwise it is
    // sent and then the pair goes silent.
    void verstummen_bei(const QByteArray& muster, bool vorher)
    {
        m_muster = muster;
        m_vorher = vorher;
    }

    // Signal connections are removed before abort, so the disconnected handlers, which capture
    // references to Paar, do not run for pairs that clear() is about to destroy.
    void trennen(bool auch_server)
    {
        for (auto& p : m_paare) {
            p->platz->disconnect(this);
            p->server->disconnect(this);
            p->platz->abort();
            p->platz->deleteLater();
            // otherwise the server's end stays open and silent until the line goes
            if (auch_server) {
                p->server->abort();
                p->server->deleteLater();
            }
        }
        m_paare.clear();
    }

    // While closed, new connection attempts are refused. Existing pairs keep running.
    void abweisen(bool ja)
    {
        if (ja)
            m_server.close();
        else if (!m_server.isListening())
            m_server.listen(QHostAddress::LocalHost, m_port);
    }

private:
    // Held through unique_ptr so its address stays fixed while m_paare grows, since the socket
    // handlers capture it by reference.
    struct Paar {
        QTcpSocket* platz = nullptr;   // the workstation's end
        QTcpSocket* server = nullptr;  // the database server's end
        bool stumm = false;
        bool verbunden = false;        // the server's end is open
    };

    void annehmen()
    {
        // Both sockets become children of this object, so they live on the line's thread and are
        // deleted with it.
        while (QTcpSocket* platz = m_server.nextPendingConnection()) {
            auto paar = std::make_unique<Paar>();
            Paar& p = *paar;
            p.platz = platz;
            p.server = new QTcpSocket(this);
            platz->setParent(this);
            // Workstation data that arrives before the server end connects stays buffered in
            // platz. It is flushed here once the server end is connected.
            connect(p.server, &QTcpSocket::connected, this, [this, &p] {
                p.verbunden = true;
                zum_server(p);
            });
            connect(platz, &QTcpSocket::readyRead, this, [this, &p] { zum_server(p); });
            connect(p.server, &QTcpSocket::readyRead, this, [this, &p] {
                if (!p.stumm)
                    p.platz->write(p.server->readAll());
            });
            // a close passes on like any data, unless the line is silent
            const auto schliessen = [&p] {
                if (p.stumm)
                    return;
                p.platz->disconnectFromHost();
                p.server->disconnectFromHost();
            };
            connect(platz, &QTcpSocket::disconnected, this, schliessen);
            connect(p.server, &QTcpSocket::disconnected, this, schliessen);
            p.server->connectToHost(QHostAddress::LocalHost, m_ziel);
            m_paare.push_back(std::move(paar));
        }
    }

    void zum_server(Paar& p)
    {
        // Data that is not read here stays in platz's buffer; for a silenced pair, it is never
        // forwarded.
        if (p.stumm || !p.verbunden || p.platz->bytesAvailable() == 0)
            return;
        const QByteArray daten = p.platz->readAll();
        if (!m_muster.isEmpty() && daten.contains(m_muster)) {
            m_muster.clear();
            if (!m_vorher)
                p.server->write(daten);
            verstumme(p);
            return;
        }
        p.server->write(daten);
    }

    // Counts each pair once, however often it is silenced.
    void verstumme(Paar& p)
    {
        if (!p.stumm)
            m_verstummte.fetchAndAddRelaxed(1);
        p.stumm = true;
    }

    QTcpServer m_server{this};  // a child, so that it moves to the line's thread
    quint16 m_port = 0;
    quint16 m_ziel;
    QAtomicInt& m_verstummte;
    QByteArray m_muster;
    bool m_vorher = false;
    std::vector<std::unique_ptr<Paar>> m_paare;
};

namespace {

// Runs `arbeit` on the line's thread and waits for it.
template <typename F>
void dort(Weiche* weiche, F arbeit)
{
    // BlockingQueuedConnection blocks the caller until `arbeit` has run on Weiche's thread. It
    // must not be called from that thread itself, or it deadlocks.
    QMetaObject::invokeMethod(weiche, arbeit, Qt::BlockingQueuedConnection);
}

} // namespace

Leitung::Leitung(quint16 zielport)
{
    m_weiche = new Weiche(zielport, m_verstummte);
    m_weiche->moveToThread(&m_faden);
    m_faden.start();
    // m_port is set before the constructor returns, because dort waits.
    dort(m_weiche, [this] { m_port = m_weiche->starten(); });
}

Leitung::~Leitung()
{
    // Weiche and its sockets are torn down on their own thread before the thread is stopped.
    dort(m_weiche, [this] {
        m_weiche->trennen(true);
        delete m_weiche;
    });
    m_faden.quit();
    m_faden.wait();
}

void Leitung::verstummen()
{
    dort(m_weiche, [this] { m_weiche->verstummen(); });
}

void Leitung::verstummen_bei(const QByteArray& muster, bool vorher)
{
    // Capturing by reference is sound because dort does not return until the lambda has run.
    dort(m_weiche, [&] { m_weiche->verstummen_bei(muster, vorher); });
}

void Leitung::trennen(bool auch_server)
{
    dort(m_weiche, [&] { m_weiche->trennen(auch_server); });
}

void Leitung::abweisen(bool ja)
{
    dort(m_weiche, [&] { m_weiche->abweisen(ja); });
}

// Builds 'Q', a big-endian length that counts itself, the text and the closing NUL, then the text
// and the NUL. For example, "SELECT 1" (8 bytes) gives a length of 13 and 14 bytes in all.
QByteArray pg_anfrage(const QByteArray& text)
{
    QByteArray laenge(4, '\0');
    qToBigEndian<qint32>(qint32(4 + text.size() + 1), laenge.data());
    return QByteArray(1, 'Q') + laenge + text + QByteArray(1, '\0');
}
