#pragma once
// Wires the weigh-in into the program: the weigh-in window is created once
// and kept; "Wiegen" (F8) runs the weigh-in loop with the participant desk,
// a double click on the desk's weight reads the scale, and "Einteilung
// Gewichtsklassen" opens the division.

#include "core/kontext.h"

class TfrmMain;
class TfrmWaage;
class Teilnehmerpult;

// `k` must outlive the main window (the actions capture it).
void waage_anbinden(Kontext& k, TfrmMain& hauptfenster);

// The weigh-in loop: a new record in the desk, the weigh-in window; a new
// participant handed over is saved by the desk and the loop starts again;
// anything else cancels the new record and ends it, as does a failed save.
// A desk holding unsaved changes keeps them: the loop does not start.
void wiegen_schleife(Kontext& k, Teilnehmerpult& pult, TfrmWaage& waage);

// Reads the scale into the desk's weight and sets the weight class of the
// desk's age class for it.
void gewicht_von_waage(Teilnehmerpult& pult, TfrmWaage& waage);
