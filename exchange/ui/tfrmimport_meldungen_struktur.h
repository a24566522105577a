#pragma once
// "Import Meldungen  (Struktur)": the grid of the universal import, filled by
// the reader of the import type that the file's markers name.

#include "exchange/ui/tfrmimport_meldungen_uni.h"

class TfrmImport_Meldungen_struktur : public TfrmImport_Meldungen_uni {
    Q_OBJECT
public:
    explicit TfrmImport_Meldungen_struktur(Kontext& k, QWidget* eltern = nullptr);

protected:
    bool datei_lesen(const QString& datei) override;

private:
    QLineEdit* edtTyp;
};
