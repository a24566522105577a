// A scoreboard as its own process for the restart test: connects to the
// database named by the environment, loads the next fight of U18 -60 on mat
// M1 and applies the keys read from standard input ("takt" for a timer
// event) at its real monotonic clock, printing the fight's state as JSON after
// each. The test kills it in the middle of the fight.

#include "core/tdm.h"
#include "scoreboard/kampf_json.h"
#include "scoreboard/tafel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Verbindungsdaten d;
    d.typ = qEnvironmentVariable("KV_KIND_TYP") == QLatin1String("postgres") ? Dialekt::PostgreSQL : Dialekt::SQLite;
    d.server = qEnvironmentVariable("KV_KIND_SERVER");
    d.port = qEnvironmentVariableIntValue("KV_KIND_PORT");
    d.datei = qEnvironmentVariable("KV_KIND_DATEI");
    d.user = qEnvironmentVariable("KV_KIND_USER");
    d.passwort = qEnvironmentVariable("KV_KIND_PW");
    Laufzeitwerte lw;
    lw.akt_wknr = QStringLiteral("1");
    Tdm dm(lw);
    QTextStream aus(stdout);
    if (!dm.verbinden(d)) {
        aus << "fehler " << dm.letzter_fehler() << Qt::endl;
        return 1;
    }
    Anzeigedienst dienst(dm, QStringLiteral("M1"));
    SystemUhr uhr;
    AnzeigeEinstellungen e;
    Regeln basis;
    basis.hg_ippon = 20;
    Tafel tafel(uhr, &dienst, e, basis);
    tafel.akid = QStringLiteral("U18");
    tafel.gewk = QStringLiteral("-60");
    if (!tafel.neuer_kampf(Tafel::Laden::Automatisch)) {
        aus << "fehler kein Kampf" << Qt::endl;
        return 1;
    }
    aus << "bereit " << tafel.daten().lpos << Qt::endl;
    QTextStream ein(stdin);
    QString zeile;
    while (ein.readLineInto(&zeile)) {
        if (zeile == QLatin1String("takt")) {
            tafel.takt();
        } else if (const auto t = taste_aus_text(zeile)) {
            tafel.taste(*t);
        } else {
            aus << "fehler " << zeile << Qt::endl;
            continue;
        }
        aus << QString::fromUtf8(QJsonDocument(kampf_json(tafel.kampf())).toJson(QJsonDocument::Compact)) << Qt::endl;
    }
    return 0;
}
