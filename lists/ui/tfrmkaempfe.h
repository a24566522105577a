#pragma once
// "Kämpfe (Listenführung)": the fights of one weight class in call order,
// where results are entered by hand and decided fights are cancelled. Every
// change goes through the fight progression.

#include "core/kontext.h"
#include "lists/kampfliste.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmKaempfe : public QDialog {
    Q_OBJECT
public:
    TfrmKaempfe(Kontext& k, const QString& akid = QString(), const QString& gewk = QString(),
                QWidget* eltern = nullptr);

    // Opens the pool table of the class (TfrmTabelle unless replaced).
    std::function<void(const QString& akid, const QString& gewk)> tabelle;

    // Checks the classes (messages when `melden`) and reloads when they pass.
    void aktualisieren(bool melden);
    // Call order of the fight selected after the next reload; 0 = next pending.
    int gemerkter_aufruf() const { return m_aufruf; }

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    bool pruefen(bool melden);
    void neu_laden();
    void verbergen();
    void kampf_zeigen();
    void zustand(int status);
    void speichern();
    void schnell(int seite, int punkte);
    void zuruecksetzen();
    void protokoll_loeschen_klick();
    void protokoll_bearbeiten();
    void farben_setzen();
    const KampfZeile* aktueller_kampf() const;

    Kontext& m_k;
    QList<KampfZeile> m_kaempfe;
    int m_aufruf = 0;
    int m_schnell_kampf = 0;   // fight (lpos) a quick button was pressed on
    bool m_speichert = false;  // a quick result is being saved
    bool m_gelesen = false;
    QString m_akid, m_gewk;  // the classes of the rows shown

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QCheckBox* chkAktive;
    QTableWidget* grdKaempfe;
    QGroupBox* gbErgebnis;
    QLineEdit* edtNameBlau;
    QLineEdit* edtVereinBlau;
    QLineEdit* edtNameWeis;
    QLineEdit* edtVereinWeis;
    QRadioButton* rbBlau;
    QRadioButton* rbWeis;
    QLineEdit* edtWRTG;
    QLineEdit* edtTEXT;
    QLineEdit* edtZEIT;
    QCheckBox* chkDel;
    QWidget* pnlSchnell;
    QList<QPushButton*> m_schnell_blau, m_schnell_weis;
    QTableWidget* grdProtokoll;
    QPushButton* btnClose;
    QPushButton* btnRefresh;
    QPushButton* btnSave;
    QPushButton* btnReset;
    QPushButton* btnCancel;
    QPushButton* btnAnzeige;
    QPushButton* btnProtLoeschen;
    QPushButton* btnTabelle;
};
