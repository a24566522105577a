#pragma once
// "Import Meldungen (univ.)": an entries file read through the column mapping
// of the settings into an editable grid, checked ("Daten prüfen") and saved
// ("Daten speichern") row by row. The structured import is the same window
// with another reader (TfrmImport_Meldungen_struktur).

#include "core/kontext.h"
#include "exchange/meldungen_pruefen.h"
#include "exchange/textdatei.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

class TfrmImport_Meldungen_uni : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport_Meldungen_uni(Kontext& k, QWidget* eltern = nullptr);

    // The header check (pruefe_kopf): lot number and age class of the header.
    bool pruefe_kopf();
    // "Import Starten", "Daten prüfen", "Daten speichern".
    void import_starter();
    void saetze_verarbeiten(bool speichern);

    // The grid's rows (for the tests and the structured reader).
    QList<Meldezeile> zeilen() const;
    void zeilen_zeigen(const QList<Meldezeile>& zeilen);

    // Closing with rows in the grid (never saved) asks first.
    void done(int ergebnis) override;

protected:
    TfrmImport_Meldungen_uni(Kontext& k, const QString& titel, Meldeformat format, QWidget* eltern);
    // Reads the file into the grid; false when nothing was read.
    virtual bool datei_lesen(const QString& datei);
    // The file's text; a file that cannot be read or fits no encoding is
    // reported (19905 with the reason) and gives nullopt.
    std::optional<Textlesung> datei_text(const QString& datei);
    void protokoll(const QString& zeile);
    QVBoxLayout* kopf_layout() const { return m_kopf; }

    Kontext& m_k;
    Meldeformat m_format;
    QLineEdit* edtfn;
    QLineEdit* edtAKID;
    QLineEdit* edtLOS;
    QLineEdit* edtVENAME;
    QLineEdit* edtVEVERB;
    QTableWidget* grdImport;
    QPlainTextEdit* memProtokoll;

private:
    void aufbauen(const QString& titel);
    void datei_waehlen();
    void verein_waehlen();
    void zelle_geaendert(QTableWidgetItem* zelle);
    // Before saving: asks whether participants already there are saved again.
    Doppelte doppelte_fragen(const Meldekopf& kopf, const QList<Meldezeile>& grid);

    QVBoxLayout* m_kopf;
    QPushButton* btnImport;
    QPushButton* btnPruefen;
    QPushButton* btnSpeichern;
    QPushButton* btnBeenden;
};
