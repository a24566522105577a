#pragma once
// The list prints on screen and on the printer: the preview of one weight
// class (printed from there, or saved as PDF), the printer chosen once for a
// run over many classes, and the prints of the additional-lists window.

#include "core/kontext.h"
#include "lists/druck/druckblatt.h"

#include <QDialog>

#include <memory>

class QPrinter;

// Preview of one job with "&Drucken", "Als &PDF speichern" and "&Schließen".
class TfrmListenvorschau : public QDialog {
    Q_OBJECT
public:
    TfrmListenvorschau(Kontext& k, const Listenauftrag& auftrag, QWidget* eltern = nullptr);
    ~TfrmListenvorschau() override;
    const Listenauftrag& auftrag() const { return m_auftrag; }

private:
    void drucken();
    void als_pdf();

    Kontext& m_k;
    Listenauftrag m_auftrag;
    std::unique_ptr<QPrinter> m_drucker;
};

// Shows the preview of a job (modal).
void listen_vorschau(Kontext& k, const Listenauftrag& auftrag, QWidget* eltern);

// A run of print jobs on one printer chosen at the start: on a printer every
// job is a job of its own, titled as the job; on a PDF printer all jobs go
// into the one file.
class Listendrucker {
public:
    Listendrucker(Kontext& k, QWidget* eltern);
    ~Listendrucker();
    // The print dialog, preset with the program's printer; false when cancelled.
    bool waehlen();
    bool drucken(const Listenauftrag& auftrag);
    // Ends the run; false when the printer failed, which is shown.
    bool beenden();

private:
    Kontext& m_k;
    QWidget* m_eltern;
    std::unique_ptr<QPrinter> m_drucker;
    struct Lauf;
    std::unique_ptr<Lauf> m_lauf;
    bool m_ok = true;
    bool m_gemeldet = false;
};

// The tie-break list and the friendly-fight list of an extra class, shown in
// the preview; the checks of the tie-break print are shown as messages.
bool druck_stichkaempfe(Kontext& k, const QString& akid, const QString& gewk, QWidget* eltern);
bool druck_zusatzkaempfe(Kontext& k, const QString& akid, const QString& gewk, QWidget* eltern);
