#pragma once
// The clubs of the loaded competition with their lot numbers. The same window
// is the club chooser and the dialog that creates a club found elsewhere; the
// opener hands the call mode in auswahl_key (empty: maintenance; an integer:
// selection, above 0 starting a new club with that lot number; mode W: a new
// club named in auswahl_zus1/auswahl_zus2 with a proposed lot number). The
// chosen or saved club comes back in auswahl_text (lot number), auswahl_zus1
// (name) and auswahl_zus2 (association).

#include "core/ui/auswahldialog.h"
#include "core/ui/satzfenster.h"

class TfrmVereine : public Satzfenster {
    Q_OBJECT
public:
    explicit TfrmVereine(Kontext& k, QWidget* eltern = nullptr);

protected:
    Sql abfrage() override;
    bool check_zusammen(const QString& feld) override;
    bool satz_schreiben(bool neu) override;
    bool satz_loeschen() override;
    void nach_speichern(bool ok) override;
    void zeile_gewaehlt() override;

private:
    enum class Aufruf { Pflege, Auswahl, Neuanlage };
    void ergebnis(const QString& los, const QString& name, const QString& verband);
    bool ganzzahl_pruefen(QLineEdit* feld);

    Aufruf m_aufruf = Aufruf::Pflege;
    QLineEdit* edtAuswName;
    QLineEdit* edtAuswVerb;
    QLineEdit* edtLOS;
    QLineEdit* edtNAME;
    QLineEdit* edtVERB;
    QLineEdit* edtMLDG;
    QLineEdit* edtANZA;
    QLineEdit* edtSGLD;
    QLineEdit* edtPKTE;
    QLineEdit* edtTEXT;
};

// The association's club list: returns club name and association in
// auswahl_zus1 / auswahl_zus2 (both empty when cancelled).
class TfrmMatchcode_Vereinsliste : public Auswahldialog {
    Q_OBJECT
public:
    TfrmMatchcode_Vereinsliste(Kontext& k, const QString& filter, QWidget* eltern = nullptr);

protected:
    Sql abfrage(const QString& filter) override;

private:
    Kontext& m_k;
};
