#pragma once
// The row of "OK" and "Abbrechen" buttons of the small dialogs, right-aligned;
// "OK" is the default button, so that Enter in a field confirms.

class QBoxLayout;
class QPushButton;
class QString;
class QWidget;

struct Dialogknoepfe {
    QPushButton* ok;
    QPushButton* abbrechen;
};

// Adds the row to `layout`; the buttons are named btnOK and btnAbbrechen.
Dialogknoepfe dialogknoepfe(QWidget* dialog, QBoxLayout* layout, const QString& ok_text, const QString& abbrechen_text);
