// Benchmark of the hall's web server, which serves from a thread of its own:
//  1. each page and JSON answered fresh (store emptied) and from the store;
//  2. the process's memory after 10,000 distinct URLs (the store keeps only
//     the pages it knows, within its bound);
//  3. the time to accept 2,000 clients connecting at once, and until all
//     of them have their answer;
//  4. the program's own event loop (the desk's window) while 500 pages hold
//     their event stream open and fetch the overview after every change:
//     how late a 5 ms timer fires, against the same timer with the server idle;
//     then one result entered and the time until all 500 pages heard of it
//     and fetched the changed overview;
//  5. phones at the hall: 1,000 event streams open on one server; how fast
//     a participant's page is answered meanwhile (median, 95 %, maximum;
//     computed anew after a change, and kept), how long until one result
//     reached all 1,000 streams, and until every phone fetched its own
//     participant's page anew.
// Clients on 127.0.0.1 in the same process; those of 4 in a thread of their
// own, competing for the processor with the program as phones would not.

#include "core/webadressen.h"
#include "lists/fortschreibung.h"
#include "scoreboard/web/hallenserver.h"
#include "tests/scoreboard/hallen_testdaten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

bool warten(const std::function<bool()>& bedingung, int ms = 120000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Resident memory of this process in MB.
double speicher_mb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One keep-alive client: sends a GET and waits for the whole answer.
struct Klient {
    QTcpSocket socket;
    QByteArray puffer;
    void verbinden(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    bool verbunden() const { return socket.state() == QAbstractSocket::ConnectedState; }
    void senden(const QByteArray& pfad)
    {
        puffer.clear();
        socket.write("GET " + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    bool fertig()
    {
        puffer += socket.readAll();
        const qsizetype kopf = puffer.indexOf("\r\n\r\n");
        if (kopf < 0)
            return false;
        const qsizetype laenge_ab = puffer.indexOf("Content-Length: ");
        const qsizetype laenge = puffer.mid(laenge_ab + 16, puffer.indexOf("\r\n", laenge_ab) - laenge_ab - 16).toLongLong();
        return puffer.size() >= kopf + 4 + laenge;
    }
};

struct Werte {
    QList<double> ms;
    double anteil(double p) const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s.at(std::min(s.size() - 1, qsizetype(p * double(s.size()))));
    }
    void ausgeben(const char* was) const
    {
        std::printf("  %-34s Median %7.2f ms   99 %% %7.2f ms   Maximum %7.2f ms   (%lld)\n", was, anteil(0.5),
                    anteil(0.99), anteil(1.0), qlonglong(ms.size()));
    }
};

bool seiten_messen(Hallenserver& server, quint16 port)
{
    Klient k;
    k.verbinden(port);
    if (!warten([&] { return k.verbunden(); }))
        return false;
    const QList<QByteArray> pfade = {"/", "/belegung", "/klassen", "/klasse?ak=U18%20m&gk=-60", "/klasse?ak=U18%20m&gk=-66",
                                     "/suche?q=m%C3%BCller", "/api/uebersicht", "/api/klasse?ak=U18%20m&gk=-60"};
    std::printf("1. Seiten, neu berechnet und aus dem Speicher\n");
    for (const QByteArray& pfad : pfade) {
        Werte frisch, gespeichert;
        for (int i = 0; i < 20; ++i) {
            for (bool leeren : {true, false}) {
                if (leeren) {
                    const qint64 stand = server.stand();
                    server.aenderung();
                    if (!warten([&] { return server.stand() > stand; }))
                        return false;
                }
                QElapsedTimer uhr;
                uhr.start();
                k.senden(pfad);
                if (!warten([&] { return k.fertig(); }))
                    return false;
                (leeren ? frisch : gespeichert).ms << uhr.nsecsElapsed() / 1e6;
            }
        }
        std::printf("%s\n", pfad.constData());
        frisch.ausgeben("neu berechnet");
        gespeichert.ausgeben("aus dem Speicher");
    }
    return true;
}

bool speicher_messen(const Hallenserver& server, quint16 port)
{
    Klient k;
    k.verbinden(port);
    if (!warten([&] { return k.verbunden(); }))
        return false;
    k.senden("/");
    if (!warten([&] { return k.fertig(); }))
        return false;
    const double vorher = speicher_mb();
    const QList<QByteArray> formen = {"/?x=", "/api/uebersicht?x=", "/klasse?ak=U18%20m&gk=-60&x=", "/belegung?x=",
                                      "/suche?q=zz"};
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < 10000; ++i) {
        k.senden(formen.at(i % formen.size()) + QByteArray::number(i));
        if (!warten([&] { return k.fertig(); }))
            return false;
    }
    std::printf("2. Speicher nach 10.000 verschiedenen URLs: %.0f MB -> %.0f MB (%.1f s); "
                "%d Seiten mit %.1f kB behalten\n",
                vorher, speicher_mb(), uhr.elapsed() / 1000.0, server.zaehler().gespeicherte_seiten.load(),
                server.zaehler().gespeicherte_bytes.load() / 1024.0);
    return true;
}

bool annahme_messen(const Hallenserver& server, quint16 port)
{
    constexpr int anzahl = 2000;
    const int vorher = server.zaehler().verbindungen;
    std::vector<std::unique_ptr<Klient>> klienten;
    QElapsedTimer uhr;
    uhr.start();
    for (int i = 0; i < anzahl; ++i) {
        klienten.push_back(std::make_unique<Klient>());
        klienten.back()->verbinden(port);
        klienten.back()->senden("/api/klassen");
    }
    if (!warten([&] { return server.zaehler().verbindungen - vorher >= anzahl; })) {
        std::fprintf(stderr, "nur %d angenommen\n", server.zaehler().verbindungen - vorher);
        return false;
    }
    const double angenommen = uhr.nsecsElapsed() / 1e6;
    if (!warten([&] { return std::all_of(klienten.begin(), klienten.end(), [](auto& k) { return k->fertig(); }); }))
        return false;
    std::printf("3. %d Klienten auf einmal: alle angenommen nach %.0f ms, alle beantwortet nach %.0f ms\n", anzahl,
                angenommen, uhr.nsecsElapsed() / 1e6);
    klienten.clear();
    return warten([&] { return server.zaehler().verbindungen <= vorher; });
}

// Pages in a browser: each holds its event stream and fetches the overview
// when the server reports a change. Lives in a thread of its own.
class Seitenschwarm : public QObject {
public:
    std::atomic<int> offen{0};
    std::atomic<int> gehoert{0};
    std::atomic<int> geholt{0};
    std::atomic<int> holend{0};  // pages waiting for their overview

    // Each page fetches pfade[i % size] on a change; with none it only listens.
    void oeffnen(quint16 port, int anzahl, const QList<QByteArray>& pfade)
    {
        for (int i = 0; i < anzahl; ++i) {
            auto seite = std::make_shared<Seite>();
            seite->pfad = pfade.isEmpty() ? QByteArray() : pfade.at(i % pfade.size());
            seite->strom.connectToHost(QHostAddress::LocalHost, port);
            seite->strom.write("GET /ereignisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            if (!seite->pfad.isEmpty())
                seite->abruf.verbinden(port);
            connect(&seite->strom, &QTcpSocket::readyRead, this, [this, s = seite.get()] { gemeldet(*s); });
            connect(&seite->abruf.socket, &QTcpSocket::readyRead, this, [this, s = seite.get()] { angekommen(*s); });
            m_seiten.push_back(seite);
        }
    }
    void schliessen() { m_seiten.clear(); }

private:
    struct Seite {
        QTcpSocket strom;
        Klient abruf;
        QByteArray pfad;
        bool offen = false;
        bool holt = false;
        bool nochmal = false;
    };
    void gemeldet(Seite& s)
    {
        const QByteArray neu = s.strom.readAll();
        if (!s.offen && neu.contains("text/event-stream")) {
            s.offen = true;
            ++offen;
        }
        // "data: 5-0" opens the stream; "data: 6" is a change
        int aenderungen = 0;
        for (qsizetype i = neu.indexOf("data: "); i >= 0; i = neu.indexOf("data: ", i + 1))
            if (!neu.mid(i, neu.indexOf('\n', i) - i).contains('-'))
                ++aenderungen;
        if (aenderungen == 0)
            return;
        gehoert += aenderungen;
        if (s.pfad.isEmpty())
            return;
        if (s.holt) {
            s.nochmal = true;
            return;
        }
        s.holt = true;
        ++holend;
        s.abruf.senden(s.pfad);
    }
    void angekommen(Seite& s)
    {
        if (!s.abruf.fertig())
            return;
        ++geholt;
        s.holt = s.nochmal;
        s.nochmal = false;
        if (s.holt)
            s.abruf.senden(s.pfad);
        else
            --holend;
    }
    std::vector<std::shared_ptr<Seite>> m_seiten;
};

// How late a 5 ms timer of this thread fires, over `ms`.
Werte verspaetung(int ms, const std::function<void()>& nebenbei = {})
{
    Werte w;
    QTimer takt;
    takt.setTimerType(Qt::PreciseTimer);
    takt.setInterval(5);
    QElapsedTimer uhr;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        if (uhr.isValid())
            w.ms << std::max(0.0, uhr.nsecsElapsed() / 1e6 - 5.0);
        uhr.start();
    });
    QTimer neben;
    neben.setInterval(250);
    if (nebenbei)
        QObject::connect(&neben, &QTimer::timeout, nebenbei);
    takt.start();
    neben.start();
    QElapsedTimer dauer;
    dauer.start();
    while (dauer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return w;
}

// The next open fight of -60 or else -66 won by blue, as a desk enters it.
bool ergebnis_eintragen(TestDatenbank& t)
{
    for (const QString gewk : {QStringLiteral("-60"), QStringLiteral("-66")}) {
        const int lpos = t.dm.wert(Sql("select coalesce(min(WLLPOS), 0) from wk_liste where WLWKNR = 1 and WLGEWK = ? "
                                       "and WLSTAT = 1 and WLBLAU > 0 and WLWEIS > 0 and WLLPOS < 1000",
                                       {gewk}))
                             ->toInt();
        if (lpos == 0)
            continue;
        const int blau = t.dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLGEWK = ? and WLLPOS = ?", {gewk, lpos}))->toInt();
        const int weis = t.dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLGEWK = ? and WLLPOS = ?", {gewk, lpos}))->toInt();
        Fortschreibung f(t.dm, 1);
        return f.kampf_eintragen(HALLE_AK, gewk, lpos, blau, weis, QStringLiteral("10"), QStringLiteral("2:00"), QString(), false)
               == Schreibergebnis::Geschrieben;
    }
    std::fprintf(stderr, "kein offener Kampf mehr\n");
    return false;
}

bool latenz_messen(Hallenserver& server, quint16 port, TestDatenbank& t)
{
    constexpr int anzahl = 500;
    std::printf("4. Ereignisschleife des Programms (5-ms-Takt, je 5 s)\n");
    verspaetung(5000).ausgeben("Server ohne Last");

    QThread faden;
    Seitenschwarm schwarm;
    schwarm.moveToThread(&faden);
    faden.start();
    // the pages close in their own thread, however this ends
    const auto aufraeumen = qScopeGuard([&] {
        QMetaObject::invokeMethod(&schwarm, [&] { schwarm.schliessen(); }, Qt::BlockingQueuedConnection);
        faden.quit();
        faden.wait();
    });
    QMetaObject::invokeMethod(&schwarm, [&] { schwarm.oeffnen(port, anzahl, {"/"}); });
    if (!warten([&] { return schwarm.offen == anzahl && server.offene_ereignisstroeme() >= anzahl; })) {
        std::fprintf(stderr, "nur %d Ereignisströme offen\n", server.offene_ereignisstroeme());
        return false;
    }
    const int gehoert_vorher = schwarm.gehoert;
    verspaetung(5000, [&] { server.aenderung(); })
        .ausgeben(qPrintable(QStringLiteral("%1 Ströme, Änderung alle 250 ms").arg(anzahl)));
    std::printf("  dabei %d Meldungen gehört, %d Übersichten geholt\n", schwarm.gehoert - gehoert_vorher,
                schwarm.geholt.load());

    // One result, entered as a desk does.
    if (!warten([&] { return schwarm.holend == 0; }))
        return false;
    const int gehoert = schwarm.gehoert;
    const int geholt = schwarm.geholt;
    QElapsedTimer uhr;
    uhr.start();
    if (!ergebnis_eintragen(t))
        return false;
    const double geschrieben = uhr.nsecsElapsed() / 1e6;
    if (!warten([&] { return schwarm.gehoert >= gehoert + anzahl; }))
        return false;
    const double benachrichtigt = uhr.nsecsElapsed() / 1e6;
    if (!warten([&] { return schwarm.holend == 0 && schwarm.geholt >= geholt + anzahl; }))
        return false;
    std::printf("  Ein Ergebnis: geschrieben nach %.1f ms, alle %d Seiten benachrichtigt nach %.1f ms, "
                "alle Übersichten neu geholt nach %.1f ms\n",
                geschrieben, anzahl, benachrichtigt, uhr.nsecsElapsed() / 1e6);
    return true;
}

// The phones of a tournament day: each holds its event stream open, and
// with `holen` fetches its participant's page on every change.
bool telefone_messen(Hallenserver& server, quint16 port, TestDatenbank& t)
{
    constexpr int anzahl = 1000;
    QList<QByteArray> seiten;
    auto q = t.dm.abfrage(Sql("select STSTNR from starter where STWKNR = 1 order by STSTNR"));
    while (q && q->next())
        seiten << "/" + judoka_pfad(q->value(0).toInt()).toUtf8();
    if (seiten.isEmpty())
        return false;
    std::printf("5. %d Telefone mit offenem Ereignisstrom\n", anzahl);
    for (const bool holen : {false, true}) {
        QThread faden;
        Seitenschwarm schwarm;
        schwarm.moveToThread(&faden);
        faden.start();
        const auto aufraeumen = qScopeGuard([&] {
            QMetaObject::invokeMethod(&schwarm, [&] { schwarm.schliessen(); }, Qt::BlockingQueuedConnection);
            faden.quit();
            faden.wait();
        });
        // the streams of before are closed on the server's side first
        if (!warten([&] { return server.offene_ereignisstroeme() == 0; }))
            return false;
        QMetaObject::invokeMethod(&schwarm, [&] { schwarm.oeffnen(port, anzahl, holen ? seiten : QList<QByteArray>{}); });
        if (!warten([&] { return schwarm.offen == anzahl && server.offene_ereignisstroeme() >= anzahl; })) {
            std::fprintf(stderr, "nur %d Ereignisströme offen\n", server.offene_ereignisstroeme());
            return false;
        }
        if (!holen) {
            // a participant's page asked by one more phone, fresh after a change and kept
            Klient k;
            k.verbinden(port);
            if (!warten([&] { return k.verbunden(); }))
                return false;
            Werte frisch, gespeichert;
            for (int i = 0; i < 200; ++i) {
                const bool leeren = i % 2 == 0;
                if (leeren) {
                    const qint64 stand = server.stand();
                    server.aenderung();
                    if (!warten([&] { return server.stand() > stand; }))
                        return false;
                }
                QElapsedTimer uhr;
                uhr.start();
                k.senden(seiten.at((i / 2) % seiten.size()));
                if (!warten([&] { return k.fertig(); }))
                    return false;
                (leeren ? frisch : gespeichert).ms << uhr.nsecsElapsed() / 1e6;
            }
            for (const auto& [w, was] : {std::pair{&frisch, "Judokaseite neu berechnet"}, std::pair{&gespeichert, "Judokaseite behalten"}})
                std::printf("  %-34s Median %7.2f ms   95 %% %7.2f ms   Maximum %7.2f ms   (%lld)\n", was, w->anteil(0.5),
                            w->anteil(0.95), w->anteil(1.0), qlonglong(w->ms.size()));
        }
        if (!warten([&] { return schwarm.holend == 0; }))
            return false;
        const int gehoert = schwarm.gehoert;
        const int geholt = schwarm.geholt;
        QElapsedTimer uhr;
        uhr.start();
        if (!ergebnis_eintragen(t))
            return false;
        if (!warten([&] { return schwarm.gehoert >= gehoert + anzahl; }))
            return false;
        const double benachrichtigt = uhr.nsecsElapsed() / 1e6;
        if (holen && !warten([&] { return schwarm.holend == 0 && schwarm.geholt >= geholt + anzahl; }))
            return false;
        if (holen)
            std::printf("  Ein Ergebnis, jedes Telefon holt seine Judokaseite: alle benachrichtigt nach %.1f ms, "
                        "alle Seiten neu geholt nach %.1f ms\n",
                        benachrichtigt, uhr.nsecsElapsed() / 1e6);
        else
            std::printf("  Ein Ergebnis: alle %d Ströme benachrichtigt nach %.1f ms\n", anzahl, benachrichtigt);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // the brackets are drawn with fonts: a GUI application, without a screen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok()) {
        std::fprintf(stderr, "Testdatenbank: %s\n", qPrintable(t.fehler()));
        return 1;
    }
    hallenturnier(t);
    Hallenserver server(t.daten(), t.lw);
    const quint16 port = server.starten(QHostAddress::LocalHost, 0);
    if (port == 0)
        return 1;
    std::printf("Webserver des Hallennetzes (SQLite), eigener Thread\n");
    if (!seiten_messen(server, port) || !speicher_messen(server, port) || !annahme_messen(server, port)
        || !latenz_messen(server, port, t) || !telefone_messen(server, port, t)) {
        std::fprintf(stderr, "abgebrochen\n");
        return 1;
    }
    return 0;
}
