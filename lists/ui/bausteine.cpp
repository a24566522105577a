#include "lists/ui/bausteine.h"

#include "core/hilfen.h"
#include "lists/kampfliste.h"
#include "lists/protokoll.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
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
    if (!raster->property("kv_anteile").toBool()) {
        raster->resizeColumnsToContents();
        raster->horizontalHeader()->setStretchLastSection(true);
    }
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

namespace {

class Spaltenanteile : public QObject {
public:
    Spaltenanteile(QTableWidget* raster, const QList<int>& anteile, int nenner)
        : QObject(raster)
        , m_raster(raster)
        , m_anteile(anteile)
        , m_nenner(nenner)
    {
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
    for (const ProtokollEintrag& e : eintraege.value_or(QList<ProtokollEintrag>()))
        zeilen.append({sekunden_text(e.sekunden, false), e.aktion});
    raster_fuellen(raster, zeilen, -1);
    return eintraege.has_value();
}
