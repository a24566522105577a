#pragma once
// "Judoka aus Wettkampfliste streichen": gives the participant of the main
// window a withdrawal status; his open fights are then decided without a
// fight.

#include "core/kontext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmStreichung : public QDialog {
    Q_OBJECT
public:
    TfrmStreichung(Kontext& k, int stnr, QWidget* eltern = nullptr);

    // Reads the participant and checks (on opening and "&Abbrechen").
    void lesen();

private:
    bool pruefen();
    void speichern();

    Kontext& m_k;
    int m_stnr;
    QString m_akid, m_gewk;

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtName;
    QLineEdit* edtVerein;
    QLineEdit* edtTEXT;
    QLineEdit* edtSTAT;
    QLabel* lblSTAT;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnClose;
};

// "Streichung (aktueller Starter)": the start number as the main window
// holds it; below 1 (digits only) message 3013 instead of the window.
// True when the window was shown.
bool streichung_oeffnen(Kontext& k, const QString& stnr, QWidget* eltern = nullptr);
