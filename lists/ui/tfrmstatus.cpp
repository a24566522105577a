/*
 * Lists the weight classes of the competition, filtered by age class, with count, status, mat,
 * open fights and remark, and edits status, mat and remark of the selected row. daten_lesen runs
 * the status automatic, reads the rows into m_zeilen in grid order and reselects the row whose
 * pkey is m_merken. zeile_anzeigen copies the current row into the edit fields. The first user
 * edit sets m_geaendert, which locks the grid, the filter and the other buttons until speichern or
 * abbrechen, so the fields always belong to the selected row. Single keys pressed on the grid save
 * a status or mat at once. The hooks liste_drucken, listenfuehrung and hinweistexte get default
 * windows in the constructor.
 */
#include "lists/ui/tfrmstatus.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/bericht.h"
#include "core/wettkampf_dienste.h"
#include "core/ui/feldbreiten.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/modal.h"
#include "lists/ui/bausteine.h"
#include "lists/ui/klassenfelder.h"
#include "lists/ui/listen_anbindung.h"
#include "lists/ui/tfrmkaempfe.h"
#include "masterdata/ui/tabellen_fenster.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmStatus::TfrmStatus(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmStatus"));
    setWindowTitle(QStringLiteral("KORVALIS - Übersicht Wettkampf"));
    resize(900, 640);

    edtAuswAKID = gelbes_feld(QStringLiteral("edtAuswAKID"));
    grdStatus = neues_raster(QStringLiteral("grdStatus"),
                             {QStringLiteral("Alterskl."), QStringLiteral("Gew.-Kl."), QStringLiteral("Anzahl"),
                              QStringLiteral("Status"), QStringLiteral("Status - Bezeichnung"), QStringLiteral("Matte"),
                              QStringLiteral("Kämpfe offen"), QStringLiteral("Bemerkung")});
    // The filter turns key presses on the grid into quick entries; see eventFilter.
    grdStatus->installEventFilter(this);

    gbEdit = new QGroupBox(QStringLiteral("Datensatz ändern"));
    gbEdit->setObjectName(QStringLiteral("gbEdit"));
    edtAKID = lesefeld(QStringLiteral("edtAKID"));
    edtGEWK = lesefeld(QStringLiteral("edtGEWK"));
    edtANZA = lesefeld(QStringLiteral("edtANZA"));
    edtSTAT = gelbes_feld(QStringLiteral("edtSTAT"));
    edtSTTX = lesefeld(QStringLiteral("edtSTTX"));
    pbSTAT = new QProgressBar;
    pbSTAT->setObjectName(QStringLiteral("pbSTAT"));
    // The bar runs from 0 to 20 and shows the balken value of the row or of the checked status.
    pbSTAT->setRange(0, 20);
    pbSTAT->setTextVisible(false);
    edtMATT = gelbes_feld(QStringLiteral("edtMATT"));
    edtTEXT = neues_feld(QStringLiteral("edtTEXT"));
    // The field widths come from the gew_klassen table.
    feldbreiten_setzen(m_k.dm, QStringLiteral("gew_klassen"), {edtMATT, edtTEXT});
    btnListeDrucken = neuer_knopf(QStringLiteral("btnListeDrucken"), QStringLiteral("Liste &drucken"));
    btnListenfuehrung = neuer_knopf(QStringLiteral("btnListenfuehrung"), QStringLiteral("Listenführung"));

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Altersklasse"), edtAKID);
    formular->addRow(QStringLiteral("Gewichtsklasse"), edtGEWK);
    formular->addRow(QStringLiteral("Teilnehmer"), edtANZA);
    auto* statuszeile = new QHBoxLayout;
    statuszeile->addWidget(edtSTAT);
    statuszeile->addWidget(edtSTTX, 2);
    statuszeile->addWidget(pbSTAT, 2);
    formular->addRow(QStringLiteral("Status"), statuszeile);
    formular->addRow(QStringLiteral("Matte"), edtMATT);
    formular->addRow(QStringLiteral("Bemerkung"), edtTEXT);
    auto* listenknoepfe = new QHBoxLayout;
    listenknoepfe->addWidget(btnListeDrucken);
    listenknoepfe->addWidget(btnListenfuehrung);
    listenknoepfe->addStretch();
    formular->addRow(listenknoepfe);
    gbEdit->setLayout(formular);

    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("&Beenden"));
    btnCancel = neuer_knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));
    btnSave = neuer_knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnPrint = neuer_knopf(QStringLiteral("btnPrint"), QStringLiteral("Drucken"));
    btnRefresh = neuer_knopf(QStringLiteral("btnRefresh"), QStringLiteral("Aktualisieren"));
    btnHinweis = neuer_knopf(QStringLiteral("btnHinweis"), QStringLiteral("Hinweistexte"));
    btnHinweis->setToolTip(QStringLiteral("Bearbeiten Texte für Anzeige Mattenbelegung"));

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Altersklasse")));
    oben->addWidget(edtAuswAKID);
    oben->addStretch();
    auto* unten = new QHBoxLayout;
    for (QPushButton* b : {btnClose, btnCancel, btnSave, btnPrint, btnRefresh, btnHinweis})
        unten->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(grdStatus, 1);
    layout->addWidget(gbEdit);
    layout->addLayout(unten);

    connect(grdStatus, &QTableWidget::currentCellChanged, this, [this] { zeile_anzeigen(); });
    connect(grdStatus, &QTableWidget::cellDoubleClicked, this, [this] { doppelklick(); });
    // textEdited fires only on user input, not on setText, so filling the fields from a row in
    // zeile_anzeigen never marks the form as changed.
    for (QLineEdit* feld : {edtSTAT, edtMATT, edtTEXT})
        connect(feld, &QLineEdit::textEdited, this, [this] { aendern(); });
    bei_eingabetaste(edtAuswAKID, [this] { daten_lesen(); });
    bei_auswahl(edtAuswAKID, [this] {
        if (altersklasse_waehlen(m_k, edtAuswAKID))
            daten_lesen();
    });
    // An empty matchcode means the picker was cancelled. aendern is called explicitly because
    // setText does not emit textEdited; the chosen value is then checked.
    bei_auswahl(edtSTAT, [this] {
        const QString key = m_k.dm.get_matchcode(QStringLiteral("Status"));
        if (key.isEmpty())
            return;
        edtSTAT->setText(key);
        aendern();
        status_pruefen();
    });
    bei_auswahl(edtMATT, [this] {
        const QString key = m_k.dm.get_matchcode(QStringLiteral("Matten"));
        if (key.isEmpty())
            return;
        edtMATT->setText(key);
        aendern();
        matte_pruefen();
    });
    // Status and mat are checked on leaving the field only when something was changed, so moving
    // through an unchanged row never raises messages.
    bei_verlassen(edtSTAT, [this] { return !m_geaendert || status_pruefen(); }, {btnCancel, btnClose});
    bei_verlassen(edtMATT, [this] { return !m_geaendert || matte_pruefen(); }, {btnCancel, btnClose});

    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel, &QPushButton::clicked, this, [this] { abbrechen(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { daten_lesen(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { drucken(); });
    connect(btnHinweis, &QPushButton::clicked, this, [this] { hinweistexte_klick(); });
    connect(btnListeDrucken, &QPushButton::clicked, this, [this] {
        const GkZeile* z = aktuelle_zeile();
        if (z && liste_drucken) {
            liste_drucken(z->akid, z->gewk);
            daten_lesen();
        }
    });
    connect(btnListenfuehrung, &QPushButton::clicked, this, [this] {
        const GkZeile* z = aktuelle_zeile();
        if (z && listenfuehrung) {
            // The class is remembered so that the reload after the window closes selects it again
            // and shows what was stored there.
            m_merken = z->pkey;
            listenfuehrung(z->akid, z->gewk);
            daten_lesen();
        }
    });
    liste_drucken = [this](const QString& a, const QString& g) { wettkampflisten_oeffnen(m_k, this, a, g); };
    listenfuehrung = [this](const QString& a, const QString& g) {
        TfrmKaempfe fenster(m_k, a, g, this);
        zeige_modal(fenster);
    };
    hinweistexte = [this] {
        TfrmTabEdit fenster(m_k, QStringLiteral("Infotexte"), this);
        zeige_modal(fenster);
    };
    // m_geaendert is still false here, so Save and Cancel start disabled.
    zustand_zeigen();
}

void TfrmStatus::setze_filter(const QString& akid)
{
    edtAuswAKID->setText(rtrim(akid));
}

void TfrmStatus::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Reads only on the first show, unless daten_lesen already ran; the filter set by setze_filter
    // is used.
    if (!m_gelesen)
        daten_lesen();
}

// Esc also ends here. The remembered row and the change flag are cleared, and unsaved edits are
// dropped without a message.
void TfrmStatus::reject()
{
    m_merken.clear();
    m_geaendert = false;
    QDialog::reject();
}

void TfrmStatus::daten_lesen()
{
    m_gelesen = true;
    const QString filter = rtrim(edtAuswAKID->text());
    // The status automatic runs before reading so the rows show its result. Its failure and a
    // failed read together give a single 19902 at the end, and any rows read are still shown.
    bool ok = status_automatik(m_k.dm, filter);
    auto zeilen = gewichtsklassen_lesen(m_k.dm, filter);
    ok = ok && zeilen;
    m_zeilen = zeilen.value_or(QList<GkZeile>());
    QList<QStringList> texte;
    // The first row is current by default, or none (-1) when the list is empty. A row matching
    // m_merken overrides that; m_merken is kept for later reloads.
    int aktuell = m_zeilen.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const GkZeile& z = m_zeilen[i];
        texte.append({z.akid, z.gewk, QString::number(z.anzahl), QString::number(z.status), z.status_text, z.matte,
                      z.offen, z.bemerkung});
        if (!m_merken.isEmpty() && z.pkey == m_merken)
            aktuell = i;
    }
    raster_fuellen(grdStatus, texte, aktuell);
    zeile_anzeigen();
    if (!ok)
        meldung(19902);
}

const GkZeile* TfrmStatus::aktuelle_zeile() const
{
    const int zeile = raster_zeile(grdStatus);
    // Returns null when nothing is selected or the index is outside m_zeilen.
    return zeile >= 0 && zeile < m_zeilen.size() ? &m_zeilen[zeile] : nullptr;
}

void TfrmStatus::zeile_anzeigen()
{
    const GkZeile* z = aktuelle_zeile();
    edtAKID->setText(z ? z->akid : QString());
    edtGEWK->setText(z ? z->gewk : QString());
    edtANZA->setText(z ? QString::number(z->anzahl) : QString());
    // With no row, the status shows "0" instead of an empty field and the edit group is disabled.
    edtSTAT->setText(z ? QString::number(z->status) : QStringLiteral("0"));
    edtSTTX->setText(z ? z->status_text : QString());
    pbSTAT->setValue(z ? z->balken : 0);
    edtMATT->setText(z ? z->matte : QString());
    edtTEXT->setText(z ? z->bemerkung : QString());
    gbEdit->setEnabled(z != nullptr);
}

void TfrmStatus::aendern()
{
    // Only the first edit switches the window state; later edits do nothing here.
    if (m_geaendert)
        return;
    m_geaendert = true;
    zustand_zeigen();
}

void TfrmStatus::zustand_zeigen()
{
    btnSave->setEnabled(m_geaendert);
    btnCancel->setEnabled(m_geaendert);
    for (QWidget* w : std::initializer_list<QWidget*>{btnClose, grdStatus, edtAuswAKID, btnPrint, btnRefresh, btnHinweis,
                                                      btnListeDrucken, btnListenfuehrung})
        w->setEnabled(!m_geaendert);
}

bool TfrmStatus::status_pruefen()
{
    // pruefe_status returns the normalised value, its label and the bar value. The field is
    // overwritten with the normalised value, so the status saved is the checked one.
    const FeldPruefung p = pruefe_status(m_k.dm, edtSTAT->text());
    if (!p.ok()) {
        meldung(p.meldung);
        edtSTAT->setFocus();
        return false;
    }
    edtSTAT->setText(p.wert);
    edtSTTX->setText(p.bezeichnung);
    pbSTAT->setValue(p.balken);
    return true;
}

bool TfrmStatus::matte_pruefen()
{
    const FeldPruefung p = pruefe_matte(m_k.dm, edtMATT->text());
    if (!p.ok()) {
        meldung(p.meldung);
        edtMATT->setFocus();
        return false;
    }
    edtMATT->setText(p.wert);
    return true;
}

bool TfrmStatus::speichern()
{
    const GkZeile* z = aktuelle_zeile();
    // Status is checked before mat. A failing status stops before the mat check, and the failing
    // field keeps the focus.
    if (!z || !status_pruefen() || !matte_pruefen())
        return false;
    if (!status_speichern(m_k.dm, z->akid, z->gewk, edtSTAT->text().toInt(), edtMATT->text(), edtTEXT->text())) {
        meldung(19902);
        return false;
    }
    // The class is remembered, and abbrechen then clears the change flag and reloads, which
    // selects this class again.
    m_merken = z->pkey;
    abbrechen();
    return true;
}

// Unsaved edits are discarded by clearing the flag and reading again, which refills the fields
// from the stored row.
void TfrmStatus::abbrechen()
{
    m_geaendert = false;
    zustand_zeigen();
    daten_lesen();
}

// schnelltaste_deuten can give a status, a mat or both. The status is saved first. The mat is
// saved afterwards with the status adjusted by status_mit_matte. The row is checked again before
// the second save because the first save reloads the grid.
void TfrmStatus::schnelltaste(const QString& taste)
{
    if (!aktuelle_zeile())
        return;
    const Schnelltaste s = schnelltaste_deuten(m_k.dm, taste);
    if (s.status) {
        edtSTAT->setText(*s.status);
        speichern();
    }
    if (s.matte && aktuelle_zeile()) {
        edtMATT->setText(*s.matte);
        edtSTAT->setText(status_mit_matte(edtSTAT->text()));
        speichern();
    }
}

bool TfrmStatus::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // Keys are used only when no edit is pending. F1 to F12 become text, e.g. Key_F3 gives "F"
    // followed by F3-F1+1 = 3, so "F3". A single printable character that is not a space is passed
    // on as it is. Such keys are consumed and never reach the grid; other keys, such as the
    // arrows, keep their normal grid behaviour.
    if (objekt == grdStatus && ereignis->type() == QEvent::KeyPress && !m_geaendert) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        QString text;
        if (taste->key() >= Qt::Key_F1 && taste->key() <= Qt::Key_F12)
            text = QStringLiteral("F%1").arg(taste->key() - Qt::Key_F1 + 1);
        else if (taste->text().size() == 1 && taste->text().at(0).isPrint() && !taste->text().at(0).isSpace())
            text = taste->text();
        if (!text.isEmpty()) {
            schnelltaste(text);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void TfrmStatus::doppelklick()
{
    // A double-click hands the class to suche_klasse when that hook is set, then closes the window
    // as accepted.
    const GkZeile* z = aktuelle_zeile();
    if (!z)
        return;
    if (suche_klasse)
        suche_klasse(z->akid, z->gewk);
    accept();
}

void TfrmStatus::hinweistexte_klick()
{
    // If there are no notice texts, 3017 appears and the editor is not opened.
    if (!hinweistexte_vorhanden(m_k.dm)) {
        meldung(3017);
        return;
    }
    if (hinweistexte)
        hinweistexte();
}

// The report uses m_zeilen as last read, so it follows the current filter. It prints the status
// text, not the number, and ends with a total row whose count is summe_anzahl. If the competition
// header cannot be read, the title is built from empty default values.
Bericht TfrmStatus::bericht()
{
    Bericht b;
    b.name = QStringLiteral("Übersicht");
    const auto kopf = lies_wettkampf(m_k.dm, m_k.lw.wknr());
    const WettkampfKopf wk = kopf.value_or(WettkampfKopf());
    b.titel = {wk.bez, QStringLiteral("Am ") + wk.datum + QStringLiteral(" in ") + wk.ort};
    b.titel_rechts = QStringLiteral("Übersicht");
    b.spalten = {{QStringLiteral("Altersklasse"), 35, Qt::AlignLeft},
                 {QStringLiteral("Gewichtsklasse"), 35, Qt::AlignLeft},
                 {QStringLiteral("Anzahl"), 20, Qt::AlignRight},
                 {QStringLiteral("Status"), 55, Qt::AlignLeft},
                 {QStringLiteral("Matte"), 30, Qt::AlignLeft}};
    for (const GkZeile& z : m_zeilen)
        b.zeilen.append({z.akid, z.gewk, QString::number(z.anzahl), z.status_text, z.matte});
    b.summen.append({QStringLiteral("Summe:"), QString(), QString::number(summe_anzahl(m_zeilen)), QString(), QString()});
    return b;
}

void TfrmStatus::drucken()
{
    // The output target is taken from gewaehltes_druckziel.
    bericht_zeigen(bericht(), this, gewaehltes_druckziel(m_k.lw));
}
