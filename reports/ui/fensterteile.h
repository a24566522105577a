#pragma once
// Small parts the windows of the evaluations share.

#include "core/kontext.h"

#include <QList>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// A button of the window's button row (no default button: Enter stays in the fields).
QPushButton* fensterknopf(QWidget* fenster, const char* name, const char* text);
// The row: `links` from the left, `rechts` at the right end.
QHBoxLayout* knopfleiste(const QList<QPushButton*>& links, QPushButton* rechts);
// F4 or a double click in `feld` opens the age-class selection without
// filter; the chosen class is written into the field.
void altersklassen_auswahl(Kontext& k, QLineEdit* feld);
