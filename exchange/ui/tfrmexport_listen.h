#pragma once
// "Export WK-Listen": the results export (.kvw) with the sections chosen by
// the check boxes.

#include "core/kontext.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TfrmExport_listen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport_listen(Kontext& k, QWidget* eltern = nullptr);

    void export_liste();

private:
    Kontext& m_k;
    QCheckBox* chkVerband;
    QCheckBox* chkStarter;
    QCheckBox* chkListe;
    QPushButton* btnExport;
    QPushButton* btnBeenden;
    QPlainTextEdit* memProtokoll;
};
