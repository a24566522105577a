#pragma once
// When a running scoreboard counts as alive: it shows a sign of life in its
// row of tafel_sitzung every `puls_ms`; silent for `lebensfrist_s` seconds of
// the database's clock, or its process on this machine gone, it counts as
// closed. Everything that asks whether a mat or a claimed fight is in use
// (tafelsitzung.h, aufruffolge.h, the fight transfer) asks here.

#include <QString>

enum class Dialekt;

inline constexpr int puls_ms = 10000;
inline constexpr int lebensfrist_s = 60;

// The database's clock in whole seconds (the boards' clocks may differ).
QString jetzt_sql(Dialekt d);
// Condition on a board row aliased `s`: it showed life within the time.
QString lebt_sql(Dialekt d);

// This machine's name as the rows carry it.
QString dieser_rechner();
// This process: "machine id:process id", to recognise its rows after a crash.
QString dieser_prozess();
// false only when `prozess` names a process of this machine that has ended.
bool prozess_laeuft(const QString& prozess, const QString& rechner);
