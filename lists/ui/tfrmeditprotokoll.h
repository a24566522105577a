#pragma once
// "Editieren Wettkampfprotokoll": corrects the scoring protocol of one fight
// (times, texts, take-back marks; rows added and deleted).

#include "core/kontext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmEditProtokoll : public QDialog {
    Q_OBJECT
public:
    TfrmEditProtokoll(Kontext& k, const QString& akid, const QString& gewk, int lpos, QWidget* eltern = nullptr);

    // Reads the fight and its protocol (on opening and "&Abbrechen").
    void lesen();

private:
    void neue_zeile();
    void zeile_loeschen();
    void speichern();
    void zeile_setzen(int zeile, const QString& zeit, const QString& aktion, const QString& rueckn);

    Kontext& m_k;
    QString m_akid, m_gewk;
    int m_lpos;
    int m_gemerkt = -1;  // row last selected

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtLPOS;
    QLineEdit* edtKampf;
    QTableWidget* grdProtokoll;
    QPushButton* btnClose;
    QPushButton* btnSave;
    QPushButton* btnCancel;
    QPushButton* btnDelRow;
    QPushButton* btnNewRow;
};
