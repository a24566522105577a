#pragma once
// "Teamwertung": asks for the age class ("*" for all), then scores and shows
// or prints the ranking list of the clubs.

#include "core/kontext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmTeamwertung : public QDialog {
    Q_OBJECT
public:
    TfrmTeamwertung(Kontext& k, QWidget* eltern = nullptr);

    // The scoring run and its ranking list: preview or straight to the printer.
    void zeige_auswertung(bool vorschau);

private:
    // "*" or an age class of the competition (the field then shows its code).
    bool altersklasse_pruefen();

    Kontext& m_k;
    QLineEdit* edtAKID;
    QPushButton* btnVorschau;
    QPushButton* btnDrucken;
    QPushButton* btnBeenden;
};
