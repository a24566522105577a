#pragma once
// "KORVALIS - Auswahl Kampf": the operator chooses age class, weight class
// and fight number (0 = the next open fight); "&Speichern" loads and claims
// the fight through the board's service. Its fields hold the fight handed
// over to the display.

#include "core/kontext.h"
#include "scoreboard/anzeigedienst.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

class TfrmAnzeigeLaden : public QDialog {
    Q_OBJECT
public:
    TfrmAnzeigeLaden(Kontext& k, Anzeigedienst& dienst, QWidget* eltern = nullptr);

    // Shows the dialog preset with the classes and fight number "0" (or the
    // number preset by the caller); the loaded fight when confirmed.
    std::optional<Ladeergebnis> auswaehlen(const QString& akid, const QString& gewk, const Regeln& basis);
    // The fight number for the next showing (Start_Anzeigetafel's argument).
    void setze_kampfnummer(int lpos) { m_vorgabe_lpos = lpos; }
    bool pruefen_eingabe(bool melden);
    bool bestaetigt() const { return m_bestaetigt; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void speichern();
    void auswahl_klasse(QLineEdit* feld);

    Kontext& m_k;
    Anzeigedienst& m_dienst;
    Regeln m_basis;
    std::optional<Ladeergebnis> m_ergebnis;
    bool m_bestaetigt = false;
    int m_vorgabe_lpos = 0;

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtLPOS;
    QPushButton* btnSave;
    QPushButton* btnCancel;
};
