#pragma once
// The weigh-in window "KORVALIS - Waage". A participant already entered is
// identified by the code of his start card; a new one by the three barcodes
// of his entry label or by typing. The weight is typed or read from the
// scale, the weight class follows from it. An entered participant is stored
// here; a new one is handed to the participant desk (the caller learns it
// from wiegen_aktiv) and the window closes.
//
// A barcode scanner is a keyboard: it types into the focused field and ends
// with Enter, so the whole weigh-in runs without the mouse.

#include "core/kontext.h"
#include "weighin/waage.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

// A new participant as the weigh-in hands him to the desk.
struct Neuzugang {
    QString akid, name, vorname, gewk, gewicht, los, jahrgang;
};

class TfrmWaage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWaage(Kontext& k, QWidget* eltern = nullptr);

    // Reads the scale; shows its messages. The weight with one decimal, or
    // empty when no valid weight was read.
    QString auslesen_waage();
    // The weight class of a weight in an age class (the weigh-in's rule).
    QString get_gewKlasse(const QString& gewicht, const QString& akid);

    // The participant handed over when the window closed with wiegen_aktiv set.
    const Neuzugang& neuzugang() const { return m_neuzugang; }

    // Tests drive the clock of the scale's wait.
    void setze_uhr(const Waageuhr& uhr) { m_uhr = uhr; }

protected:
    void showEvent(QShowEvent* ereignis) override;
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    // tfrmwaage_aufbau.cpp
    void aufbauen();
    QWidget* eingabe_bauen();
    QWidget* person_bauen();
    QWidget* wiegen_bauen();
    void ereignisse_anmelden();

    void initialisieren();
    void status(const QString& text);
    void eingabe_verarbeiten();
    void etikett_lesen(const QString& roh);
    void startkarte_lesen(const QString& code);
    bool check_zusammen(const QString& feld);
    bool jahrgang_pruefen();
    bool verein_pruefen();
    void wiegen_starten();
    void panel_verbergen();
    void gewicht_lesen();
    void gewicht_uebernehmen();
    void speichern();
    void uebergeben();

    // club choosers (waage_vereine.cpp)
    void verein_waehlen();
    void vereinsliste_waehlen();
    bool finden_verein();

    Kontext& m_k;
    Waageuhr m_uhr;
    QString m_wiegeak;   // the age class the participant is weighed in
    Neuzugang m_neuzugang;

    QLineEdit* edtIN;
    QLineEdit* edt_N;
    QLineEdit* edt_G;
    QLineEdit* edt_V;
    QLineEdit* edtLen;
    QLineEdit* edtPRFZ;
    QLineEdit* edtNAME;
    QLineEdit* edtVNAM;
    QLineEdit* edtJG;
    QLineEdit* edtVERN;
    QLineEdit* edtVERB;
    QLineEdit* edtLOS;
    QLineEdit* edtAK;
    QComboBox* cbMW;
    QLineEdit* edtSTNR;
    QLineEdit* edtGEBD;
    QPushButton* btnVerlassen;
    QPushButton* btnInit;
    QPushButton* btnManuell;
    QPushButton* btnWiegen;
    QWidget* pnlWiegen;
    QLabel* lblAKShow;
    QLineEdit* edtNameShow;
    QLineEdit* edtVERNShow;
    QLineEdit* edtGEWN;
    QLineEdit* edtGEWK;
    QPushButton* btnWaage;
    QPushButton* btnSpeichern;
    QStatusBar* sbStatus;
};
