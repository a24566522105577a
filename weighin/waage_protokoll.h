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
// after it only blanks, commas, digits, "g" and "k" are kept; everything
// before the first "W" is dropped.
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

// The number at the end of a complete reading: going backwards, commas and
// digits are collected until the first blank after at least one of them.
// Empty when the reading holds no number.
QString gewicht_aus_antwort(const QString& puffer);

struct Waagenergebnis {
    QString gewicht;        // one decimal in the system format; empty = no valid weight
    QList<int> meldungen;   // in the order they arose
};

// Range check and formatting of an extracted number (decimal comma): inside
// min..max (both allowed) it becomes the weight with one decimal; outside
// message 31035 and no weight; no number gives neither.
void gewicht_pruefen(const QString& zahl, const Waageeinstellungen& e, Waagenergebnis& ergebnis);
