/*
 * Keeps at most one hall web server for the whole program in a function-local static and wires the
 * menu "Wettkampf" to it and to the three preview dialogs. The check mark of "mnuWebserver" is
 * always recomputed from that pointer, so it shows whether a server is held rather than what was
 * clicked. A start builds the server first and keeps it only when the address parses and starten
 * returns non-zero. The aboutToQuit hook drops the server before the application and its
 * connection go away.
 */
#include "scoreboard/ui/hallenanzeige_anbindung.h"

#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "scoreboard/ui/tfrmanzeigevorschau.h"
#include "scoreboard/ui/tfrmsetupvorschau.h"
#include "scoreboard/ui/tfrmvorschaumattenbelegung.h"
#include "scoreboard/web/hallenserver.h"

#include <QAction>
#include <QCoreApplication>

#include <memory>

namespace {

// A function-local static, so the pointer exists on first use whatever the order of static
// initialisation; null means no server runs.
std::unique_ptr<Hallenserver>& server()
{
    static std::unique_ptr<Hallenserver> s;
    return s;
}

// Does nothing when the main window has no such action.
void web_zeigen(TfrmMain& h)
{
    if (QAction* a = h.aktion(QStringLiteral("mnuWebserver")))
        a->setChecked(server() != nullptr);
}

// Starts the server; false (with a message) when the address cannot be used.
bool web_starten(Kontext& k, TfrmMain& h, bool melden)
{
    const Webeinstellungen e = web_einstellungen();
    // at the program's start the data module is not connected yet: the
    // server reads the database the settings name, on its own connection
    const Verbindungsdaten daten = k.dm.verbunden() ? k.dm.verbindungsdaten() : Verbindungsdaten::aus_einstellungen();
    auto s = std::make_unique<Hallenserver>(daten, k.lw);
    QHostAddress adresse;
    // A malformed address and a zero result from starten both count as failure; the new server
    // then dies with s and the held pointer stays as it was.
    if (!adresse.setAddress(e.adresse) || s->starten(adresse, quint16(e.port)) == 0) {
        zeige_meldung(QStringLiteral("Der Webserver kann auf %1:%2 nicht gestartet werden.").arg(e.adresse).arg(e.port),
                      QStringLiteral("F"));
        return false;
    }
    // The held pointer is replaced only here, so laufender_webserver never returns a server that
    // failed to start.
    server() = std::move(s);
    web_zeigen(h);
    if (melden)
        zeige_meldung(QStringLiteral("Webserver gestartet: http://%1:%2/").arg(e.adresse).arg(e.port),
                      QStringLiteral("H"));
    return true;
}

} // namespace

Hallenserver* laufender_webserver()
{
    return server().get();
}

void hallenanzeige_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuVorschauEinrichten"), [&k, h] {
        TfrmSetupVorschau f(k, h);
        zeige_modal(f);
    });
    hauptfenster.verbinde(QStringLiteral("mnuVorschau"), [&k, h] {
        TfrmAnzeigeVorschau f(k, h);
        zeige_modal(f);
    });
    hauptfenster.verbinde(QStringLiteral("mnuMattenbelegung"), [&k, h] {
        TfrmVorschauMattenbelegung f(k, h);
        zeige_modal(f);
    });
    if (QAction* a = hauptfenster.aktion(QStringLiteral("mnuWebserver")))
        a->setCheckable(true);
    // the server goes before the application and its connection
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { server().reset(); });
    // The same item stops a running server or starts one; web_zeigen runs after web_starten as
    // well, so the check mark matches the pointer even when the start failed.
    hauptfenster.verbinde(QStringLiteral("mnuWebserver"), [&k, h] {
        if (server()) {
            server().reset();
            web_zeigen(*h);
            zeige_meldung(QStringLiteral("Webserver beendet."), QStringLiteral("H"));
            return;
        }
        web_starten(k, *h, true);
        web_zeigen(*h);
    });
}

// Does nothing when the setting is off or a server is already held; a successful start shows no
// message, but a failure is still reported by web_starten.
void webserver_bei_start(Kontext& k, TfrmMain& hauptfenster)
{
    if (web_einstellungen().aktiv && !server())
        web_starten(k, hauptfenster, false);
}
