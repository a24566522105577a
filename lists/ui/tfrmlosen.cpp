/*
 * Shows the clubs of a scope with their draw numbers and lets the user change them. anzeigen
 * checks the age and weight class fields, stores the scope in m_bereich and the clubs in
 * m_vereine, which fill the grid row by row. The automatic draw, the manual entry per club and the
 * reset all write through m_bereich and then call anzeigen, so the grid shows the stored numbers
 * again. Any change to either field hides the grid and disables the actions until anzeigen
 * succeeds, so the actions never work on a scope other than the one shown.
 */
#include "lists/ui/tfrmlosen.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/modal.h"
#include "lists/ui/bausteine.h"
#include "lists/ui/klassenfelder.h"
#include "lists/ui/tfrmlosendetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmLosen::TfrmLosen(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmLosen"));
    setWindowTitle(QStringLiteral("KORVALIS - Losen"));
    resize(640, 520);
    edtAKID = gelbes_feld(QStringLiteral("edtAKID"));
    edtGEWK = gelbes_feld(QStringLiteral("edtGEWK"));
    btnRefresh = neuer_knopf(QStringLiteral("btnRefresh"), QStringLiteral("Anzeigen"));
    grdLosen = neues_raster(QStringLiteral("grdLosen"),
                            {QStringLiteral("Los (Sort.)"), QStringLiteral("Los (Verein)"), QStringLiteral("Verein"),
                             QStringLiteral("Verband"), QStringLiteral("Teilnehmer")});
    btnAuto = neuer_knopf(QStringLiteral("btnAuto"), QStringLiteral("Losen (aut.)"));
    btnManuell = neuer_knopf(QStringLiteral("btnManuell"), QStringLiteral("Losen (man.)"));
    btnInit = neuer_knopf(QStringLiteral("btnInit"), QStringLiteral("Initialisieren"));
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("Beenden"));

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Altersklasse")));
    oben->addWidget(edtAKID);
    oben->addWidget(new QLabel(QStringLiteral("Gewichts-Klasse")));
    oben->addWidget(edtGEWK);
    oben->addWidget(btnRefresh);
    oben->addStretch();
    auto* unten = new QHBoxLayout;
    for (QPushButton* b : {btnAuto, btnManuell, btnInit})
        unten->addWidget(b);
    unten->addStretch();
    unten->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(grdLosen, 1);
    layout->addLayout(unten);
    // The window starts with the grid hidden and the actions disabled; the first show loads the
    // list.
    verbergen();

    for (QLineEdit* feld : {edtAKID, edtGEWK}) {
        connect(feld, &QLineEdit::textChanged, this, [this] { verbergen(); });
        bei_eingabetaste(feld, [this] { anzeigen(); });
    }
    // Choosing an age class only fills the field. Choosing a weight class reloads at once, but
    // only when a class was actually chosen.
    bei_auswahl(edtAKID, [this] { altersklasse_waehlen(m_k, edtAKID); });
    bei_auswahl(edtGEWK, [this] {
        if (gewichtsklasse_waehlen(m_k, edtAKID->text(), edtGEWK))
            anzeigen();
    });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { anzeigen(); });
    connect(btnAuto, &QPushButton::clicked, this, [this] { automatisch(); });
    connect(btnManuell, &QPushButton::clicked, this, [this] { manuell(); });
    connect(btnInit, &QPushButton::clicked, this, [this] { initialisieren(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdLosen, &QTableWidget::cellDoubleClicked, this, [this](int zeile) {
        if (zeile < 0 || zeile >= m_vereine.size())
            return;
        // The club is copied, not referenced, because anzeigen replaces m_vereine. Afterwards
        // every row with the club's draw number (Los (Verein)) is searched for in the reloaded
        // list, not taken from the old row index. If several rows match, the last one becomes
        // current.
        const Losverein verein = m_vereine.at(zeile);
        if (einzeln(verein))
            anzeigen();
        for (int i = 0; i < m_vereine.size(); ++i)
            if (m_vereine.at(i).los == verein.los) {
                grdLosen->setCurrentCell(i, 0);
                grdLosen->selectRow(i);
            }
    });
}

void TfrmLosen::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // m_geoeffnet limits loading to the first show, and that load passes melden=false, so an empty
    // or invalid start gives no messages.
    if (!m_geoeffnet) {
        m_geoeffnet = true;
        anzeigen(false);
    }
}

void TfrmLosen::verbergen()
{
    grdLosen->hide();
    for (QPushButton* b : {btnAuto, btnManuell, btnInit})
        b->setEnabled(false);
}

void TfrmLosen::anzeigen(bool melden)
{
    // setText also emits textChanged, which runs verbergen. The grid and buttons come back further
    // down only when clubs are found.
    edtAKID->setText(rtrim(edtAKID->text()));
    edtGEWK->setText(rtrim(edtGEWK->text()));
    // A weight class needs its age class; one typed alone is refused.
    if (!edtAKID->text().isEmpty() && !altersklasse_pruefen(m_k, edtAKID, melden)) {
        edtAKID->setFocus();
        return;
    }
    if (!edtGEWK->text().isEmpty() && !gewichtsklasse_pruefen(m_k, edtAKID->text(), edtGEWK, melden)) {
        edtGEWK->setFocus();
        return;
    }
    // Every action uses this stored scope, not the current text of the fields.
    m_bereich = Losbereich{m_k.lw.wknr(), edtAKID->text(), edtGEWK->text()};
    const auto vereine = losen_vereine(m_k.dm, m_bereich);
    // A failed read is treated like an empty scope: the grid stays hidden and no message appears.
    m_vereine = vereine.value_or(QList<Losverein>());
    QList<QStringList> zeilen;
    for (const Losverein& v : m_vereine)
        zeilen.append({v.sort_text(), QString::number(v.los), v.name, v.verband, QString::number(v.anzahl)});
    raster_fuellen(grdLosen, zeilen);
    if (m_vereine.isEmpty()) {
        verbergen();
        return;
    }
    grdLosen->show();
    for (QPushButton* b : {btnAuto, btnManuell, btnInit})
        b->setEnabled(true);
}

void TfrmLosen::automatisch()
{
    // warten is an optional hook, called before and after the draw when it is set.
    if (m_k.fenster.warten)
        m_k.fenster.warten(true);
    const bool ok = losen_automatisch(m_k.dm, m_bereich);
    if (m_k.fenster.warten)
        m_k.fenster.warten(false);
    // The message is 309 on success and 2003 on failure; the list is reloaded in both cases.
    meldung(ok ? 309 : 2003);
    anzeigen();
}

bool TfrmLosen::einzeln(const Losverein& verein)
{
    TfrmLosenDetail dialog(this);
    dialog.setze_verein(verein);
    if (zeige_modal(dialog) != QDialog::Accepted)
        return false;
    // The typed number is written together with the club's draw number. A failed write shows
    // 19902, but true is still returned because the dialog was accepted, so manuell goes on to the
    // next club.
    if (!losnummer_schreiben(m_k.dm, m_bereich, dialog.nummer(), verein.los))
        meldung(19902);
    return true;
}

void TfrmLosen::manuell()
{
    grdLosen->hide();
    // Clubs are asked in grid order. The first cancelled dialog stops the loop, and numbers
    // entered before it are already stored.
    const QList<Losverein> vereine = m_vereine;
    for (const Losverein& verein : vereine)
        if (!einzeln(verein))
            break;
    anzeigen();
}

void TfrmLosen::initialisieren()
{
    // Writes the number 0 through m_bereich without naming a club, then reloads; a failed write
    // shows 19902.
    if (!losnummer_schreiben(m_k.dm, m_bereich, 0))
        meldung(19902);
    anzeigen();
}
