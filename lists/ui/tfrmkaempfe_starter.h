#pragma once
// "Kämpfe eines Judokas": every fight of one participant across the lists of
// the competition, with result, opponent and protocol; read-only.

#include "core/kontext.h"
#include "lists/kampfliste.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmKaempfe_starter : public QDialog {
    Q_OBJECT
public:
    TfrmKaempfe_starter(Kontext& k, int stnr, QWidget* eltern = nullptr);

    // False when the participant was not found or has no fight.
    bool geladen() const { return m_geladen; }

private:
    void kampf_zeigen();

    Kontext& m_k;
    int m_stnr;
    bool m_geladen = false;
    QList<KampfZeile> m_kaempfe;

    QLineEdit* edtName;
    QLineEdit* edtVerein;
    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtPLTZ;
    QTableWidget* grdKaempfe;
    QLineEdit* edtGegner;
    QLineEdit* edtGegnerVerein;
    QLineEdit* edtErgebnis;
    QLineEdit* edtWRTG;
    QLineEdit* edtZEIT;
    QLineEdit* edtTEXT;
    QTableWidget* grdProtokoll;
    QPushButton* btnClose;
};

// Opens the window for a participant; 9901 instead when he has no fight.
void kaempfe_starter_zeigen(Kontext& k, int stnr, QWidget* eltern = nullptr);
