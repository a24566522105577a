#pragma once
// "KORVALIS - Losen": the clubs of a scope (competition, age class, weight
// class) with their draw numbers; automatic draw, numbers by hand, reset.

#include "core/kontext.h"
#include "lists/losen.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmLosen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLosen(Kontext& k, QWidget* eltern = nullptr);

    // Checks the fields and shows the clubs of the scope; `melden` false at opening.
    void anzeigen(bool melden = true);

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QPushButton* btnRefresh;
    QTableWidget* grdLosen;
    QPushButton* btnAuto;
    QPushButton* btnManuell;
    QPushButton* btnInit;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void verbergen();
    void automatisch();
    void manuell();
    // Opens the number dialog for one club; false when it was cancelled.
    bool einzeln(const Losverein& verein);
    void initialisieren();

    Kontext& m_k;
    Losbereich m_bereich;
    QList<Losverein> m_vereine;
    bool m_geoeffnet = false;
};
