// korvalis5_kampf: replays the events of a fight and prints the state after
// each event as one JSON line. The events come from standard input ("MS KEY",
// "MS" for a timer event) or from the database (the fight a mat holds); the
// rules from the options, from an age class, or from the claimed fight.

#include "scoreboard/kampf_json.h"
#include "scoreboard/kampf/wiedergabe.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("korvalis5_kampf"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Spielt die Ereignisse eines Kampfes ab und gibt nach jedem Ereignis den Stand als JSON-Zeile aus.\n"
        "Ereignisse von der Standardeingabe: \"MS TASTE\" (Space, 1, F5, Shift+2, Ctrl+S, 187, 191), \"MS\" für einen "
        "Zeitgeber-Takt, \"MS Stopp\" für das Anhalten eines fortgesetzten Kampfes."));
    p.addHelpOption();
    wiedergabe_optionen(p);
    p.process(app);

    QTextStream fehler(stderr);
    QString meldung;
    const auto quelle = wiedergabe_vorbereiten(p, meldung);
    if (!quelle) {
        fehler << meldung << Qt::endl;
        return 2;
    }
    Kampf kampf(quelle->regeln);
    kampf.reset(quelle->regeln.kampfzeit);

    QTextStream aus(stdout);
    const auto ausgeben = [&](const Ereignis& e) {
        QJsonObject o = kampf_json(kampf);
        o[QStringLiteral("ms")] = double(e.ms);
        o[QStringLiteral("taste")] = e.schluessel();
        aus << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << Qt::endl;
    };
    if (quelle->aus_datenbank) {
        for (const Ereignis& e : quelle->ereignisse) {
            kampf.anwenden(e);
            ausgeben(e);
        }
        return 0;
    }
    QTextStream ein(stdin);
    int nummer = 0;
    QString zeile;
    while (ein.readLineInto(&zeile)) {
        ++nummer;
        if (zeile.trimmed().isEmpty() || zeile.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const auto e = ereignis_aus_zeile(zeile);
        if (!e) {
            fehler << QStringLiteral("Zeile %1 ungültig: %2").arg(nummer).arg(zeile) << Qt::endl;
            return 2;
        }
        kampf.anwenden(*e);
        ausgeben(*e);
    }
    return 0;
}
