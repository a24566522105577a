#pragma once
// Building blocks of the exchange windows: the protocol box, the progress
// dialog that can stop a run, the overwrite question and writing a file with
// the messages the user expects.

#include "exchange/lauf.h"

#include <QString>
#include <QStringList>

#include <memory>

class QBoxLayout;
class QDialog;
class QPlainTextEdit;
class QPushButton;
class QProgressDialog;
class QWidget;

// A group "Protokoll " with a read-only text box (memProtokoll) holding `willkommen`.
QPlainTextEdit* protokollbox(QWidget* fenster, QBoxLayout* layout, const QString& willkommen);

// A button named `name` added to `zeile`.
QPushButton* knopf(QWidget* fenster, QBoxLayout* zeile, const char* name, const QString& text);
// A row with the right-aligned button "&Verlassen" (btnVerlassen).
QPushButton* verlassen_knopf(QDialog* fenster, QBoxLayout* layout);

// A run that writes into `protokoll` and shows its progress in a dialog
// with "Abbrechen"; the dialog lives as long as this object.
class Fortschritt {
public:
    Fortschritt(QWidget* eltern, QPlainTextEdit* protokoll, const QString& text);
    ~Fortschritt();
    const Lauf& lauf() const { return m_lauf; }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    Lauf m_lauf;
};

// The save dialog and, when the file exists, "Datei existiert - Überschreiben ?";
// empty when the user gave up.
QString speichern_unter(QWidget* eltern, const QString& titel, const QString& filter);

// Writes the lines in the export encoding; shows the I/O error or message 101
// (with a note when characters had to be replaced). True when written.
bool zeilen_speichern(const QString& pfad, const QStringList& zeilen, QPlainTextEdit* protokoll = nullptr);
