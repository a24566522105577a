#pragma once
// Wires the scoreboard into the program: the main-menu item "Anzeigetafel"
// and the list window's button, both through Start_Anzeigetafel.

#include "core/kontext.h"

class QWidget;
class TfrmMain;

// Registers the board on its mat (a mat another running board holds is
// refused with the machine's name), creates the fight selection and the
// display, presets the classes (when the age class is not blank) and the
// fight number, offers to continue a fight the mat's scoreboard left
// unfinished, shows the display modally and frees both; the board and its
// claims end with the display.
void Start_Anzeigetafel(Kontext& k, const QString& akid, const QString& gewk, const QString& lpos,
                        QWidget* eltern = nullptr);

// `k` must outlive the main window.
void anzeigetafel_anbinden(Kontext& k, TfrmMain& hauptfenster);
