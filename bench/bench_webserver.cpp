// Benchmark of the hall's web server: 200 pages hold their event stream open
// while every page and JSON is fetched, fresh (cache emptied) and cached; then
// one result is entered and the time is taken until all 200 streams have
// heard of it and every page has fetched the changed overview. Clients on
// 127.0.0.1 in the same process.

#include "lists/fortschreibung.h"
#include "scoreboard/web/hallenserver.h"
#include "tests/scoreboard/hallen_testdaten.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

bool warten(const std::function<bool()>& bedingung, int ms = 60000)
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

// One keep-alive client: sends a GET and waits for the whole answer.
struct Klient {
    QTcpSocket socket;
    QByteArray puffer;
    bool verbinden(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return warten([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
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
    void ausgeben(const char* was) const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        std::printf("  %-34s Median %7.2f ms   Maximum %7.2f ms   (%lld Abrufe)\n", was, s.at(s.size() / 2), s.last(),
                    qlonglong(s.size()));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // the brackets are drawn with fonts: a GUI application, without a screen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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

    QList<QTcpSocket*> stroeme;
    for (int i = 0; i < 200; ++i) {
        auto* s = new QTcpSocket(&app);
        s->connectToHost(QHostAddress::LocalHost, port);
        s->write("GET /ereignisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        stroeme << s;
    }
    if (!warten([&] { return server.offene_ereignisstroeme() == 200; })) {
        std::fprintf(stderr, "nur %d Ereignisströme offen\n", server.offene_ereignisstroeme());
        return 1;
    }
    std::printf("Webserver mit %d offenen Seiten (SQLite)\n", server.offene_ereignisstroeme());

    Klient k;
    if (!k.verbinden(port))
        return 1;
    const QList<QByteArray> pfade = {"/", "/belegung", "/klassen", "/klasse?ak=U18%20m&gk=-60", "/klasse?ak=U18%20m&gk=-66",
                                     "/suche?q=m%C3%BCller", "/api/uebersicht", "/api/klasse?ak=U18%20m&gk=-60"};
    for (const QByteArray& pfad : pfade) {
        Werte frisch, gespeichert;
        for (int i = 0; i < 20; ++i) {
            for (bool leeren : {true, false}) {
                if (leeren)
                    server.aenderung();
                QElapsedTimer uhr;
                uhr.start();
                k.senden(pfad);
                if (!warten([&] { return k.fertig(); }))
                    return 1;
                (leeren ? frisch : gespeichert).ms << uhr.nsecsElapsed() / 1e6;
            }
        }
        std::printf("%s\n", pfad.constData());
        frisch.ausgeben("neu berechnet");
        gespeichert.ausgeben("aus dem Zwischenspeicher");
    }

    // One result: every stream hears of it, every page fetches the overview.
    for (QTcpSocket* s : stroeme)
        s->readAll();
    QList<Klient*> seiten;
    for (int i = 0; i < 200; ++i) {
        auto* kl = new Klient;
        kl->verbinden(port);
        seiten << kl;
    }
    const int lpos = t.dm.wert(Sql("select min(WLLPOS) from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLSTAT = 1 "
                                   "and WLBLAU > 0 and WLWEIS > 0 and WLLPOS < 1000"))->toInt();
    const int blau = t.dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS = ?", {lpos}))->toInt();
    const int weis = t.dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS = ?", {lpos}))->toInt();
    QElapsedTimer uhr;
    uhr.start();
    Fortschreibung f(t.dm, 1);
    f.kampf_eintragen(HALLE_AK, QStringLiteral("-60"), lpos, blau, weis, QStringLiteral("10"), QStringLiteral("2:00"),
                      QString(), false);
    const double geschrieben = uhr.nsecsElapsed() / 1e6;
    QList<bool> gehoert(200, false);
    if (!warten([&] {
            int n = 0;
            for (int i = 0; i < 200; ++i) {
                if (!gehoert[i] && stroeme[i]->bytesAvailable() > 0 && stroeme[i]->readAll().contains("data: "))
                    gehoert[i] = true;
                n += gehoert[i];
            }
            return n == 200;
        }))
        return 1;
    const double benachrichtigt = uhr.nsecsElapsed() / 1e6;
    for (Klient* kl : seiten)
        kl->senden("/");
    if (!warten([&] { return std::all_of(seiten.begin(), seiten.end(), [](Klient* kl) { return kl->fertig(); }); }))
        return 1;
    const double geholt = uhr.nsecsElapsed() / 1e6;
    std::printf("Ein Ergebnis: geschrieben nach %.1f ms, alle 200 Seiten benachrichtigt nach %.1f ms, "
                "alle 200 Übersichten neu geholt nach %.1f ms\n",
                geschrieben, benachrichtigt, geholt);
    qDeleteAll(seiten);
    return 0;
}
