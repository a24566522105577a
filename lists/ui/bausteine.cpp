#include "lists/ui/bausteine.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

QTableWidget* neues_raster(const QString& name, const QStringList& koepfe, QWidget* eltern)
{
    auto* raster = new QTableWidget(0, int(koepfe.size()), eltern);
    raster->setObjectName(name);
    raster->setHorizontalHeaderLabels(koepfe);
    raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    raster->setSelectionMode(QAbstractItemView::SingleSelection);
    raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raster->setAlternatingRowColors(true);
    raster->verticalHeader()->hide();
    raster->verticalHeader()->setDefaultSectionSize(raster->fontMetrics().height() + 6);
    raster->horizontalHeader()->setStretchLastSection(true);
    return raster;
}

void raster_fuellen(QTableWidget* raster, const QList<QStringList>& zeilen, int aktuell)
{
    const QSignalBlocker sperre(raster);
    const QSignalBlocker sperre_auswahl(raster->selectionModel());
    raster->clearContents();
    raster->setRowCount(int(zeilen.size()));
    for (int z = 0; z < zeilen.size(); ++z)
        for (int s = 0; s < zeilen[z].size() && s < raster->columnCount(); ++s)
            raster->setItem(z, s, new QTableWidgetItem(zeilen[z][s]));
    if (aktuell >= 0 && aktuell < zeilen.size()) {
        raster->setCurrentCell(aktuell, 0);
        raster->selectRow(aktuell);
    } else {
        raster->setCurrentCell(-1, -1);
    }
    raster->resizeColumnsToContents();
    raster->horizontalHeader()->setStretchLastSection(true);
}

int raster_zeile(const QTableWidget* raster)
{
    return raster->currentRow();
}

QLineEdit* neues_feld(const QString& name, QWidget* eltern)
{
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(name);
    return feld;
}

QLineEdit* gelbes_feld(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = neues_feld(name, eltern);
    feld->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; color: black; }"));
    return feld;
}

QLineEdit* lesefeld(const QString& name, QWidget* eltern)
{
    QLineEdit* feld = neues_feld(name, eltern);
    feld->setReadOnly(true);
    feld->setFocusPolicy(Qt::ClickFocus);
    return feld;
}

QPushButton* neuer_knopf(const QString& name, const QString& text, QWidget* eltern)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    knopf->setAutoDefault(false);
    return knopf;
}
