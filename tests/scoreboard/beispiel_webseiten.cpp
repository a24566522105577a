// Screenshots of the hall's web pages in headless Chromium, served from a
// small tournament: the overview and the search on a phone
// (webseite_uebersicht_telefon.png, webseite_suche_telefon.png), the
// occupancy on a phone (webseite_belegung_telefon.png), a bracket page
// (webseite_klammer.png), a participant's and a club's page on a phone 360 px
// wide (webseite_judoka_telefon.png, webseite_verein_telefon.png) and the
// call-up boards on a hall screen of 1920 x 1080 (webseite_aufruf.png,
// webseite_aufruf_matte.png). The decided fights are given times of today,
// so that the pages show an estimate.

#include "chromium.h"
#include "hallen_testdaten.h"
#include "core/webadressen.h"
#include "lists/kampfzeiten.h"
#include "scoreboard/web/hallenserver.h"
#include "scoreboard/web/webpfade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The decided fights of a mat ended 4 1/2 minutes apart, the last one
// a minute ago.
void kampfzeiten_heute(TestDatenbank& t, const QString& gewk, const QString& matte)
{
    const qint64 jetzt = kampfzeit_jetzt(t.dm).value_or(0);
    auto q = t.dm.abfrage(Sql("select WLLPOS from wk_liste where WLWKNR = 1 and WLGEWK = ? and WLSTAT = 5 and WLBLAU > 0 "
                              "and WLWEIS > 0 order by WLLPOS",
                              {gewk}));
    QList<int> kaempfe;
    while (q && q->next())
        kaempfe.append(q->value(0).toInt());
    if (q)
        q->finish();
    // the setup entered them all at one moment
    t.ausfuehren(Sql("delete from kampf_zeiten where KZWKNR = 1 and KZGEWK = ?", {gewk}));
    for (qsizetype i = 0; i < kaempfe.size(); ++i)
        t.ausfuehren(Sql("insert into kampf_zeiten (KZWKNR, KZAKID, KZGEWK, KZLPOS, KZMATT, KZENDE, KZDAUR) "
                         "values (1, ?, ?, ?, ?, ?, 0)",
                         {HALLE_AK, gewk, kaempfe.at(i), matte, jetzt - 60 - (kaempfe.size() - 1 - i) * 270}));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDir ziel(qEnvironmentVariable("KV_BEISPIELE", QStringLiteral(".")));
    TestDatenbank t(Dialekt::SQLite);
    if (!t.ok())
        return 1;
    hallenturnier(t);
    Hallenserver server(t.daten(), t.lw);
    const quint16 port = server.starten(QHostAddress::LocalHost, 0);
    Chromium browser;
    if (port == 0 || !browser.starten()) {
        std::fprintf(stderr, "beispiel_webseiten: %s\n", qPrintable(browser.fehler()));
        return 1;
    }
    const QString basis = QStringLiteral("http://127.0.0.1:%1").arg(port);
    kampfzeiten_heute(t, QStringLiteral("-60"), QStringLiteral("M1"));
    kampfzeiten_heute(t, QStringLiteral("-66"), QStringLiteral("M2"));
    // a participant of the pool with fights behind him and the next but one on M2
    const int judoka = t.dm.wert(Sql("select WLWEIS from wk_liste where WLWKNR = 1 and WLGEWK = '-66' and WLSTAT = 1 "
                                     "and WLBLAU > 0 and WLWEIS > 0 order by WLLPOS limit 1 offset 1"))
                           ->toInt();
    const int los = t.dm.wert(Sql("select STLOS from starter where STWKNR = 1 and STSTNR = ?", {judoka}))->toInt();
    const QString gesucht = t.dm.wert(Sql("select STNAME from starter where STWKNR = 1 and STGEWK = '-60' order by STSTNR"))
                                ->toString();
    struct Aufnahme {
        const char* datei;
        QString pfad;
        int breite, hoehe;
        bool telefon, ganz;
    };
    const QList<Aufnahme> aufnahmen = {
        {"webseite_uebersicht_telefon.png", QStringLiteral("/"), 390, 844, true, true},
        {"webseite_belegung_telefon.png", QStringLiteral("/belegung"), 390, 844, true, false},
        {"webseite_suche_telefon.png", QStringLiteral("/suche?q=") + gesucht, 390, 844, true, false},
        {"webseite_klammer.png", QStringLiteral("/klasse?ak=U18%20m&gk=-60"), 1000, 1600, false, false},
        {"webseite_judoka_telefon.png", QStringLiteral("/") + judoka_pfad(judoka), 360, 780, true, true},
        {"webseite_verein_telefon.png", QStringLiteral("/") + verein_pfad(los), 360, 780, true, true},
        {"webseite_aufruf.png", QStringLiteral("/aufruf.html"), 1920, 1080, false, false},
        {"webseite_aufruf_matte.png", QStringLiteral("/") + aufruf_pfad(QStringLiteral("M1")), 1920, 1080, false, false},
    };
    bool ok = true;
    for (const Aufnahme& a : aufnahmen) {
        const QString sitzung = browser.neue_seite(basis + a.pfad, a.breite, a.hoehe, a.telefon);
        const QByteArray png = sitzung.isEmpty() ? QByteArray() : browser.bildschirmfoto(sitzung, a.ganz);
        // each page holds its event stream open, and the browser opens no
        // more than six connections to one server: the tab leaves the page
        if (!sitzung.isEmpty())
            browser.befehl(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}}, sitzung);
        QFile datei(ziel.filePath(QString::fromLatin1(a.datei)));
        if (png.isEmpty() || !datei.open(QIODevice::WriteOnly) || datei.write(png) != png.size()) {
            std::fprintf(stderr, "beispiel_webseiten: %s nicht geschrieben %s\n", a.datei, qPrintable(browser.fehler()));
            ok = false;
            continue;
        }
        std::printf("   %s\n", qPrintable(datei.fileName()));
    }
    return ok ? 0 : 1;
}
