#pragma once
// A read-only grid over one query: the query's columns named in `spalten`
// are shown in that order with their captions, all others are hidden. The
// rows are fetched completely, so the row count is known and the statement
// is finished when laden() returns.

#include "core/sql.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QTableView>

class QSqlQueryModel;
class Tdm;

struct Gridspalte {
    QString spalte;   // column of the query
    QString titel;    // caption
};

class Sqlgrid : public QTableView {
    Q_OBJECT
public:
    explicit Sqlgrid(QWidget* eltern = nullptr);

    void spalten(const QList<Gridspalte>& spalten) { m_spalten = spalten; }
    // Runs the query; on failure the grid is emptied and false returned.
    bool laden(Tdm& dm, const Sql& sql);
    void leeren();

    int zeilen() const;
    int zeile() const;                 // current row, -1 when none
    void gehe_zu(int zeile);
    // No current row and no selection.
    void nichts_waehlen();
    QSqlRecord satz(int zeile) const;
    QSqlRecord satz() const { return satz(zeile()); }
    // The row whose column equals `wert` (both right-trimmed); -1 when none.
    // Only the whole value counts: 5 never finds 50.
    int finde(const QString& spalte, const QString& wert) const;

signals:
    void zeile_gewechselt();
    void gewaehlt();   // double click or Enter

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;

private:
    void spalten_zeigen();

    QSqlQueryModel* m_modell;
    QList<Gridspalte> m_spalten;
};
