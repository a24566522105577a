// A scoreboard as its own process for the tests of running boards, wired as
// the display wires it: connects to the database named by the environment
// (KV_KIND_TYP, _SERVER, _PORT, _DATEI, _USER, _PW), keeps the mat's journal
// in its data folder ($XDG_DATA_HOME), holds KV_KIND_VORRAT fights in
// advance, watches an unreachable database every KV_KIND_WACHE ms,
// registers as the board of mat KV_KIND_MATTE (empty: no mat), with a sign
// of life every KV_KIND_PULS ms, delivers what an earlier start left in the
// journal, offers the mat's interrupted fight and answers the question with
// KV_KIND_ANTWORT ("ja" or "nein"). Then it reads commands from standard
// input in its event loop:
//   laden    the next fight of U18 -60 ("geladen <fight>", 0: none)
//   zustand  the fight's state as JSON
//   lage     "online" or "offline <results waiting>"
//   ende     closes the board as the display does ("ende") and quits
//   takt, a key text: applied at the real monotonic clock, then the state
// Messages appear as "meldung <text>". Refused on its mat, it prints
// "abgewiesen" and quits with 2; otherwise it starts with "bereit <fight>"
// (the continued fight, 0: none).

#include "core/meldungen.h"
#include "core/tdm.h"
#include "scoreboard/kampf_json.h"
#include "scoreboard/mattenverbindung.h"
#include "scoreboard/tafel.h"
#include "scoreboard/tafelsitzung.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

namespace {

QTextStream& aus()
{
    static QTextStream s(stdout);
    return s;
}

class Ausgabe : public Meldungsausgabe {
public:
    void zeige(const Meldung& m, const QString&) override { aus() << "meldung " << m.text << Qt::endl; }
    bool frage(const QString& text, const QString&) override
    {
        aus() << "frage " << text << Qt::endl;
        return qEnvironmentVariable("KV_KIND_ANTWORT", QStringLiteral("ja")) == QLatin1String("ja");
    }
};

QString zustand(const Tafel& tafel)
{
    return QString::fromUtf8(QJsonDocument(kampf_json(tafel.kampf())).toJson(QJsonDocument::Compact));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Ausgabe ausgabe;
    setze_meldungsausgabe(&ausgabe);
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
    dm.setze_wiederverbindungspause(0);
    dm.verbinden(d);  // unreachable: the board starts offline with its journal, or not at all
    Anzeigedienst dienst(dm, qEnvironmentVariable("KV_KIND_MATTE"));
    dienst.setze_vorrat(qEnvironmentVariableIntValue("KV_KIND_VORRAT"));
    SystemUhr uhr;
    Regeln basis;
    basis.hg_ippon = 20;
    Tafel tafel(uhr, &dienst, AnzeigeEinstellungen{}, basis);
    tafel.akid = QStringLiteral("U18");
    tafel.gewk = QStringLiteral("-60");
    Mattenjournal journal(Mattenjournal::datei_der_matte(dienst.matte()));
    Mattenverbindung verbindung(d);
    bool zahl = false;
    const int wache = qEnvironmentVariableIntValue("KV_KIND_WACHE", &zahl);
    verbindung.wachen(zahl ? wache : 2000);
    const int puls = qEnvironmentVariableIntValue("KV_KIND_PULS", &zahl);
    Tafelsitzung sitzung(dienst, zahl ? puls : puls_ms);
    sitzung.ohne_datenbank_weiter(tafel, verbindung, journal);
    if (!sitzung.starten()) {
        aus() << "abgewiesen" << Qt::endl;
        return 2;
    }
    tafel.wieder_online();
    const bool fortgesetzt = tafel.unterbrochenen_anbieten();
    aus() << "bereit " << (fortgesetzt ? tafel.daten().lpos : 0) << Qt::endl;

    QByteArray puffer;
    const auto befehl = [&](const QString& zeile) {
        if (zeile == QLatin1String("laden")) {
            const bool geladen = tafel.neuer_kampf(Tafel::Laden::Automatisch);
            aus() << "geladen " << (geladen ? tafel.daten().lpos : 0) << Qt::endl;
        } else if (zeile == QLatin1String("lage")) {
            if (tafel.offline())
                aus() << "offline " << tafel.wartende_ergebnisse() << Qt::endl;
            else
                aus() << "online" << Qt::endl;
        } else if (zeile == QLatin1String("zustand")) {
            aus() << zustand(tafel) << Qt::endl;
        } else if (zeile == QLatin1String("ende")) {
            sitzung.abmelden();
            aus() << "ende" << Qt::endl;
            app.quit();
        } else if (zeile == QLatin1String("takt")) {
            tafel.takt();
            aus() << zustand(tafel) << Qt::endl;
        } else if (const auto t = taste_aus_text(zeile)) {
            tafel.taste(*t);
            aus() << zustand(tafel) << Qt::endl;
        } else {
            aus() << "fehler " << zeile << Qt::endl;
        }
    };
    QSocketNotifier eingabe(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
        char block[4096];
        const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
        if (n <= 0) {
            // the test went away: quit as a board that was switched off
            eingabe.setEnabled(false);
            app.quit();
            return;
        }
        puffer.append(block, n);
        for (qsizetype ende = puffer.indexOf('\n'); ende >= 0; ende = puffer.indexOf('\n')) {
            const QString zeile = QString::fromUtf8(puffer.left(ende)).trimmed();
            puffer.remove(0, ende + 1);
            befehl(zeile);
        }
    });
    return app.exec();
}
