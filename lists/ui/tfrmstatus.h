#pragma once
// "Übersicht": every weight class with participants, status, mat and open
// fights. The status follows the mat and the open fights automatically at
// every reload; status, mat and remark can be set by hand or by one key.

#include "core/kontext.h"
#include "lists/status_uebersicht.h"

#include <QDialog>

#include <functional>

struct Bericht;

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TfrmStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStatus(Kontext& k, QWidget* eltern = nullptr);

    // Age-class filter at the start (the main window's search age class).
    void setze_filter(const QString& akid);

    // The windows the overview leads to: the list window, the list
    // management and the lookup-table editor of the hint texts are opened
    // here; the main window's search is set by whoever opens the overview.
    // An empty opener leaves its button without effect.
    using Klassenaufruf = std::function<void(const QString& akid, const QString& gewk)>;
    Klassenaufruf liste_drucken;    // list window in preset mode
    Klassenaufruf listenfuehrung;   // list management of the class
    Klassenaufruf suche_klasse;     // main window's search for the class
    std::function<void()> hinweistexte;  // lookup-table editor on "Infotexte"

    void daten_lesen();
    bool geaendert() const { return m_geaendert; }
    // The printed overview of the rows shown, with the sum of participants.
    Bericht bericht();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void reject() override;

private:
    void zeile_anzeigen();
    void aendern();
    void zustand_zeigen();
    bool status_pruefen();
    bool matte_pruefen();
    bool speichern();
    void abbrechen();
    void schnelltaste(const QString& taste);
    void doppelklick();
    void drucken();
    void hinweistexte_klick();
    const GkZeile* aktuelle_zeile() const;

    Kontext& m_k;
    QList<GkZeile> m_zeilen;
    QString m_merken;  // PKEY of the row to select after the next reload
    bool m_geaendert = false;
    bool m_gelesen = false;

    QLineEdit* edtAuswAKID;
    QTableWidget* grdStatus;
    QGroupBox* gbEdit;
    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtANZA;
    QLineEdit* edtSTAT;
    QLineEdit* edtSTTX;
    QProgressBar* pbSTAT;
    QLineEdit* edtMATT;
    QLineEdit* edtTEXT;
    QPushButton* btnListeDrucken;
    QPushButton* btnListenfuehrung;
    QPushButton* btnClose;
    QPushButton* btnCancel;
    QPushButton* btnSave;
    QPushButton* btnPrint;
    QPushButton* btnRefresh;
    QPushButton* btnHinweis;
};
