#pragma once
// Wires the draw and list windows into the program: the main menu items
// "Losen", "Wettkampflisten" (F6) and "Ergebnisliste", and the openers other
// windows use.

#include "core/kontext.h"

#include <QString>

class QWidget;
class TfrmMain;

// `k` must outlive the main window (the menu actions capture it).
void lists_anbinden(Kontext& k, TfrmMain& hauptfenster);

// The draw window with empty age class and weight class.
void losen_oeffnen(Kontext& k, QWidget* eltern);
// The list window; with a weight class (the status overview's "Liste
// &drucken") it opens on that class, otherwise with empty fields.
void wettkampflisten_oeffnen(Kontext& k, QWidget* eltern, const QString& akid = QString(),
                             const QString& gewk = QString());
