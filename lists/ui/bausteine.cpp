/*
 * Builds the read-only grids and edit fields of the list windows and fits the grid columns. Each
 * grid from neues_raster gets an Einpassung child. It refits the columns to their content whenever
 * the viewport is resized and after each raster_fuellen. A grid given fixed shares by
 * spalten_anteile is marked with the property "kv_anteile", and Einpassung then leaves it alone,
 * so the two never compete over widths. Fight and protocol rows become text lists for
 * raster_fuellen.
 */
#include "lists/ui/bausteine.h"

#include "core/hilfen.h"
#include "lists/kampfliste.h"
#include "lists/protokoll.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Fits the columns to the grid's width: each as wide as its content and
// header; more room is shared out in proportion, too little is taken from
// the widest columns first, so that short columns (winner, score, status)
// never slide out of sight behind a long name.
class Einpassung : public QObject {
public:
    explicit Einpassung(QTableWidget* raster)
        : QObject(raster)
        , m_raster(raster)
    {
        // Stretching of the last section is turned off, so the widths come only from anpassen.
        raster->horizontalHeader()->setStretchLastSection(false);
        // the viewport's own resize: the grid's arrives before its viewport has the new width
        raster->viewport()->installEventFilter(this);
    }

    void anpassen()
    {
        // A grid with fixed shares is left to Spaltenanteile.
        if (m_raster->property("kv_anteile").toBool())
            return;
        m_raster->resizeColumnsToContents();
        const int verfuegbar = m_raster->viewport()->width();
        QList<int> breiten;
        int summe = 0;
        for (int i = 0; i < m_raster->columnCount(); ++i) {
            breiten.append(m_raster->isColumnHidden(i) ? 0 : m_raster->columnWidth(i));
            summe += breiten.last();
        }
        // A viewport without width yet, or a grid whose visible columns have no width, keeps its
        // content widths.
        if (verfuegbar <= 0 || summe <= 0)
            return;
        if (summe < verfuegbar) {
            // Example: widths 100, 50 and 50 (sum 200) in 300 pixels. The spare 100 is shared as
            // 100*100/200 = 50 and 100*50/200 = 25, and the last column takes the remaining 25.
            // Any rounding loss therefore lands on the last column.
            int rest = verfuegbar - summe;
            for (int i = 0; i < breiten.size() && rest > 0; ++i) {
                const int dazu = i == breiten.size() - 1 ? rest : (verfuegbar - summe) * breiten[i] / summe;
                m_raster->setColumnWidth(i, breiten[i] + std::min(dazu, rest));
                rest -= std::min(dazu, rest);
            }
            return;
        }
        // lower a common cap on the widest columns until all fit
        int deckel = *std::max_element(breiten.cbegin(), breiten.cend());
        auto gesamt = [&](int d) {
            int n = 0;
            for (int b : std::as_const(breiten))
                n += std::min(b, d);
            return n;
        };
        // The cap stops at 40. If even that does not fit, the columns stay wider than the
        // viewport.
        while (deckel > 40 && gesamt(deckel) > verfuegbar)
            --deckel;
        for (int i = 0; i < breiten.size(); ++i)
            if (breiten[i] > deckel)
                m_raster->setColumnWidth(i, deckel);
    }

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::Resize)
            anpassen();
        // Returning false lets the resize event still reach the viewport.
        return false;
    }

private:
    QTableWidget* m_raster;
};

} // namespace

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
    // The fitter has the grid as its parent, and raster_fuellen finds it among the grid's
    // children.
    new Einpassung(raster);
    return raster;
}

void raster_fuellen(QTableWidget* raster, const QList<QStringList>& zeilen, int aktuell)
{
    // Both the grid's signals and those of its selection model are blocked, so refilling emits
    // neither a cell change nor a selection change.
    const QSignalBlocker sperre(raster);
    const QSignalBlocker sperre_auswahl(raster->selectionModel());
    raster->clearContents();
    raster->setRowCount(int(zeilen.size()));
    for (int z = 0; z < zeilen.size(); ++z)
        for (int s = 0; s < zeilen[z].size() && s < raster->columnCount(); ++s) {
            auto* zelle = new QTableWidgetItem(zeilen[z][s]);
            zelle->setToolTip(zeilen[z][s]);  // the whole text where the column is narrower
            raster->setItem(z, s, zelle);
        }
    if (aktuell >= 0 && aktuell < zeilen.size()) {
        raster->setCurrentCell(aktuell, 0);
        raster->selectRow(aktuell);
    } else {
        raster->setCurrentCell(-1, -1);
    }
    // Columns are refit after each fill because the content widths have changed. Grids without an
    // Einpassung are skipped.
    for (QObject* kind : raster->children())
        if (auto* einpassung = dynamic_cast<Einpassung*>(kind))
            einpassung->anpassen();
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
    // ClickFocus keeps the field out of the tab order, so focus reaches it only by a click.
    feld->setFocusPolicy(Qt::ClickFocus);
    // a text longer than the field shows its start (a club's name, not its "e. V.")
    QObject::connect(feld, &QLineEdit::textChanged, feld, [feld] { feld->setCursorPosition(0); });
    return feld;
}

QPushButton* neuer_knopf(const QString& name, const QString& text, QWidget* eltern)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    // With autoDefault off, the button does not become a dialog's default just because it has
    // focus.
    knopf->setAutoDefault(false);
    return knopf;
}

namespace {

class Spaltenanteile : public QObject {
public:
    Spaltenanteile(QTableWidget* raster, const QList<int>& anteile, int nenner)
        : QObject(raster)
        , m_raster(raster)
        , m_anteile(anteile)
        , m_nenner(nenner)
    {
        // Setting this property switches Einpassung off for the grid. Widths are set at once and
        // again on each Resize or Show of the grid.
        raster->setProperty("kv_anteile", true);
        raster->horizontalHeader()->setStretchLastSection(false);
        raster->installEventFilter(this);
        anpassen();
    }

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override
    {
        if (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::Show)
            anpassen();
        return false;
    }

private:
    void anpassen()
    {
        // Example: viewport 500 with shares {1, 3} of 4 gives 125 and 375. Integer division can
        // leave a few pixels unused, and columns beyond the shares keep their width.
        const int breite = m_raster->viewport()->width();
        for (int i = 0; i < m_anteile.size() && i < m_raster->columnCount(); ++i)
            m_raster->setColumnWidth(i, breite * m_anteile[i] / m_nenner);
    }

    QTableWidget* m_raster;
    QList<int> m_anteile;
    int m_nenner;
};

} // namespace

void spalten_anteile(QTableWidget* raster, const QList<int>& anteile, int nenner)
{
    new Spaltenanteile(raster, anteile, nenner);
}

QStringList kampf_koepfe()
{
    return {QStringLiteral("KampfNr."), QStringLiteral("Name (1)"), QStringLiteral("Vorname (1)"),
            QStringLiteral("Name (2)"), QStringLiteral("Vorname (2)"), QStringLiteral("Sieger"),
            QStringLiteral("Wertung"), QStringLiteral("Zeit"), QStringLiteral("Status")};
}

QStringList kampf_rasterzeile(const KampfZeile& k)
{
    return {QString::number(k.lpos), k.k_blau.name, k.k_blau.vorname, k.k_weis.name, k.k_weis.vorname,
            k.sieger_name(), k.wertung, k.zeit, k.status_text()};
}

QStringList protokoll_koepfe()
{
    return {QStringLiteral("Zeit"), QStringLiteral("Aktion")};
}

bool protokoll_zeigen(QTableWidget* raster, Tdm& dm, const QString& akid, const QString& gewk, int lpos)
{
    const auto eintraege = protokoll_lesen(dm, akid, gewk, lpos);
    QList<QStringList> zeilen;
    // A failed read fills the grid with no rows and is reported only through the return value.
    for (const ProtokollEintrag& e : eintraege.value_or(QList<ProtokollEintrag>()))
        zeilen.append({sekunden_text(e.sekunden, false), e.aktion});
    // -1 leaves no row current.
    raster_fuellen(raster, zeilen, -1);
    return eintraege.has_value();
}
