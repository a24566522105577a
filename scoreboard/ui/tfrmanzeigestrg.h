#pragma once
// The operator's control panel: mirrors the display and sends exactly the
// display's key commands; it changes nothing itself. Below the scores the
// overview of the last decided and the next fights of the mat.

#include "core/kontext.h"
#include "scoreboard/ereignis.h"
#include "scoreboard/ui/anzeigeziel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmAnzeigeSTRG : public QDialog {
    Q_OBJECT
public:
    // `eltern` is the display's window; the panel is a window of its own above it.
    TfrmAnzeigeSTRG(Kontext& k, Anzeigeziel& anzeige, QWidget* eltern);

    // sende_zeichen: modifier ' ' plain, 'C' Ctrl, 'S' Shift, 'F' function key,
    // 'G' function key with Ctrl ('1' = F1, 'B' = F12).
    void sende_zeichen(int taste, char modifikator);
    // anzeige_uebernehmen and zeit_uebernehmen: copy the display's state.
    void uebernehmen();
    // Fills and shows or hides the overview grid.
    void anzeige_kaempfe();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* seite(bool blau);
    QPushButton* knopf(const char* name, const QString& text, int taste, char modifikator);
    void anzeige_beenden();
    void steuerung_schliessen();
    void pause();
    void reconnect();

    Kontext& m_k;
    Anzeigeziel& m_anzeige;
    QLineEdit* m_name[2];
    QLineEdit* m_verein[2];
    QLabel* m_sieger[2];
    QLineEdit* m_ziffer[2][4];  // ippon, waza-ari, yuko, shido
    QList<QWidget*> m_waza_spalte, m_yuko_spalte;
    QLineEdit* m_kreuz[2];
    QWidget* m_panel[2];
    QLabel* pnlKampfzeit;
    QLabel* pnlHG;
    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtLPOS;
    QTableWidget* grdKaempfe;
    QPushButton* btnPause;
    QPushButton* btnCloseSTRG;
    QLabel* stbKlasse;
    QLabel* stbGS;
    QLabel* lblOffline;
};
