#pragma once
// "Import Meldungen (DEM)": a championship list imported into one age class
// without grid, optionally after deleting the participants of a range of lot
// numbers (the upper bound excluded).

#include "core/kontext.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmImport_Meldungen_DEM : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport_Meldungen_DEM(Kontext& k, QWidget* eltern = nullptr);

    void import_starten();

private:
    Kontext& m_k;
    QLineEdit* edtfn;
    QLineEdit* edtAKID;
    QCheckBox* chkLoeschen;
    QLineEdit* edtVon;
    QLineEdit* edtBis;
    QPushButton* btnImport;
    QPushButton* btnBeenden;
    QPlainTextEdit* memProtokoll;
};
