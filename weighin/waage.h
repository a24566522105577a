#pragma once
// One reading of the serial scale: the port is opened, set to 9600 baud, no
// parity and one stop bit, the request "<A>" is sent, the reply is collected
// until a reading ends with "kg" or the wait of `timer` ticks of 100 ms has
// run out, and the port is closed again. Nothing stays open between two
// readings.
//
// The reply arrives through QSerialPort's own notifications while a local
// event loop waits. Without a way to cancel, the loop lets windows repaint
// but takes no user input, so nothing else can start while the scale is
// read; with one, the caller shows something modal to cancel with and the
// loop takes input for it. The ticks are counted from the clock, not from
// timer events, so a busy machine cannot stretch the wait, and `timer` counts
// at most warte_ticks_hoechstens: a settings file cannot make the wait
// endless.

#include "weighin/waage_protokoll.h"

#include <QtGlobal>

#include <functional>

// Milliseconds of a monotonic clock; tests set their own.
using Waageuhr = std::function<qint64()>;
// Asked while waiting; true ends the wait (the user cancelled).
using Waagenabbruch = std::function<bool()>;

// The longest wait for a reading: 60 s.
constexpr int warte_ticks_hoechstens = 600;

// The weight as text with one decimal, or empty with the messages to show:
// 19904 (settings, the reading still goes on), 31033 (port not opened),
// 31034 (no complete reading in time, or the port went away), and those of
// gewicht_pruefen for a reading that is no acceptable weight. A cancelled
// wait gives no weight and no message of its own.
Waagenergebnis waage_auslesen(const Waageeinstellungen& e, const Waageuhr& uhr = {},
                              const Waagenabbruch& abbruch = {});
