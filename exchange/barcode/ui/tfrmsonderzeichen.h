#pragma once
// "KORVALIS - Umsetzung Sonderzeichen": the table bc_convert, which says for
// every replacement character of a label barcode the character it stands for.

#include "core/ui/satzfenster.h"

class TfrmSonderzeichen : public Satzfenster {
    Q_OBJECT
public:
    explicit TfrmSonderzeichen(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage() override;
    bool check_zusammen(const QString& feld) override;
    bool satz_schreiben(bool neu) override;
    bool satz_loeschen() override;

private:
    QLineEdit* edtORG;
    QLineEdit* edtBARC;
};
