// korvalis5: creates the shell's objects and wires the windows together.

#include "core/kontext.h"
#include "core/laufzeitwerte.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "core/ui/meldungsbox.h"
#include "core/ui/sprache.h"
#include "core/ui/tastenkuerzel.h"
#include "core/ui/tfrmdb_convert.h"
#include "core/ui/tfrmmain.h"
#include "exchange/barcode/ui/sonderzeichen_anbindung.h"
#include "exchange/ui/austausch_anbindung.h"
#include "lists/ui/demo_anbindung.h"
#include "lists/ui/listen_anbindung.h"
#include "lists/ui/listenfuehrung_anbindung.h"
#include "masterdata/ui/anbindung.h"
#include "scoreboard/ui/anzeigetafel_anbindung.h"
#include "scoreboard/ui/hallenanzeige_anbindung.h"
#include "reports/ui/berichte_anbindung.h"
#include "weighin/ui/streichung_anbindung.h"
#include "weighin/ui/waage_anbindung.h"
#include "weighin/ui/zusatzlisten_anbindung.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QLocale>
#include <QTimer>

// Objects are built in dependency order: application and locale, command line, message boxes,
// runtime values, database module, context, main window, then the module bindings. Locals are
// destroyed in reverse order, so the boxes, runtime values and database module outlive the main
// window that uses them. If `starten` fails, the program ends with code 1 before the event loop
// runs.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvalis5"));
    // German formats and Qt's German standard texts whatever the machine's locale.
    deutsch_einrichten(app);
    // Runs after the German locale setup and before any window exists.
    kuerzel_automatisch(app);
    // "Arial Black" has no free counterpart: a bold sans stands in.
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));

    // The menu entry of the scoreboard starts the program with --anzeigetafel.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvalis 5 - Judo-Turnierverwaltung"));
    parser.addHelpOption();
    const QCommandLineOption optAnzeigetafel(QStringLiteral("anzeigetafel"),
                                             QStringLiteral("Nach dem Start sofort die Anzeigetafel öffnen."));
    parser.addOption(optAnzeigetafel);
    parser.addOption(QCommandLineOption(QStringLiteral("demo"), QStringLiteral("Einen Demo-Wettkampf anlegen und öffnen.")));
    // QCommandLineParser::process handles `--help` and unknown options itself by printing and
    // exiting, so nothing after this line runs in those cases.
    parser.process(app);

    // One box object serves both as the message output and as the question handler. It is declared
    // before the database module and the window, so it is destroyed after them.
    Meldungsbox boxen;
    setze_meldungsausgabe(&boxen);
    setze_rueckfragen(&boxen);

    Laufzeitwerte werte;
    // The database module receives the runtime values declared just above, which therefore outlive
    // it.
    Tdm dm(werte);
    Fensteraufrufe fenster;
    Kontext kontext{dm, werte, fenster};

    TfrmMain hauptfenster(kontext);
    // The window calls this with the current and target database version. The lambda captures `dm`
    // and the window by reference, which holds because both live until `main` returns.
    hauptfenster.setze_datenbankaktualisierung(
        [&dm, &hauptfenster](int aktuell, int ziel) { return datenbank_konvertieren(dm, aktuell, ziel, &hauptfenster); });
    // Each binding receives the same context and main window. All of them run before `show` and
    // `starten`, so every window is wired before the user can open one.
    masterdata_anbinden(kontext, hauptfenster);
    lists_anbinden(kontext, hauptfenster);
    listenfuehrung_anbinden(kontext, hauptfenster);
    streichung_anbinden(kontext, hauptfenster);
    zusatzlisten_anbinden(kontext, hauptfenster);
    exchange_anbinden(kontext, hauptfenster);
    anzeigetafel_anbinden(kontext, hauptfenster);
    hallenanzeige_anbinden(kontext, hauptfenster);
    reports_anbinden(kontext, hauptfenster);
    waage_anbinden(kontext, hauptfenster);
    sonderzeichen_anbinden(kontext, hauptfenster);
    // tools/run.sh --demo: a competition to try the program with
    if (QCoreApplication::arguments().contains(QStringLiteral("--demo")))
        hauptfenster.demo_beim_start([&kontext] { return demo_anlegen(kontext); });
    // the hall's web server serves from its own thread before any start dialog
    webserver_bei_start(kontext, hauptfenster);
    hauptfenster.show();
    // A false result ends the program with exit code 1 before `app.exec`, and the `--anzeigetafel`
    // option is never acted on.
    if (!hauptfenster.starten())
        return 1;
    // `singleShot(0)` queues the trigger, so the scoreboard opens only once `app.exec` is running.
    // If no action named `mnuAnzeigetafel` exists, the option is ignored.
    if (parser.isSet(optAnzeigetafel)) {
        if (QAction* anzeigetafel = hauptfenster.aktion(QStringLiteral("mnuAnzeigetafel")))
            QTimer::singleShot(0, anzeigetafel, &QAction::trigger);
    }
    const int ergebnis = app.exec();
    // Message output is unhooked before the window and database module are destroyed, so nothing
    // they report while shutting down is routed to the boxes.
    setze_meldungsausgabe(nullptr);
    return ergebnis;
}
