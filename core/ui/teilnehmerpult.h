#pragma once
// The participant desk in the main window: search panel, grid of the
// participants of the current competition, edit panel on the record-window
// flow, field activation per competition. It offers the age-class, weight-class
// and year checks to the other windows (through Fensteraufrufe).

#include "core/kontext.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/satzfenster.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmEingabe;
class TfrmEingabe_STNR;

class Teilnehmerpult : public QWidget, protected Satzlogik {
    Q_OBJECT
public:
    Teilnehmerpult(Kontext kontext, TfrmEingabe& eingabe, QWidget* eltern = nullptr);
    ~Teilnehmerpult() override;

    Satzsteuerung& steuerung() { return *m_steuerung; }
    // Start number saved by the last "&Speichern"; 0 when it failed.
    int gespeichert() const { return m_gespeichert; }

    // A competition was chosen: field activation, empty search, search.
    void wettkampf_geladen();
    // The participant search ("Suche s&tarten"); the shown participant stays
    // selected when it is positioned on. False when that participant is not
    // in the result (none is selected then).
    bool daten_lesen();
    void neue_suche();
    // "&Auffinden": start-number entry, then the participant is selected and
    // the focus is on the weight class; after the next save it asks again.
    void auffinden();
    void loeschen_auswahl();
    bool teilnehmer_zaehlen(bool mit_meldung);
    // Lets go of the grid's query before the connection is made anew.
    void abfrage_schliessen();

    // The start-number entry, created on first use and kept.
    TfrmEingabe_STNR& eingabe_stnr();
    bool eingabe_stnr_angelegt() const { return m_eingabe_stnr != nullptr; }

    // Checks on the current competition; the class checks open the pickers
    // when several classes match. pruefen_gewichtsklasse also writes the class
    // found into the edit panel.
    bool pruefen_altersklasse(QString& akid);
    bool pruefen_gewichtsklasse(const QString& akid, QString& gewk);
    bool pruefen_jahrgang(const QString& akid, int jahrgang);
    // Checks the lot number of the panel and shows its club; with `anlegen`
    // an unknown number opens the clubs window to create the club.
    bool pruefen_losnummer(bool anlegen);
    QString matchcode_altersklassen(const QString& filter);
    QString matchcode_gewichtsklassen(const QString& akid, const QString& filter);

signals:
    void status(const QString& text);   // " Ausgewählte Datensätze: " and the count
    void reconnect_angefordert();

protected:
    // Satzlogik
    Sql abfrage() override;
    bool check_zusammen(const QString& feld) override;
    bool satz_schreiben(bool neu) override;
    bool satz_loeschen() override;
    void felder_geladen() override;
    void nach_speichern(bool ok) override;

    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    // teilnehmerpult_aufbau.cpp
    void aufbauen();
    QWidget* suchpanel_bauen();
    QWidget* satzpanel_bauen();
    QWidget* aktivierung_bauen();
    void felder_anmelden();

    Suchfelder suchfelder() const;
    QString vereinswahl(const QString& modus);
    void neuer_satz_fokus();
    void aktivierung_schreiben();
    void aktivierung_zeigen(const Feldaktivierung& f);
    void schnell_umsetzen();
    void sql_konsole();
    void status_zeigen();
    void startnummer_zeigen();

    Kontext m_k;
    TfrmEingabe& m_eingabe;
    TfrmEingabe_STNR* m_eingabe_stnr = nullptr;
    Satzsteuerung* m_steuerung = nullptr;
    bool m_auffinden_kette = false;
    int m_auffinden_stnr = 0;   // the participant "&Auffinden" found; the chain goes on only after his save
    bool m_war_neu = false;
    int m_gespeichert = 0;   // start number of the last successful save, 0 = failed

    // search panel
    QGroupBox* grpSuche;
    QLineEdit* edtAuswAKID;
    QLineEdit* edtAuswName;
    QLineEdit* edtAuswGEWK;
    QLineEdit* edtAuswLos;
    QPushButton* btnSuche;
    QPushButton* btnNeueSuche;
    QPushButton* btnReconnect;
    // grid and edit panel
    Sqlgrid* grdStarter;
    QGroupBox* grpSatz;
    QLineEdit* edtAKID;
    QLineEdit* edtNAME;
    QLineEdit* edtVNAM;
    QLineEdit* edtJG;
    QLineEdit* edtGEWK;
    QLineEdit* edtGEWN;
    QLineEdit* edtLOS;
    QLineEdit* edtSetz;
    QLineEdit* edtSTNR;
    QLabel* lblSTNR;      // the start number as printed on the start card, "123.9"
    QLineEdit* edtVENAME;
    QLineEdit* edtVEVERB;
    QLineEdit* edtPLTZ;
    QLineEdit* edtTEXT;
    QLabel* lblSTAT;
    QPushButton* btnProt;
    QPushButton* btnSave;
    QPushButton* btnNew;
    QPushButton* btnCopy;
    QPushButton* btnDelete;
    QPushButton* btnCancel;
    // field activation
    QCheckBox* chkFLDP;
    QCheckBox* chkFLDL;
    QCheckBox* chkFLDJ;
    QCheckBox* chkFLDB;
    QCheckBox* chkFLDS;
};
