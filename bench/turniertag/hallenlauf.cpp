// The hall's web server and its audience in the simulated day: the server
// (the program's own, in its thread, with its own database connection) in a
// process of its own, and the browsers of the hall - phones and hall screens
// - in another. Each browser holds the event stream open and fetches its page
// again whenever the server reports a change, as the pages' script does.
// The browsers log, for every change reported, when the first and the last
// of them heard of it and when the last had fetched its page after it.

#include "bench/turniertag/rollen.h"
#include "scoreboard/web/hallenserver.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

double cpu_sekunden()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Ends the event loop once the coordinator has written the stop file.
void bis_stopp(const Tagplan& plan, const std::function<void()>& zuletzt)
{
    QTimer pruefen;
    QObject::connect(&pruefen, &QTimer::timeout, [&] {
        if (QFile::exists(plan.stoppdatei()))
            QCoreApplication::quit();
    });
    pruefen.start(200);
    QCoreApplication::exec();
    zuletzt();
}

// When a change was heard and the page fetched again.
struct Standzeit {
    qint64 erste = 0, letzte = 0;
    int gehoert = 0;
    qint64 geholt_letzte = 0;
    int geholt = 0;
};

class Publikum : public QObject {
public:
    Publikum(const Tagplan& plan, quint16 port) : m_plan(plan), m_port(port) {}

    void oeffnen()
    {
        std::mt19937 zufall(m_plan.saat * 31 + 7);
        QList<Klasse> klassen;
        for (const auto& matte : m_plan.matten)
            klassen += matte;
        for (int i = 0; i < m_plan.browser; ++i) {
            auto b = std::make_unique<Browser>();
            const int art = std::uniform_int_distribution<int>(0, 99)(zufall);
            if (art < 35 || klassen.isEmpty()) {
                b->pfad = "/";
            } else if (art < 50) {
                b->pfad = "/belegung";
            } else {
                const Klasse& k = klassen[std::uniform_int_distribution<qsizetype>(0, klassen.size() - 1)(zufall)];
                b->pfad = "/klasse?ak=" + QUrl::toPercentEncoding(k.akid) + "&gk=" + QUrl::toPercentEncoding(k.gewk);
            }
            Browser* z = b.get();
            connect(&b->strom, &QTcpSocket::readyRead, this, [this, z] { gemeldet(*z); });
            connect(&b->strom, &QTcpSocket::disconnected, this, [this, z] { getrennt(*z); });
            connect(&b->abruf, &QTcpSocket::readyRead, this, [this, z] { angekommen(*z); });
            m_browser.push_back(std::move(b));
            strom_oeffnen(*z);
            z->abruf.connectToHost(QHostAddress::LocalHost, m_port);
        }
    }

    int offen() const { return m_offen; }

    void schreiben(Taglog& log)
    {
        for (auto it = m_staende.cbegin(); it != m_staende.cend(); ++it)
            log.zeile({QStringLiteral("A"), QString::number(it.key()), QString::number(it->erste),
                       QString::number(it->letzte), QString::number(it->gehoert), QString::number(it->geholt_letzte),
                       QString::number(it->geholt)});
        log.zeile({QStringLiteral("B"), QString::number(m_plan.browser), QString::number(m_offen),
                   QString::number(m_wiederverbunden), QString::number(m_abrufe), QString::number(cpu_sekunden())});
    }

private:
    struct Browser {
        QByteArray pfad;
        QTcpSocket strom;
        QTcpSocket abruf;
        QByteArray puffer;
        bool offen = false;
        bool holt = false;
        bool nochmal = false;
        qint64 gehoert = 0;   // highest change heard
        qint64 geholt = 0;    // highest change the page shows
        qint64 holt_fuer = 0; // the change the fetch under way was started for
    };

    void strom_oeffnen(Browser& b)
    {
        b.strom.connectToHost(QHostAddress::LocalHost, m_port);
        b.strom.write("GET /ereignisse HTTP/1.1\r\nHost: halle\r\nAccept: text/event-stream\r\n\r\n");
    }

    void getrennt(Browser& b)
    {
        if (b.offen) {
            b.offen = false;
            --m_offen;
        }
        // the page's EventSource tries again after a second
        QTimer::singleShot(1000, this, [this, &b] {
            ++m_wiederverbunden;
            strom_oeffnen(b);
        });
    }

    void gemeldet(Browser& b)
    {
        const QByteArray neu = b.strom.readAll();
        const qint64 jetzt = jetzt_ns();
        if (!b.offen && neu.contains("text/event-stream")) {
            b.offen = true;
            ++m_offen;
        }
        // "data: 5-0" opens the stream; "data: 6" is a change
        bool aenderung = false;
        for (qsizetype i = neu.indexOf("data: "); i >= 0; i = neu.indexOf("data: ", i + 1)) {
            const QByteArray wert = neu.mid(i + 6, neu.indexOf('\n', i) - i - 6).trimmed();
            if (wert.contains('-'))
                continue;
            const qint64 stand = wert.toLongLong();
            Standzeit& s = m_staende[stand];
            if (s.gehoert++ == 0)
                s.erste = jetzt;
            s.letzte = std::max(s.letzte, jetzt);
            b.gehoert = std::max(b.gehoert, stand);
            aenderung = true;
        }
        if (!aenderung)
            return;
        if (b.holt)
            b.nochmal = true;
        else
            holen(b);
    }

    void holen(Browser& b)
    {
        b.holt = true;
        b.nochmal = false;
        b.holt_fuer = b.gehoert;
        b.puffer.clear();
        // the server closes a connection left idle; the browser opens a new one
        if (b.abruf.state() == QAbstractSocket::UnconnectedState)
            b.abruf.connectToHost(QHostAddress::LocalHost, m_port);
        b.abruf.write("GET " + b.pfad + " HTTP/1.1\r\nHost: halle\r\n\r\n");
        ++m_abrufe;
    }

    void angekommen(Browser& b)
    {
        b.puffer += b.abruf.readAll();
        const qsizetype kopf = b.puffer.indexOf("\r\n\r\n");
        if (kopf < 0)
            return;
        const qsizetype ab = b.puffer.indexOf("Content-Length: ");
        const qsizetype laenge = ab < 0 ? 0 : b.puffer.mid(ab + 16, b.puffer.indexOf("\r\n", ab) - ab - 16).toLongLong();
        if (b.puffer.size() < kopf + 4 + laenge)
            return;
        const qint64 jetzt = jetzt_ns();
        for (qint64 s = b.geholt + 1; s <= b.holt_fuer; ++s) {
            const auto it = m_staende.find(s);
            if (it == m_staende.end())
                continue;
            ++it->geholt;
            it->geholt_letzte = std::max(it->geholt_letzte, jetzt);
        }
        b.geholt = std::max(b.geholt, b.holt_fuer);
        b.holt = false;
        if (b.nochmal)
            holen(b);
    }

    const Tagplan& m_plan;
    quint16 m_port;
    std::vector<std::unique_ptr<Browser>> m_browser;
    QHash<qint64, Standzeit> m_staende;
    int m_offen = 0;
    int m_wiederverbunden = 0;
    qint64 m_abrufe = 0;
};

} // namespace

int hallenlauf(const Tagplan& plan)
{
    meldungen_aufzeichnen();
    Laufzeitwerte lw;
    lw.akt_wknr = QString::number(plan.wknr);
    Hallenserver server(verbindung(plan), lw);
    const quint16 port = server.starten(QHostAddress::LocalHost, 0);
    if (port == 0) {
        std::fprintf(stderr, "Halle: der Webserver lauscht nicht\n");
        return 1;
    }
    QFile datei(plan.portdatei());
    if (!datei.open(QIODevice::WriteOnly) || datei.write(QByteArray::number(port)) <= 0)
        return 1;
    datei.close();
    Taglog log(plan.log(QStringLiteral("halle"), 0));
    bis_stopp(plan, [&] {
        const Webzaehler& z = server.zaehler();
        log.zeile({QStringLiteral("H"), QString::number(z.hoechststand.load()), QString::number(z.stroeme.load()),
                   QString::number(z.annahmefehler.load()), QString::number(z.stand.load()), QString::number(cpu_sekunden())});
        log.ende();
    });
    return 0;
}

int browserlauf(const Tagplan& plan)
{
    QFile datei(plan.portdatei());
    for (int i = 0; i < 600 && !datei.exists(); ++i)
        schlafen_bis(jetzt_ns() + 100'000'000);
    if (!datei.open(QIODevice::ReadOnly))
        return 1;
    const quint16 port = quint16(datei.readAll().toUInt());
    if (port == 0)
        return 1;
    Publikum publikum(plan, port);
    publikum.oeffnen();
    // the coordinator starts the day once every page holds its stream
    QTimer bereit;
    QObject::connect(&bereit, &QTimer::timeout, [&] {
        if (publikum.offen() < plan.browser)
            return;
        QFile(plan.ordner + QStringLiteral("/browser.bereit")).open(QIODevice::WriteOnly);
        bereit.stop();
    });
    bereit.start(50);
    Taglog log(plan.log(QStringLiteral("browser"), 0));
    bis_stopp(plan, [&] {
        publikum.schreiben(log);
        log.ende();
    });
    return 0;
}
