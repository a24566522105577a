#pragma once
// What the control panel needs of the display it steers: the board, the key
// commands, the two clock fields whose text and colours it mirrors, and word
// that the panel closed. The display implements it, so the panel knows no
// display and the display alone knows both windows.

class QLabel;
class Tafel;
struct Taste;

class Anzeigeziel {
public:
    virtual ~Anzeigeziel() = default;

    virtual Tafel& tafel() = 0;
    // One key command, as if typed on the display.
    virtual void taste(const Taste& t) = 0;
    // The fight clock (lblZeit) and the hold-down clock (lblHG) as shown.
    virtual const QLabel& uhrfeld() const = 0;
    virtual const QLabel& haltegrifffeld() const = 0;
    // The panel closed; with `anzeige_beenden` ("Anzeige beenden") the display
    // closes after it without asking again.
    virtual void steuerung_geschlossen(bool anzeige_beenden) = 0;
};
