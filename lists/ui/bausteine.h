#pragma once
// Building blocks of the list windows: read-only grids of text rows (whole
// rows selected, one row current) and edit fields.

#include <QList>
#include <QStringList>
#include <QTableWidget>

class QLineEdit;
class QPushButton;
struct KampfZeile;
class Tdm;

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

// Column widths as parts of the grid's width (`anteile` of `nenner`), kept
// when the grid is resized.
void spalten_anteile(QTableWidget* raster, const QList<int>& anteile, int nenner);

// The fight grid of the list windows: "KampfNr.", both fighters, "Sieger",
// "Wertung", "Zeit", "Status".
QStringList kampf_koepfe();
QStringList kampf_rasterzeile(const KampfZeile& kampf);

// The protocol list of a fight: "Zeit" (m:ss) and "Aktion".
QStringList protokoll_koepfe();
// Fills it with the protocol of one fight; false on a database error.
bool protokoll_zeigen(QTableWidget* raster, Tdm& dm, const QString& akid, const QString& gewk, int lpos);
