#pragma once
// "KORVALIS - Einteilung Gewichtsklassen": the participants of two weight
// classes of one age class side by side. Participants selected on the right
// move into the class on the left; participants selected on the left become
// a new division class; the division of an age class can be discarded.

#include "core/kontext.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;
class Sqlgrid;

class TfrmEinteilung : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEinteilung(Kontext& k, QWidget* eltern = nullptr);
    ~TfrmEinteilung() override;

private:
    void altersklassen_fuellen();
    void altersklasse_gewechselt();
    void listen_fuellen();
    void grid_lesen(Sqlgrid* grid, QComboBox* liste);
    void grids_lesen();
    // Start numbers and the largest weight of the rows selected in `grid`.
    QList<int> markiert(Sqlgrid* grid, double* max_gewicht = nullptr) const;
    bool teilen_erlaubt();

    void umsetzen();
    void neue_klasse();
    void neue_klasse_aus_auswahl();
    void verwerfen();

    QString akid() const;

    Kontext& m_k;
    QComboBox* cbAKID;
    QComboBox* cbGEWKLinks;
    QComboBox* cbGEWKRechts;
    Sqlgrid* grdLinks;
    Sqlgrid* grdRechts;
    QPushButton* btnUmsetzen;
    QPushButton* btnNeuAuswahl;
    QPushButton* btnVerlassen;
    QPushButton* btnNeueKlasse;
    QPushButton* btnVerwerfen;
};
