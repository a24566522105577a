#pragma once
// Helpers of the window tests of the list windows: the context a window is
// given, finding controls by objectName, clicking and typing.

#include "core/kontext.h"
#include "tests/support/testdatenbank.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

struct Umgebung {
    explicit Umgebung(TestDatenbank& db) : t(db) {}
    TestDatenbank& t;
    Fensteraufrufe fenster;
    Kontext k{t.dm, t.lw, fenster};
};

template <typename T>
T* teil(QWidget& fenster, const char* name)
{
    T* w = fenster.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("control %s missing", name);
    return w;
}

inline bool klicken(QWidget& fenster, const char* name)
{
    QPushButton* knopf = teil<QPushButton>(fenster, name);
    if (!knopf->isEnabled() || !knopf->isVisibleTo(&fenster))
        return false;
    knopf->click();
    return true;
}

// Replaces the text of a field as typed by the user.
inline void tippen(QWidget& fenster, const char* name, const QString& text)
{
    QLineEdit* feld = teil<QLineEdit>(fenster, name);
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Delete);
    QTest::keyClicks(feld, text);
}

inline QString zelle(QWidget& fenster, const char* raster, int zeile, int spalte)
{
    const QTableWidgetItem* item = teil<QTableWidget>(fenster, raster)->item(zeile, spalte);
    return item ? item->text() : QString();
}

inline QString text(QWidget& fenster, const char* feld)
{
    return teil<QLineEdit>(fenster, feld)->text();
}
