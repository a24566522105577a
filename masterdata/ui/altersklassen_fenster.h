#pragma once
// The age classes of the loaded competition with their fight rules; saving
// generates the weight classes from the weight table.

#include "core/ui/satzfenster.h"

class QCheckBox;
class QComboBox;

class TfrmAltersklassen : public Satzfenster {
    Q_OBJECT
public:
    explicit TfrmAltersklassen(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage() override;
    bool check_zusammen(const QString& feld) override;
    bool satz_schreiben(bool neu) override;
    bool satz_loeschen() override;
    void felder_geladen() override;
    void nach_speichern(bool ok) override;

private:
    void lesen_params_aus_ini();
    void get_feldtexte();

    QString m_geladene_tabelle;   // weight table of the row as loaded
    QString m_gespeichert;        // age class of the last save
    QLineEdit* edtAKID;
    QComboBox* cbMW;
    QLineEdit* edtGEWT;
    QLineEdit* edtGEWTBez;
    QLineEdit* edtJGMI;
    QLineEdit* edtJGMA;
    QLineEdit* edtKATI;
    QLineEdit* edtGSTI;
    QLineEdit* edtMSHD;
    QLineEdit* edtRSTR;
    QLineEdit* edtRSTRBez;
    QLineEdit* edtHGTM;
    QLineEdit* edtHTG2;
    QCheckBox* chkWAZA;
    QCheckBox* chk2WAZ;
    QCheckBox* chkYUKO;
    QLineEdit* edtTEXT;
};
