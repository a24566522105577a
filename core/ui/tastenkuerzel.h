#pragma once
// Mnemonics (Alt+letter) for every menu, menu item and button that has none:
// desktop users reach each command from the keyboard, and Alt+letter no
// longer types into the focused field. The visible caption stays as written;
// only the letter chosen is underlined.

#include <QSet>
#include <QString>

class QApplication;
class QMenu;
class QObject;
class QWidget;

// `text` with a mnemonic on a letter not in `belegt` (word starts first),
// which is then added to `belegt`; a text that has one already only adds its
// letter. Unchanged when every letter is taken or the text has none.
QString mit_kuerzel(const QString& text, QSet<QChar>& belegt);

// The buttons, check boxes and radio buttons of window `fenster` (not those
// of windows inside it), and its menu bar with its menus.
void kuerzel_vergeben(QWidget* fenster);
// The items of `menue` and of its submenus.
void kuerzel_vergeben(QMenu* menue);

// Every window of the program gets its mnemonics when it is first shown,
// and a button's mnemonic presses it at once; deleting the returned watcher
// ends that.
QObject* kuerzel_automatisch(QApplication& app);
