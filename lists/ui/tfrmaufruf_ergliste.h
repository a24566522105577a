#pragma once
// "KORVALIS - Aufruf Ergebnisliste": the results of one age class up to a
// place, printed, previewed or exported, and the evaluation file with every
// participant's place and wins.

#include "core/kontext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Bericht;

class TfrmAufruf_ErgListe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAufruf_ErgListe(Kontext& k, QWidget* eltern = nullptr);

    QLineEdit* edtAKID;
    QLineEdit* edtPLTZ;
    QPushButton* btnClose;
    QPushButton* btnPrint;
    QPushButton* btnVorschau;
    QPushButton* btnExport;
    QPushButton* btnAuswertung;

private:
    bool altersklasse();
    // The report of the results selection; false on a database error.
    bool bericht(Bericht& b);
    void vorschau();
    void drucken();
    void exportieren();
    void auswerten();
    // Asks for the file; empty when cancelled or when an existing file is to be kept.
    QString zieldatei(const QString& titel);
    void schreiben(const QString& datei, const QStringList& zeilen);

    Kontext& m_k;
};
