// Screenshots of the hall's web pages in headless Chromium, served from a
// small tournament: the overview and the search on a phone
// (webseite_uebersicht_telefon.png, webseite_suche_telefon.png), the
// occupancy on a phone (webseite_belegung_telefon.png) and a bracket page
// (webseite_klammer.png).

#include "chromium.h"
#include "hallen_testdaten.h"
#include "scoreboard/web/hallenserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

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
    };
    bool ok = true;
    for (const Aufnahme& a : aufnahmen) {
        const QString sitzung = browser.neue_seite(basis + a.pfad, a.breite, a.hoehe, a.telefon);
        const QByteArray png = sitzung.isEmpty() ? QByteArray() : browser.bildschirmfoto(sitzung, a.ganz);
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
