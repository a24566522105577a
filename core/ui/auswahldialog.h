#pragma once
// The selection dialog that the F4 pickers open: a filter field, a grid over
// a query of the filter, "&OK" and "&Abbrechen". Enter in the filter field or
// leaving it runs the query again; "&OK", Enter or a double click in the grid
// take the current row and close. A query without rows shows a message and
// the dialog stays open.

#include "core/sql.h"
#include "core/ui/sqlgrid.h"

#include <QDialog>
#include <QSqlRecord>

class QLineEdit;
class QPushButton;
class Tdm;

class Auswahldialog : public QDialog {
    Q_OBJECT
public:
    Auswahldialog(Tdm& dm, const QString& titel, const QString& filter_titel, QWidget* eltern = nullptr);
    ~Auswahldialog() override;

    // The row chosen with "&OK"; empty when the dialog was cancelled.
    QSqlRecord ergebnis() const { return m_ergebnis; }
    QString ergebnis(const QString& spalte) const { return m_ergebnis.value(spalte).toString(); }

protected:
    virtual Sql abfrage(const QString& filter) = 0;
    virtual void keine_zeilen();                        // message 9901
    virtual QString filter_normal(const QString& filter);  // right-trimmed and upper-cased

    // Call at the end of the window's constructor.
    void starten(const QString& filter);
    void suchen(bool immer);

    Tdm& m_dm;
    Sqlgrid* m_grid;
    QLineEdit* m_filter;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void uebernehmen();

    QString m_gesucht;
    QSqlRecord m_ergebnis;
};
