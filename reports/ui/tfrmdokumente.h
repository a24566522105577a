#pragma once
// "Urkunden drucken": the certificates of one age class, one or every weight
// class ("*"), up to a place or for every participant.

#include "core/kontext.h"
#include "reports/urkunde.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmDokumente : public QDialog {
    Q_OBJECT
public:
    TfrmDokumente(Kontext& k, QWidget* eltern = nullptr);

    // The checks before printing, in order; each failure puts the focus on
    // its field. With `melden` the failure shows its message.
    bool pruefen_auswahl(bool melden);
    // "&Drucken" (vorschau false) and "&Vorschau".
    void drucken(bool vorschau);

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    bool fehler(QLineEdit* feld, int nummer, bool melden);

    Kontext& m_k;
    QLineEdit* edtFNAM;
    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtPLTZ;
    QCheckBox* chkALLE;
    QPushButton* btnDrucken;
    QPushButton* btnVorschau;
    QPushButton* btnBeenden;
};
