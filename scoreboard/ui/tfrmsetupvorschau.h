#pragma once
// "KORVALIS - Setup Vorschau": the mat assignment of the competition, one row
// per mat with the weight class fought there and its selected fights, which
// the scoreboards and the hall boards read.

#include "core/ui/satzfenster.h"

class QCheckBox;

class TfrmSetupVorschau : public Satzfenster {
    Q_OBJECT
public:
    explicit TfrmSetupVorschau(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage() override;
    bool check_zusammen(const QString& feld) override;
    bool satz_schreiben(bool neu) override;
    bool satz_loeschen() override;

private:
    bool altersklasse_pruefen();
    bool gewichtsklasse_pruefen();

    QLineEdit* edtMATT;
    QLineEdit* edtTXT2;
    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtKMPF;
    QCheckBox* chkAKTV;
};
