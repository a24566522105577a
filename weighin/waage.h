#pragma once
// One reading of the serial scale: the port is opened, set to 9600 baud, no
// parity and one stop bit, the request "<A>" is sent, the reply is collected
// until a reading ends with "kg" or the wait of `timer` ticks of 100 ms has
// run out, and the port is closed again. Nothing stays open between two
// readings.
//
// The reply arrives through QSerialPort's own notifications while a local
// event loop waits; the loop lets windows repaint but takes no user input,
// so nothing else can start while the scale is read. The ticks are counted
// from the clock, not from timer events, so a busy machine cannot stretch
// the wait.

#include "weighin/waage_protokoll.h"

#include <QtGlobal>

#include <functional>

// Milliseconds of a monotonic clock; tests set their own.
using Waageuhr = std::function<qint64()>;

// The weight as text with one decimal, or empty with the messages to show:
// 19904 (settings, the reading still goes on), 31033 (port not opened),
// 31034 (no complete reading in time, or the port went away), 31035 (out of
// range). A complete reading without a number gives neither weight nor message.
Waagenergebnis waage_auslesen(const Waageeinstellungen& e, const Waageuhr& uhr = {});
