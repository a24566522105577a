/*
 * Shows every fight of one participant, read-only. The constructor fills the header from
 * starter_mit_kaempfen and loads the fights from kaempfe_des_starters into m_kaempfe and the grid,
 * in the same order. Selecting a grid row runs kampf_zeigen, which uses the row index to find the
 * fight in m_kaempfe and shows its opponent, outcome, score, time, remark and protocol. m_geladen
 * becomes true only after a complete load, and kaempfe_starter_zeigen checks it before opening the
 * window.
 */
#include "lists/ui/tfrmkaempfe_starter.h"

#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "lists/ui/bausteine.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Chooses the background of the result field: yellow for a bye, green for a win, red for a loss.
// An open fight gets the window colour of the given widget's palette, so the field looks unmarked.
QColor ausgang_farbe(Ausgang ausgang, const QWidget* feld)
{
    switch (ausgang) {
    case Ausgang::Freilos:
        return Qt::yellow;
    case Ausgang::Sieg:
        return Qt::green;
    case Ausgang::Niederlage:
        return Qt::red;
    case Ausgang::Offen:
        break;
    }
    return feld->palette().color(QPalette::Window);
}

} // namespace

TfrmKaempfe_starter::TfrmKaempfe_starter(Kontext& k, int stnr, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_stnr(stnr)
{
    setObjectName(QStringLiteral("TfrmKaempfe_starter"));
    setWindowTitle(QStringLiteral("KORVALIS - Kämpfe eines Judokas"));
    resize(860, 600);

    edtName = lesefeld(QStringLiteral("edtName"));
    edtVerein = lesefeld(QStringLiteral("edtVerein"));
    edtAKID = lesefeld(QStringLiteral("edtAKID"));
    edtGEWK = lesefeld(QStringLiteral("edtGEWK"));
    edtPLTZ = lesefeld(QStringLiteral("edtPLTZ"));
    grdKaempfe = neues_raster(QStringLiteral("grdKaempfe"), kampf_koepfe());
    edtGegner = lesefeld(QStringLiteral("edtGegner"));
    edtGegnerVerein = lesefeld(QStringLiteral("edtGegnerVerein"));
    edtErgebnis = lesefeld(QStringLiteral("edtErgebnis"));
    edtWRTG = lesefeld(QStringLiteral("edtWRTG"));
    edtZEIT = lesefeld(QStringLiteral("edtZEIT"));
    edtTEXT = lesefeld(QStringLiteral("edtTEXT"));
    grdProtokoll = neues_raster(QStringLiteral("grdProtokoll"), protokoll_koepfe());
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("Beenden"));

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Kämpfe von:")));
    for (QLineEdit* feld : {edtName, edtVerein, edtAKID, edtGEWK, edtPLTZ})
        kopf->addWidget(feld);
    auto* formular = new QFormLayout;
    auto* gegner = new QHBoxLayout;
    gegner->addWidget(edtGegner);
    gegner->addWidget(edtGegnerVerein);
    formular->addRow(QStringLiteral("Gegner"), gegner);
    formular->addRow(QStringLiteral("Sieg/Niederl."), edtErgebnis);
    formular->addRow(QStringLiteral("Wertung"), edtWRTG);
    formular->addRow(QStringLiteral("Dauer des Kampfes (Kampfzeit)"), edtZEIT);
    formular->addRow(QStringLiteral("Bemerkung"), edtTEXT);
    auto* unten = new QHBoxLayout;
    unten->addLayout(formular, 1);
    unten->addWidget(grdProtokoll, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(grdKaempfe, 1);
    layout->addLayout(unten);
    layout->addLayout(knoepfe);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // kampf_zeigen is also called directly once the grid is filled, so the first fight's details
    // appear whether or not filling the grid changes the current cell.
    connect(grdKaempfe, &QTableWidget::currentCellChanged, this, [this] { kampf_zeigen(); });

    // If the participant is not found, the constructor returns with empty fields and m_geladen
    // still false, so kaempfe_starter_zeigen reports 9901 and never shows the window.
    const auto starter = starter_mit_kaempfen(m_k.dm, m_stnr);
    if (!starter)
        return;
    edtName->setText(starter->name);
    edtVerein->setText(starter->verein);
    edtAKID->setText(starter->akid);
    edtGEWK->setText(starter->gewk);
    edtPLTZ->setText(starter->platz);
    const auto kaempfe = kaempfe_des_starters(m_k.dm, m_stnr);
    // If the fights cannot be read, 19902 appears here and m_geladen stays false, so the caller
    // then reports 9901 as well.
    if (!kaempfe) {
        meldung(19902);
        return;
    }
    m_kaempfe = *kaempfe;
    QList<QStringList> zeilen;
    for (const KampfZeile& kampf : m_kaempfe)
        zeilen.append(kampf_rasterzeile(kampf));
    raster_fuellen(grdKaempfe, zeilen, 0);
    kampf_zeigen();
    m_geladen = true;
}

void TfrmKaempfe_starter::kampf_zeigen()
{
    const int zeile = raster_zeile(grdKaempfe);
    if (zeile < 0 || zeile >= m_kaempfe.size())
        return;
    const KampfZeile& kampf = m_kaempfe[zeile];
    // The participant can stand on either side. Example: blau=12, weis=34, m_stnr=34 gives
    // ist_weiss true, so the opponent is k_blau with number 12; any other case takes the white
    // side as the opponent.
    const bool ist_weiss = kampf.weis == m_stnr;
    const Kaempfer& gegner = ist_weiss ? kampf.k_blau : kampf.k_weis;
    edtGegner->setText(gegner.name_text(ist_weiss ? kampf.blau : kampf.weis));
    edtGegnerVerein->setText(gegner.verein_text());
    const Ausgang ausgang = ausgang_fuer(kampf, m_stnr);
    edtErgebnis->setText(ausgang_text(ausgang));
    QPalette farben = edtErgebnis->palette();
    // The colour goes into the Base role, the text background of a line edit; the Window role
    // would not tint the field.
    farben.setColor(QPalette::Base, ausgang_farbe(ausgang, this));
    edtErgebnis->setPalette(farben);
    edtWRTG->setText(kampf.wertung);
    edtZEIT->setText(kampf.zeit);
    edtTEXT->setText(kampf.bemerkung);
    // The protocol is found by class and list position. If reading fails, 19902 is shown, but the
    // fields filled above stay as they are.
    if (!protokoll_zeigen(grdProtokoll, m_k.dm, kampf.akid, kampf.gewk, kampf.lpos))
        meldung(19902);
}

void kaempfe_starter_zeigen(Kontext& k, int stnr, QWidget* eltern)
{
    TfrmKaempfe_starter fenster(k, stnr, eltern);
    if (!fenster.geladen()) {
        meldung(9901);
        return;
    }
    zeige_modal(fenster);
}
