#pragma once
// Offered when a competition has been created: its age classes from the
// standard age groups (the user ticks which) or copied from another
// competition, or none. What is created follows the age-class window's rules.

#include "core/kontext.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QRadioButton;

class TfrmAKVorlage : public QDialog {
    Q_OBJECT
public:
    // For the current competition akt_wknr.
    explicit TfrmAKVorlage(Kontext& k, QWidget* eltern = nullptr);

private:
    void anlegen();
    void auswahl_zeigen();

    Kontext& m_k;
    QRadioButton* rbStandard;
    QRadioButton* rbKopie;
    QRadioButton* rbLeer;
    QListWidget* lstGruppen;
    QComboBox* cbWettkampf;
};

// Shows the offer for the current competition unless it has age classes already.
void altersklassen_anbieten(Kontext& k, QWidget* eltern);
