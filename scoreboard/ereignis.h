#pragma once
// One event of a fight: a key command, a clock reading of the timer, or the
// stop written when an interrupted fight is resumed. Each carries its
// millisecond time from the fight's monotonic clock. Events are written as
// text lines "MS KEY" (the key as the display's key table names it: "Space",
// "1", "F5", "Shift+2", "Ctrl+S", "187"), "MS" for a timer event and
// "MS Stopp" for the stop of a resumed fight.

#include <QString>

#include <optional>

// Virtual key codes as the display's key table uses them.
namespace Tastencode {
constexpr int Leertaste = 32;
constexpr int F1 = 112;
constexpr int F12 = 123;
constexpr int Plus = 187;   // injury mark of side B
constexpr int Raute = 191;  // injury mark of side W
constexpr int ziffer(int z) { return 48 + z; }
constexpr int buchstabe(char c) { return int(c); }  // 'A'..'Z'
constexpr int f(int n) { return F1 + n - 1; }
} // namespace Tastencode

struct Taste {
    int code = 0;
    bool shift = false;
    bool ctrl = false;

    bool schlicht() const { return !shift && !ctrl; }
    bool operator==(const Taste&) const = default;
};

QString taste_text(const Taste& t);
std::optional<Taste> taste_aus_text(const QString& text);

enum class Ereignisart { Taste, Takt, Stopp };

struct Ereignis {
    qint64 ms = 0;
    Ereignisart art = Ereignisart::Takt;
    Taste taste;

    static Ereignis takt(qint64 ms) { return {ms, Ereignisart::Takt, {}}; }
    static Ereignis stopp(qint64 ms) { return {ms, Ereignisart::Stopp, {}}; }
    static Ereignis druck(qint64 ms, Taste t) { return {ms, Ereignisart::Taste, t}; }

    // "Space", "Shift+2", "" (timer), "Stopp"
    QString schluessel() const;
    static std::optional<Ereignis> aus(qint64 ms, const QString& schluessel);
};

QString ereignis_zeile(const Ereignis& e);
std::optional<Ereignis> ereignis_aus_zeile(const QString& zeile);
