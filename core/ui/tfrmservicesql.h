#pragma once
// The SQL console for service work directly on the database: queries open in
// a grid, other statements run after a confirmation and report the number of
// rows they changed.

#include "core/kontext.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QSqlQueryModel;
class QTableView;

class TfrmServiceSQL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmServiceSQL(Kontext kontext, QWidget* eltern = nullptr);
    ~TfrmServiceSQL() override;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void beispiel();
    void ausfuehren();

    Kontext m_k;
    QPlainTextEdit* m_memSQL;
    QComboBox* m_cbExample;
    QTableView* m_grdSQL;
    QSqlQueryModel* m_modell;
};
