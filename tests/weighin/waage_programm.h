#pragma once
// The program around the weigh-in in a test: the main window on the test
// database with the master-data windows and the weigh-in wired as in
// korvalis5, and a keyboard that types into whatever field has the focus,
// as a barcode scanner does.

#include "core/ui/teilnehmerpult.h"
#include "masterdata/ui/anbindung.h"
#include "tests/core/fenster_hilfen.h"
#include "tests/support/testdatenbank.h"
#include "weighin/ui/tfrmwaage.h"
#include "weighin/ui/waage_anbindung.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

struct WaagenProgramm : TestHauptfenster {
    explicit WaagenProgramm(TestDatenbank& t, const QString& einstellungen = QString())
        : TestHauptfenster(t.daten(), t.dm, t.lw, einstellungen)
    {
        masterdata_anbinden(kontext, haupt);
        waage_anbinden(kontext, haupt);
    }

    TfrmWaage& waage() { return *kind<TfrmWaage>(haupt, "TfrmWaage"); }

    void menue(const char* name)
    {
        QAction* a = haupt.findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
};

// Makes a dialog shown by the modal script the active window, so that focus
// changes count as they do for the user.
inline void aktiv(QDialog& d)
{
    QApplication::setActiveWindow(&d);
    if (!QTest::qWaitForWindowActive(&d))
        qFatal("Fenster %s wurde nicht aktiv", qPrintable(d.objectName()));
}

inline QWidget* fokus()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        qFatal("kein Feld hat den Fokus");
    return w;
}

inline QString fokus_name()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Types into the focused field and ends with Enter, as the scanner does.
inline void scannen(const QString& text)
{
    QTest::keyClicks(fokus(), text);
    QTest::keyClick(fokus(), Qt::Key_Return);
}

inline void taste(Qt::Key t, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(fokus(), t, mod);
}

// The code on the start card: start number and check digit.
inline QString startkarte(int stnr)
{
    return QString::number(stnr) + QString::number(pruefziffer(stnr));
}

inline QString feld(QWidget& fenster, const char* name)
{
    return kind<QLineEdit>(fenster, name)->text();
}
