// The hall's web server on 127.0.0.1 (a free port) over a test database on
// both engines: pages and JSON, the search, brackets as SVG, escaping of a
// hostile name, 404 for everything else, and the event stream that reports
// a result entered on another connection. Its bounds with real clients: the
// pages kept, a request sent by halves, the number of connections, odd
// requests, no file handle left, and answers while the test's own thread is
// blocked (the server has a thread of its own).

#include "hallen_testdaten.h"
#include "lists/fortschreibung.h"
#include "scoreboard/web/hallenserver.h"
#include "scoreboard/web/html.h"
#include "scoreboard/web/http_nachricht.h"
#include "scoreboard/web/webpfade.h"
#include "core/webadressen.h"
#include "core/startnummer.h"
#include "lists/kampfzeiten.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"
#include "core/ui/bericht.h"
#include "reports/startkarte.h"
#include "reports/ui/startkarte_druck.h"
#include "tests/reports/qr_lesen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// QtTest fixture. Each private slot is a test case. The rows that test_engines() adds in
// initTestCase_data become global data, so every case runs once per row, one per database engine.
// The `_data` slots give single cases their own table of rows.
class TestWebserver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { test_engines(); }
    void seiten_und_json();
    void klasse_mit_klammer_und_tabelle();
    void suche_nach_name_und_verein();
    void feindlicher_name_wird_text();
    void nicht_gefunden_data();
    void nicht_gefunden();
    void ereignis_nach_ergebnis();
    void html_text_maskiert();
    void judoka_und_verein();
    void judoka_seite_folgt_dem_ergebnis();
    void aufruftafeln();
    void gestrichener_teilnehmer();
    void qr_code_der_wiegekarte_oeffnet_die_seite();
    void feindliche_namen_auf_den_neuen_seiten();
    void seiten_lesen_nur();
    void seitenpfade_data();
    void seitenpfade();
    void anfragekopf_data();
    void anfragekopf();
    void nur_bekannte_seiten_bleiben();
    void seitenspeicher_in_bytes_begrenzt();
    void halbe_anfrage_wird_geschlossen();
    void verbindungen_begrenzt();
    void ungewoehnliche_anfragen_data();
    void ungewoehnliche_anfragen();
    void ohne_dateihandles_keine_schleife();
    void antwortet_waehrend_der_aufrufer_blockiert();
};

namespace {

// Result of one HTTP fetch: the status code, the raw Content-Type header and the body bytes.
// json() parses the body and takes its top-level object. A body that is not a JSON object gives an
// empty object, so later value() lookups yield undefined values that compare unequal, rather than
// a crash.
struct Antwort {
    int status = 0;
    QByteArray typ;
    QByteArray inhalt;
    // Decodes as UTF-8 because the pages are compared as QString against escaped markup and German
    // text.
    QString text() const { return QString::fromUtf8(inhalt); }
    QJsonObject json() const { return QJsonDocument::fromJson(inhalt).object(); }
};

Antwort holen(quint16 port, const QString& pfad, const QByteArray& methode = "GET")
{
    QNetworkAccessManager netz;
    QNetworkRequest anfrage(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pfad)));
    QNetworkReply* r = netz.sendCustomRequest(anfrage, methode, methode == "GET" ? QByteArray() : QByteArray("x=1"));
    // qWaitFor processes events while it polls, which the reply needs to make progress on this
    // thread.
    if (!QTest::qWaitFor([r] { return r->isFinished(); }, 30000))
        qFatal("keine Antwort auf %s", qPrintable(pfad));
    Antwort a;
    // A reply without an HTTP status, such as a refused connection, leaves the attribute empty and
    // the status 0, which no assertion here expects.
    a.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.typ = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.inhalt = r->readAll();
    r->deleteLater();
    return a;
}

// Starts a Hallenserver over the test database's data and runtime values, with default or given
// Webgrenzen. Port 0 lets the operating system pick a free port; the port starten reports is kept
// for the requests. A return of 0 is taken as failure and aborts the run, since no case could
// proceed.
struct Server {
    explicit Server(TestDatenbank& t, const Webgrenzen& grenzen = Webgrenzen()) : server(t.daten(), t.lw, grenzen)
    {
        port = server.starten(QHostAddress::LocalHost, 0);
        if (port == 0)
            qFatal("Webserver nicht gestartet");
    }
    Hallenserver server;
    quint16 port = 0;
};

// Lowest list position in competition 1, class HALLE_AK and weight class `gewk` among rows with
// WLSTAT = 1, both sides filled (WLBLAU and WLWEIS above 0) and position below 1000. The tests use
// it as the fight now on the mat; the search test expects it to have no fights before it.
int erster_anstehender_kampf(TestDatenbank& t, const QString& gewk)
{
    return t.dm.wert(Sql("select min(WLLPOS) from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLSTAT = 1 "
                         "and WLBLAU > 0 and WLWEIS > 0 and WLLPOS < 1000",
                         {HALLE_AK, gewk}))
        ->toInt();
}

// Fight `lpos` decided for side W through the result writer, as a desk does.
void weiss_gewinnt(Tdm& dm, const QString& gewk, int lpos, const QString& code, const QString& zeit)
{
    // Both start numbers are read first because kampf_eintragen takes them as arguments; white is
    // passed before blue, which is the order that makes W the side that wins.
    const auto blau = dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {HALLE_AK, gewk, lpos}))->toInt();
    const auto weis = dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {HALLE_AK, gewk, lpos}))->toInt();
    Fortschreibung f(dm, 1);
    // On mismatch QCOMPARE returns from this helper only; the failure is still recorded for the
    // calling test.
    QCOMPARE(int(f.kampf_eintragen(HALLE_AK, gewk, lpos, weis, blau, code, zeit, QString(), false)),
             int(Schreibergebnis::Geschrieben));
}

// A client on a bare socket: the server gets exactly what it sends.
struct Rohklient {
    // Connects at construction and blocks up to 10 s; a failure to connect aborts the process, as
    // every case using this needs the connection.
    explicit Rohklient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        // the server has a thread of its own: waiting here holds nothing up
        if (!socket.waitForConnected(10000))
            qFatal("keine Verbindung: %s", qPrintable(socket.errorString()));
    }
    // flush pushes the bytes out at once, so a half-sent request really reaches the server even
    // though nothing more will follow.
    void senden(const QByteArray& text)
    {
        socket.write(text);
        socket.flush();
    }
    // Appends whatever has arrived to `gelesen` without waiting and returns the whole of it;
    // callers poll inside QTRY or qWaitFor, which spin the event loop between calls.
    QByteArray empfangen()
    {
        gelesen += socket.readAll();
        return gelesen;
    }
    // Reads first so bytes that came before the close are kept in `gelesen`, then reports whether
    // the socket has dropped back to the unconnected state.
    bool geschlossen()
    {
        empfangen();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }
    QTcpSocket socket;
    QByteArray gelesen;
};

// Reads one of the server's atomic counters as a plain int, so QCOMPARE can match it against int
// literals while the server's thread keeps updating it.
int zahl(const std::atomic<int>& z)
{
    return z.load();
}

} // namespace

void TestWebserver::seiten_und_json()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);

    // The start page must be HTML with a viewport tag, headings "M1 / -60" and "M3 / -73", and a
    // stream subscription whose relative URL 'ereignisse' also holds when the page is served from
    // a subfolder.
    const Antwort seite = holen(s.port, QStringLiteral("/"));
    QCOMPARE(seite.status, 200);
    QVERIFY(seite.typ.startsWith("text/html"));
    QVERIFY(seite.text().contains(QLatin1String("<meta name=\"viewport\"")));
    QVERIFY(seite.text().contains(QLatin1String("M1 / -60")));
    QVERIFY(seite.text().contains(QLatin1String("M3 / -73")));
    QVERIFY(seite.text().contains(QLatin1String("EventSource('ereignisse')")));

    // The overview JSON has three mats. M1 is active with three upcoming fights and a last result
    // containing " / ", the separator seen in results such as "0:07 / 3:25". M3 is inactive with
    // nothing upcoming.
    const QJsonArray matten = holen(s.port, QStringLiteral("/api/uebersicht")).json().value(QStringLiteral("matten")).toArray();
    QCOMPARE(matten.size(), 3);
    const QJsonObject m1 = matten.at(0).toObject();
    QCOMPARE(m1.value(QStringLiteral("kopf")).toString(), QStringLiteral("M1 / -60"));
    QVERIFY(m1.value(QStringLiteral("aktiv")).toBool());
    QCOMPARE(m1.value(QStringLiteral("kommende")).toArray().size(), 3);
    QVERIFY(m1.value(QStringLiteral("letzter")).toObject().value(QStringLiteral("ergebnis")).toString().contains(QLatin1String(" / ")));
    const QJsonObject m3 = matten.at(2).toObject();
    QVERIFY(!m3.value(QStringLiteral("aktiv")).toBool());
    QVERIFY(m3.value(QStringLiteral("kommende")).toArray().isEmpty());
    // every name the page shows is the one in the JSON
    QVERIFY(seite.text().contains(html_text(m1.value(QStringLiteral("kommende")).toArray().at(0).toObject()
                                                .value(QStringLiteral("name_b")).toString())));

    // The third mat's first class is -73, with 15 of 15 fights open and colour "grau". The HTML
    // occupancy page shows the same as "15 / 15" and the colour #808080.
    const QJsonArray belegung = holen(s.port, QStringLiteral("/api/belegung")).json().value(QStringLiteral("matten")).toArray();
    QVERIFY(belegung.size() >= 3);
    const QJsonObject k73 = belegung.at(2).toObject().value(QStringLiteral("klassen")).toArray().at(0).toObject();
    QCOMPARE(k73.value(QStringLiteral("gewichtsklasse")).toString(), QStringLiteral("-73"));
    QCOMPARE(k73.value(QStringLiteral("offen")).toInt(), 15);
    QCOMPARE(k73.value(QStringLiteral("gesamt")).toInt(), 15);
    QCOMPARE(k73.value(QStringLiteral("farbe")).toString(), QStringLiteral("grau"));
    const Antwort belegung_seite = holen(s.port, QStringLiteral("/belegung"));
    QVERIFY(belegung_seite.text().contains(QLatin1String("15 / 15")));
    QVERIFY(belegung_seite.text().contains(QLatin1String("#808080")));

    // Three classes, the second of them -66. The quote before klasse_pfad checks that the href
    // starts directly with the relative path, with no leading slash or host.
    const QJsonArray klassen = holen(s.port, QStringLiteral("/api/klassen")).json().value(QStringLiteral("klassen")).toArray();
    QCOMPARE(klassen.size(), 3);
    QCOMPARE(klassen.at(1).toObject().value(QStringLiteral("gewichtsklasse")).toString(), QStringLiteral("-66"));
    // links are relative: they hold in the static export's folder as well
    QVERIFY(holen(s.port, QStringLiteral("/klassen")).text().contains(QStringLiteral("\"") + klasse_pfad(HALLE_AK, QStringLiteral("-66"))));
    QCOMPARE(holen(s.port, QStringLiteral("/") + klasse_pfad(HALLE_AK, QStringLiteral("-66"))).status, 200);
    // The ".html" form of a page name serves the same bytes as the bare name.
    QCOMPARE(holen(s.port, QStringLiteral("/klassen.html")).inhalt, holen(s.port, QStringLiteral("/klassen")).inhalt);
}

void TestWebserver::klasse_mit_klammer_und_tabelle()
{
    KV_TESTDB(t);
    hallenturnier(t);
    // a place of the all-play-all written as the table does
    const int erster = t.dm.wert(Sql("select min(STSTNR) from starter where STWKNR = 1 and STGEWK = '-66'"))->toInt();
    const QString name = t.dm.wert(Sql("select STNAME from starter where STWKNR = 1 and STSTNR = ?", {erster}))->toString();
    t.ausfuehren(Sql("update starter set STPLTZ = '1' where STWKNR = 1 and STSTNR = ?", {erster}));
    Server s(t);

    // "+" here and "%20" below are both read as the space in "U18 m".
    const Antwort ko = holen(s.port, QStringLiteral("/klasse?ak=U18+m&gk=-60"));
    QCOMPARE(ko.status, 200);
    QVERIFY(ko.text().contains(QLatin1String("<svg")));
    QVERIFY(ko.text().contains(QLatin1String("KO mit dopp. Trostrunde")));
    const QJsonObject d = holen(s.port, QStringLiteral("/api/klasse?ak=U18%20m&gk=-60")).json();
    QVERIFY(d.value(QStringLiteral("klammer")).toBool());
    const QJsonArray kaempfe = d.value(QStringLiteral("kaempfe")).toArray();
    QVERIFY(!kaempfe.isEmpty());
    // Counts fights whose status is "entschieden"; each of them must name a winner, and the test
    // data must hold at least one.
    int entschieden = 0;
    for (const QJsonValue& k : kaempfe)
        if (k.toObject().value(QStringLiteral("status")).toString() == QLatin1String("entschieden")) {
            ++entschieden;
            QVERIFY(!k.toObject().value(QStringLiteral("sieger")).toString().isEmpty());
        }
    QVERIFY(entschieden > 0);

    // an all-play-all: an HTML table, no drawing
    const Antwort tabelle = holen(s.port, QStringLiteral("/klasse?ak=U18%20m&gk=-66"));
    QVERIFY(!tabelle.text().contains(QLatin1String("<svg")));
    QVERIFY(tabelle.text().contains(QLatin1String("<table class=\"kaempfe\">")));
    QVERIFY(tabelle.text().contains(QLatin1String("<table class=\"plaetze\">")));
    const QJsonArray plaetze = holen(s.port, QStringLiteral("/api/klasse?ak=U18%20m&gk=-66")).json()
                                   .value(QStringLiteral("plaetze")).toArray();
    // Only one starter has a place, so exactly one row is expected. The entry starts with the
    // starter's name and a comma, so more text follows the name.
    QCOMPARE(plaetze.size(), 1);
    QVERIFY(plaetze.at(0).toObject().value(QStringLiteral("name")).toString().startsWith(name + QStringLiteral(", ")));
}

void TestWebserver::suche_nach_name_und_verein()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);
    // the fighters of the current fight on M1 and of the fight after it
    const int lpos = erster_anstehender_kampf(t, QStringLiteral("-60"));
    const QString name = t.dm.wert(Sql("select s.STNAME from wk_liste w join starter s on s.STWKNR = w.WLWKNR and "
                                       "s.STSTNR = w.WLWEIS where w.WLWKNR = 1 and w.WLGEWK = '-60' and w.WLLPOS = ?",
                                       {lpos}))->toString();
    // The query is lower-cased, so a hit shows that the search ignores case.
    const QJsonArray treffer = holen(s.port, QStringLiteral("/api/suche?q=") + url_wert(name.toLower())).json()
                                   .value(QStringLiteral("treffer")).toArray();
    QVERIFY(!treffer.isEmpty());
    bool gefunden = false;
    for (const QJsonValue& v : treffer) {
        for (const QJsonValue& k : v.toObject().value(QStringLiteral("kaempfe")).toArray()) {
            const QJsonObject o = k.toObject();
            if (o.value(QStringLiteral("nr")).toInt() == lpos && o.value(QStringLiteral("gewichtsklasse")) == QStringLiteral("-60")) {
                gefunden = true;
                QCOMPARE(o.value(QStringLiteral("matte")).toString(), QStringLiteral("M1"));
                QCOMPARE(o.value(QStringLiteral("kaempfe_davor")).toInt(), 0);
                QCOMPARE(o.value(QStringLiteral("seite")).toString(), QStringLiteral("w"));
            }
        }
    }
    QVERIFY(gefunden);
    const Antwort seite = holen(s.port, QStringLiteral("/suche?q=") + url_wert(name));
    QVERIFY(seite.text().contains(QLatin1String("Matte M1, jetzt (aktueller Kampf)")));

    // by club: everyone of the club; nobody for an unknown text
    const QJsonArray verein = holen(s.port, QStringLiteral("/api/suche?q=nordheim")).json()
                                  .value(QStringLiteral("treffer")).toArray();
    QVERIFY(!verein.isEmpty());
    for (const QJsonValue& v : verein)
        QVERIFY(v.toObject().value(QStringLiteral("verein")).toString().startsWith(QLatin1String("SV Nordheim")));
    QVERIFY(holen(s.port, QStringLiteral("/api/suche?q=xyzzy")).json().value(QStringLiteral("treffer")).toArray().isEmpty());
    // "%" and "_" typed match only themselves
    QVERIFY(holen(s.port, QStringLiteral("/api/suche?q=%25")).json().value(QStringLiteral("treffer")).toArray().isEmpty());
    QVERIFY(holen(s.port, QStringLiteral("/api/suche?q=_")).json().value(QStringLiteral("treffer")).toArray().isEmpty());
    QVERIFY(holen(s.port, QStringLiteral("/suche?q=xyzzy")).text().contains(QLatin1String("Niemand gefunden.")));
}

void TestWebserver::feindlicher_name_wird_text()
{
    KV_TESTDB(t);
    hallenturnier(t);
    const QString boese = QStringLiteral("<script>alert(1)</script>");
    const QString verein = QStringLiteral("A&B \"<img src=x onerror=1>\"");
    // Every -60 starter gets the script name and every club of competition 1 the
    // attribute-breaking name. M3's board text gets the script too, and its class is set to
    // 'ohne'.
    t.ausfuehren(Sql("update starter set STNAME = ? where STWKNR = 1 and STGEWK = '-60'", {boese}));
    t.ausfuehren(Sql("update vereine set VENAME = ? where VEWKNR = 1", {verein}));
    t.ausfuehren(Sql("update matten_belegung set MBTXT2 = ?, MBGEWK = 'ohne' where MBMATT = 'M3'", {boese}));
    Server s(t);
    // None of the four pages may contain live script or img markup. Every page except /belegung
    // must also show the name escaped; the test does not require the name to appear on /belegung.
    for (const QString& pfad : {QStringLiteral("/"), QStringLiteral("/klasse?ak=U18%20m&gk=-60"),
                                QStringLiteral("/suche?q=%3Cscript"), QStringLiteral("/belegung")}) {
        const QString seite = holen(s.port, pfad).text();
        QVERIFY2(!seite.contains(QLatin1String("<script>alert")), qPrintable(pfad));
        QVERIFY2(!seite.contains(QLatin1String("<img src=x")), qPrintable(pfad));
        if (pfad != QLatin1String("/belegung"))
            QVERIFY2(seite.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;")), qPrintable(pfad));
    }
    // the drawing escapes its texts as well
    const QString klasse = holen(s.port, QStringLiteral("/klasse?ak=U18%20m&gk=-60")).text();
    // Takes the text from the first "<svg" onward. The startsWith check confirms that an SVG was
    // actually found before its content is inspected.
    const QString zeichnung = klasse.mid(klasse.indexOf(QLatin1String("<svg")));
    QVERIFY(zeichnung.startsWith(QLatin1String("<svg")));
    QVERIFY(zeichnung.contains(QLatin1String("&lt;script&gt;")));
    // JSON carries the text as it is
    const QJsonObject d = holen(s.port, QStringLiteral("/api/uebersicht")).json();
    // JSON keeps the raw text, so M3's heading is "M3 / " followed by the unescaped script, and
    // the type is exactly "application/json" with no charset suffix.
    QCOMPARE(d.value(QStringLiteral("matten")).toArray().at(2).toObject().value(QStringLiteral("kopf")).toString(),
             QStringLiteral("M3 / ") + boese);
    QCOMPARE(holen(s.port, QStringLiteral("/api/uebersicht")).typ, QByteArray("application/json"));
}

// Each row is a request expected to yield 404: unknown or incomplete paths, a class with no list,
// a path with dot segments, and every method other than GET.
void TestWebserver::nicht_gefunden_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QByteArray>("methode");
    QTest::newRow("unbekannter Pfad") << QStringLiteral("/admin") << QByteArray("GET");
    QTest::newRow("api ohne Namen") << QStringLiteral("/api/") << QByteArray("GET");
    QTest::newRow("api Wurzel") << QStringLiteral("/api/gibtsnicht") << QByteArray("GET");
    QTest::newRow("Klasse ohne Angaben") << QStringLiteral("/klasse") << QByteArray("GET");
    QTest::newRow("Klasse ohne Liste") << QStringLiteral("/klasse?ak=U18%20m&gk=-99") << QByteArray("GET");
    QTest::newRow("Pfad mit Punkten") << QStringLiteral("/../etc/passwd") << QByteArray("GET");
    QTest::newRow("POST") << QStringLiteral("/") << QByteArray("POST");
    QTest::newRow("PUT") << QStringLiteral("/api/uebersicht") << QByteArray("PUT");
    QTest::newRow("DELETE") << QStringLiteral("/klassen") << QByteArray("DELETE");
}

void TestWebserver::nicht_gefunden()
{
    QFETCH(QString, pfad);
    QFETCH(QByteArray, methode);
    KV_TESTDB(t);
    hallenturnier(t);
    // matten_belegung is counted before and after, so a POST, PUT or DELETE must not change the
    // number of its rows.
    const int vorher = t.dm.anzahl_Saetze(Sql("select * from matten_belegung"));
    Server s(t);
    QCOMPARE(holen(s.port, pfad, methode).status, 404);
    QCOMPARE(t.dm.anzahl_Saetze(Sql("select * from matten_belegung")), vorher);
    // the server goes on answering
    QCOMPARE(holen(s.port, QStringLiteral("/")).status, 200);
}

void TestWebserver::ereignis_nach_ergebnis()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);
    const QString vorher = holen(s.port, QStringLiteral("/")).text();

    // A bare socket is used because an event stream never ends, so holen, which waits for a
    // finished reply, could not read it.
    QTcpSocket strom;
    strom.connectToHost(QHostAddress::LocalHost, s.port);
    QVERIFY(strom.waitForConnected(10000));
    strom.write("GET /ereignisse HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
    QByteArray empfangen;
    auto lesen = [&] {
        empfangen += strom.readAll();
        return empfangen;
    };
    // The headers must have arrived, with the event-stream type and a blank line. The next wait
    // then makes sure the server counts the subscription before the result is written, so the
    // event cannot come before it.
    QVERIFY(QTest::qWaitFor([&] { return lesen().contains("text/event-stream") && empfangen.contains("\n\n"); }, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(s.server.offene_ereignisstroeme(), 1, 10000);
    // Cleared so the check for "data: " below only sees what came after the write.
    empfangen.clear();

    // a result written on another connection, as a desk or a scoreboard would
    Laufzeitwerte lw2;
    lw2.akt_wknr = QStringLiteral("1");
    Tdm andere(lw2);
    QVERIFY(andere.verbinden(t.daten()));
    const int lpos = erster_anstehender_kampf(t, QStringLiteral("-60"));
    weiss_gewinnt(andere, QStringLiteral("-60"), lpos, QStringLiteral("07"), QStringLiteral("3:25"));
    // The failure message prints everything received, to show what the stream did send.
    QVERIFY2(QTest::qWaitFor([&] { return lesen().contains("data: "); }, 10000), empfangen.constData());

    const QString nachher = holen(s.port, QStringLiteral("/")).text();
    // The code "07" and time "3:25" appear on the page as "0:07 / 3:25". The old page must lack
    // this and the new one must have it, so the page really was rebuilt.
    QVERIFY(!vorher.contains(QLatin1String("0:07 / 3:25")));
    QVERIFY(nachher.contains(QLatin1String("0:07 / 3:25")));
}

void TestWebserver::html_text_maskiert()
{
    // html_text maps each of < > ' " & to an entity, with the single quote becoming &#39;.
    // url_wert percent-encodes the space, &, = and <.
    QCOMPARE(html_text(QStringLiteral("<a href='x'>\"&\"</a>")),
             QStringLiteral("&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;"));
    QCOMPARE(url_wert(QStringLiteral("U18 m&x=<")), QStringLiteral("U18%20m%26x%3D%3C"));
}

void TestWebserver::anfragekopf_data()
{
    // Columns: the raw bytes, the header size limit, the expected Kopflage, then for Fertig only
    // the target, keep-alive, whether a body follows, and the bytes consumed. For example, "mit
    // Inhalt" gives 17 for the request line, 19 for Content-Length and 2 for the blank line, 38 in
    // all; the three body bytes are not counted.
    QTest::addColumn<QByteArray>("eingabe");
    QTest::addColumn<int>("grenze");
    QTest::addColumn<int>("lage");
    QTest::addColumn<QByteArray>("ziel");
    QTest::addColumn<bool>("offen");
    QTest::addColumn<bool>("inhalt");
    QTest::addColumn<int>("laenge");
    const int fertig = int(Kopflage::Fertig);
    const int fehler = int(Kopflage::Fehlerhaft);
    const QByteArray lang = "GET / HTTP/1.1\r\nX-Lang: " + QByteArray(100, 'a');
    // HTTP/1.1 stays open unless the request says "connection: close", written here in lower case,
    // so header names are matched regardless of case. HTTP/1.0 closes unless it sends Keep-Alive.
    QTest::newRow("HTTP/1.1 bleibt offen") << QByteArray("GET /klassen HTTP/1.1\r\nHost: a\r\n\r\n") << 8192 << fertig
                                           << QByteArray("/klassen") << true << false << 34;
    QTest::newRow("HTTP/1.0 schliesst") << QByteArray("GET /?a=1 HTTP/1.0\r\n\r\n") << 8192 << fertig << QByteArray("/?a=1")
                                        << false << false << 22;
    QTest::newRow("HTTP/1.0 keep-alive") << QByteArray("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << 8192 << fertig
                                         << QByteArray("/") << true << false << 42;
    QTest::newRow("Connection: close") << QByteArray("GET / HTTP/1.1\r\nconnection: close\r\n\r\n") << 8192 << fertig
                                       << QByteArray("/") << false << false << 37;
    // Bare "\n" line ends are accepted: 16 + 8 + 1 = 25 bytes.
    QTest::newRow("nur Zeilenvorschub") << QByteArray("GET /a HTTP/1.1\nHost: a\n\n") << 8192 << fertig << QByteArray("/a")
                                        << true << false << 25;
    // A leading empty line is skipped yet counted in the bytes consumed: 2 + 16 + 2 = 20.
    QTest::newRow("Leerzeile davor") << QByteArray("\r\nGET / HTTP/1.1\r\n\r\n") << 8192 << fertig << QByteArray("/")
                                     << true << false << 20;
    // With two requests in the buffer only the first is consumed, 17 + 2 = 19 bytes, leaving the
    // second for the next call.
    QTest::newRow("zwei hintereinander") << QByteArray("GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n") << 8192 << fertig
                                         << QByteArray("/a") << true << false << 19;
    // A target in absolute form is cut down to its path and query; the host and port are dropped.
    QTest::newRow("absolute Form") << QByteArray("GET http://halle:8080/suche?q=x HTTP/1.1\r\n\r\n") << 8192 << fertig
                                   << QByteArray("/suche?q=x") << true << false << 44;
    QTest::newRow("mit Inhalt") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nx=1") << 8192 << fertig
                                << QByteArray("/") << true << true << 38;
    // Transfer-Encoding: chunked marks a body even though there is no Content-Length.
    QTest::newRow("chunked") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 8192 << fertig
                             << QByteArray("/") << true << true << 47;
    QTest::newRow("halb gesendet") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\n") << 8192 << int(Kopflage::Unvollstaendig)
                                   << QByteArray() << false << false << -1;
    // `lang` is 24 bytes of request line and header name plus 100 'a', so 124 bytes. That exceeds
    // the 64-byte limit whether or not the closing blank line has arrived.
    QTest::newRow("zu lang, offen") << lang << 64 << int(Kopflage::ZuGross) << QByteArray() << false << false << -1;
    QTest::newRow("zu lang, vollständig") << QByteArray(lang + "\r\n\r\n") << 64 << int(Kopflage::ZuGross) << QByteArray()
                                          << false << false << -1;
    // Malformed in each of these: no version, version 2.0, a scheme other than http, a control
    // byte in the target, a header line without a colon, and a non-numeric length.
    QTest::newRow("ohne Version") << QByteArray("GET /\r\n\r\n") << 8192 << fehler << QByteArray() << false << false << -1;
    QTest::newRow("HTTP/2") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 8192 << fehler << QByteArray() << false << false << -1;
    QTest::newRow("fremdes Schema") << QByteArray("GET ftp://x/ HTTP/1.1\r\n\r\n") << 8192 << fehler << QByteArray() << false
                                    << false << -1;
    QTest::newRow("Steuerzeichen im Ziel") << QByteArray("GET /a\x01 HTTP/1.1\r\n\r\n") << 8192 << fehler << QByteArray()
                                           << false << false << -1;
    QTest::newRow("Kopfzeile ohne Doppelpunkt") << QByteArray("GET / HTTP/1.1\r\nKaputt\r\n\r\n") << 8192 << fehler
                                                << QByteArray() << false << false << -1;
    QTest::newRow("Länge keine Zahl") << QByteArray("GET / HTTP/1.1\r\nContent-Length: viel\r\n\r\n") << 8192 << fehler
                                      << QByteArray() << false << false << -1;
}

void TestWebserver::anfragekopf()
{
    QFETCH(QByteArray, eingabe);
    QFETCH(int, grenze);
    QFETCH(int, lage);
    QFETCH(QByteArray, ziel);
    QFETCH(bool, offen);
    QFETCH(bool, inhalt);
    QFETCH(int, laenge);
    // Tests the parser alone, without a server. `gelesen` starts at -1 and is only compared when
    // the result is Fertig, as are the target and the flags.
    Anfragekopf kopf;
    qsizetype gelesen = -1;
    QCOMPARE(int(anfragekopf_lesen(eingabe, grenze, kopf, gelesen)), lage);
    if (lage != int(Kopflage::Fertig))
        return;
    QCOMPARE(kopf.ziel, ziel);
    QCOMPARE(kopf.offen_halten, offen);
    QCOMPARE(kopf.mit_inhalt, inhalt);
    QCOMPARE(int(gelesen), laenge);
}

void TestWebserver::nur_bekannte_seiten_bleiben()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);
    const Webzaehler& z = s.server.zaehler();
    // every distinct query string once: an extra parameter is the same page
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(holen(s.port, QStringLiteral("/?x=%1").arg(i)).status, 200);
        QCOMPARE(holen(s.port, QStringLiteral("/api/klasse?ak=U18%20m&gk=-60&x=%1").arg(i)).status, 200);
    }
    QCOMPARE(zahl(z.gespeicherte_seiten), 2);
    // The stored byte total is taken here so it can be shown unchanged after the requests below.
    const qint64 bytes = z.gespeicherte_bytes;
    QVERIFY(bytes > 0);
    // searches, classes without a list and paths that are no page are not kept
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(holen(s.port, QStringLiteral("/suche?q=%1").arg(i)).status, 200);
        QCOMPARE(holen(s.port, QStringLiteral("/klasse?ak=U18%20m&gk=-%1").arg(200 + i)).status, 404);
        QCOMPARE(holen(s.port, QStringLiteral("/gibtsnicht%1").arg(i)).status, 404);
    }
    QCOMPARE(zahl(z.gespeicherte_seiten), 2);
    QCOMPARE(z.gespeicherte_bytes.load(), bytes);
    // what is kept is what is answered fresh
    const Antwort behalten = holen(s.port, QStringLiteral("/?y=1"));
    s.server.aenderung();
    QTRY_COMPARE_WITH_TIMEOUT(zahl(z.gespeicherte_seiten), 0, 10000);
    QCOMPARE(holen(s.port, QStringLiteral("/")).inhalt, behalten.inhalt);
}

void TestWebserver::seitenspeicher_in_bytes_begrenzt()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Webgrenzen grenzen;
    // A 30000-byte limit; the seven pages below together exceed it, as the check after the loop
    // confirms.
    grenzen.seitenspeicher_bytes = 30000;
    Server s(t, grenzen);
    const Webzaehler& z = s.server.zaehler();
    const QStringList seiten = {QStringLiteral("/"), QStringLiteral("/belegung"), QStringLiteral("/klassen"),
                                QStringLiteral("/klasse?ak=U18%20m&gk=-66"), QStringLiteral("/api/uebersicht"),
                                QStringLiteral("/klasse?ak=U18%20m&gk=-60"), QStringLiteral("/api/klassen")};
    qint64 summe = 0;
    for (const QString& pfad : seiten) {
        const Antwort a = holen(s.port, pfad);
        QCOMPARE(a.status, 200);
        summe += a.inhalt.size();
        // After every fetch the stored bytes must stay within the limit, and a failure names the
        // page that broke it.
        QVERIFY2(z.gespeicherte_bytes <= grenzen.seitenspeicher_bytes, qPrintable(pfad));
    }
    // the bound has bitten: not everything fetched is kept, and the pages are served all the same
    QVERIFY(summe > grenzen.seitenspeicher_bytes);
    // Some pages were dropped or never kept, yet at least one is stored, and a page that may have
    // been dropped is still served in full.
    QVERIFY(zahl(z.gespeicherte_seiten) < int(seiten.size()));
    QVERIFY(zahl(z.gespeicherte_seiten) > 0);
    QVERIFY(holen(s.port, QStringLiteral("/klasse?ak=U18%20m&gk=-60")).text().contains(QLatin1String("<svg")));
}

void TestWebserver::halbe_anfrage_wird_geschlossen()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Webgrenzen grenzen;
    // Requests get 300 ms to arrive whole; heartbeats come every 50 ms, so two arrive well within
    // the 10 s wait.
    grenzen.anfrage_ms = 300;
    grenzen.herzschlag_ms = 50;
    Server s(t, grenzen);
    // an event stream, opened first: the time bound is not for streams
    Rohklient strom(s.port);
    strom.senden("GET /ereignisse HTTP/1.1\r\nHost: a\r\n\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(s.server.offene_ereignisstroeme(), 1, 10000);

    // One client sends a header with no closing blank line and one sends nothing at all. Both must
    // be closed with no bytes in reply, not even an error response.
    Rohklient halb(s.port);
    halb.senden("GET / HTTP/1.1\r\nHost: a\r\n");
    Rohklient still(s.port);
    // the most at once, which does not fall again when the two are closed
    QTRY_COMPARE_WITH_TIMEOUT(zahl(s.server.zaehler().hoechststand), 3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(halb.geschlossen() && still.geschlossen(), 10000);
    QCOMPARE(halb.gelesen, QByteArray());
    QCOMPARE(still.gelesen, QByteArray());

    // the stream, older than both, is still open and hears its heartbeat
    strom.gelesen.clear();
    // ": \n\n" is an event-stream comment line, used as the heartbeat. Two of them and a single
    // remaining connection show that the stream survived the time limit that closed the other two.
    QTRY_VERIFY2_WITH_TIMEOUT(strom.empfangen().count(": \n\n") >= 2, strom.gelesen.constData(), 10000);
    QCOMPARE(strom.socket.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(s.server.offene_ereignisstroeme(), 1);
    QCOMPARE(zahl(s.server.zaehler().verbindungen), 1);
    // and a request sent whole is answered
    QCOMPARE(holen(s.port, QStringLiteral("/api/klassen")).status, 200);
}

void TestWebserver::verbindungen_begrenzt()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Webgrenzen grenzen;
    // Three connections at most, and each request gets 1000 ms.
    grenzen.verbindungen = 3;
    grenzen.anfrage_ms = 1000;
    Server s(t, grenzen);
    const Webzaehler& z = s.server.zaehler();
    // Held through unique_ptr because Rohklient contains a QTcpSocket, a QObject that can be
    // neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<Rohklient>> halbe;
    for (int i = 0; i < 3; ++i) {
        halbe.push_back(std::make_unique<Rohklient>(s.port));
        halbe.back()->senden("GET / HTTP/1.1\r\n");
    }
    QTRY_COMPARE_WITH_TIMEOUT(zahl(z.hoechststand), 3, 10000);

    // the fourth waits in the listen queue until the half-sent ones have had their time
    Rohklient vierter(s.port);
    vierter.senden("GET /api/klassen HTTP/1.1\r\nHost: a\r\n\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(vierter.empfangen().contains("\"klassen\""), 10000);
    QVERIFY(vierter.gelesen.startsWith("HTTP/1.1 200 OK\r\n"));
    for (const auto& k : halbe) {
        QTRY_VERIFY_WITH_TIMEOUT(k->geschlossen(), 10000);
        QCOMPARE(k->gelesen, QByteArray());
    }
    // The peak staying at 3 shows the server never held the fourth connection alongside the other
    // three.
    QCOMPARE(zahl(z.hoechststand), 3);
}

void TestWebserver::ungewoehnliche_anfragen_data()
{
    // Columns: the raw bytes, the status lines expected in order, and whether the server must
    // close afterwards. Two pipelined GETs give two 200s on an open connection. A GET with a body,
    // a POST, garbage bytes and an oversized header are each answered once and then closed.
    QTest::addColumn<QByteArray>("anfrage");
    QTest::addColumn<QList<QByteArray>>("anfaenge");
    QTest::addColumn<bool>("geschlossen");
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("zwei auf einmal") << QByteArray("GET /api/klassen HTTP/1.1\r\n\r\nGET /klassen HTTP/1.1\r\n\r\n")
                                     << QList<QByteArray>{ok, ok} << false;
    QTest::newRow("HTTP/1.0") << QByteArray("GET /api/klassen HTTP/1.0\r\n\r\n") << QList<QByteArray>{ok} << true;
    QTest::newRow("Connection: close") << QByteArray("GET /api/klassen HTTP/1.1\r\nConnection: close\r\n\r\n")
                                       << QList<QByteArray>{ok} << true;
    QTest::newRow("GET mit Inhalt") << QByteArray("GET /api/klassen HTTP/1.1\r\nContent-Length: 4\r\n\r\nabcd")
                                    << QList<QByteArray>{ok} << true;
    QTest::newRow("POST") << QByteArray("POST /api/klassen HTTP/1.1\r\nContent-Length: 3\r\n\r\nx=1")
                          << QList<QByteArray>{"HTTP/1.1 404 Not Found\r\n"} << true;
    QTest::newRow("Unsinn") << QByteArray("\x16\x03\x01\x02\x05\x01\x02\x01\xfc\x03\x03\r\n\r\n")
                            << QList<QByteArray>{"HTTP/1.1 400 Bad Request\r\n"} << true;
    QTest::newRow("Kopf zu lang") << QByteArray("GET / HTTP/1.1\r\nX-Lang: " + QByteArray(20000, 'a'))
                                  << QList<QByteArray>{"HTTP/1.1 431 Request Header Fields Too Large\r\n"} << true;
}

void TestWebserver::ungewoehnliche_anfragen()
{
    QFETCH(QByteArray, anfrage);
    QFETCH(QList<QByteArray>, anfaenge);
    QFETCH(bool, geschlossen);
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);
    Rohklient k(s.port);
    k.senden(anfrage);
    // Waits until as many "HTTP/1.1 " status lines have arrived as expected and, where a close is
    // expected, until the socket is closed too.
    QTRY_VERIFY_WITH_TIMEOUT(k.empfangen().count("HTTP/1.1 ") >= anfaenge.size()
                                 && (!geschlossen || k.geschlossen()),
                             10000);
    // Walks the responses by their declared lengths. Each must start with its expected status
    // line; the header end plus Content-Length gives the next response's start. For example, a
    // header ending at byte 120 with Content-Length 300 puts the next response at 420.
    qsizetype ab = 0;
    for (const QByteArray& anfang : anfaenge) {
        QCOMPARE(k.gelesen.mid(ab, anfang.size()), anfang);
        const qsizetype laenge_ab = k.gelesen.indexOf("Content-Length: ", ab) + 16;
        const qsizetype kopfende = k.gelesen.indexOf("\r\n\r\n", ab) + 4;
        ab = kopfende + k.gelesen.mid(laenge_ab, k.gelesen.indexOf("\r\n", laenge_ab) - laenge_ab).toLongLong();
    }
    // Ending exactly at the total shows that no stray bytes follow the declared bodies.
    QCOMPARE(ab, k.gelesen.size());
    QCOMPARE(k.socket.state() == QAbstractSocket::UnconnectedState, geschlossen);
    // The server must go on answering new connections after the odd request.
    QCOMPARE(holen(s.port, QStringLiteral("/api/klassen")).status, 200);
}

void TestWebserver::ohne_dateihandles_keine_schleife()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Webgrenzen grenzen;
    // After a failed accept the server waits 1000 ms before trying again.
    grenzen.annahmepause_ms = 1000;
    Server s(t, grenzen);
    const Webzaehler& z = s.server.zaehler();

    // every file handle of the process taken but one, which the client's socket takes
    rlimit vorher{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &vorher), 0);
    int hoechster = 0;
    for (int fd = 0; fd < 4096; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            hoechster = fd;
    rlimit eng = vorher;
    eng.rlim_cur = rlim_t(hoechster) + 64;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &eng), 0);
    QList<int> belegt;
    // Opens /dev/null until the limit is reached, then closes one descriptor so the client socket
    // below can take it. The server then has none left for accepting.
    for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY))
        belegt << fd;
    ::close(belegt.takeLast());
    // Closes every held descriptor and restores the old limit. It runs before the assertions
    // below, because a failing QVERIFY returns at once and would leave the process without
    // handles.
    auto freigeben = [&] {
        for (int fd : std::as_const(belegt))
            ::close(fd);
        belegt.clear();
        setrlimit(RLIMIT_NOFILE, &vorher);
    };

    Rohklient k(s.port);
    k.senden("GET /api/klassen HTTP/1.1\r\nHost: a\r\n\r\n");
    // The wait ends once two failed accepts are counted. The count is read before freigeben, so
    // accepts that succeed afterwards cannot change it.
    const bool gewartet = QTest::qWaitFor([&] { return zahl(z.annahmefehler) >= 2; }, 10000);
    // a server that tried again at once would have failed thousands of times by now
    const int fehlversuche = zahl(z.annahmefehler);
    freigeben();
    // The client must still be connected, waiting in the queue rather than reset.
    QVERIFY2(k.socket.state() == QAbstractSocket::ConnectedState, qPrintable(k.socket.errorString()));
    QVERIFY2(gewartet, qPrintable(QStringLiteral("%1 Fehlversuche, %2 Verbindungen").arg(fehlversuche).arg(zahl(z.verbindungen))));
    // Two to four failures in the wait are consistent with the one-second pause between attempts.
    QVERIFY2(fehlversuche <= 4, qPrintable(QString::number(fehlversuche)));
    // with handles again the waiting client is answered
    QTRY_VERIFY_WITH_TIMEOUT(k.empfangen().contains("\"klassen\""), 10000);
}

void TestWebserver::antwortet_waehrend_der_aufrufer_blockiert()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);
    // this thread runs no event loop while it waits: only the server's own thread can answer
    QTcpSocket k;
    k.connectToHost(QHostAddress::LocalHost, s.port);
    QVERIFY(k.waitForConnected(10000));
    k.write("GET /api/uebersicht HTTP/1.1\r\nHost: a\r\n\r\n");
    QVERIFY(k.waitForBytesWritten(10000));
    QByteArray antwort;
    while (!antwort.contains("\"matten\"") && k.waitForReadyRead(10000))
        antwort += k.readAll();
    QVERIFY2(antwort.startsWith("HTTP/1.1 200 OK\r\n"), antwort.constData());
    QVERIFY(antwort.contains("M1 / -60"));
}

namespace {

// A participant of the current fight of -60 (on M1), blue side.
int im_aktuellen_kampf(TestDatenbank& t)
{
    return t.dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS = ?",
                         {erster_anstehender_kampf(t, QStringLiteral("-60"))}))
        ->toInt();
}

// Absolute path of a participant's page. judoka_pfad contains the printed start number, whose last
// digit the tests change to build a wrong address.
QString judoka(int stnr)
{
    return QStringLiteral("/") + judoka_pfad(stnr);
}

// Every row of every table, to see that reading the pages wrote nothing.
QStringList alle_zeilen(Tdm& dm)
{
    QStringList zeilen;
    QStringList tabellen = dm.db().tables(QSql::Tables);
    tabellen.sort(Qt::CaseInsensitive);
    for (const QString& tabelle : std::as_const(tabellen)) {
        if (tabelle.startsWith(QLatin1String("sqlite_")))
            continue;
        auto q = dm.abfrage(Sql(QStringLiteral("select * from ") + tabelle));
        while (q && q->next()) {
            QStringList werte;
            for (int i = 0; i < q->record().count(); ++i)
                werte << q->value(i).toString();
            zeilen << tabelle + QLatin1Char(':') + werte.join(QLatin1Char('|'));
        }
    }
    zeilen.sort();
    return zeilen;
}

} // namespace

// The participant's page, reached by start number as printed and from the
// search; the club page it links to; neither shows the year of birth or
// the weight.
void TestWebserver::judoka_und_verein()
{
    KV_TESTDB(t);
    hallenturnier(t);
    const int stnr = im_aktuellen_kampf(t);
    // Year of birth 1987 and weight 59.7 are written so the end of the test can look for them in
    // both decimal spellings.
    t.ausfuehren(Sql("update starter set STJG = 1987, STGEWN = 59.7 where STWKNR = 1 and STSTNR = ?", {stnr}));
    const int los = t.dm.wert(Sql("select STLOS from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toInt();
    const QString name = t.dm.wert(Sql("select STNAME from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toString();
    Server s(t);

    const Antwort seite = holen(s.port, judoka(stnr));
    QCOMPARE(seite.status, 200);
    QVERIFY(seite.typ.startsWith("text/html"));
    const QString text = seite.text();
    QVERIFY(text.contains(html_text(name)));
    QVERIFY(text.contains(QStringLiteral("Nächster Kampf")));
    QVERIFY(text.contains(QLatin1String("Matte M1")));
    QVERIFY(text.contains(QStringLiteral("Als Nächstes")));
    QVERIFY(text.contains(QLatin1String("EventSource('../ereignisse')")));
    QVERIFY(text.contains(QStringLiteral("href=\"../") + verein_pfad(los) + QLatin1Char('"')));
    QVERIFY(text.contains(QStringLiteral("href=\"../") + klasse_pfad(HALLE_AK, QStringLiteral("-60")) + QLatin1Char('"')));
    // The JSON address is the page path under /api/ with ".html" replaced by ".json".
    const QJsonObject d = holen(s.port, QStringLiteral("/api/") + judoka_pfad(stnr).replace(QLatin1String(".html"), QLatin1String(".json"))).json();
    // "kaempft" is the expected state for someone in the current fight, whose next fight is on M1
    // with none before it.
    QCOMPARE(d.value(QStringLiteral("stand")).toString(), QStringLiteral("kaempft"));
    const QJsonObject naechster = d.value(QStringLiteral("anstehend")).toArray().at(0).toObject();
    QCOMPARE(naechster.value(QStringLiteral("matte")).toString(), QStringLiteral("M1"));
    QCOMPARE(naechster.value(QStringLiteral("kaempfe_davor")).toInt(), 0);
    QVERIFY(!naechster.value(QStringLiteral("gegner")).toString().isEmpty());
    // the check digit guards the address; a participant not there is not found
    QString falsch = judoka(stnr);
    const QString gedruckt = startnummer_gedruckt(stnr);
    // Adds one to the last digit of the printed number, wrapping 9 to 0, and swaps it into the
    // path; the altered address must give 404. A start number of 99999 is also expected to give
    // 404.
    falsch.replace(gedruckt, gedruckt.chopped(1) + QString::number((gedruckt.right(1).toInt() + 1) % 10));
    QCOMPARE(holen(s.port, falsch).status, 404);
    QCOMPARE(holen(s.port, judoka(99999)).status, 404);

    // the search by start number as printed finds him first, with his page
    const QJsonArray treffer = holen(s.port, QStringLiteral("/api/suche?q=") + gedruckt).json()
                                   .value(QStringLiteral("treffer")).toArray();
    QCOMPARE(treffer.at(0).toObject().value(QStringLiteral("pfad")).toString(), judoka_pfad(stnr));
    QVERIFY(holen(s.port, QStringLiteral("/suche?q=") + url_wert(name)).text().contains(judoka_pfad(stnr)));

    const Antwort verein = holen(s.port, QStringLiteral("/") + verein_pfad(los));
    QCOMPARE(verein.status, 200);
    QVERIFY(verein.text().contains(QStringLiteral("href=\"../") + judoka_pfad(stnr) + QLatin1Char('"')));
    const QJsonArray mitglieder = holen(s.port, QStringLiteral("/api/verein/%1.json").arg(los)).json()
                                      .value(QStringLiteral("teilnehmer")).toArray();
    // The club JSON must list as many people as the starters sharing his STLOS, the number
    // verein_pfad takes.
    QCOMPARE(mitglieder.size(), t.dm.wert(Sql("select count(*) from starter where STWKNR = 1 and STLOS = ?", {los}))->toInt());
    QCOMPARE(holen(s.port, QStringLiteral("/verein/777.html")).status, 404);

    // nothing the printed lists do not show
    for (const QString& pfad : {judoka(stnr), QStringLiteral("/api/judoka/") + gedruckt + QStringLiteral(".json"),
                                QStringLiteral("/") + verein_pfad(los), QStringLiteral("/api/verein/%1.json").arg(los)}) {
        const QString inhalt = holen(s.port, pfad).text();
        QVERIFY2(!inhalt.contains(QLatin1String("1987")) && !inhalt.contains(QLatin1String("59,7"))
                     && !inhalt.contains(QLatin1String("59.7")),
                 qPrintable(pfad));
    }
}

// After a result the page tells the new state: the winner's next fight, the
// fight in his list.
void TestWebserver::judoka_seite_folgt_dem_ergebnis()
{
    KV_TESTDB(t);
    hallenturnier(t);
    // He is on the blue side, so when white wins he has lost. His page must then show a fight
    // marked "verloren" with the time 1:05.
    const int stnr = im_aktuellen_kampf(t);
    Server s(t);
    const QJsonObject vorher = holen(s.port, QStringLiteral("/api/judoka/") + startnummer_gedruckt(stnr) + QStringLiteral(".json")).json();
    const int kaempfe = vorher.value(QStringLiteral("kaempfe")).toArray().size();
    const int lpos = erster_anstehender_kampf(t, QStringLiteral("-60"));
    Laufzeitwerte lw2;
    lw2.akt_wknr = QStringLiteral("1");
    Tdm andere(lw2);
    QVERIFY(andere.verbinden(t.daten()));
    weiss_gewinnt(andere, QStringLiteral("-60"), lpos, QStringLiteral("10"), QStringLiteral("1:05"));
    // the server notices the change and forgets what it kept
    QTRY_VERIFY_WITH_TIMEOUT(holen(s.port, QStringLiteral("/api/judoka/") + startnummer_gedruckt(stnr) + QStringLiteral(".json"))
                                     .json().value(QStringLiteral("kaempfe")).toArray().size() == kaempfe + 1,
                             10000);
    const QString seite = holen(s.port, judoka(stnr)).text();
    QVERIFY(seite.contains(QLatin1String("class=\"verloren\"")));
    QVERIFY(seite.contains(QLatin1String("1:05")));
}

// The call-up boards: every active mat's fight on the mat and two in
// preparation, as the mats will call them; one mat's board by itself.
void TestWebserver::aufruftafeln()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);
    // The board JSON has three mats, and the all-mats page has no navigation bar.
    const QJsonArray matten = holen(s.port, QStringLiteral("/api/aufruf.json")).json().value(QStringLiteral("matten")).toArray();
    QCOMPARE(matten.size(), 3);
    const QJsonArray uebersicht = holen(s.port, QStringLiteral("/api/uebersicht")).json().value(QStringLiteral("matten")).toArray();
    const Antwort alle = holen(s.port, QStringLiteral("/aufruf.html"));
    QCOMPARE(alle.status, 200);
    QVERIFY(!alle.text().contains(QLatin1String("<nav>")));
    for (qsizetype i = 0; i < matten.size(); ++i) {
        const QJsonObject m = matten.at(i).toObject();
        const QJsonArray kaempfe = m.value(QStringLiteral("kaempfe")).toArray();
        // the overview's current and next fights are the board's
        const QJsonArray kommende = uebersicht.at(i).toObject().value(QStringLiteral("kommende")).toArray();
        QCOMPARE(kaempfe.size(), kommende.size());
        for (qsizetype k = 0; k < kaempfe.size(); ++k) {
            const QString b = kaempfe.at(k).toObject().value(QStringLiteral("name_b")).toString();
            QCOMPARE(b, kommende.at(k).toObject().value(QStringLiteral("name_b")).toString());
            QVERIFY(alle.text().contains(html_text(b)));
        }
        const Antwort eine = holen(s.port, QStringLiteral("/") + aufruf_pfad(m.value(QStringLiteral("matte")).toString()));
        QCOMPARE(eine.status, 200);
        // The headings are only required on a board that has fights.
        if (!kaempfe.isEmpty()) {
            QVERIFY(eine.text().contains(QLatin1String("Auf der Matte")));
            QVERIFY(eine.text().contains(QLatin1String("In Vorbereitung")));
        }
    }
    // A mat that does not exist has no board.
    QCOMPARE(holen(s.port, QStringLiteral("/") + aufruf_pfad(QStringLiteral("M9"))).status, 404);
}

// A withdrawn participant's page says so and names no next fight; his club
// page lists him after those still fighting, and no board calls him.
void TestWebserver::gestrichener_teilnehmer()
{
    KV_TESTDB(t);
    hallenturnier(t);
    // The white side of the current -66 fight is marked with STSTAT = 1. auto_kampf runs before
    // the server starts, so the list is already updated when the server first reads it.
    const int lpos = erster_anstehender_kampf(t, QStringLiteral("-66"));
    const int stnr = t.dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLGEWK = '-66' and WLLPOS = ?", {lpos}))
                         ->toInt();
    const int los = t.dm.wert(Sql("select STLOS from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toInt();
    t.ausfuehren(Sql("update starter set STSTAT = 1 where STWKNR = 1 and STSTNR = ?", {stnr}));
    Fortschreibung f(t.dm, 1);
    QVERIFY(f.auto_kampf(HALLE_AK, QStringLiteral("-66")));
    Server s(t);

    const QJsonObject d = holen(s.port, QStringLiteral("/api/judoka/") + startnummer_gedruckt(stnr) + QStringLiteral(".json")).json();
    // His state is "gestrichen" and nothing is listed as ahead of him.
    QCOMPARE(d.value(QStringLiteral("stand")).toString(), QStringLiteral("gestrichen"));
    QVERIFY(d.value(QStringLiteral("anstehend")).toArray().isEmpty());
    const QString seite = holen(s.port, judoka(stnr)).text();
    QVERIFY(seite.contains(QStringLiteral("Nicht mehr im Wettkampf")));
    QVERIFY(!seite.contains(QStringLiteral("Nächster Kampf")));

    const QJsonArray mitglieder = holen(s.port, QStringLiteral("/api/verein/%1.json").arg(los)).json()
                                      .value(QStringLiteral("teilnehmer")).toArray();
    QVERIFY(!mitglieder.isEmpty());
    // On his club's list he comes last, after those still fighting.
    QCOMPARE(mitglieder.last().toObject().value(QStringLiteral("pfad")).toString(), judoka_pfad(stnr));
    const QString verein = holen(s.port, QStringLiteral("/") + verein_pfad(los)).text();
    QVERIFY(verein.contains(QStringLiteral("Nicht mehr im Wettkampf")));

    // the boards and the search name no fight of his still to come
    const QString name = d.value(QStringLiteral("name")).toString();
    // No board may name him on either side, and a search by his printed number finds him first but
    // with no fights.
    const QJsonArray matten = holen(s.port, QStringLiteral("/api/aufruf.json")).json().value(QStringLiteral("matten")).toArray();
    for (const QJsonValue& m : matten)
        for (const QJsonValue& k : m.toObject().value(QStringLiteral("kaempfe")).toArray()) {
            QVERIFY(k.toObject().value(QStringLiteral("name_b")).toString() != name);
            QVERIFY(k.toObject().value(QStringLiteral("name_w")).toString() != name);
        }
    const QJsonArray treffer = holen(s.port, QStringLiteral("/api/suche?q=") + startnummer_gedruckt(stnr)).json()
                                   .value(QStringLiteral("treffer")).toArray();
    QVERIFY(!treffer.isEmpty());
    QVERIFY(treffer.at(0).toObject().value(QStringLiteral("kaempfe")).toArray().isEmpty());
}

// The weigh card's QR code, read back from the printed PDF, opens the
// participant's page on the running hall server.
void TestWebserver::qr_code_der_wiegekarte_oeffnet_die_seite()
{
    KV_TESTDB(t);
    hallenturnier(t);
    const int stnr = im_aktuellen_kampf(t);
    Server s(t);
    // A temporary ini points the page address at this server's port, so the weigh card's QR code
    // carries a URL for it. The ini is unset right after the card is read and before any
    // assertion, so a failure cannot leave it in place.
    QTemporaryDir ordner;
    QFile ini(ordner.filePath(QStringLiteral("korvalis.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[web]\nseitenadresse=http://127.0.0.1:%1/\n").arg(s.port).toUtf8());
    ini.close();
    setze_ini_datei(ini.fileName());
    const auto karten = startkarte_lesen(t.dm, 1, stnr);
    setze_ini_datei(QString());
    QVERIFY(karten && karten->size() == 1);
    const QString pdf = ordner.filePath(QStringLiteral("karte.pdf"));
    QVERIFY(auftrag_pdf(startkarte_druck(karten->first()), pdf));
    const QList<QStringList> codes = qr_codes_im_pdf(pdf);
    // Exactly one code holding one text is expected. Its URL must name the server's port, and its
    // path must open his page.
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().size(), 1);

    const QUrl adresse(codes.first().first());
    QCOMPARE(adresse.port(), int(s.port));
    const Antwort seite = holen(s.port, adresse.path());
    QCOMPARE(seite.status, 200);
    const QString name = t.dm.wert(Sql("select STNAME from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toString();
    // rtrim is applied because the page heading shows the name without trailing spaces.
    QVERIFY(seite.text().contains(QStringLiteral("<h1>") + html_text(rtrim(name))));
    QVERIFY(seite.text().contains(QStringLiteral("Nächster Kampf")));
}

// Names, clubs and mats that look like markup are text on every new page,
// and a "%1" in a name stays as typed.
void TestWebserver::feindliche_namen_auf_den_neuen_seiten()
{
    KV_TESTDB(t);
    hallenturnier(t);
    const int stnr = im_aktuellen_kampf(t);
    // "%1%2" would be filled in by QString::arg if a name passed through it; the pages must show
    // it as typed. The single quote in the club name must become &#39;.
    const QString boese = QStringLiteral("<script>alert(1)</script>%1%2");
    const QString verein = QStringLiteral("A&B \"<img src=x onerror=1>\" '");
    t.ausfuehren(Sql("update starter set STNAME = ? where STWKNR = 1 and STGEWK = '-60'", {boese}));
    t.ausfuehren(Sql("update vereine set VENAME = ? where VEWKNR = 1", {verein}));
    t.ausfuehren(Sql("update matten_belegung set MBTXT2 = ? where MBMATT = 'M1'", {boese}));
    const int los = t.dm.wert(Sql("select STLOS from starter where STWKNR = 1 and STSTNR = ?", {stnr}))->toInt();
    Server s(t);
    // Six pages, each of which must succeed, hold no live markup and show the escaped name
    // followed by the literal "%1%2".
    for (const QString& pfad : {judoka(stnr), QStringLiteral("/") + verein_pfad(los), QStringLiteral("/verein/1.html"),
                                QStringLiteral("/aufruf.html"), QStringLiteral("/") + aufruf_pfad(QStringLiteral("M1")),
                                QStringLiteral("/suche?q=") + startnummer_gedruckt(stnr)}) {
        const Antwort a = holen(s.port, pfad);
        QCOMPARE(a.status, 200);
        const QString seite = a.text();
        QVERIFY2(!seite.contains(QLatin1String("<script>alert")), qPrintable(pfad));
        QVERIFY2(!seite.contains(QLatin1String("<img src=x")), qPrintable(pfad));
        QVERIFY2(seite.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;%1%2")), qPrintable(pfad));
    }
    QVERIFY(holen(s.port, QStringLiteral("/verein/1.html")).text().contains(QLatin1String("A&amp;B &quot;&lt;img src=x onerror=1&gt;&quot; &#39;")));
}

// Reading every page writes nothing into the database.
void TestWebserver::seiten_lesen_nur()
{
    KV_TESTDB(t);
    hallenturnier(t);
    const int stnr = im_aktuellen_kampf(t);
    const QStringList vorher = alle_zeilen(t.dm);
    // More than 100 rows make the comparison meaningful rather than trivially equal.
    QVERIFY(vorher.size() > 100);
    Server s(t);
    // Eleven pages and JSON documents are read, then every row of every table must be unchanged.
    for (const QString& pfad :
         {QStringLiteral("/"), QStringLiteral("/belegung.html"), QStringLiteral("/klassen.html"),
          QStringLiteral("/") + klasse_pfad(HALLE_AK, QStringLiteral("-60")), judoka(stnr), QStringLiteral("/verein/1.html"),
          QStringLiteral("/aufruf.html"), QStringLiteral("/") + aufruf_pfad(QStringLiteral("M2")), QStringLiteral("/suche?q=a"),
          QStringLiteral("/api/judoka/") + startnummer_gedruckt(stnr) + QStringLiteral(".json"), QStringLiteral("/api/aufruf.json")})
        QCOMPARE(holen(s.port, pfad).status, 200);
    QCOMPARE(alle_zeilen(t.dm), vorher);
}

void TestWebserver::seitenpfade_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("seite");  // its own path; empty: no page
    // Paths that name a page map to that page's own path. The query form of a class page maps to
    // the same path as its path form.
    QTest::newRow("wurzel") << "/" << "index.html";
    QTest::newRow("index") << "/index.html" << "index.html";
    QTest::newRow("alte klasse") << "/klasse?ak=U18%20m&gk=-60" << klasse_pfad(QStringLiteral("U18 m"), QStringLiteral("-60"));
    QTest::newRow("klasse") << QStringLiteral("/") + klasse_pfad(QStringLiteral("U18 m"), QStringLiteral("-60"))
                            << klasse_pfad(QStringLiteral("U18 m"), QStringLiteral("-60"));
    QTest::newRow("klasse json") << "/api/klasse/553138206d_2d3630.json" << "api/klasse/553138206d_2d3630.json";
    QTest::newRow("judoka") << "/judoka/123.9.html" << "judoka/123.9.html";
    // Rejected forms: a start number without its dot, a wrong check digit, a dot segment, a club
    // number with a leading zero or letters, a mat name in capitals or of odd length, an extra
    // folder level, and the bare /api/ root.
    QTest::newRow("judoka ohne punkt") << "/judoka/1239.html" << "";
    QTest::newRow("judoka falsche ziffer") << "/judoka/123.8.html" << "";
    QTest::newRow("judoka ordner zurueck") << "/judoka/../index.html" << "";
    QTest::newRow("verein") << "/verein/12.html" << "verein/12.html";
    QTest::newRow("verein fuehrende null") << "/verein/012.html" << "";
    QTest::newRow("verein text") << "/verein/x.html" << "";
    QTest::newRow("aufruf") << "/aufruf.html" << "aufruf.html";
    QTest::newRow("aufruf matte") << "/aufruf/4d31.html" << "aufruf/4d31.html";
    QTest::newRow("aufruf grossbuchstaben") << "/aufruf/4D31.html" << "";
    QTest::newRow("aufruf ungerade") << "/aufruf/4d3.html" << "";
    QTest::newRow("tiefer") << "/judoka/x/123.9.html" << "";
    QTest::newRow("api wurzel") << "/api/" << "";
}

void TestWebserver::seitenpfade()
{
    QFETCH(QString, pfad);
    QFETCH(QString, seite);
    // Splits at the first '?' into path and query. A missing query becomes an empty QUrlQuery, and
    // no page becomes an empty string for the comparison.
    const qsizetype frage = pfad.indexOf(QLatin1Char('?'));
    const auto z = seitenziel(frage < 0 ? pfad : pfad.left(frage), QUrlQuery(frage < 0 ? QString() : pfad.mid(frage + 1)));
    QCOMPARE(z ? z->pfad() : QString(), seite);
}

// QTEST_MAIN supplies main() with an application object and runs the fixture. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestWebserver)
#include "tst_webserver.moc"
