/*
 * Lists every competition in a read-only table with single-row selection, and closes with accept
 * once one is chosen, created or deleted, or with reject on Beenden. Each showing reads the mode
 * from auswahl_zus1 and refills the table, so one window serves both choosing and deleting. The
 * competition number travels hidden in the first cell under nr_rolle. gewaehlte_nr reads it back
 * from the current row, and waehlen and loeschen write the outcome into the context's akt_wknr and
 * akt_wkbez.
 */
#include "core/ui/tfrmwkladen.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/rueckfragen.h"
#include "core/wettkampf_dienste.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmwettkampf.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Item role above Qt::UserRole that carries the competition number in the date cell, so the number
// needs no visible column.
constexpr int nr_rolle = Qt::UserRole + 1;
}

TfrmWKLaden::TfrmWKLaden(Kontext kontext, QWidget* eltern)
    : QDialog(eltern)
    , m_k(kontext)
    , m_grdWettkampf(new QTableView(this))
    , m_modell(new QStandardItemModel(0, 4, this))
    , m_btnOK(new QPushButton(QStringLiteral("&OK"), this))
    , m_btnNeu(new QPushButton(QStringLiteral("Neu"), this))
    , m_btnBeenden(new QPushButton(QStringLiteral("&Beenden"), this))
    , m_btnLoeschen(new QPushButton(QStringLiteral("&Löschen"), this))
{
    setObjectName(QStringLiteral("TfrmWKLaden"));
    m_modell->setHorizontalHeaderLabels(
        {QStringLiteral("Datum"), QStringLiteral("Wettkampf"), QStringLiteral("Ort"), QStringLiteral("Leitung")});
    m_grdWettkampf->setObjectName(QStringLiteral("grdWettkampf"));
    m_grdWettkampf->setModel(m_modell);
    m_grdWettkampf->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdWettkampf->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdWettkampf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdWettkampf->verticalHeader()->hide();
    m_grdWettkampf->horizontalHeader()->setStretchLastSection(true);
    m_grdWettkampf->setColumnWidth(0, 90);
    m_grdWettkampf->setColumnWidth(1, 220);
    m_grdWettkampf->setColumnWidth(2, 140);
    // Sends the table's key presses through eventFilter below, where Return and Enter choose the
    // current row.
    m_grdWettkampf->installEventFilter(this);

    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnNeu->setObjectName(QStringLiteral("btnNeu"));
    m_btnBeenden->setObjectName(QStringLiteral("btnBeenden"));
    m_btnLoeschen->setObjectName(QStringLiteral("btnLoeschen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* b : {m_btnOK, m_btnNeu, m_btnLoeschen, m_btnBeenden}) {
        // No button becomes the default when it gets focus, so Return is handled only by the
        // table's event filter.
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grdWettkampf);
    layout->addLayout(knoepfe);
    resize(640, 360);

    connect(m_btnOK, &QPushButton::clicked, this, &TfrmWKLaden::waehlen);
    // A double-click chooses only outside delete mode; in delete mode only the Löschen button
    // acts.
    connect(m_grdWettkampf, &QTableView::doubleClicked, this, [this] {
        if (!m_loeschmodus)
            waehlen();
    });
    connect(m_btnNeu, &QPushButton::clicked, this, &TfrmWKLaden::neu);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnLoeschen, &QPushButton::clicked, this, &TfrmWKLaden::loeschen);
}

void TfrmWKLaden::showEvent(QShowEvent* ereignis)
{
    // The mode is taken anew on every showing, since the context may ask for a deletion one time
    // and for a choice the next; OK/Neu and Löschen swap visibility to match.
    m_loeschmodus = m_k.lw.auswahl_zus1 == QLatin1String("D");
    setWindowTitle(m_loeschmodus ? QStringLiteral("KORVALIS - Löschen eines Wettkampfs")
                                 : QStringLiteral("KORVALIS - Auswahl Wettkampf"));
    m_btnOK->setVisible(!m_loeschmodus);
    m_btnNeu->setVisible(!m_loeschmodus);
    m_btnLoeschen->setVisible(m_loeschmodus);
    // Refilling on each showing picks up competitions that were created or deleted since the last
    // one.
    daten_lesen();
    m_grdWettkampf->setFocus();
    QDialog::showEvent(ereignis);
}

bool TfrmWKLaden::eventFilter(QObject* ziel, QEvent* ereignis)
{
    // Enter is consumed only outside delete mode; otherwise the key falls through to QDialog's own
    // handling.
    if (ziel == m_grdWettkampf && ereignis->type() == QEvent::KeyPress && !m_loeschmodus) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            waehlen();
            return true;
        }
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void TfrmWKLaden::daten_lesen()
{
    // Old rows are removed first, so a repeated showing does not append duplicates.
    m_modell->removeRows(0, m_modell->rowCount());
    const auto zeilen = wettkampf_liste(m_k.dm);
    // After a failed query the table stays empty, so gewaehlte_nr yields 0 and OK does nothing.
    if (!zeilen) {
        meldung(19902);
        return;
    }
    for (const WettkampfZeile& z : *zeilen) {
        QList<QStandardItem*> zellen{new QStandardItem(zahl_datum(z.datum)), new QStandardItem(z.bez),
                                     new QStandardItem(z.ort), new QStandardItem(z.leitung)};
        // The number is stored on column 0 only; the preselection and gewaehlte_nr read it there,
        // whatever column is current.
        zellen.first()->setData(z.nr, nr_rolle);
        m_modell->appendRow(zellen);
    }
    // the current competition is preselected (what "Wettkampf &löschen" would delete), else the newest
    int zeile = 0;
    // Row 0 is the newest because wettkampf_liste sorts by date descending. It stays selected when
    // the current number is absent, for example "0"; current number 7 in row 3 gives zeile 3.
    for (int i = 0; i < m_modell->rowCount(); ++i)
        if (m_modell->index(i, 0).data(nr_rolle).toInt() == m_k.lw.wknr())
            zeile = i;
    // current and selected alike (before the view is laid out, selectRow finds no column and clears the current row)
    if (m_modell->rowCount() > 0)
        m_grdWettkampf->selectionModel()->setCurrentIndex(m_modell->index(zeile, 0),
                                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Returns 0 for an empty table or when there is no current index; callers treat nr <= 0 as nothing
// chosen.
int TfrmWKLaden::gewaehlte_nr() const
{
    const QModelIndex aktuell = m_grdWettkampf->currentIndex();
    if (m_modell->rowCount() == 0 || !aktuell.isValid())
        return 0;
    // Maps the current row back to column 0, because the current cell may lie in any column.
    return m_modell->index(aktuell.row(), 0).data(nr_rolle).toInt();
}

void TfrmWKLaden::waehlen()
{
    const int nr = gewaehlte_nr();
    if (nr <= 0)
        return;
    // The name stored with the number is taken from column 1, the Wettkampf column.
    m_k.lw.akt_wknr = QString::number(nr);
    m_k.lw.akt_wkbez = m_modell->index(m_grdWettkampf->currentIndex().row(), 1).data().toString();
    accept();
}

// wettkampf_bearbeiten has already made a newly created competition current, so the selection
// simply closes; after a cancel the list is reread.
void TfrmWKLaden::neu()
{
    // The competition current so far stays current unless a new one is created.
    if (wettkampf_bearbeiten(m_k, this, true))
        accept();
    else
        daten_lesen();
}

void TfrmWKLaden::loeschen()
{
    const int nr = gewaehlte_nr();
    if (nr <= 0)
        return;
    const int zeile = m_grdWettkampf->currentIndex().row();
    auto spalte = [&](int s) { return m_modell->index(zeile, s).data().toString(); };
    // Builds the label "name (date, place)" for both confirmations; the place is left out when it
    // is blank after rtrim.
    QString was = spalte(1) + QStringLiteral(" (") + spalte(0);
    if (!rtrim(spalte(2)).isEmpty())
        was += QStringLiteral(", ") + rtrim(spalte(2));
    was += QLatin1Char(')');
    // Both questions must be answered yes; refusing either one returns without deleting.
    if (!frage_loeschen(QStringLiteral("Möchten Sie diesen Wettkampf mit allen Daten löschen ?"), was)
        || !frage_loeschen(QStringLiteral("Daten gehen unwiderruflich verloren"), was))
        return;
    // On failure message 11015 is shown, and the window stays open with its selection unchanged.
    if (!wettkampf_loeschen(m_k.dm, nr)) {
        meldung(11015);
        return;
    }
    // When the deleted competition was the current one, the context is reset to "0" with an empty
    // name, so nothing refers to the removed competition.
    if (m_k.lw.wknr() == nr) {
        m_k.lw.akt_wknr = QStringLiteral("0");
        m_k.lw.akt_wkbez.clear();
    }
    accept();
}
