// The hall's web server on 127.0.0.1 (a free port) over a test database on
// both engines: pages and JSON, the search, brackets as SVG, escaping of a
// hostile name, 404 for everything else, and the event stream that reports
// a result entered on another connection.

#include "hallen_testdaten.h"
#include "lists/fortschreibung.h"
#include "scoreboard/web/hallenserver.h"
#include "scoreboard/web/html.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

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
};

namespace {

struct Antwort {
    int status = 0;
    QByteArray typ;
    QByteArray inhalt;
    QString text() const { return QString::fromUtf8(inhalt); }
    QJsonObject json() const { return QJsonDocument::fromJson(inhalt).object(); }
};

Antwort holen(quint16 port, const QString& pfad, const QByteArray& methode = "GET")
{
    QNetworkAccessManager netz;
    QNetworkRequest anfrage(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(pfad)));
    QNetworkReply* r = netz.sendCustomRequest(anfrage, methode, methode == "GET" ? QByteArray() : QByteArray("x=1"));
    if (!QTest::qWaitFor([r] { return r->isFinished(); }, 30000))
        qFatal("keine Antwort auf %s", qPrintable(pfad));
    Antwort a;
    a.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.typ = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    a.inhalt = r->readAll();
    r->deleteLater();
    return a;
}

struct Server {
    explicit Server(TestDatenbank& t) : server(t.daten(), t.lw)
    {
        port = server.starten(QHostAddress::LocalHost, 0);
        if (port == 0)
            qFatal("Webserver nicht gestartet");
    }
    Hallenserver server;
    quint16 port = 0;
};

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
    const auto blau = dm.wert(Sql("select WLBLAU from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {HALLE_AK, gewk, lpos}))->toInt();
    const auto weis = dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?",
                                  {HALLE_AK, gewk, lpos}))->toInt();
    Fortschreibung f(dm, 1);
    QCOMPARE(int(f.kampf_eintragen(HALLE_AK, gewk, lpos, weis, blau, code, zeit, QString(), false)),
             int(Schreibergebnis::Geschrieben));
}

} // namespace

void TestWebserver::seiten_und_json()
{
    KV_TESTDB(t);
    hallenturnier(t);
    Server s(t);

    const Antwort seite = holen(s.port, QStringLiteral("/"));
    QCOMPARE(seite.status, 200);
    QVERIFY(seite.typ.startsWith("text/html"));
    QVERIFY(seite.text().contains(QLatin1String("<meta name=\"viewport\"")));
    QVERIFY(seite.text().contains(QLatin1String("M1 / -60")));
    QVERIFY(seite.text().contains(QLatin1String("M3 / -73")));
    QVERIFY(seite.text().contains(QLatin1String("EventSource('/ereignisse')")));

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

    const QJsonArray klassen = holen(s.port, QStringLiteral("/api/klassen")).json().value(QStringLiteral("klassen")).toArray();
    QCOMPARE(klassen.size(), 3);
    QCOMPARE(klassen.at(1).toObject().value(QStringLiteral("gewichtsklasse")).toString(), QStringLiteral("-66"));
    QVERIFY(holen(s.port, QStringLiteral("/klassen")).text().contains(QLatin1String("/klasse?ak=U18%20m&amp;gk=-66")));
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

    const Antwort ko = holen(s.port, QStringLiteral("/klasse?ak=U18+m&gk=-60"));
    QCOMPARE(ko.status, 200);
    QVERIFY(ko.text().contains(QLatin1String("<svg")));
    QVERIFY(ko.text().contains(QLatin1String("KO mit dopp. Trostrunde")));
    const QJsonObject d = holen(s.port, QStringLiteral("/api/klasse?ak=U18%20m&gk=-60")).json();
    QVERIFY(d.value(QStringLiteral("klammer")).toBool());
    const QJsonArray kaempfe = d.value(QStringLiteral("kaempfe")).toArray();
    QVERIFY(!kaempfe.isEmpty());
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
    t.ausfuehren(Sql("update starter set STNAME = ? where STWKNR = 1 and STGEWK = '-60'", {boese}));
    t.ausfuehren(Sql("update vereine set VENAME = ? where VEWKNR = 1", {verein}));
    t.ausfuehren(Sql("update matten_belegung set MBTXT2 = ?, MBGEWK = 'ohne' where MBMATT = 'M3'", {boese}));
    Server s(t);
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
    const QString zeichnung = klasse.mid(klasse.indexOf(QLatin1String("<svg")));
    QVERIFY(zeichnung.startsWith(QLatin1String("<svg")));
    QVERIFY(zeichnung.contains(QLatin1String("&lt;script&gt;")));
    // JSON carries the text as it is
    const QJsonObject d = holen(s.port, QStringLiteral("/api/uebersicht")).json();
    QCOMPARE(d.value(QStringLiteral("matten")).toArray().at(2).toObject().value(QStringLiteral("kopf")).toString(),
             QStringLiteral("M3 / ") + boese);
    QCOMPARE(holen(s.port, QStringLiteral("/api/uebersicht")).typ, QByteArray("application/json"));
}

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

    QTcpSocket strom;
    strom.connectToHost(QHostAddress::LocalHost, s.port);
    QVERIFY(strom.waitForConnected(10000));
    strom.write("GET /ereignisse HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n\r\n");
    QByteArray empfangen;
    auto lesen = [&] {
        empfangen += strom.readAll();
        return empfangen;
    };
    QVERIFY(QTest::qWaitFor([&] { return lesen().contains("text/event-stream") && empfangen.contains("\n\n"); }, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(s.server.offene_ereignisstroeme(), 1, 10000);
    empfangen.clear();

    // a result written on another connection, as a desk or a scoreboard would
    Laufzeitwerte lw2;
    lw2.akt_wknr = QStringLiteral("1");
    Tdm andere(lw2);
    QVERIFY(andere.verbinden(t.daten()));
    const int lpos = erster_anstehender_kampf(t, QStringLiteral("-60"));
    weiss_gewinnt(andere, QStringLiteral("-60"), lpos, QStringLiteral("07"), QStringLiteral("3:25"));
    QVERIFY2(QTest::qWaitFor([&] { return lesen().contains("data: "); }, 10000), empfangen.constData());

    const QString nachher = holen(s.port, QStringLiteral("/")).text();
    QVERIFY(!vorher.contains(QLatin1String("0:07 / 3:25")));
    QVERIFY(nachher.contains(QLatin1String("0:07 / 3:25")));
}

void TestWebserver::html_text_maskiert()
{
    QCOMPARE(html_text(QStringLiteral("<a href='x'>\"&\"</a>")),
             QStringLiteral("&lt;a href=&#39;x&#39;&gt;&quot;&amp;&quot;&lt;/a&gt;"));
    QCOMPARE(url_wert(QStringLiteral("U18 m&x=<")), QStringLiteral("U18%20m%26x%3D%3C"));
}

QTEST_MAIN(TestWebserver)
#include "tst_webserver.moc"
