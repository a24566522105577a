#pragma once
// "Tabelle berechnen": the table of an all-play-all, best-of-three or pool
// list (one pool at a time) with wins and points, the computed places, which
// the operator may correct, and saving them.

#include "core/kontext.h"
#include "lists/tabellendienst.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmTabelle : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTabelle(Kontext& k, QWidget* eltern = nullptr);

    // Age class and weight class set by the opener (list management).
    void setze_klasse(const QString& akid, const QString& gewk);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;

private:
    // Checks the classes and reads the table; messages only when `melden`.
    void aktualisieren(bool melden);
    bool auswahl_pruefen(bool melden);
    void tabelle_lesen(bool melden);
    void tabelle_zeigen(int aktuell);
    void kaempfe_zeigen();
    void klasse_geaendert();
    void plaetze_rechnen();
    void speichern();
    void platz_tippen(const QString& zeichen);
    void zeile_wechseln(int schritt);
    void spalten_breiten();
    int pool() const;

    Kontext& m_k;
    Tabellendienst m_dienst;
    Tabellenkopf m_kopf;
    QList<Tabellenzeile> m_zeilen;
    bool m_gelesen = false;

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtLBEZ;
    QPushButton* btnRefresh;
    QComboBox* cbPool;
    QTableWidget* grdTabelle;
    QWidget* pnlKaempfe;
    QLabel* lblName;
    QTableWidget* grdKaempfe;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnClose;
    QPushButton* btnPlaetze;
    QPushButton* btnStich;
};
