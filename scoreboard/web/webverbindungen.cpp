#include "scoreboard/web/webverbindungen.h"

#include <QTcpSocket>

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

// One client's connection: its socket, what it has sent of the next request,
// and the time it has left.
class Webverbindung : public QObject {
public:
    explicit Webverbindung(QObject* eltern)
        : QObject(eltern)
        , socket(new QTcpSocket(this))
    {
        frist.setSingleShot(true);
        frist.setTimerType(Qt::CoarseTimer);
    }
    QTcpSocket* socket;
    QTimer frist;
    QByteArray puffer;
    bool strom = false;
    bool schliesst = false;
};

namespace {

// A desktop session often starts a program with 1024 file handles: the soft
// limit goes up to the hard one, so that a hall full of phones fits. The
// number allowed afterwards.
int dateigrenze_anheben()
{
    constexpr rlim_t genug = 65536;
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0)
        return 1024;
    const rlim_t ziel = std::min(r.rlim_max, genug);
    if (r.rlim_cur < ziel) {
        rlimit neu = r;
        neu.rlim_cur = ziel;
        if (setrlimit(RLIMIT_NOFILE, &neu) == 0)
            r = neu;
    }
    return int(std::min(r.rlim_cur, genug));
}

// Handles kept for the rest of the program: the database, files, printing.
constexpr int reserve_handles = 256;

Webantwort text_antwort(int status, const char* text)
{
    return {status, QByteArrayLiteral("text/plain; charset=utf-8"), QByteArray(text), false};
}

} // namespace

Webverbindungen::Webverbindungen(const Webgrenzen& grenzen, Webzaehler& zaehler, Bearbeiter bearbeiter, QObject* eltern)
    : QTcpServer(eltern)
    , m_grenzen(grenzen)
    , m_zaehler(zaehler)
    , m_bearbeiter(std::move(bearbeiter))
    // children, so that they move with the server into its thread
    , m_herzschlag(this)
    , m_annahmepause(this)
{
    m_herzschlag.setInterval(m_grenzen.herzschlag_ms);
    connect(&m_herzschlag, &QTimer::timeout, this, [this] { an_stroeme(": \n\n"); });
    m_annahmepause.setSingleShot(true);
    connect(&m_annahmepause, &QTimer::timeout, this, &Webverbindungen::annahme_anpassen);
    connect(this, &QTcpServer::acceptError, this, &Webverbindungen::annahme_fehlgeschlagen);
}

Webverbindungen::~Webverbindungen()
{
    // the sockets go with their connections; none of them may call back now
    for (Webverbindung* v : std::as_const(m_offen)) {
        v->socket->disconnect(this);
        v->frist.disconnect(this);
    }
}

bool Webverbindungen::lauschen(const QHostAddress& adresse, quint16 port)
{
    m_grenze = std::min(m_grenzen.verbindungen, std::max(16, dateigrenze_anheben() - reserve_handles));
    setListenBacklogSize(m_grenzen.warteschlange);
    if (!listen(adresse, port))
        return false;
    m_herzschlag.start();
    return true;
}

void Webverbindungen::incomingConnection(qintptr deskriptor)
{
    auto* v = new Webverbindung(this);
    if (!v->socket->setSocketDescriptor(deskriptor)) {
        ::close(int(deskriptor));
        delete v;
        return;
    }
    // Qt stops reading from the network when this much waits unread
    v->socket->setReadBufferSize(m_grenzen.kopf_bytes);
    // the tail of an answer goes out at once, not after the client's delayed ACK
    v->socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_offen.insert(v);
    const int offen = ++m_zaehler.verbindungen;
    int hoechst = m_zaehler.hoechststand.load();
    while (offen > hoechst && !m_zaehler.hoechststand.compare_exchange_weak(hoechst, offen)) {
    }
    connect(v->socket, &QTcpSocket::readyRead, this, [this, v] { lesen(v); });
    connect(v->socket, &QTcpSocket::bytesWritten, this, [this, v] {
        if (v->socket->bytesToWrite() == 0)
            naechste_anfrage(v);
    });
    connect(v->socket, &QTcpSocket::disconnected, this, [this, v] { entfernen(v); });
    connect(&v->frist, &QTimer::timeout, this, [this, v] { abbrechen(v); });
    v->frist.start(m_grenzen.anfrage_ms);
    annahme_anpassen();
}

void Webverbindungen::lesen(Webverbindung* v)
{
    // a stream or a connection being closed has nothing more to say
    if (v->strom || v->schliesst) {
        v->socket->readAll();
        return;
    }
    naechste_anfrage(v);
}

void Webverbindungen::naechste_anfrage(Webverbindung* v)
{
    // one answer at a time: a pipelining client waits until it has taken the last
    if (v->strom || v->schliesst || v->socket->bytesToWrite() > 0)
        return;
    const qsizetype platz = m_grenzen.kopf_bytes + 1 - v->puffer.size();
    if (platz > 0)
        v->puffer += v->socket->read(platz);
    Anfragekopf kopf;
    qsizetype laenge = 0;
    switch (anfragekopf_lesen(v->puffer, m_grenzen.kopf_bytes, kopf, laenge)) {
    case Kopflage::Unvollstaendig:
        return;
    case Kopflage::Fehlerhaft:
        senden(v, text_antwort(400, "Fehlerhafte Anfrage"), true);
        return;
    case Kopflage::ZuGross:
        senden(v, text_antwort(431, "Anfrage zu lang"), true);
        return;
    case Kopflage::Fertig:
        break;
    }
    v->puffer.remove(0, laenge);
    const Webantwort antwort = m_bearbeiter(kopf);
    if (antwort.strom && antwort.status == 200) {
        strom_oeffnen(v, antwort);
        return;
    }
    // a body is never read: the connection ends with the answer
    senden(v, antwort, !kopf.offen_halten || kopf.mit_inhalt);
}

void Webverbindungen::senden(Webverbindung* v, const Webantwort& antwort, bool schliessen)
{
    v->socket->write(http_antwort(antwort, schliessen));
    // the client has the same time again to take the answer and ask anew
    v->frist.start(m_grenzen.anfrage_ms);
    if (schliessen) {
        v->schliesst = true;
        v->socket->disconnectFromHost();
    }
}

void Webverbindungen::strom_oeffnen(Webverbindung* v, const Webantwort& antwort)
{
    if (m_stroeme.size() >= m_grenzen.stroeme) {
        senden(v, text_antwort(503, "Zu viele offene Seiten"), true);
        return;
    }
    v->strom = true;
    v->frist.stop();
    v->puffer.clear();
    m_stroeme.insert(v);
    ++m_zaehler.stroeme;
    v->socket->write(http_strom_anfang(antwort.inhalt));
}

void Webverbindungen::an_stroeme(const QByteArray& nachricht)
{
    const QList<Webverbindung*> stroeme = m_stroeme.values();
    for (Webverbindung* v : stroeme) {
        if (v->socket->bytesToWrite() > m_grenzen.strom_rueckstau)
            abbrechen(v);
        else
            v->socket->write(nachricht);
    }
}

void Webverbindungen::abbrechen(Webverbindung* v)
{
    v->socket->abort();
    entfernen(v);
}

void Webverbindungen::entfernen(Webverbindung* v)
{
    if (!m_offen.remove(v))
        return;
    if (m_stroeme.remove(v))
        --m_zaehler.stroeme;
    --m_zaehler.verbindungen;
    v->frist.stop();
    v->deleteLater();
    annahme_anpassen();
}

void Webverbindungen::annahme_anpassen()
{
    if (!isListening())
        return;
    const bool anhalten = m_offen.size() >= m_grenze || m_annahmepause.isActive();
    // QTcpServer accepts in a loop until the queue is empty; with no room
    // for pending connections it stops at its next turn
    setMaxPendingConnections(anhalten ? 0 : 30);
    if (anhalten)
        pauseAccepting();
    else
        resumeAccepting();
}

void Webverbindungen::annahme_fehlgeschlagen(QAbstractSocket::SocketError fehler)
{
    // QTcpServer has paused accepting. Out of file handles the next try
    // would fail the same way at once: wait a while. Anything else (a client
    // gone during the handshake) is tried again at once.
    ++m_zaehler.annahmefehler;
    if (fehler == QAbstractSocket::SocketResourceError)
        m_annahmepause.start(m_grenzen.annahmepause_ms);
    QTimer::singleShot(0, this, &Webverbindungen::annahme_anpassen);
}
