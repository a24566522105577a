/*
 * Builds the division dialog: an age-class picker, two weight-class pickers each with a grid of
 * its participants, and buttons that call the functions of weighin/einteilung. Control runs from a
 * picker change through listen_fuellen and grids_lesen to grid_lesen, which reloads one grid from
 * the database. Signal blockers keep a refill from reloading the grids once per added item.
 * umsetzen, neue_klasse and verwerfen reread the lists or grids after their call, whatever its
 * result.
 */
#include "weighin/ui/tfrmeinteilung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/eingabefelder.h"
#include "core/ui/modal.h"
#include "core/ui/sqlgrid.h"
#include "weighin/einteilung.h"
#include "weighin/ui/tfrmeinteilungneu.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Start numbers of one class are collected up to this many at a time.
constexpr int hoechstens_markiert = 100;

// Body weights with their one decimal, as everywhere else.
class Gewichtsanzeige : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Uses reell_text with one decimal instead of the locale's number formatting.
    QString displayText(const QVariant& wert, const QLocale&) const override { return reell_text(wert.toDouble(), 1); }
};

Sqlgrid* teilnehmergrid(QWidget* eltern, const char* name)
{
    auto* g = new Sqlgrid(eltern);
    g->setObjectName(QString::fromLatin1(name));
    // Extended selection lets the user mark several participants with Ctrl and Shift, which
    // markiert then collects.
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->spalten({{QStringLiteral("STGEWN"), QStringLiteral("Gewicht")},
                {QStringLiteral("STNAME"), QStringLiteral("Name")},
                {QStringLiteral("STVNAM"), QStringLiteral("Vorname")},
                {QStringLiteral("STJG"), QStringLiteral("Jahrg.")},
                {QStringLiteral("VENAME"), QStringLiteral("Verein")},
                {QStringLiteral("VEVERB"), QStringLiteral("Verband")},
                {QStringLiteral("STSTNR"), QStringLiteral("Start-Nr.")}});
    return g;
}

QComboBox* klassenliste(QWidget* eltern, const char* name)
{
    auto* c = new QComboBox(eltern);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumContentsLength(10);
    return c;
}

} // namespace

TfrmEinteilung::TfrmEinteilung(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmEinteilung"));
    setWindowTitle(QStringLiteral("KORVALIS - Einteilung Gewichtsklassen"));

    cbAKID = klassenliste(this, "cbAKID");
    cbGEWKLinks = klassenliste(this, "cbGEWKLinks");
    cbGEWKRechts = klassenliste(this, "cbGEWKRechts");
    grdLinks = teilnehmergrid(this, "grdLinks");
    grdRechts = teilnehmergrid(this, "grdRechts");
    btnUmsetzen = druckknopf(this, "btnUmsetzen", QStringLiteral("<<"));
    btnUmsetzen->setToolTip(QStringLiteral("Markierte Judokas in die linke Gewichtsklasse umsetzen"));
    btnNeuAuswahl = druckknopf(this, "btnNeuAuswahl", QStringLiteral("Neu >>"));
    btnNeuAuswahl->setToolTip(QStringLiteral("Neue Gewichtsklasse und Zuordnung markierter Judokas"));
    btnVerlassen = druckknopf(this, "btnVerlassen", QStringLiteral("&Verlassen"));
    btnNeueKlasse = druckknopf(this, "btnNeueKlasse", QStringLiteral("Neue Gew.-Klasse"));
    btnVerwerfen = druckknopf(this, "btnVerwerfen", QStringLiteral("Einteilung verwerfen"));

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Altersklasse"), this));
    oben->addWidget(cbAKID);
    oben->addStretch(1);
    auto* links = new QVBoxLayout;
    links->addWidget(cbGEWKLinks);
    links->addWidget(grdLinks);
    auto* mitte = new QVBoxLayout;
    mitte->addStretch(1);
    mitte->addWidget(btnUmsetzen);
    mitte->addWidget(btnNeuAuswahl);
    mitte->addStretch(1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(cbGEWKRechts);
    rechts->addWidget(grdRechts);
    auto* haelften = new QHBoxLayout;
    haelften->addLayout(links, 1);
    haelften->addLayout(mitte, 0);
    haelften->addLayout(rechts, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(btnVerlassen);
    unten->addStretch(1);
    unten->addWidget(btnNeueKlasse);
    unten->addWidget(btnVerwerfen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(haelften, 1);
    layout->addLayout(unten);
    resize(1100, 620);

    // The left and right pickers each reload only their own grid; the age-class picker rebuilds
    // both lists.
    connect(cbAKID, &QComboBox::currentIndexChanged, this, &TfrmEinteilung::altersklasse_gewechselt);
    connect(cbGEWKLinks, &QComboBox::currentIndexChanged, this, [this] { grid_lesen(grdLinks, cbGEWKLinks); });
    connect(cbGEWKRechts, &QComboBox::currentIndexChanged, this, [this] { grid_lesen(grdRechts, cbGEWKRechts); });
    connect(btnUmsetzen, &QPushButton::clicked, this, &TfrmEinteilung::umsetzen);
    connect(btnNeuAuswahl, &QPushButton::clicked, this, &TfrmEinteilung::neue_klasse_aus_auswahl);
    connect(btnNeueKlasse, &QPushButton::clicked, this, &TfrmEinteilung::neue_klasse);
    connect(btnVerwerfen, &QPushButton::clicked, this, &TfrmEinteilung::verwerfen);
    // Verlassen only closes the dialog, because each change was already written by the button that
    // made it.
    connect(btnVerlassen, &QPushButton::clicked, this, &QDialog::accept);

    // Called once the widgets and connections exist, because it fills cbAKID and loads both grids.
    altersklassen_fuellen();
}

TfrmEinteilung::~TfrmEinteilung()
{
    // Both grids are emptied before the dialog's child widgets are destroyed.
    grdLinks->leeren();
    grdRechts->leeren();
}

QString TfrmEinteilung::akid() const
{
    return cbAKID->currentText();
}

void TfrmEinteilung::altersklassen_fuellen()
{
    {
        // Blocked so that clearing and adding items does not call altersklasse_gewechselt once per
        // item; it is called once below.
        const QSignalBlocker sperre(cbAKID);
        cbAKID->clear();
        auto q = m_k.dm.abfrage(Sql("select AKAKID from klassen where AKWKNR = ? order by AKAKID", {m_k.lw.wknr()}));
        // A failed query shows the database error and leaves the picker empty; akid() is then
        // empty and the later queries find nothing.
        if (!q)
            meldung(19902);
        while (q && q->next())
            cbAKID->addItem(q->value(0).toString());
        // the age class last chosen in a picker, when it is one of this competition
        const int gewaehlt = cbAKID->findText(m_k.lw.auswahl_key);
        // When the remembered key is not in the list, the first age class is taken; on an empty
        // list the index stays -1.
        cbAKID->setCurrentIndex(gewaehlt >= 0 ? gewaehlt : 0);
    }
    altersklasse_gewechselt();
}

void TfrmEinteilung::altersklasse_gewechselt()
{
    {
        const QSignalBlocker sperre(cbGEWKLinks);
        // Resetting the left index to -1 makes listen_fuellen start the left picker at the first
        // class of the new age class instead of keeping the old position.
        cbGEWKLinks->setCurrentIndex(-1);
    }
    listen_fuellen();
}

void TfrmEinteilung::listen_fuellen()
{
    // Remembered before the lists are cleared, so a refresh after an action keeps the left class
    // by position.
    const int links = cbGEWKLinks->currentIndex();
    {
        const QSignalBlocker sperre_links(cbGEWKLinks);
        const QSignalBlocker sperre_rechts(cbGEWKRechts);
        cbGEWKLinks->clear();
        cbGEWKRechts->clear();
        auto q = m_k.dm.abfrage(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? order by GKSORT",
                                    {m_k.lw.wknr(), akid()}));
        while (q && q->next()) {
            cbGEWKLinks->addItem(q->value(0).toString());
            cbGEWKRechts->addItem(q->value(0).toString());
        }
        // Position 0 is taken when the old index was 0, -1 or past the new end. With four classes
        // and 2 before, 2 stays; once verwerfen leaves one class, both pickers show it.
        cbGEWKLinks->setCurrentIndex(links > 0 && links < cbGEWKLinks->count() ? links : 0);
        // The right picker shows the class sorted last, which after neue_klasse_anlegen is the
        // newest division class.
        cbGEWKRechts->setCurrentIndex(cbGEWKRechts->count() - 1);
    }
    // The blockers suppressed the per-picker reloads, so both grids are loaded here once.
    grids_lesen();
}

void TfrmEinteilung::grid_lesen(Sqlgrid* grid, QComboBox* liste)
{
    const Sql sql("select * from Starter s, Vereine v where s.STWKNR = ? and s.STWKNR = v.VEWKNR "
                  "and s.STLOS = v.VELOS and s.STAKID = ? and s.STGEWK = ? order by s.STGEWN",
                  {m_k.lw.wknr(), akid(), liste->currentText()});
    if (!grid->laden(m_k.dm, sql))
        meldung(19902);
    if (const auto* modell = qobject_cast<QSqlQueryModel*>(grid->model())) {
        const int spalte = modell->record().indexOf(QStringLiteral("STGEWN"));
        // grid_lesen runs on every reload, so the check keeps the delegate from being installed
        // more than once per grid.
        if (spalte >= 0 && !grid->itemDelegateForColumn(spalte))
            grid->setItemDelegateForColumn(spalte, new Gewichtsanzeige(grid));
    }
    // nobody is marked until the user marks him
    grid->clearSelection();
}

void TfrmEinteilung::grids_lesen()
{
    grid_lesen(grdLinks, cbGEWKLinks);
    grid_lesen(grdRechts, cbGEWKRechts);
}

QList<int> TfrmEinteilung::markiert(Sqlgrid* grid, double* max_gewicht) const
{
    QList<int> stnrs;
    double hoechstes = 0;
    const QModelIndexList zeilen = grid->selectionModel()->selectedRows();
    for (const QModelIndex& zeile : zeilen) {
        // At most 100 start numbers are taken; further marked rows are ignored without a message,
        // and the weight covers only the rows taken.
        if (stnrs.size() >= hoechstens_markiert)
            break;
        const QSqlRecord r = grid->satz(zeile.row());
        stnrs.append(r.value(QStringLiteral("STSTNR")).toInt());
        hoechstes = qMax(hoechstes, r.value(QStringLiteral("STGEWN")).toDouble());
    }
    // With nothing marked, the list is empty and the weight stays 0; callers test the list.
    if (max_gewicht)
        *max_gewicht = hoechstes;
    return stnrs;
}

bool TfrmEinteilung::teilen_erlaubt()
{
    const auto anzahl = tabellenklassen(m_k.dm, m_k.lw.wknr(), akid());
    if (!anzahl) {
        meldung(19902);
        return false;
    }
    // More than one table class means the age class has a weight table and may not be divided.
    if (*anzahl > 1) {
        meldung(31053);
        return false;
    }
    return true;
}

void TfrmEinteilung::umsetzen()
{
    // Only the right grid's marks move, into the class shown on the left; with no selection
    // nothing happens and no message is shown.
    const QList<int> stnrs = markiert(grdRechts);
    if (stnrs.isEmpty())
        return;
    // change_gew itself refuses a move into the same class or from an empty class name.
    const int fehler = change_gew(m_k.dm, m_k.lw.wknr(), stnrs, cbGEWKRechts->currentText(),
                                  cbGEWKLinks->currentText());
    if (fehler != 0)
        meldung(fehler);
    // Both grids are reread even after an error, so the marks are cleared and the grids match the
    // database.
    grids_lesen();
}

void TfrmEinteilung::neue_klasse()
{
    if (!teilen_erlaubt())
        return;
    // With no proposal and no participants, the name comes from the prefix numbering, and the
    // class is created empty.
    TfrmEinteilungNeu dialog(m_k, akid(), QString(), {}, QString(), this);
    zeige_modal(dialog);
    // Refilled whether the dialog was confirmed or cancelled; the left class is kept by position.
    listen_fuellen();
}

void TfrmEinteilung::neue_klasse_aus_auswahl()
{
    if (!teilen_erlaubt())
        return;
    double hoechstes = 0;
    // The heaviest marked weight feeds the proposal: 40,2 becomes 39,71 and then "-40Kg".
    const QList<int> stnrs = markiert(grdLinks, &hoechstes);
    if (stnrs.isEmpty()) {
        meldung(2004);
        return;
    }
    // The left class is passed as the source, so neue_klasse_anlegen moves the marked participants
    // out of it.
    TfrmEinteilungNeu dialog(m_k, akid(), klassenvorschlag(hoechstes), stnrs, cbGEWKLinks->currentText(), this);
    zeige_modal(dialog);
    const QString neu = dialog.ergebnis();
    // An empty result means nothing was created, so nothing is refilled.
    if (neu.isEmpty())
        return;
    listen_fuellen();
    // The new class is looked up by name in the refilled right list; if it is not found, 2003 is
    // shown and the last class stays selected.
    const int stelle = cbGEWKRechts->findText(neu);
    if (stelle < 0) {
        meldung(2003);
        return;
    }
    cbGEWKRechts->setCurrentIndex(stelle);
    // Reloads both grids even when setCurrentIndex left the index unchanged and so sent no signal.
    grids_lesen();
}

void TfrmEinteilung::verwerfen()
{
    // Checked before asking, so the question only appears when discarding is allowed;
    // einteilung_verwerfen checks again inside its transaction.
    if (!einzige_tabellenklasse(m_k.dm, m_k.lw.wknr(), akid())) {
        meldung(31038);
        return;
    }
    if (!frage(QStringLiteral("Einteilung wirklich verwerfen ?")))
        return;
    const int fehler = einteilung_verwerfen(m_k.dm, m_k.lw.wknr(), akid());
    if (fehler != 0)
        meldung(fehler);
    // Refilled after success or failure; with one class left, both pickers show the table class.
    listen_fuellen();
}
