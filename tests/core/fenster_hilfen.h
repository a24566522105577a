#pragma once
// Small helpers for window tests: find controls by objectName, click them,
// and a settings file that points the program at a test database.

#include "core/einstellungen.h"
#include "core/kontext.h"
#include "core/tdm.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

template <typename T>
T* kind(QWidget& fenster, const char* name)
{
    T* w = fenster.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("Steuerelement %s fehlt in %s", name, qPrintable(fenster.objectName()));
    return w;
}

inline void klick(QWidget& fenster, const char* knopf)
{
    kind<QAbstractButton>(fenster, knopf)->click();
}

inline void setze_text(QWidget& fenster, const char* feld, const QString& text)
{
    kind<QLineEdit>(fenster, feld)->setText(text);
}

inline QString text_von(QWidget& fenster, const char* feld)
{
    return kind<QLineEdit>(fenster, feld)->text();
}

// Writes korvalis.ini for the connection `daten` (plus extra lines) and makes
// the program read it.
class TestEinstellungen {
public:
    explicit TestEinstellungen(const Verbindungsdaten& daten, const QString& weitere = QString())
    {
        QString inhalt = QStringLiteral("[database]\n");
        if (daten.typ == Dialekt::SQLite) {
            inhalt += QStringLiteral("db_typ=sqlite\ndb_file=%1\n").arg(daten.datei);
        } else {
            inhalt += QStringLiteral("db_typ=postgres\ndb_server=%1:%2\ndb_file=%3\ndb_user=%4\ndb_pw=%5\n")
                          .arg(daten.server).arg(daten.port).arg(daten.datei, daten.user, daten.passwort);
        }
        inhalt += weitere;
        QFile datei(m_ordner.filePath(QStringLiteral("korvalis.ini")));
        if (datei.open(QIODevice::WriteOnly))
            datei.write(inhalt.toUtf8());
        setze_ini_datei(datei.fileName());
    }
    ~TestEinstellungen() { setze_ini_datei(QString()); }

private:
    QTemporaryDir m_ordner;
};

// The main window of the program on one test database (through a settings
// file that names it), with openers of other subsystems left to the test.
struct TestHauptfenster {
    explicit TestHauptfenster(const Verbindungsdaten& daten, Tdm& dm, Laufzeitwerte& lw,
                              const QString& einstellungen = QString())
        : ini(daten, einstellungen), kontext{dm, lw, fenster}, haupt(kontext)
    {
    }

    // Shows the window and runs the start, choosing the first competition.
    bool starten()
    {
        haupt.show();
        QApplication::setActiveWindow(&haupt);
        ModalSkript skript;
        skript.dann([](QDialog& d) { klick(d, "btnOK"); });
        return haupt.starten();
    }

    TestEinstellungen ini;
    Fensteraufrufe fenster;
    Kontext kontext;
    TfrmMain haupt;
};
