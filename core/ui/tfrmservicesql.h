#pragma once
// The SQL console for service work directly on the database: queries open in
// a grid with a navigator, where the rows of a single table can be changed,
// inserted and deleted (each write after a confirmation, in its own
// transaction); other statements run after a confirmation and report the
// number of rows they changed.

#include "core/kontext.h"
#include "core/ui/navigatorleiste.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class Konsolenmodell;
class Konsolenraster;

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
    void navigieren(Navigatorleiste::Knopf knopf);
    void gehe_zu(int zeile);
    // The row in work is saved (after a confirmation) or dropped; false when
    // it has to stay because saving failed or was refused.
    bool zeile_abschliessen();
    bool zeile_speichern();
    void zeile_gewechselt(int neu, int alt);
    void knoepfe_zeigen();
    int aktuelle_zeile() const;

    Kontext m_k;
    QPlainTextEdit* m_memSQL;
    QComboBox* m_cbExample;
    Konsolenraster* m_grdSQL;
    Konsolenmodell* m_modell;
    Navigatorleiste* m_navigator;
    bool m_wechselt = false;
};
