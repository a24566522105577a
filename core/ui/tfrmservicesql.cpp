/*
 * Provides a service console for SQL on the database. Text from the editor or from an example runs
 * either as a query that fills the grid or as a changing statement that reports its row count. Row
 * editing lives in Konsolenmodell: its state is Lesen when no row is in work, and arbeitszeile
 * names the row in work. zeile_abschliessen is the gate every action passes before it leaves that
 * row. Each action first commits any open cell editor through Konsolenraster, so the model sees
 * the typed text. The navigator's buttons are recomputed by knoepfe_zeigen after every row move,
 * model change and button press.
 */
#include "core/ui/tfrmservicesql.h"

#include "core/konsolenmodell.h"
#include "core/meldungen.h"
#include "core/sql_konsole.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// The grid hands an open cell editor's text to the model before the
// navigator acts on the row.
class Konsolenraster : public QTableView {
public:
    using QTableView::QTableView;
    // If no cell editor is open, this does nothing; otherwise it writes the editor's text into the
    // model and closes the editor without moving to another cell.
    void editor_uebernehmen()
    {
        QWidget* editor = indexWidget(currentIndex());
        if (state() != EditingState || !editor)
            return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

TfrmServiceSQL::TfrmServiceSQL(Kontext kontext, QWidget* eltern)
    : QDialog(eltern)
    , m_k(kontext)
    , m_memSQL(new QPlainTextEdit(this))
    , m_cbExample(new QComboBox(this))
    , m_grdSQL(new Konsolenraster(this))
    , m_modell(new Konsolenmodell(kontext.dm, this))
    , m_navigator(new Navigatorleiste(this))
{
    setObjectName(QStringLiteral("TfrmServiceSQL"));
    setWindowTitle(QStringLiteral("KORVALIS - Import Wettkampf"));
    resize(800, 560);
    m_memSQL->setObjectName(QStringLiteral("memSQL"));
    m_cbExample->setObjectName(QStringLiteral("cbExample"));
    // The empty first entry is the neutral choice that showEvent restores.
    m_cbExample->addItems({QString(), QStringLiteral("Select"), QStringLiteral("Count"), QStringLiteral("Update"),
                           QStringLiteral("Delete"), QStringLiteral("Join")});
    m_grdSQL->setObjectName(QStringLiteral("grdSQL"));
    m_grdSQL->setModel(m_modell);
    m_grdSQL->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdSQL->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdSQL->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    m_navigator->setObjectName(QStringLiteral("navSQL"));

    auto* ausfuehren = new QPushButton(QStringLiteral("Ausführen"), this);
    ausfuehren->setObjectName(QStringLiteral("btnAusfuehren"));
    auto* beispiel = new QPushButton(QStringLiteral("SQL-Beispiel"), this);
    beispiel->setObjectName(QStringLiteral("btnBeispiel"));
    auto* verlassen = new QPushButton(QStringLiteral("&Verlassen"), this);
    verlassen->setObjectName(QStringLiteral("btnVerlassen"));
    // No button is an auto default, so Enter in the dialog does not trigger Ausführen or
    // Verlassen.
    for (QPushButton* b : {ausfuehren, beispiel, verlassen})
        b->setAutoDefault(false);

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(ausfuehren);
    leiste->addStretch();
    leiste->addWidget(m_cbExample);
    leiste->addWidget(beispiel);
    leiste->addWidget(verlassen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memSQL, 1);
    layout->addLayout(leiste);
    layout->addWidget(m_navigator);
    layout->addWidget(m_grdSQL, 2);

    connect(ausfuehren, &QPushButton::clicked, this, &TfrmServiceSQL::ausfuehren);
    connect(beispiel, &QPushButton::clicked, this, &TfrmServiceSQL::beispiel);
    // Picking an entry in the combo box loads its example at once; the button loads the current
    // entry again.
    connect(m_cbExample, &QComboBox::activated, this, &TfrmServiceSQL::beispiel);
    connect(verlassen, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_navigator, &Navigatorleiste::gedrueckt, this, &TfrmServiceSQL::navigieren);
    connect(m_modell, &Konsolenmodell::zustand_geaendert, this, &TfrmServiceSQL::knoepfe_zeigen);
    connect(m_modell, &QAbstractItemModel::rowsInserted, this, &TfrmServiceSQL::knoepfe_zeigen);
    connect(m_modell, &QAbstractItemModel::rowsRemoved, this, &TfrmServiceSQL::knoepfe_zeigen);
    // Every move of the grid's current row is checked, so leaving the row in work saves or drops
    // it.
    connect(m_grdSQL->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& neu, const QModelIndex& alt) { zeile_gewechselt(neu.row(), alt.row()); });
    // Sets the buttons for the empty model before anything has run: with no rows and current row
    // -1, none of the four move buttons is enabled.
    knoepfe_zeigen();
}

TfrmServiceSQL::~TfrmServiceSQL()
{
    // The model's query is closed here as well, for the case where the dialog is destroyed without
    // going through done().
    m_modell->schliessen();
}

void TfrmServiceSQL::showEvent(QShowEvent* ereignis)
{
    // Each time the dialog is shown, it starts with an empty editor and no example selected.
    m_memSQL->clear();
    m_cbExample->setCurrentIndex(0);
    QDialog::showEvent(ereignis);
}

void TfrmServiceSQL::done(int ergebnis)
{
    // closing the console closes its query; a row in work is asked for first
    m_grdSQL->editor_uebernehmen();
    zeile_abschliessen();
    m_modell->schliessen();
    QDialog::done(ergebnis);
}

void TfrmServiceSQL::beispiel()
{
    m_memSQL->setPlainText(sql_beispiel(m_cbExample->currentText()));
}

void TfrmServiceSQL::ausfuehren()
{
    const QString sql = m_memSQL->toPlainText();
    // Text made only of whitespace does nothing.
    if (sql.trimmed().isEmpty())
        return;
    m_grdSQL->editor_uebernehmen();
    // If the row in work cannot be finished because its save failed, nothing runs and the row
    // stays in the grid.
    if (!zeile_abschliessen())
        return;
    QString fehler;
    // ist_abfrage decides the path: a query replaces the grid's contents and makes the first row
    // current. Any other statement needs confirmation and runs through konsole_anweisung.
    if (ist_abfrage(sql)) {
        if (!m_modell->oeffnen(sql, fehler))
            zeige_meldung(fehler, QStringLiteral("F"));
        else
            gehe_zu(0);
        return;
    }
    if (!frage(QStringLiteral("Die Anweisung verändert Daten. Ausführen ?")))
        return;
    const auto geaendert = konsole_anweisung(m_k.dm, sql, fehler);
    // An empty result means failure and shows the error; otherwise the count is reported, for
    // example "3 Datensätze geändert".
    if (!geaendert) {
        zeige_meldung(fehler, QStringLiteral("F"));
        return;
    }
    zeige_meldung(QString::number(*geaendert) + QStringLiteral(" Datensätze geändert"), QStringLiteral("H"));
}

int TfrmServiceSQL::aktuelle_zeile() const
{
    const QModelIndex i = m_grdSQL->currentIndex();
    // Returns -1 when the grid has no current cell.
    return i.isValid() ? i.row() : -1;
}

void TfrmServiceSQL::gehe_zu(int zeile)
{
    // Out-of-range rows are ignored, so Zurueck on row 0 (asking for -1) or Weiter on the last row
    // does nothing.
    if (zeile < 0 || zeile >= m_modell->rowCount())
        return;
    // Keeps the current column when moving; with no current cell (column -1) it uses column 0.
    const int spalte = std::max(0, m_grdSQL->currentIndex().column());
    m_grdSQL->setCurrentIndex(m_modell->index(zeile, spalte));
}

bool TfrmServiceSQL::zeile_speichern()
{
    // Only a changed row is asked about; refusing returns false and leaves the row in work. An
    // unchanged row goes straight to speichern.
    if (m_modell->geaendert() && !frage(QStringLiteral("Geänderten Datensatz speichern ?")))
        return false;
    QString fehler;
    if (!m_modell->speichern(fehler)) {
        zeige_meldung(fehler, QStringLiteral("F"));
        return false;
    }
    return true;
}

bool TfrmServiceSQL::zeile_abschliessen()
{
    // With no row in work there is nothing to finish.
    if (m_modell->zustand() == Konsolenmodell::Zustand::Lesen)
        return true;
    if (!m_modell->geaendert()) {
        m_modell->verwerfen();
        return true;
    }
    // Unlike zeile_speichern, refusing here drops the changes and still returns true; only a
    // failed save returns false.
    if (!frage(QStringLiteral("Geänderten Datensatz speichern ?"))) {
        m_modell->verwerfen();
        return true;
    }
    QString fehler;
    if (m_modell->speichern(fehler))
        return true;
    zeige_meldung(fehler, QStringLiteral("F"));
    return false;
}

void TfrmServiceSQL::zeile_gewechselt(int neu, int alt)
{
    const int arbeit = m_modell->arbeitszeile();
    // Only leaving the row in work needs finishing: arbeit must be set, the old row must be arbeit
    // and the new row another one. m_wechselt turns away the row change that setCurrentIndex below
    // causes itself.
    if (m_wechselt || arbeit < 0 || neu == arbeit || alt != arbeit) {
        knoepfe_zeigen();
        return;
    }
    // leaving the row in work: save it or drop it; a failed save keeps it
    m_wechselt = true;
    // For example, with row 4 in work and a click on row 7, the row is finished. If saving fails,
    // the grid is set back to row 4; that re-entry only refreshes the buttons.
    if (!zeile_abschliessen())
        m_grdSQL->setCurrentIndex(m_modell->index(arbeit, 0));
    m_wechselt = false;
    knoepfe_zeigen();
}

void TfrmServiceSQL::navigieren(Navigatorleiste::Knopf knopf)
{
    // zeile and anzahl are taken after the editor commit and before the action runs.
    m_grdSQL->editor_uebernehmen();
    const int zeile = aktuelle_zeile();
    const int anzahl = m_modell->rowCount();
    QString fehler;
    switch (knopf) {
    case Navigatorleiste::Erster:
        gehe_zu(0);
        break;
    case Navigatorleiste::Zurueck:
        gehe_zu(zeile - 1);
        break;
    case Navigatorleiste::Weiter:
        gehe_zu(zeile + 1);
        break;
    case Navigatorleiste::Letzter:
        gehe_zu(anzahl - 1);
        break;
    case Navigatorleiste::Einfuegen: {
        if (!zeile_abschliessen())
            break;
        // The model decides where the new row goes relative to the current row and returns its
        // index, or a negative value if it made none. The editor then opens on its first cell.
        const int neu = m_modell->einfuegen(aktuelle_zeile());
        if (neu >= 0) {
            m_grdSQL->setCurrentIndex(m_modell->index(neu, 0));
            m_grdSQL->edit(m_grdSQL->currentIndex());
        }
        break;
    }
    case Navigatorleiste::Loeschen:
        // Deleting needs a current row, a finished row in work and a confirmation; the current row
        // is read again after the row was finished.
        if (zeile < 0 || !zeile_abschliessen() || !frage(QStringLiteral("Den ausgewählten Datensatz löschen ?")))
            break;
        if (!m_modell->loeschen(aktuelle_zeile(), fehler))
            zeige_meldung(fehler, QStringLiteral("F"));
        break;
    case Navigatorleiste::Bearbeiten:
        // bearbeiten decides whether the row can be put into work; only then does the cell editor
        // open.
        if (m_modell->bearbeiten(zeile))
            m_grdSQL->edit(m_grdSQL->currentIndex());
        break;
    case Navigatorleiste::Speichern:
        zeile_speichern();
        break;
    case Navigatorleiste::Abbrechen:
        m_modell->verwerfen();
        break;
    case Navigatorleiste::Aktualisieren:
        if (!zeile_abschliessen())
            break;
        if (!m_modell->aktualisieren(fehler))
            zeige_meldung(fehler, QStringLiteral("F"));
        else
            gehe_zu(std::min(zeile, m_modell->rowCount() - 1));
        break;
    }
    knoepfe_zeigen();
}

// Derives each button from the current row, the row count and the model's state. For example, with
// 5 rows and row 4 current, Erster and Zurueck are on and Weiter (4 + 1 < 5 fails) and Letzter are
// off. Bearbeiten needs the Lesen state; Speichern and Abbrechen need a row in work. Aktualisieren
// needs an open result with columns.
void TfrmServiceSQL::knoepfe_zeigen()
{
    const int zeile = aktuelle_zeile();
    const int anzahl = m_modell->rowCount();
    const bool lesen = m_modell->zustand() == Konsolenmodell::Zustand::Lesen;
    const bool aenderbar = m_modell->aenderbar();
    using N = Navigatorleiste;
    m_navigator->aktiv(N::Erster, anzahl > 0 && zeile != 0);
    m_navigator->aktiv(N::Zurueck, zeile > 0);
    m_navigator->aktiv(N::Weiter, zeile >= 0 && zeile + 1 < anzahl);
    m_navigator->aktiv(N::Letzter, anzahl > 0 && zeile != anzahl - 1);
    m_navigator->aktiv(N::Einfuegen, aenderbar);
    m_navigator->aktiv(N::Loeschen, aenderbar && zeile >= 0);
    m_navigator->aktiv(N::Bearbeiten, aenderbar && lesen && zeile >= 0);
    m_navigator->aktiv(N::Speichern, !lesen);
    m_navigator->aktiv(N::Abbrechen, !lesen);
    m_navigator->aktiv(N::Aktualisieren, m_modell->columnCount() > 0);
}
