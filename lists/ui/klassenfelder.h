#pragma once
// The age-class and weight-class fields of the draw and list windows: a
// class is accepted when exactly one class matches the entry ignoring case,
// otherwise when exactly one contains it; when several contain it the picker
// opens with "%" + entry. The field then shows the stored code.

#include "core/kontext.h"

class QLineEdit;

// An empty field fails too. With `melden` false there is no message and no picker.
bool altersklasse_pruefen(Kontext& k, QLineEdit* feld, bool melden);
bool gewichtsklasse_pruefen(Kontext& k, const QString& akid, QLineEdit* feld, bool melden);

// F4 or double click: the picker with the field's text as filter; true when a
// class was chosen (the field then shows it).
bool altersklasse_waehlen(Kontext& k, QLineEdit* feld);
bool gewichtsklasse_waehlen(Kontext& k, const QString& akid, QLineEdit* feld);
