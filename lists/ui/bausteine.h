#pragma once
// Building blocks of the list windows: read-only grids of text rows (whole
// rows selected, one row current) and edit fields.

#include <QList>
#include <QStringList>
#include <QTableWidget>

class QLineEdit;
class QPushButton;

QTableWidget* neues_raster(const QString& name, const QStringList& koepfe, QWidget* eltern = nullptr);

// Replaces the rows; the current row becomes `aktuell` (or none when out of
// range) without emitting the change of the current row.
void raster_fuellen(QTableWidget* raster, const QList<QStringList>& zeilen, int aktuell = 0);

// Current row, -1 when none.
int raster_zeile(const QTableWidget* raster);

// An edit field with its objectName; yellow marks a field with a picker.
QLineEdit* neues_feld(const QString& name, QWidget* eltern = nullptr);
QLineEdit* gelbes_feld(const QString& name, QWidget* eltern = nullptr);
QLineEdit* lesefeld(const QString& name, QWidget* eltern = nullptr);
QPushButton* neuer_knopf(const QString& name, const QString& text, QWidget* eltern = nullptr);
