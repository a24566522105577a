#pragma once
// The club of a participant at the weigh-in, found from a name as typed or
// scanned: first among the clubs of the competition, then in the
// association's club list; what is ambiguous goes to a chooser, what is
// unknown may be entered into the competition. The windows that ask are
// supplied by the caller, so the rules run without widgets.

#include "core/teilnehmer_dienste.h"

#include <QString>

#include <functional>

class Tdm;

struct Vereinsdialoge {
    // The clubs window for selection with the text as filter; true and the
    // club when one was chosen.
    std::function<bool(const QString& filter, Verein& gewaehlt)> vereine_auswahl;
    // The association's club list with the text as filter; true with name
    // and association when one was chosen.
    std::function<bool(const QString& filter, QString& name, QString& verband)> vereinsliste_auswahl;
    // "Verein nicht bekannt - trotzdem anlegen ?"
    std::function<bool()> trotzdem_anlegen;
    // The clubs window in its weigh-in mode, prefilled; true and the saved
    // club (with its new lot number) when one was saved.
    std::function<bool(const QString& name, const QString& verband, Verein& neu)> verein_anlegen;
};

struct Vereinssuche {
    bool ok = false;
    int meldung = 0;   // 31030 when a club to be created was not entered
    Verein verein;     // with its lot number when ok
};

// `verband` is the association already shown; it goes with a club created
// from the typed name.
Vereinssuche finden_verein(Tdm& dm, int wknr, const QString& eingabe, const QString& verband,
                           const Vereinsdialoge& dialoge);
