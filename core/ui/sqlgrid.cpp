/*
 * Shows one query's result read-only, with whole rows selected one at a time. laden() fetches
 * every row through Tdm, then spalten_zeigen() keeps only the columns listed by spalten(), in that
 * order and with their captions, and gehe_zu(0) picks the first row. Row changes are forwarded as
 * zeile_gewechselt, and double click or Enter as gewaehlt. Loading and clearing silence the
 * selection model, so listeners hear one change afterwards.
 */
#include "core/ui/sqlgrid.h"

#include "core/hilfen.h"
#include "core/tdm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlQueryModel>

Sqlgrid::Sqlgrid(QWidget* eltern)
    : QTableView(eltern)
    , m_modell(new QSqlQueryModel(this))
{
    setModel(m_modell);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { emit zeile_gewechselt(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit gewaehlt(); });
}

bool Sqlgrid::laden(Tdm& dm, const Sql& sql)
{
    auto abfrage = dm.abfrage(sql);
    if (!abfrage) {
        leeren();
        return false;
    }
    {
        // Without the blocker the model reset would report row changes midway; the single
        // notification comes from gehe_zu(0) below, which also fires on an empty result.
        const QSignalBlocker sperre(selectionModel());
        m_modell->setQuery(std::move(*abfrage));
        while (m_modell->canFetchMore())
            m_modell->fetchMore();
    }
    spalten_zeigen();
    gehe_zu(0);
    return true;
}

void Sqlgrid::leeren()
{
    const QSignalBlocker sperre(selectionModel());
    m_modell->clear();
}

void Sqlgrid::spalten_zeigen()
{
    const QSqlRecord kopf = m_modell->record();
    QHeaderView* kopfzeile = horizontalHeader();
    for (int i = 0; i < kopf.count(); ++i)
        setColumnHidden(i, true);
    int position = 0;
    for (const Gridspalte& s : m_spalten) {
        const int index = kopf.indexOf(s.spalte);
        if (index < 0)
            continue;
        m_modell->setHeaderData(index, Qt::Horizontal, s.titel);
        setColumnHidden(index, false);
        kopfzeile->moveSection(kopfzeile->visualIndex(index), position++);
    }
    resizeColumnsToContents();
}

int Sqlgrid::zeilen() const
{
    return m_modell->rowCount();
}

int Sqlgrid::zeile() const
{
    const QModelIndex aktuell = currentIndex();
    return aktuell.isValid() ? aktuell.row() : -1;
}

void Sqlgrid::gehe_zu(int zeile)
{
    if (zeile < 0 || zeile >= zeilen()) {
        emit zeile_gewechselt();
        return;
    }
    int spalte = 0;
    // The current cell goes on the first shown column; if all columns are hidden it stops at the
    // last one.
    while (spalte < m_modell->columnCount() - 1 && isColumnHidden(spalte))
        ++spalte;
    // setCurrentIndex on the row that is already current emits no currentRowChanged, so the signal
    // is sent by hand to keep one notification per call.
    const bool gleich = this->zeile() == zeile;
    setCurrentIndex(m_modell->index(zeile, spalte));
    selectRow(zeile);
    if (gleich)
        emit zeile_gewechselt();
}

QSqlRecord Sqlgrid::satz(int zeile) const
{
    if (zeile < 0 || zeile >= zeilen())
        return QSqlRecord();
    return m_modell->record(zeile);
}

int Sqlgrid::finde(const QString& spalte, const QString& wert) const
{
    const QString gesucht = rtrim(wert);
    for (int z = 0; z < zeilen(); ++z)
        if (rtrim(m_modell->record(z).value(spalte).toString()) == gesucht)
            return z;
    return -1;
}

void Sqlgrid::nichts_waehlen()
{
    {
        const QSignalBlocker sperre(selectionModel());
        clearSelection();
        setCurrentIndex(QModelIndex());
    }
    emit zeile_gewechselt();
}

void Sqlgrid::keyPressEvent(QKeyEvent* ereignis)
{
    if (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) {
        if (zeile() >= 0)
            emit gewaehlt();
        return;
    }
    QTableView::keyPressEvent(ereignis);
}
