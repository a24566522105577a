#pragma once
// The size a window opens with: at least what its layout needs and what
// its title needs in the title bar (which elides a long title of a narrow
// window), at most the screen.

#include <QSize>

class QWidget;

// Resizes `fenster` to `wunsch` enlarged to its content and title and
// limited to the available screen area. Call after the layout is built.
void passende_groesse(QWidget* fenster, QSize wunsch = QSize());
