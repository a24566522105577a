/*
 * Editing dialog for the protocol of one fight, addressed by age class, weight class and list
 * position. lesen fills read-only header fields and a grid of time, action and take-back mark,
 * with one blank row at the end. speichern collects every grid row as text, hands the rows to
 * protokoll_speichern and reads again, so the grid shows what was stored. m_gemerkt, the row last
 * selected, decides where rows are inserted or removed.
 */
#include "lists/ui/tfrmeditprotokoll.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "lists/kampfliste.h"
#include "lists/protokoll.h"
#include "lists/ui/bausteine.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmEditProtokoll::TfrmEditProtokoll(Kontext& k, const QString& akid, const QString& gewk, int lpos, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_akid(akid)
    , m_gewk(gewk)
    , m_lpos(lpos)
{
    setObjectName(QStringLiteral("TfrmEditProtokoll"));
    setWindowTitle(QStringLiteral("KORVALIS - Editieren Wettkampfprotokoll"));
    resize(600, 480);

    edtAKID = lesefeld(QStringLiteral("edtAKID"));
    edtGEWK = lesefeld(QStringLiteral("edtGEWK"));
    edtLPOS = lesefeld(QStringLiteral("edtLPOS"));
    edtKampf = lesefeld(QStringLiteral("edtKampf"));
    grdProtokoll = neues_raster(QStringLiteral("grdProtokoll"),
                                {QStringLiteral("Zeit"), QStringLiteral("Aktion"), QStringLiteral("Rückn.")});
    // Every cell can be edited in place, and cells are selected singly rather than by row.
    grdProtokoll->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdProtokoll->setSelectionBehavior(QAbstractItemView::SelectItems);
    // "Zeit" one sixth of the width, "Aktion" three sixths, "Rückn." one sixth
    spalten_anteile(grdProtokoll, {1, 3, 1}, 6);
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("Beenden"));
    btnSave = neuer_knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnCancel = neuer_knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));
    btnDelRow = neuer_knopf(QStringLiteral("btnDelRow"), QStringLiteral("Zeile &löschen"));
    btnNewRow = neuer_knopf(QStringLiteral("btnNewRow"), QStringLiteral("&Neue Zeile"));

    auto* kopf = new QFormLayout;
    kopf->addRow(QStringLiteral("Altersklasse: "), edtAKID);
    kopf->addRow(QStringLiteral("Gewichtsklasse:"), edtGEWK);
    kopf->addRow(QStringLiteral("Nr."), edtLPOS);
    kopf->addRow(QStringLiteral("Kampf"), edtKampf);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {btnClose, btnSave, btnCancel, btnDelRow, btnNewRow})
        knoepfe->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(grdProtokoll, 1);
    layout->addLayout(knoepfe);

    // currentCellChanged gives -1 when the grid has no current cell; the check keeps the last real
    // row.
    connect(grdProtokoll, &QTableWidget::currentCellChanged, this, [this](int zeile) {
        if (zeile >= 0)
            m_gemerkt = zeile;
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { lesen(); });
    connect(btnNewRow, &QPushButton::clicked, this, [this] { neue_zeile(); });
    connect(btnDelRow, &QPushButton::clicked, this, [this] { zeile_loeschen(); });
    lesen();
}

void TfrmEditProtokoll::zeile_setzen(int zeile, const QString& zeit, const QString& aktion, const QString& rueckn)
{
    grdProtokoll->setItem(zeile, 0, new QTableWidgetItem(zeit));
    grdProtokoll->setItem(zeile, 1, new QTableWidgetItem(aktion));
    grdProtokoll->setItem(zeile, 2, new QTableWidgetItem(rueckn));
}

void TfrmEditProtokoll::lesen()
{
    edtAKID->setText(m_akid);
    edtGEWK->setText(m_gewk);
    edtLPOS->setText(QString::number(m_lpos));
    const auto kampf = kampf_lesen(m_k.dm, m_akid, m_gewk, m_lpos);
    edtKampf->setText(kampf ? kampf->paarung() : QString());
    // Saving is possible only when the fight exists.
    btnSave->setEnabled(kampf.has_value());
    grdProtokoll->setRowCount(0);
    // The grid is rebuilt, so the remembered row no longer applies.
    m_gemerkt = -1;
    if (!kampf) {
        meldung(3012);
        return;
    }
    const auto eintraege = protokoll_lesen(m_k.dm, m_akid, m_gewk, m_lpos);
    if (!eintraege)
        meldung(19902);
    // A failed protocol read shows a message but still leaves an editable grid with just the blank
    // row.
    const QList<ProtokollEintrag> liste = eintraege.value_or(QList<ProtokollEintrag>());
    // Signals are blocked while filling, so the filling does not set m_gemerkt.
    const QSignalBlocker sperre(grdProtokoll);
    grdProtokoll->setRowCount(int(liste.size()) + 1);
    for (int i = 0; i < liste.size(); ++i)
        zeile_setzen(i, sekunden_text(liste[i].sekunden, false), liste[i].aktion,
                     liste[i].ruecknahme() ? QStringLiteral("X") : QString());
    zeile_setzen(int(liste.size()), QString(), QString(), QString());
}

void TfrmEditProtokoll::neue_zeile()
{
    const int zeilen = grdProtokoll->rowCount();
    // A valid remembered row gets the new blank row inserted above it, e.g. with 4 rows and row 1
    // remembered the new row becomes row 1. Without one, the row goes to the end.
    const int ziel = m_gemerkt >= 0 && m_gemerkt < zeilen ? m_gemerkt : zeilen;
    grdProtokoll->insertRow(ziel);
    zeile_setzen(ziel, QString(), QString(), QString());
}

void TfrmEditProtokoll::zeile_loeschen()
{
    const int zeilen = grdProtokoll->rowCount();
    if (zeilen == 0)
        return;
    // Removes the remembered row or, without a valid one, the last row, e.g. with 3 rows and
    // nothing remembered row 2 goes.
    const int ziel = m_gemerkt >= 0 && m_gemerkt < zeilen ? m_gemerkt : zeilen - 1;
    grdProtokoll->removeRow(ziel);
}

void TfrmEditProtokoll::speichern()
{
    // an edit still open in the grid counts
    if (QWidget* editor = grdProtokoll->focusWidget(); editor && editor != grdProtokoll)
        grdProtokoll->setFocus();
    QList<ProtokollZeile> zeilen;
    const auto text = [this](int z, int s) {
        const QTableWidgetItem* item = grdProtokoll->item(z, s);
        return item ? item->text() : QString();
    };
    for (int z = 0; z < grdProtokoll->rowCount(); ++z)
        zeilen.append({text(z, 0), text(z, 1), text(z, 2)});
    if (!protokoll_speichern(m_k.dm, m_akid, m_gewk, m_lpos, zeilen))
        meldung(19902);
    // Reading again shows the stored state, also after a failed save.
    lesen();
}
