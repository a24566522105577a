#pragma once
// The additional-lists window: a tie-break list of three or a friendly fight
// of two, chosen from the participants of a weight class, copied into an
// extra weight class whose list is generated and printed.

#include "core/kontext.h"
#include "weighin/zusatzlisten.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmZusatzlistenEinteilung : public QDialog {
    Q_OBJECT
public:
    TfrmZusatzlistenEinteilung(Kontext& k, Zusatzart art, QWidget* eltern = nullptr);

    // Opened from the table window: the class and the tied participants.
    void vorbelegen(const QString& akid, const QString& gewk, const QList<int>& stnr, bool down);

    const Zusatzliste& liste() const { return m_liste; }

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtZusatz;
    QTableWidget* grdStarter;
    QTableWidget* grdZusatz;
    QPushButton* btnHinzu;
    QPushButton* btnHoch;
    QPushButton* btnRunter;
    QPushButton* btnEntfernen;
    QRadioButton* rbUp;
    QRadioButton* rbDown;
    QPushButton* btnClose;
    QPushButton* btnLosen;
    QPushButton* btnErstellen;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    bool gewichtsklasse();
    void starter_lesen(const QString& gewk);
    void zusatz_zeigen(int aktuell);
    void hinzufuegen();
    void losen();
    void erstellen();

    Kontext& m_k;
    Zusatzliste m_liste;
    QList<Klassenstarter> m_starter;
    bool m_geoeffnet = false;
};

// Opens the window (modal) in the mode given; with a class and participants
// from the table window it opens prefilled.
void zusatzlisten_oeffnen(Kontext& k, Zusatzart art, QWidget* eltern, const QString& akid = QString(),
                          const QString& gewk = QString(), const QList<int>& stnr = {}, bool down = false);
