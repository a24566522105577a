#pragma once
// "Import Wettkampf (neu)" and "(Mischen)": the window that runs the import
// of a transfer file as soon as it shows and keeps its protocol in view. The
// mode comes in auswahl_key: "0" new competition, otherwise the number of the
// loaded competition to merge into.

#include "core/kontext.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmImportWettkampf : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportWettkampf(Kontext& k, QWidget* eltern = nullptr);

    // The import (file dialog, reading, import, message); run once when shown.
    void import_wettkampf();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    Kontext& m_k;
    bool m_gelaufen = false;
    QPlainTextEdit* memProtokoll;
    QPushButton* btnVerlassen;
};
