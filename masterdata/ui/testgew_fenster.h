#pragma once
// Correction of participants whose weight class no longer exists, opened
// after an age class was saved.

#include "core/kontext.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmTestGew : public QDialog {
    Q_OBJECT
public:
    TfrmTestGew(Kontext& k, const QString& akid, QWidget* eltern = nullptr);

    // Refills the list of invalid classes; closes the window when it is empty.
    void liste_fuellen();

private:
    void klasse_gewaehlt();
    bool neue_klasse_pruefen();
    void aendern();

    Kontext& m_k;
    QString m_akid;
    QLineEdit* edtAKID;
    QListWidget* lstGEWK;
    QLineEdit* edtGEWK;
    QLineEdit* edtANZA;
    QLineEdit* edtNEU;
    QPushButton* btnAendern;
    QPushButton* btnClose;
};

// Opens the correction for the age class when any of its participants
// carries a weight class that no age class of the competition has.
void ungueltige_klassen_korrigieren(Kontext& k, const QString& akid, QWidget* eltern = nullptr);
