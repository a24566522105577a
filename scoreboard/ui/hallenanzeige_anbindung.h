#pragma once
// Wires the mat set-up, the hall boards and the hall's web server into the
// main menu: "Vorschau", "Vorschau einrichten", "Mattenbelegung" and
// "Webserver (Browser)" of the menu "Wettkampf".

#include "core/kontext.h"

class Hallenserver;
class TfrmMain;

// `k` must outlive the main window.
void hallenanzeige_anbinden(Kontext& k, TfrmMain& hauptfenster);

// Starts the web server with the settings of section [web] when `aktiv` is 1,
// before the start's dialogs (database check, competition choice), so that
// no dialog holds it back; the menu item switches it on and off.
void webserver_bei_start(Kontext& k, TfrmMain& hauptfenster);
// The running server, or nullptr.
Hallenserver* laufender_webserver();
