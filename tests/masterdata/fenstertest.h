#pragma once
// Driving windows offscreen in tests: find controls by objectName, type into
// a field as a user would (so that the window sees the edit), move the focus
// to leave a field, and make a window active so that focus changes count.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

template <class T = QWidget>
T* kontrolle(const QObject& wurzel, const QString& name)
{
    T* w = wurzel.findChild<T*>(name);
    if (!w)
        qFatal("Kontrolle %s nicht gefunden", qPrintable(name));
    return w;
}

inline void aktivieren(QWidget& fenster)
{
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    if (!QTest::qWaitForWindowActive(&fenster))
        qFatal("Fenster %s wurde nicht aktiv", qPrintable(fenster.objectName()));
}

// Replaces the text of the field by typing.
inline void tippen(QLineEdit* feld, const QString& text)
{
    feld->setFocus(Qt::OtherFocusReason);
    feld->selectAll();
    if (!feld->text().isEmpty())
        QTest::keyClick(feld, Qt::Key_Backspace);
    QTest::keyClicks(feld, text);
}

// Moves the focus from the field that has it to `ziel` (a field or a button).
inline void fokus(QWidget* ziel)
{
    ziel->setFocus(Qt::TabFocusReason);
}
