#pragma once
// Start-number entry with check digit (a scanned or typed start card).
// Result: auswahl_zahl = the start number without check digit, 0 = cancelled.

#include "core/kontext.h"

#include <QDialog>

class QLineEdit;

class TfrmEingabe_STNR : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEingabe_STNR(Kontext kontext, QWidget* eltern = nullptr);

protected:
    void showEvent(QShowEvent* ereignis) override;
    void reject() override;

private:
    void ok_klick();

    Kontext m_k;
    QLineEdit* m_edtSTNR;
};
