#pragma once
// Key and mouse behaviour shared by the edit fields of every window: F4 or a
// double click opens a picker; leaving a field runs its check unless the focus
// went to one of the buttons that abandon the input ("&Abbrechen", "&Beenden").

#include <QList>

#include <functional>

class QLineEdit;
class QWidget;

// F4 or a double click in `feld` calls `auswahl`.
void bei_auswahl(QWidget* feld, const std::function<void()>& auswahl);

// Leaving `feld` calls `pruefung` unless the focus moved to one of `ausnahmen`
// (or to another window, such as a message box). When the check fails, the
// focus goes back to the field.
void bei_verlassen(QWidget* feld, const std::function<bool()>& pruefung, const QList<QWidget*>& ausnahmen = {});

// The program has just filled or cleared `feld`: its next leave runs no check
// unless the user types into it first (a check of a value nobody entered
// would only show a message and swallow what is being typed).
void pruefung_aussetzen(QWidget* feld);

// Makes `feld` read-only or editable, and shows it so: a read-only field has
// the window's background and is left out of the Tab order.
void nur_lesen(QLineEdit* feld, bool an);

// Enter or Return in `feld` calls `aktion`.
void bei_eingabetaste(QWidget* feld, const std::function<void()>& aktion);
