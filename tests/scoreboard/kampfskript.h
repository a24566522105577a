#pragma once
// Test scripts for the fight service: rules as "name=value;..." and events as
// "MS KEY;MS;..." with "T a..b" for a running timer (one event every 100 ms
// after a up to b), and a short text of the state to compare with.

#include "scoreboard/kampf.h"

#include <QString>

Regeln regeln_aus(const QString& text);
// Applies the script; the effects of all events are collected in `alle`.
void spielen(Kampf& kampf, const QString& skript, Auswirkungen* alle = nullptr);
// "B:I/W/Y/S/K W:I/W/Y/S/K uhr=m:ss lauf=0|1 gs=0|1 hg=Hnn offen=0|1 sieger=S"
QString zustand(const Kampf& kampf);
