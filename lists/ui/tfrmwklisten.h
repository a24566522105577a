#pragma once
// "KORVALIS - Drucken Wettkampflisten": choose a weight class and a system,
// generate its list (anew on request) and hand it to the printing; "Alle
// drucken" does the same for every weight class of the age class.

#include "core/kontext.h"
#include "lists/druck/listendruck.h"
#include "lists/listenerzeugung.h"

#include <QDialog>
#include <QMap>

#include <functional>

class Listendrucker;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmWKListen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWKListen(Kontext& k, QWidget* eltern = nullptr);

    // Opens with this weight class (from the status overview): the
    // participants are counted, the system chosen, the focus on "&Drucken".
    void setze_klasse(const QString& akid, const QString& gewk);

    // Called after each weight class of "Alle drucken" (tests cancel there).
    std::function<void()> nach_klasse;

    // The system chosen, Automatisch when none.
    Listensystem wahl() const;

    QLineEdit* edtAKID;
    QLineEdit* edtGEWK;
    QLineEdit* edtANZA;
    QCheckBox* chkNew;
    QCheckBox* chkHauptrunde;
    QCheckBox* chkTrostrunde;
    QCheckBox* chkFinalrunde;
    QRadioButton* rbAuto;
    QMap<Listensystem, QRadioButton*> rbSystem;   // the ten system buttons
    QPushButton* btnPrint;
    QPushButton* btnPrintAll;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    // Checks the weight class and counts its participants.
    bool gewichtsklasse_zaehlen();
    void zaehlen();
    void systeme_setzen();
    // Step 1 of "&Drucken": the class, the participants and the ticked parts.
    bool pruefen();
    // Generates the list of the class shown; `drucker` prints it (without
    // one the list is shown in the preview).
    bool erzeugen_und_drucken(Listendrucker* drucker);
    Druckteile teile() const;
    void drucken_klick();
    void alle_drucken();

    Kontext& m_k;
    QButtonGroup* m_gruppe;
    bool m_vorgabe = false;
    bool m_geoeffnet = false;
};
