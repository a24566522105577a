#pragma once
// The competition selection: choose the current competition, create a new
// one, or (delete mode, auswahl_zus1 = "D") delete one with all its data.
// Kept for the whole run and shown again for every selection.

#include "core/kontext.h"

#include <QDialog>

class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmWKLaden : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWKLaden(Kontext kontext, QWidget* eltern = nullptr);

    bool loeschmodus() const { return m_loeschmodus; }

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void daten_lesen();
    int gewaehlte_nr() const;
    void waehlen();
    void neu();
    void loeschen();

    Kontext m_k;
    bool m_loeschmodus = false;
    QTableView* m_grdWettkampf;
    QStandardItemModel* m_modell;
    QPushButton* m_btnOK;
    QPushButton* m_btnNeu;
    QPushButton* m_btnBeenden;
    QPushButton* m_btnLoeschen;
};
