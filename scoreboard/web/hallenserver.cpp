#include "scoreboard/web/hallenserver.h"

#include "core/aenderungen.h"
#include "core/einstellungen.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSqlDriver>
#include <QTcpSocket>
#include <QUrlQuery>

Webeinstellungen web_einstellungen()
{
    Webeinstellungen e;
    e.aktiv = ini_lesen(QStringLiteral("web"), QStringLiteral("aktiv")).trimmed() == QLatin1String("1");
    const QString adresse = ini_lesen(QStringLiteral("web"), QStringLiteral("adresse")).trimmed();
    if (!adresse.isEmpty())
        e.adresse = adresse;
    e.port = ini_zahl(QStringLiteral("web"), QStringLiteral("port"), 1, 65535);
    if (ini_lesen(QStringLiteral("web"), QStringLiteral("port")).trimmed().isEmpty())
        e.port = 8080;
    return e;
}

Hallenserver::Hallenserver(const Verbindungsdaten& daten, const Laufzeitwerte& lw, QObject* eltern)
    : QAbstractHttpServer(eltern)
    , m_lw(lw)
    , m_dm(lw)
    , m_inhalt(m_dm, lw)
{
    m_dm.verbinden(daten);
    benachrichtigung_abonnieren();
    m_version = datenversion();
    m_takt.setInterval(250);
    connect(&m_takt, &QTimer::timeout, this, &Hallenserver::pruefen);
    // A comment line now and then: streams of pages gone are noticed and dropped.
    m_herzschlag.setInterval(15000);
    connect(&m_herzschlag, &QTimer::timeout, this, [this] {
        for (const QPointer<QTcpSocket>& s : std::as_const(m_stroeme))
            if (s)
                s->write(": \n\n");
    });
}

Hallenserver::~Hallenserver()
{
    for (const QPointer<QTcpSocket>& s : std::as_const(m_stroeme))
        if (s)
            s->abort();
}

quint16 Hallenserver::starten(const QHostAddress& adresse, quint16 port)
{
    m_port = listen(adresse, port);
    if (m_port != 0) {
        m_takt.start();
        m_herzschlag.start();
    }
    return m_port;
}

int Hallenserver::offene_ereignisstroeme() const
{
    int n = 0;
    for (const QPointer<QTcpSocket>& s : m_stroeme)
        if (s && s->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

void Hallenserver::benachrichtigung_abonnieren()
{
    if (m_dm.dialekt() != Dialekt::PostgreSQL || !m_dm.verbunden())
        return;
    QSqlDriver* treiber = m_dm.db().driver();
    const QString kanal = QString::fromLatin1(aenderungskanal);
    if (treiber->subscribedToNotifications().contains(kanal))
        return;
    if (treiber->subscribeToNotification(kanal)) {
        connect(treiber, &QSqlDriver::notification, this, &Hallenserver::benachrichtigt, Qt::UniqueConnection);
        // what happened while the subscription was missing
        aenderung();
    }
}

std::optional<qint64> Hallenserver::datenversion()
{
    if (m_dm.dialekt() != Dialekt::SQLite)
        return std::nullopt;
    const auto v = m_dm.wert(Sql("PRAGMA data_version"));
    if (!v)
        return std::nullopt;
    return v->toLongLong();
}

void Hallenserver::pruefen()
{
    if (m_dm.dialekt() == Dialekt::PostgreSQL) {
        // a connection renewed after a loss has lost its subscription
        benachrichtigung_abonnieren();
        return;
    }
    const auto v = datenversion();
    if (v && v != m_version) {
        m_version = v;
        aenderung();
    }
}

void Hallenserver::benachrichtigt(const QString&)
{
    aenderung();
}

void Hallenserver::aenderung()
{
    ++m_stand;
    m_zwischenspeicher.clear();
    const QByteArray nachricht = "data: " + QByteArray::number(m_stand) + "\n\n";
    QList<QPointer<QTcpSocket>> offen;
    for (const QPointer<QTcpSocket>& s : std::as_const(m_stroeme)) {
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            continue;
        s->write(nachricht);
        s->flush();
        offen.append(s);
    }
    m_stroeme = offen;
    emit geaendert(m_stand);
}

void Hallenserver::antworten(QTcpSocket* socket, int status, const QByteArray& typ, const QByteArray& inhalt)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status)
                      + (status == 200 ? " OK" : status == 404 ? " Not Found" : " Service Unavailable")
                      + "\r\nContent-Type: " + typ + "\r\nContent-Length: " + QByteArray::number(inhalt.size())
                      + "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                        "Content-Security-Policy: default-src 'self'; style-src 'unsafe-inline'; "
                        "script-src 'unsafe-inline'; img-src 'self' data:\r\n\r\n";
    socket->write(text + inhalt);
}

void Hallenserver::strom_oeffnen(QTcpSocket* socket)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
                  "Connection: keep-alive\r\n\r\nretry: 1000\ndata: " + QByteArray::number(m_stand) + "-0\n\n");
    socket->flush();
    m_stroeme.append(QPointer<QTcpSocket>(socket));
}

bool Hallenserver::handleRequest(const QHttpServerRequest& anfrage, QTcpSocket* socket)
{
    if (anfrage.method() != QHttpServerRequest::Method::Get)
        return false;
    const QUrl url = anfrage.url();
    const QString pfad = url.path();
    if (pfad == QLatin1String("/ereignisse")) {
        strom_oeffnen(socket);
        return true;
    }
    // a form sends blanks as "+"
    QString abfrage_text = url.query(QUrl::FullyEncoded);
    abfrage_text.replace(QLatin1Char('+'), QStringLiteral("%20"));
    const QUrlQuery abfrage(abfrage_text);
    const QString schluessel = pfad + QLatin1Char('?') + abfrage_text;
    auto treffer = m_zwischenspeicher.constFind(schluessel);
    if (treffer == m_zwischenspeicher.constEnd()) {
        const auto a = m_inhalt.antwort(pfad, abfrage);
        if (!a)
            return false;
        if (a->status != 200) {
            antworten(socket, a->status, a->typ, a->inhalt);
            return true;
        }
        treffer = m_zwischenspeicher.insert(schluessel, *a);
    }
    antworten(socket, treffer->status, treffer->typ, treffer->inhalt);
    return true;
}

void Hallenserver::missingHandler(const QHttpServerRequest&, QTcpSocket* socket)
{
    antworten(socket, 404, QByteArrayLiteral("text/plain; charset=utf-8"), QByteArrayLiteral("Nicht gefunden"));
}
