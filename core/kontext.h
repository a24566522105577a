#pragma once
// What every window is given when it is created: the data module, the shared
// run-time values and the openers of windows that live in other subsystems
// (wired by the program; an empty opener means the window is not available).

#include "core/laufzeitwerte.h"
#include "core/tdm.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

struct Fensteraufrufe {
    // Pickers of the master data; they return the chosen code, empty = cancelled.
    std::function<QString(const QString& filter)> matchcode_altersklassen;
    std::function<QString(const QString& akid, const QString& filter)> matchcode_gewichtsklassen;
    // Clubs window; reads and writes auswahl_key / auswahl_text.
    std::function<void()> vereine;
    // Participant desk checks offered to other windows (set by the main window).
    std::function<bool(QString& akid)> pruefen_altersklasse;
    std::function<bool(const QString& akid, QString& gewk)> pruefen_gewichtsklasse;
    std::function<bool(const QString& akid, int jahrgang)> pruefen_jahrgang;
    std::function<void()> daten_lesen;
    // Shows or hides the wait window.
    std::function<void(bool)> warten;
    // The additional-lists window in tie-break mode for a weight class, with
    // the tied participants (start numbers) of the table window.
    std::function<void(const QString& akid, const QString& gewk, const QList<int>& stnr, bool down)> stichkaempfe;
    // Start_Anzeigetafel: the scoreboard for an age class, weight class and fight number (blank = none).
    std::function<void(const QString& akid, const QString& gewk, const QString& lpos)> anzeigetafel;
    // Prints of one club offered to the clubs window ("&Quittung",
    // "&Wiegelisten"), by its lot number as typed.
    std::function<void(QWidget* eltern, const QString& los)> quittung_verein;
    std::function<void(const QString& los)> wiegelisten_verein;
};

struct Kontext {
    Tdm& dm;
    Laufzeitwerte& lw;
    Fensteraufrufe& fenster;
};
