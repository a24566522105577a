/*
 * Does the hall web server's work: Webverbindungen takes requests and calls beantworten.
 * beantworten answers the event stream itself, returns kept pages from a QCache bounded in bytes,
 * and otherwise asks Webinhalt, which reads through this object's own Tdm and Laufzeitwerte. Every
 * change passes through aenderung, which raises the shared stand, drops the kept pages and
 * Webinhalt's memory, and sends the new stand to all streams. A 250 ms timer runs pruefen, which
 * reconnects a lost database, renews the PostgreSQL subscription, or compares SQLite's data
 * version.
 */
#include "scoreboard/web/hallendienst.h"

#include "core/aenderungen.h"
#include "core/meldungen.h"
#include "scoreboard/web/webverbindungen.h"

#include <QSqlDriver>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Least time between two attempts to reach a database that could not be reached.
constexpr int verbindungspause_ms = 3000;

// The single answer for non-GET requests and unknown paths; its last field is false, whereas the
// stream answer passes true.
const Webantwort nicht_gefunden{404, QByteArrayLiteral("text/plain; charset=utf-8"), QByteArrayLiteral("Nicht gefunden"),
                                false};

} // namespace

Hallendienst::Hallendienst(const Verbindungsdaten& daten, const Webgrenzen& grenzen, Webzaehler& zaehler)
    : m_daten(daten)
    , m_zaehler(zaehler)
    , m_dm(m_lw)
    , m_inhalt(m_dm, m_lw)
    , m_verbindungen(new Webverbindungen(grenzen, zaehler, [this](const Anfragekopf& k) { return beantworten(k); }, this))
    , m_takt(new QTimer(this))
{
    // The cost of each kept page is its body size, so this bound is in bytes.
    m_seiten.setMaxCost(grenzen.seitenspeicher_bytes);
    m_takt->setInterval(250);
    connect(m_takt, &QTimer::timeout, this, &Hallendienst::pruefen);
}

Hallendienst::~Hallendienst()
{
    // no request may reach a service half taken down
    delete m_verbindungen;
}

quint16 Hallendienst::starten(const QHostAddress& adresse, quint16 port, int wknr)
{
    // The competition is set before listening, so the first request already sees it.
    m_lw.akt_wknr = QString::number(wknr);
    if (!m_verbindungen->lauschen(adresse, port))
        return 0;
    m_takt->start();
    // Runs once starten has returned, so the caller blocked on starten does not wait for the
    // database; data-module messages are held back meanwhile.
    QTimer::singleShot(0, this, [this] {
        Meldungsaufschub still;
        verbinden();
    });
    // With port 0 this is the port actually chosen.
    return m_verbindungen->serverPort();
}

void Hallendienst::wettkampf_setzen(int wknr)
{
    // If the competition is the same, the kept pages stay valid and the streams are not told.
    if (m_lw.wknr() == wknr)
        return;
    m_lw.akt_wknr = QString::number(wknr);
    aenderung();
}

void Hallendienst::aenderung()
{
    // Example: stand 41 becomes 42, and every open stream receives "data: 42" followed by a blank
    // line.
    const qint64 stand = ++m_zaehler.stand;
    m_seiten.clear();
    m_inhalt.vergessen();
    speicher_zaehlen();
    m_verbindungen->an_stroeme("data: " + QByteArray::number(stand) + "\n\n");
}

Webantwort Hallendienst::beantworten(const Anfragekopf& kopf)
{
    if (kopf.methode != "GET")
        return nicht_gefunden;
    const QUrl url = QUrl::fromEncoded(kopf.ziel);
    const QString pfad = url.path();
    if (pfad == QLatin1String("/ereignisse"))
        return {200, QByteArrayLiteral("text/event-stream"),
                "retry: 1000\ndata: " + QByteArray::number(m_zaehler.stand.load()) + "-0\n\n", true};
    // a form sends blanks as "+"
    QString abfrage_text = url.query(QUrl::FullyEncoded);
    // E.g. "q=Max+Muster" becomes "q=Max%20Muster" before decoding; a plus sent as %2B stays a
    // plus.
    abfrage_text.replace(QLatin1Char('+'), QStringLiteral("%20"));
    const QUrlQuery abfrage(abfrage_text);
    // An empty key means the page is neither looked up nor kept.
    const QString schluessel = seitenschluessel(pfad, abfrage);
    if (!schluessel.isEmpty())
        if (const Webantwort* behalten = m_seiten.object(schluessel))
            return *behalten;

    // the program's message boxes are no place for the web's failures
    Meldungsaufschub still;
    if (!m_dm.verbunden())
        verbinden();
    const std::optional<Webantwort> antwort = m_inhalt.antwort(pfad, abfrage);
    if (!antwort)
        return nicht_gefunden;
    // Only 200 answers are kept, so 503 pages from a time without a database are fetched again.
    if (antwort->status == 200 && !schluessel.isEmpty())
        seite_behalten(schluessel, *antwort);
    return *antwort;
}

void Hallendienst::seite_behalten(const QString& schluessel, const Webantwort& antwort)
{
    // a page larger than the whole store is not kept (QCache refuses it)
    m_seiten.insert(schluessel, new Webantwort(antwort), antwort.inhalt.size());
    speicher_zaehlen();
}

void Hallendienst::speicher_zaehlen()
{
    m_zaehler.gespeicherte_seiten = int(m_seiten.count());
    m_zaehler.gespeicherte_bytes = m_seiten.totalCost();
}

bool Hallendienst::verbinden()
{
    // The attempt timer runs only after a failed attempt: calls within 3000 ms of it return false,
    // and a success invalidates it so that a later loss can retry at once.
    if (m_verbindungsversuch.isValid() && m_verbindungsversuch.elapsed() < verbindungspause_ms)
        return false;
    m_verbindungsversuch.start();
    if (!m_dm.verbinden(m_daten))
        return false;
    m_verbindungsversuch.invalidate();
    benachrichtigung_abonnieren();
    // The version is recorded now, so pruefen reports only later changes.
    m_version = datenversion();
    // pages answered 503 meanwhile fetch themselves anew
    aenderung();
    return true;
}

void Hallendienst::benachrichtigung_abonnieren()
{
    // Only a connected PostgreSQL database is subscribed, and a channel already subscribed is left
    // as it is.
    if (m_dm.dialekt() != Dialekt::PostgreSQL || !m_dm.verbunden())
        return;
    QSqlDriver* treiber = m_dm.db().driver();
    const QString kanal = QString::fromLatin1(aenderungskanal);
    if (treiber->subscribedToNotifications().contains(kanal))
        return;
    if (treiber->subscribeToNotification(kanal)) {
        // UniqueConnection keeps a renewed subscription from connecting aenderung twice.
        connect(treiber, &QSqlDriver::notification, this, &Hallendienst::aenderung, Qt::UniqueConnection);
        // what happened while the subscription was missing
        aenderung();
    }
}

std::optional<qint64> Hallendienst::datenversion()
{
    // nullopt for other databases or a failed query; pruefen then sees no change.
    if (m_dm.dialekt() != Dialekt::SQLite)
        return std::nullopt;
    const auto v = m_dm.wert(Sql("PRAGMA data_version"));
    if (!v)
        return std::nullopt;
    return v->toLongLong();
}

void Hallendienst::pruefen()
{
    Meldungsaufschub still;
    if (!m_dm.verbunden()) {
        verbinden();
        return;
    }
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
