#pragma once
// The context of the master-data windows in a test: the test database's data
// module and run-time values, with the openers wired as in the program.

#include "masterdata/ui/anbindung.h"
#include "tests/support/testdatenbank.h"

#include <QComboBox>
#include <QLineEdit>

struct Umgebung {
    explicit Umgebung(TestDatenbank& t)
        : k{t.dm, t.lw, fenster}
        , menue(masterdata_anbinden(k))
    {
    }
    Fensteraufrufe fenster;
    Kontext k;
    Stammdatenmenue menue;
};

// Sets a field's text without moving the focus (no check on leaving).
inline void setze_feld(QObject& fenster, const QString& name, const QString& text)
{
    QWidget* w = fenster.findChild<QWidget*>(name);
    if (auto* zeile = qobject_cast<QLineEdit*>(w))
        zeile->setText(text);
    else if (auto* liste = qobject_cast<QComboBox*>(w))
        liste->setEditText(text);
    else
        qFatal("Feld %s nicht gefunden", qPrintable(name));
}

// Sets several fields from "objectName=text" entries.
inline void setze_felder(QObject& fenster, const QStringList& felder)
{
    for (const QString& paar : felder)
        setze_feld(fenster, paar.section(QLatin1Char('='), 0, 0), paar.section(QLatin1Char('='), 1));
}
