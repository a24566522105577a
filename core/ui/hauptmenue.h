#pragma once
// The main menu of the participant desk: every menu and item with its caption
// and shortcut. Each action carries an objectName (mnu...) by which the
// program connects the windows of the subsystems; an item stays disabled
// until a handler is connected.

class QMainWindow;

void baue_hauptmenue(QMainWindow& fenster);
