#pragma once
// The rules of the serial scale without the port: its settings (section
// `waage` of korvalis.ini), the receive buffer that keeps only what belongs
// to a reading, the extraction of the weight and its range check.

#include <QList>
#include <QString>

struct Waageeinstellungen {
    QString serial;        // port name as the system knows it, passed unchanged
    int min = 15;          // lowest acceptable weight in kg
    int max = 150;         // highest acceptable weight in kg
    int timeout = 100;     // read time-out in ms
    int timer = 10;        // wait for a complete reading, in ticks of 100 ms
    bool autom = false;    // read the scale when the weighing panel opens
    bool ini_fehler = false;  // a number was missing or not an integer (19904)
};

// min, max, timeout and timer are read in this order; the first one missing
// or not an integer sets ini_fehler, and it and the ones after it keep their
// defaults.
Waageeinstellungen waage_einstellungen_lesen();

// The receive buffer. A "W" starts a reading (the buffer restarts with it);
// after it every printable character is kept, line ends and other control
// characters are dropped, so that a sign, a decimal point or a status such
// as "OL" stays visible to the check; everything before the first "W" is
// dropped. A reading that grows past any scale's line is dropped as noise.
class Empfangspuffer {
public:
    void zeichen(char c);
    void leeren() { m_text.clear(); }
    // The reading ends with "kg".
    bool vollstaendig() const { return m_text.endsWith(QLatin1String("kg")); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// What a complete reading says.
struct Waagenwert {
    enum class Art { Gewicht, Negativ, Ueberlast, Unlesbar };
    Art art = Art::Unlesbar;
    double kg = 0;   // Art::Gewicht only
};

// The value is the last word before "kg" ("W 5 72,4 kg" gives 72,4): digits
// with at most one decimal comma or point. A minus in front of it (also as a
// word of its own) makes it negative; "OL" is the scale's overload; anything
// else ("-----", "7X2,4", "1.234,5", no value at all) is unreadable.
Waagenwert waagenwert_lesen(const QString& puffer);

struct Waagenergebnis {
    QString gewicht;        // one decimal in the system format; empty = no valid weight
    QList<int> meldungen;   // in the order they arose
    bool abgebrochen = false;  // the user ended the wait: no weight, no message for it
};

// The weight of a reading: inside min..max (both allowed) the weight with one
// decimal; otherwise no weight and the message why: 31035 out of range,
// 31090 negative, 31091 overload, 31092 unreadable.
void gewicht_pruefen(const Waagenwert& wert, const Waageeinstellungen& e, Waagenergebnis& ergebnis);
