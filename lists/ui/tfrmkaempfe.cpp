/*
 * Dialog for entering the fight results of one age class and weight class. pruefen checks the
 * class fields. neu_laden then runs the automatic progression, loads the fights into grdKaempfe
 * and selects the called fight. kampf_zeigen fills the result box from the selected row, and
 * zustand allows editing only for status 1. Results come from the fields through speichern or from
 * the quick buttons through schnell; both check and reload the list afterwards. m_kaempfe holds
 * the loaded rows, and aktueller_kampf maps the grid row to it by index, so every action reads its
 * fight from there.
 */
#include "lists/ui/tfrmkaempfe.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldbreiten.h"
#include "core/rueckfragen.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/fenstergroesse.h"
#include "core/ui/modal.h"
#include "lists/fortschreibung.h"
#include "lists/listenfuehrung.h"
#include "lists/protokoll.h"
#include "lists/storno_folgen.h"
#include "lists/ui/bausteine.h"
#include "lists/ui/klassenfelder.h"
#include "lists/ui/tfrmeditprotokoll.h"
#include "lists/ui/tfrmtabelle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// Points of the four quick buttons on each side, from left to right; each value becomes the button
// text and part of its object name, e.g. btnBlau10.
const int schnellpunkte[] = {10, 7, 5, 1};

// The second click of a double click on a quick button would decide the
// fight shown after the reload, which nobody looked at: it is dropped.
class Doppelklicksperre : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* ziel, QEvent* e) override
    {
        // Returning true consumes a double click, so it never reaches the button; every other
        // event passes on.
        return e->type() == QEvent::MouseButtonDblClick || QObject::eventFilter(ziel, e);
    }
};

} // namespace

TfrmKaempfe::TfrmKaempfe(Kontext& k, const QString& akid, const QString& gewk, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmKaempfe"));
    setWindowTitle(QStringLiteral("KORVALIS - Kämpfe (Listenführung)"));

    edtAKID = gelbes_feld(QStringLiteral("edtAKID"));
    edtAKID->setText(akid);
    edtGEWK = gelbes_feld(QStringLiteral("edtGEWK"));
    edtGEWK->setText(gewk);
    chkAktive = new QCheckBox(QStringLiteral("Nur anstehende Kämpfe zeigen"));
    chkAktive->setObjectName(QStringLiteral("chkAktive"));
    grdKaempfe = neues_raster(QStringLiteral("grdKaempfe"), kampf_koepfe());

    gbErgebnis = new QGroupBox;
    gbErgebnis->setObjectName(QStringLiteral("gbErgebnis"));
    edtNameBlau = lesefeld(QStringLiteral("edtNameBlau"));
    edtVereinBlau = lesefeld(QStringLiteral("edtVereinBlau"));
    edtNameWeis = lesefeld(QStringLiteral("edtNameWeis"));
    edtVereinWeis = lesefeld(QStringLiteral("edtVereinWeis"));
    rbBlau = new QRadioButton(QStringLiteral("(1)"));
    rbBlau->setObjectName(QStringLiteral("rbBlau"));
    rbWeis = new QRadioButton(QStringLiteral("(2)"));
    rbWeis->setObjectName(QStringLiteral("rbWeis"));
    auto* sieger = new QButtonGroup(this);
    sieger->addButton(rbBlau, 1);
    sieger->addButton(rbWeis, 2);
    edtWRTG = neues_feld(QStringLiteral("edtWRTG"));
    edtTEXT = neues_feld(QStringLiteral("edtTEXT"));
    edtZEIT = neues_feld(QStringLiteral("edtZEIT"));
    feldbreiten_setzen(m_k.dm, QStringLiteral("wk_liste"), {edtAKID, edtGEWK, edtWRTG, edtTEXT, edtZEIT});
    chkDel = new QCheckBox(QStringLiteral("Kampf gelöscht"));
    chkDel->setObjectName(QStringLiteral("chkDel"));
    grdProtokoll = neues_raster(QStringLiteral("grdProtokoll"), protokoll_koepfe());

    pnlSchnell = new QWidget;
    pnlSchnell->setObjectName(QStringLiteral("pnlSchnell"));
    auto* tasten = new QGridLayout(pnlSchnell);
    tasten->addWidget(new QLabel(QStringLiteral("(1)")), 0, 0);
    tasten->addWidget(new QLabel(QStringLiteral("(2)")), 1, 0);
    // One filter object serves all eight quick buttons.
    auto* sperre = new Doppelklicksperre(this);
    for (int i = 0; i < 4; ++i) {
        const int punkte = schnellpunkte[i];
        auto* blau = neuer_knopf(QStringLiteral("btnBlau%1").arg(punkte), QString::number(punkte));
        auto* weis = neuer_knopf(QStringLiteral("btnWeis%1").arg(punkte), QString::number(punkte));
        tasten->addWidget(blau, 0, i + 1);
        tasten->addWidget(weis, 1, i + 1);
        m_schnell_blau.append(blau);
        m_schnell_weis.append(weis);
        for (QPushButton* b : {blau, weis}) {
            b->installEventFilter(sperre);
            // the fight the button was pressed on; a reload in between makes the click void
            connect(b, &QPushButton::pressed, this, [this] {
                const KampfZeile* k = aktueller_kampf();
                // With no fight selected the mark is 0.
                m_schnell_kampf = k ? k->lpos : 0;
            });
        }
        // clicked follows pressed, so schnell can compare the fight marked at the press with the
        // fight selected now.
        connect(blau, &QPushButton::clicked, this, [this, punkte] { schnell(1, punkte); });
        connect(weis, &QPushButton::clicked, this, [this, punkte] { schnell(2, punkte); });
    }
    farben_setzen();

    auto* box = new QGridLayout(gbErgebnis);
    box->addWidget(edtNameBlau, 0, 0);
    box->addWidget(edtVereinBlau, 1, 0);
    box->addWidget(new QLabel(QStringLiteral("gegen")), 0, 1, 2, 1, Qt::AlignCenter);
    box->addWidget(edtNameWeis, 0, 2);
    box->addWidget(edtVereinWeis, 1, 2);
    auto* siegerzeile = new QHBoxLayout;
    siegerzeile->addWidget(new QLabel(QStringLiteral("Sieger")));
    siegerzeile->addWidget(rbBlau);
    siegerzeile->addWidget(rbWeis);
    siegerzeile->addWidget(new QLabel(QStringLiteral("Wertung")));
    siegerzeile->addWidget(edtWRTG);
    siegerzeile->addWidget(new QLabel(QStringLiteral("Kampfdauer (Kampfzeit)")));
    siegerzeile->addWidget(edtZEIT);
    siegerzeile->addWidget(chkDel);
    box->addLayout(siegerzeile, 2, 0, 1, 3);
    auto* bemerkung = new QHBoxLayout;
    bemerkung->addWidget(new QLabel(QStringLiteral("Bemerkung")));
    bemerkung->addWidget(edtTEXT);
    box->addLayout(bemerkung, 3, 0, 1, 3);
    box->addWidget(pnlSchnell, 4, 0, 1, 2);
    box->addWidget(grdProtokoll, 4, 2);

    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("Beenden"));
    btnRefresh = neuer_knopf(QStringLiteral("btnRefresh"), QStringLiteral("Aktualisieren"));
    btnSave = neuer_knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnReset = neuer_knopf(QStringLiteral("btnReset"), QStringLiteral("Zurücksetzen"));
    btnCancel = neuer_knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));
    btnAnzeige = neuer_knopf(QStringLiteral("btnAnzeige"), QStringLiteral("Anzeigetafel"));
    // The scoreboard for this list and its current fight, when the program offers it.
    btnAnzeige->setEnabled(bool(m_k.fenster.anzeigetafel));
    connect(btnAnzeige, &QPushButton::clicked, this, [this] {
        const KampfZeile* k = aktueller_kampf();
        // With no fight selected an empty position is passed. Afterwards the class is checked
        // again and reloaded without messages.
        m_k.fenster.anzeigetafel(m_akid, m_gewk, k ? QString::number(k->lpos) : QString());
        aktualisieren(false);
    });
    btnProtLoeschen = neuer_knopf(QStringLiteral("btnProtLoeschen"), QStringLiteral("Protokoll löschen"));
    btnTabelle = neuer_knopf(QStringLiteral("btnTabelle"), QStringLiteral("Tabelle"));
    // Only neu_laden enables this button, once a class has loaded.
    btnTabelle->setEnabled(false);

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Altersklasse")));
    oben->addWidget(edtAKID);
    oben->addWidget(new QLabel(QStringLiteral("Gewichts-Klasse")));
    oben->addWidget(edtGEWK);
    oben->addWidget(chkAktive);
    oben->addStretch();
    auto* unten = new QHBoxLayout;
    for (QPushButton* b : {btnClose, btnRefresh, btnSave, btnReset, btnCancel, btnAnzeige, btnProtLoeschen, btnTabelle})
        unten->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(grdKaempfe, 1);
    layout->addWidget(gbErgebnis);
    // takes the room while no class is shown, so that the fields stay at the top
    layout->addStretch(0);
    layout->addLayout(unten);

    // Enter in a result field saves, as "&Speichern" does.
    for (QLineEdit* feld : {edtWRTG, edtZEIT, edtTEXT})
        bei_eingabetaste(feld, [this] { speichern(); });
    for (QLineEdit* feld : {edtAKID, edtGEWK}) {
        // Any edit of a class field hides the list and locks the result controls, so nothing can
        // be saved while the fields show a class other than the one loaded.
        connect(feld, &QLineEdit::textEdited, this, [this] { verbergen(); });
        bei_eingabetaste(feld, [this] { aktualisieren(true); });
    }
    bei_auswahl(edtAKID, [this] {
        // A chosen age class only hides the list until the weight class is checked; a chosen
        // weight class reloads at once.
        if (altersklasse_waehlen(m_k, edtAKID))
            verbergen();
    });
    bei_auswahl(edtGEWK, [this] {
        if (gewichtsklasse_waehlen(m_k, edtAKID->text(), edtGEWK))
            aktualisieren(true);
    });
    connect(chkAktive, &QCheckBox::clicked, this, [this] { aktualisieren(true); });
    connect(grdKaempfe, &QTableWidget::currentCellChanged, this, [this] { kampf_zeigen(); });
    connect(grdProtokoll, &QTableWidget::cellDoubleClicked, this, [this] { protokoll_bearbeiten(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { aktualisieren(true); });
    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnReset, &QPushButton::clicked, this, [this] { zuruecksetzen(); });
    connect(btnProtLoeschen, &QPushButton::clicked, this, [this] { protokoll_loeschen_klick(); });
    // The default hook opens the table window on the given class; the button calls it only when it
    // is set.
    tabelle = [this](const QString& a, const QString& g) {
        TfrmTabelle fenster(m_k, this);
        fenster.setze_klasse(a, g);
        zeige_modal(fenster);
    };
    connect(btnTabelle, &QPushButton::clicked, this, [this] {
        if (tabelle)
            tabelle(m_akid, m_gewk);
        // After the table window closes, the list is reloaded without a new check of the class
        // fields.
        neu_laden();
    });
    verbergen();
    passende_groesse(this, QSize(1040, 720));
}

void TfrmKaempfe::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // The first show loads the list quietly. m_gelesen stops a second load when the dialog is
    // shown again or when aktualisieren has already run.
    if (!m_gelesen) {
        m_gelesen = true;
        aktualisieren(false);
    }
}

void TfrmKaempfe::farben_setzen()
{
    // blau_oben: fighter (1) blue with white text, (2) white with black text; otherwise the reverse
    const QString blau = QStringLiteral("QPushButton { background-color: blue; color: white; }");
    const QString weiss = QStringLiteral("QPushButton { background-color: white; color: black; }");
    for (QPushButton* b : m_schnell_blau)
        b->setStyleSheet(m_k.lw.blau_oben ? blau : weiss);
    for (QPushButton* b : m_schnell_weis)
        b->setStyleSheet(m_k.lw.blau_oben ? weiss : blau);
}

void TfrmKaempfe::verbergen()
{
    // "Tabelle" opens the class last loaded: off until the new class is checked
    btnTabelle->setEnabled(false);
    grdKaempfe->hide();
    gbErgebnis->hide();
    pnlSchnell->hide();
    // Status 99 locks every result control, since zustand enables them only for status 1.
    zustand(99);
}

void TfrmKaempfe::aktualisieren(bool melden)
{
    // Marks the list as read, so the first showEvent does not load it again.
    m_gelesen = true;
    if (pruefen(melden))
        neu_laden();
}

bool TfrmKaempfe::pruefen(bool melden)
{
    // Hides first, so a failed check leaves nothing of the previous class visible.
    verbergen();
    // altersklasse_pruefen writes the stored code into edtAKID, and the weight-class check then
    // reads that code.
    if (!altersklasse_pruefen(m_k, edtAKID, melden) || !gewichtsklasse_pruefen(m_k, edtAKID->text(), edtGEWK, melden))
        return false;
    if (!liste_vorhanden(m_k.dm, edtAKID->text(), edtGEWK->text())) {
        if (melden)
            meldung(3004);
        return false;
    }
    return true;
}

void TfrmKaempfe::neu_laden()
{
    // A reload voids any quick-button press made before it.
    m_schnell_kampf = 0;
    m_akid = edtAKID->text();
    m_gewk = edtGEWK->text();
    btnTabelle->setEnabled(tabelle_moeglich(m_k.dm, m_akid, m_gewk));
    // auto_kampf runs before the fights are read, so its changes appear in the list.
    Fortschreibung(m_k.dm).auto_kampf(m_akid, m_gewk);
    // m_aufruf holds the fight to select across reloads; only when it is 0 is naechster_aufruf
    // asked for one, and the value then stays set.
    if (m_aufruf == 0)
        m_aufruf = naechster_aufruf(m_k.dm, m_akid, m_gewk);
    const auto kaempfe = kaempfe_der_klasse(m_k.dm, m_akid, m_gewk, chkAktive->isChecked());
    if (!kaempfe)
        meldung(19902);
    m_kaempfe = kaempfe.value_or(QList<KampfZeile>());
    QList<QStringList> zeilen;
    int aktuell = 0;
    for (int i = 0; i < m_kaempfe.size(); ++i) {
        zeilen.append(kampf_rasterzeile(m_kaempfe[i]));
        // The row whose sort equals m_aufruf becomes current; without a match the index passed
        // stays 0.
        if (m_aufruf != 0 && m_kaempfe[i].sort == m_aufruf)
            aktuell = i;
    }
    raster_fuellen(grdKaempfe, zeilen, aktuell);
    // An empty list leaves the grid and the result box hidden, as verbergen left them.
    if (m_kaempfe.isEmpty())
        return;
    kampf_zeigen();
    grdKaempfe->show();
    gbErgebnis->show();
    // The quick buttons appear only while chkAktive is set.
    pnlSchnell->setVisible(chkAktive->isChecked());
}

const KampfZeile* TfrmKaempfe::aktueller_kampf() const
{
    const int zeile = raster_zeile(grdKaempfe);
    // No row, or a row beyond m_kaempfe, gives null.
    return zeile >= 0 && zeile < m_kaempfe.size() ? &m_kaempfe[zeile] : nullptr;
}

void TfrmKaempfe::kampf_zeigen()
{
    const KampfZeile* k = aktueller_kampf();
    if (!k) {
        zustand(99);
        return;
    }
    edtNameBlau->setText(k->k_blau.name_text(k->blau));
    edtVereinBlau->setText(k->k_blau.verein_text());
    edtNameWeis->setText(k->k_weis.name_text(k->weis));
    edtVereinWeis->setText(k->k_weis.verein_text());
    // Exclusivity is lifted while setting, because an exclusive group cannot clear its checked
    // button, and both buttons must be unchecked when there is no winner.
    rbBlau->group()->setExclusive(false);
    rbBlau->setChecked(k->sieger >= 0 && k->sieger == k->blau);
    // A winner equal to both sides counts for (1) only, and a negative winner checks neither.
    rbWeis->setChecked(k->sieger >= 0 && k->sieger == k->weis && k->sieger != k->blau);
    rbBlau->group()->setExclusive(true);
    edtWRTG->setText(k->wertung);
    edtZEIT->setText(k->zeit);
    edtTEXT->setText(k->bemerkung);
    chkDel->setChecked(k->geloescht);
    if (!protokoll_zeigen(grdProtokoll, m_k.dm, k->akid, k->gewk, k->lpos))
        meldung(19902);
    zustand(k->status);
}

void TfrmKaempfe::zustand(int status)
{
    // Status 1 allows entry and status 5 allows only the reset; any other status, such as 99 from
    // verbergen, locks everything.
    const bool offen = status == 1;
    gbErgebnis->setTitle(offen ? QStringLiteral("Ergebnis eintragen")
                         : status == 5 ? QStringLiteral("Kampf ist bearbeitet")
                                       : QStringLiteral("Keine Bearbeitung möglich"));
    btnSave->setEnabled(offen);
    btnCancel->setEnabled(offen);
    btnReset->setEnabled(status == 5);
    for (QLineEdit* feld : {edtWRTG, edtZEIT, edtTEXT})
        feld->setReadOnly(!offen);
    // A braced list of mixed widget types needs its element type spelled out.
    for (QWidget* w : std::initializer_list<QWidget*>{chkDel, rbBlau, rbWeis})
        w->setEnabled(offen);
    for (QPushButton* b : m_schnell_blau + m_schnell_weis)
        b->setEnabled(offen);
}

void TfrmKaempfe::speichern()
{
    const KampfZeile* k = aktueller_kampf();
    // Only a fight with status 1 is saved, so Enter in a locked field does nothing.
    if (!k || k->status != 1)
        return;
    Ergebnis e;
    // Side 1 for (1), 2 for (2), and 0 when no winner is checked.
    e.sieger_seite = rbBlau->isChecked() ? 1 : rbWeis->isChecked() ? 2 : 0;
    e.wertung = edtWRTG->text();
    e.zeit = edtZEIT->text();
    e.bemerkung = edtTEXT->text();
    e.geloescht = chkDel->isChecked();
    const ErgebnisPruefung p = pruefe_ergebnis(e);
    // A failed check shows its message and focuses the field named by the check; nothing is
    // written.
    if (p.meldung) {
        meldung(p.meldung);
        if (p.feld == Ergebnisfeld::Wertung)
            edtWRTG->setFocus();
        else if (p.feld == Ergebnisfeld::Zeit)
            edtZEIT->setFocus();
        return;
    }
    // after a refusal the fight stays selected, so that the operator sees what changed
    m_aufruf = ergebnis_eintragen(m_k.dm, *k, e) == Schreibergebnis::Geaendert ? k->sort : 0;
    aktualisieren(false);
    // on to the next fight from the grid, not to a button at the bottom
    if (grdKaempfe->isVisible())
        grdKaempfe->setFocus();
}

void TfrmKaempfe::schnell(int seite, int punkte)
{
    const KampfZeile* k = aktueller_kampf();
    // The press mark is read and cleared in one step, so one press allows at most one click.
    const int gedrueckt = std::exchange(m_schnell_kampf, 0);
    // Example: a press on fight 12, then a reload selects fight 13, then the click comes: 13
    // differs from 12, so the click is dropped. m_speichert blocks a nested call while speichern
    // runs.
    if (!k || k->status != 1 || k->lpos != gedrueckt || m_speichert)
        return;
    m_speichert = true;
    (seite == 1 ? rbBlau : rbWeis)->setChecked(true);
    edtWRTG->setText(schnellwertung(punkte));
    // A quick result takes its points through schnellwertung and a duration of "0:00".
    edtZEIT->setText(QStringLiteral("0:00"));
    speichern();
    m_speichert = false;
}

void TfrmKaempfe::zuruecksetzen()
{
    const KampfZeile* k = aktueller_kampf();
    if (!k || k->status != 5)
        return;
    // The later results the cancellation takes with it are named beneath the question.
    QStringList folgen;
    if (const auto liste = storno_folgen(m_k.dm, m_k.lw.wknr(), k->akid, k->gewk, k->lpos))
        for (const Folgekampf& f : *liste)
            folgen << f.text();
    const QString einzelheiten = folgen.isEmpty() ? QString()
        : QStringLiteral("Damit werden auch die Ergebnisse dieser späteren Kämpfe zurückgesetzt:\n") + folgen.join(QLatin1Char('\n'));
    if (!frage_loeschen(QStringLiteral("Dieses Kampf anulieren ?"), einzelheiten))
        return;
    const int aufruf = k->sort;
    ergebnis_stornieren(m_k.dm, *k);
    // Setting m_aufruf to the cancelled fight's sort keeps that fight selected after the reload.
    m_aufruf = aufruf;
    // neu_laden runs without pruefen, since the class was already checked when it loaded.
    neu_laden();
}

void TfrmKaempfe::protokoll_loeschen_klick()
{
    const KampfZeile* k = aktueller_kampf();
    if (!frage(QStringLiteral("Protokoll löschen")))
        return;
    // only the protocol of this fight of this weight class
    if (k && k->lpos > 0 && !protokoll_loeschen(m_k.dm, k->akid, k->gewk, k->lpos))
        meldung(19902);
    // The protocol grid is read again whether or not the delete ran, so it shows what remains.
    if (k && !protokoll_zeigen(grdProtokoll, m_k.dm, k->akid, k->gewk, k->lpos))
        meldung(19902);
}

void TfrmKaempfe::protokoll_bearbeiten()
{
    const KampfZeile* k = aktueller_kampf();
    if (!k)
        return;
    TfrmEditProtokoll editor(m_k, k->akid, k->gewk, k->lpos, this);
    zeige_modal(editor);
    // After editing, the result box and the protocol grid are refilled from the selected m_kaempfe
    // row.
    kampf_zeigen();
}
