/*
 * Picks an age class and weight class, checks both against the stored classes, reads the table
 * rows through the table service and lists the fights of the current row below them. Places are
 * typed by key through the event filter or computed, and are then saved through the service; a
 * successful save reads the table again. m_gelesen, m_kopf and m_zeilen are shared by all steps:
 * editing a class field clears m_gelesen, hides both tables and disables the buttons, and only a
 * full check-and-read shows them again. When the header's pool value is 2, the pool combo chooses
 * which pool is read, computed and saved.
 */
#include "lists/ui/tfrmtabelle.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldereignisse.h"
#include "lists/klassensuche.h"
#include "lists/stichkampfvorgabe.h"
#include "lists/ui/bausteine.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// spalte_platz is the column that takes typed places and gets the cursor; spalte_stnr holds the
// start number, hidden but still filled.
constexpr int spalte_platz = 5;
constexpr int spalte_stnr = 6;

} // namespace

TfrmTabelle::TfrmTabelle(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_dienst(k.dm)
{
    setObjectName(QStringLiteral("TfrmTabelle"));
    setWindowTitle(QStringLiteral("KORVALIS - Tabelle berechnen (Listenführung)"));
    resize(880, 620);

    edtAKID = gelbes_feld(QStringLiteral("edtAKID"));
    edtGEWK = gelbes_feld(QStringLiteral("edtGEWK"));
    edtLBEZ = lesefeld(QStringLiteral("edtLBEZ"));
    btnRefresh = neuer_knopf(QStringLiteral("btnRefresh"), QStringLiteral("Aktualisieren"));
    cbPool = new QComboBox;
    cbPool->setObjectName(QStringLiteral("cbPool"));
    cbPool->addItems({QStringLiteral("Pool A"), QStringLiteral("Pool B")});
    cbPool->hide();

    grdTabelle = neues_raster(QStringLiteral("grdTabelle"),
                              {QStringLiteral("Name, Vorname"), QStringLiteral("Verein"), QStringLiteral("Siege"),
                               QStringLiteral("Unterbew. (+)"), QStringLiteral("Unterbew. (-)"),
                               QStringLiteral("Platz"), QStringLiteral("Startnr.")});
    grdTabelle->setColumnHidden(spalte_stnr, true);
    grdTabelle->horizontalHeader()->setStretchLastSection(false);
    // The filter sees key presses before the table does, so place entry and row moves in
    // eventFilter take priority over the table's own key handling.
    grdTabelle->installEventFilter(this);

    pnlKaempfe = new QWidget;
    pnlKaempfe->setObjectName(QStringLiteral("pnlKaempfe"));
    lblName = new QLabel;
    lblName->setObjectName(QStringLiteral("lblName"));
    grdKaempfe = neues_raster(QStringLiteral("grdKaempfe"),
                              {QStringLiteral("Gegner"), QStringLiteral("Ergebnis"), QStringLiteral("Unterbew.")});
    grdKaempfe->horizontalHeader()->setStretchLastSection(false);
    auto* kopfzeile = new QHBoxLayout;
    kopfzeile->addWidget(new QLabel(QStringLiteral("Kämpfe von")));
    kopfzeile->addWidget(lblName, 1);
    kopfzeile->addWidget(new QLabel(QStringLiteral("gegen")));
    auto* kaempfe = new QVBoxLayout(pnlKaempfe);
    kaempfe->setContentsMargins(0, 0, 0, 0);
    kaempfe->addLayout(kopfzeile);
    kaempfe->addWidget(grdKaempfe);

    btnSave = neuer_knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnCancel = neuer_knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("&Beenden"));
    btnPlaetze = neuer_knopf(QStringLiteral("btnPlaetze"), QStringLiteral("&Plätze rechnen"));
    btnStich = neuer_knopf(QStringLiteral("btnStich"), QStringLiteral("&Stichkämpfe"));
    // the additional-lists window, prefilled with the tied participants
    btnStich->setEnabled(bool(m_k.fenster.stichkaempfe));
    // The button stays disabled when no opener is set, so this lambda never calls an empty
    // function. The preset is built from the rows in memory, so typed or computed places that are
    // not yet saved are part of it.
    connect(btnStich, &QPushButton::clicked, this, [this] {
        const Stichkampfvorgabe v = stichkampf_vorgabe(m_zeilen, m_kopf.pool);
        m_k.fenster.stichkaempfe(edtAKID->text(), edtGEWK->text(), v.stnr, v.down);
    });

    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Altersklasse")));
    oben->addWidget(edtAKID);
    oben->addWidget(new QLabel(QStringLiteral("Gewichtsklasse")));
    oben->addWidget(edtGEWK);
    oben->addWidget(edtLBEZ, 1);
    oben->addWidget(btnRefresh);
    oben->addWidget(cbPool);
    auto* unten = new QHBoxLayout;
    for (QPushButton* b : {btnSave, btnCancel, btnClose, btnPlaetze, btnStich})
        unten->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addWidget(grdTabelle, 3);
    layout->addWidget(pnlKaempfe, 2);
    layout->addLayout(unten);

    // Any edit hides the table at once, so rows of a previous class can never be saved under the
    // new one; Enter runs the full check with messages.
    for (QLineEdit* feld : {edtAKID, edtGEWK}) {
        connect(feld, &QLineEdit::textEdited, this, [this] { klasse_geaendert(); });
        bei_eingabetaste(feld, [this] { aktualisieren(true); });
    }
    // An empty result from the lookup leaves the typed text as it is; a chosen age class still
    // needs a weight class, so it only resets the table.
    bei_auswahl(edtAKID, [this] {
        if (!m_k.fenster.matchcode_altersklassen)
            return;
        const QString code = m_k.fenster.matchcode_altersklassen(edtAKID->text());
        if (!code.isEmpty()) {
            edtAKID->setText(code);
            klasse_geaendert();
        }
    });
    // A chosen weight class completes the selection, so it checks and reads at once, unlike the
    // age class.
    bei_auswahl(edtGEWK, [this] {
        if (!m_k.fenster.matchcode_gewichtsklassen)
            return;
        const QString code = m_k.fenster.matchcode_gewichtsklassen(rtrim(edtAKID->text()), edtGEWK->text());
        if (!code.isEmpty()) {
            edtGEWK->setText(code);
            aktualisieren(true);
        }
    });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { aktualisieren(true); });
    // Before the first successful read the pool change does nothing; the pool is then used at the
    // next read.
    connect(cbPool, &QComboBox::currentIndexChanged, this, [this] {
        if (m_gelesen)
            tabelle_lesen(true);
    });
    connect(grdTabelle, &QTableWidget::currentCellChanged, this, [this] { kaempfe_zeigen(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    // Cancel throws away typed or computed places by reading the stored rows again, with messages.
    connect(btnCancel, &QPushButton::clicked, this, [this] { tabelle_lesen(true); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPlaetze, &QPushButton::clicked, this, [this] { plaetze_rechnen(); });
    // Starts with the tables hidden and save, compute and cancel disabled until a class has been
    // read.
    klasse_geaendert();
}

void TfrmTabelle::setze_klasse(const QString& akid, const QString& gewk)
{
    edtAKID->setText(akid);
    edtGEWK->setText(gewk);
}

void TfrmTabelle::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // On each show while nothing has been read, a class preset by the opener is read without
    // messages; an empty age class leaves the dialog waiting for input.
    if (!m_gelesen && !rtrim(edtAKID->text()).isEmpty())
        aktualisieren(false);
    spalten_breiten();
}

void TfrmTabelle::resizeEvent(QResizeEvent* ereignis)
{
    QDialog::resizeEvent(ereignis);
    spalten_breiten();
}

void TfrmTabelle::spalten_breiten()
{
    // Widths are shares of the visible width. For a viewport of 800 px, achtel is 100: name and
    // club get 200 each, wins and both points 100 each, place 80, and the hidden start number
    // column is left as it is. The fights grid gives the opponent half and the result and points a
    // sixth each.
    const int achtel = grdTabelle->viewport()->width() / 8;
    const QList<int> tabelle{2 * achtel, 2 * achtel, achtel, achtel, achtel, achtel * 4 / 5};
    for (int i = 0; i < tabelle.size(); ++i)
        grdTabelle->setColumnWidth(i, tabelle[i]);
    const int sechstel = grdKaempfe->viewport()->width() / 6;
    const QList<int> kaempfe{3 * sechstel, sechstel, sechstel};
    for (int i = 0; i < kaempfe.size(); ++i)
        grdKaempfe->setColumnWidth(i, kaempfe[i]);
}

int TfrmTabelle::pool() const
{
    // speichern refuses to save a pool-2 class while this yields 0.
    return m_kopf.pool == 2 ? Tabellendienst::pool_nummer(cbPool->currentText()) : pooltabelle::ein_tisch;
}

void TfrmTabelle::klasse_geaendert()
{
    // m_zeilen and m_kopf are kept; only the flag, the visibility and the buttons say that they
    // are no longer valid.
    m_gelesen = false;
    grdTabelle->hide();
    pnlKaempfe->hide();
    for (QPushButton* b : {btnSave, btnPlaetze, btnCancel})
        b->setEnabled(false);
}

bool TfrmTabelle::auswahl_pruefen(bool melden)
{
    // A search with several hits asks the matchcode window again with '%' in front of the typed
    // text and searches with the code it returns. Only a single hit is accepted, and the field
    // then shows the stored code. The weight class is searched only within that age class.
    const int wknr = m_k.lw.wknr();
    Klassensuche ak = altersklasse_suchen(m_k.dm, wknr, rtrim(edtAKID->text()));
    if (ak.treffer == Klassentreffer::Mehrere && m_k.fenster.matchcode_altersklassen)
        ak = altersklasse_suchen(m_k.dm, wknr, m_k.fenster.matchcode_altersklassen(QLatin1Char('%') + rtrim(edtAKID->text())));
    if (ak.treffer != Klassentreffer::Eindeutig) {
        if (melden)
            meldung(31002);
        return false;
    }
    edtAKID->setText(ak.code);
    Klassensuche gk = gewichtsklasse_suchen(m_k.dm, wknr, ak.code, rtrim(edtGEWK->text()));
    if (gk.treffer == Klassentreffer::Mehrere && m_k.fenster.matchcode_gewichtsklassen)
        gk = gewichtsklasse_suchen(m_k.dm, wknr, ak.code,
                                   m_k.fenster.matchcode_gewichtsklassen(ak.code, QLatin1Char('%') + rtrim(edtGEWK->text())));
    if (gk.treffer != Klassentreffer::Eindeutig) {
        if (melden)
            meldung(31003);
        return false;
    }
    edtGEWK->setText(gk.code);

    // m_kopf, the long name and the pool combo are set before the message check, so they show this
    // class even when it is refused.
    const Tabellendienst::Auswahl a = m_dienst.auswahl(ak.code, gk.code);
    m_kopf = a.kopf;
    edtLBEZ->setText(a.kopf.lbez);
    cbPool->setVisible(a.kopf.gefunden && a.kopf.pool == 2);
    if (a.meldung != 0) {
        if (melden)
            meldung(a.meldung);
        return false;
    }
    return true;
}

void TfrmTabelle::aktualisieren(bool melden)
{
    // Resetting first means that a failed check leaves the tables hidden and the buttons disabled.
    klasse_geaendert();
    if (auswahl_pruefen(melden))
        tabelle_lesen(melden);
}

void TfrmTabelle::tabelle_lesen(bool melden)
{
    const QString akid = edtAKID->text();
    const QString gewk = edtGEWK->text();
    // The field texts are used unchecked here; every caller runs only after a successful check,
    // because m_gelesen and the buttons are cleared whenever a field is edited.
    m_zeilen = m_dienst.lesen(akid, gewk, pool());
    m_gelesen = true;
    tabelle_zeigen(0);
    grdTabelle->show();
    pnlKaempfe->show();
    // A nonzero completeness number is a message number. The table stays visible, but save,
    // compute and cancel stay disabled, so an incomplete class can be viewed but not changed.
    const int vollstaendig = m_dienst.vollstaendigkeit(akid, gewk);
    if (vollstaendig != 0 && melden)
        meldung(vollstaendig);
    for (QPushButton* b : {btnSave, btnPlaetze, btnCancel})
        b->setEnabled(vollstaendig == 0);
    kaempfe_zeigen();
}

// aktuell must be a valid row for the cursor to be set; -1 or an empty list leaves no current cell
// chosen here.
void TfrmTabelle::tabelle_zeigen(int aktuell)
{
    QList<QStringList> texte;
    for (const Tabellenzeile& z : m_zeilen)
        texte.append({z.name, z.verein, QString::number(z.siege), QString::number(z.plus), QString::number(z.minus),
                      z.platz, QString::number(z.stnr)});
    raster_fuellen(grdTabelle, texte, aktuell);
    if (aktuell >= 0 && aktuell < m_zeilen.size())
        grdTabelle->setCurrentCell(aktuell, spalte_platz);
    spalten_breiten();
}

void TfrmTabelle::kaempfe_zeigen()
{
    const int zeile = raster_zeile(grdTabelle);
    // With no valid current row, for example an empty table, the name and the fights are cleared.
    if (zeile < 0 || zeile >= m_zeilen.size()) {
        lblName->clear();
        raster_fuellen(grdKaempfe, {});
        return;
    }
    const Tabellenzeile& z = m_zeilen[zeile];
    lblName->setText(z.name);
    QList<QStringList> texte;
    // The fights are fetched again from the service on every row change, by the row's start number
    // and the header's tabk value.
    for (const Tabellenkampf& k : m_dienst.kaempfe(edtAKID->text(), edtGEWK->text(), z.stnr, m_kopf.tabk))
        texte.append({k.gegner, k.ergebnis, k.wertung});
    raster_fuellen(grdKaempfe, texte, -1);
    spalten_breiten();
}

void TfrmTabelle::plaetze_rechnen()
{
    // The second argument is true when the class is not split into pools. A failure shows message
    // 3011, but the rows are redrawn anyway as the computation left them; nothing is stored until
    // Speichern.
    if (!pooltabelle::plaetze_rechnen(m_zeilen, pool() == pooltabelle::ein_tisch))
        meldung(3011);
    tabelle_zeigen(0);
    kaempfe_zeigen();
}

void TfrmTabelle::speichern()
{
    if (m_kopf.pool == 2 && pool() == 0) {
        meldung(31050);
        return;
    }
    // A refused save keeps what was typed, so that it can be corrected;
    // "&Abbrechen" reads the table again.
    if (m_dienst.speichern(edtAKID->text(), edtGEWK->text(), m_zeilen, pool()))
        tabelle_lesen(false);
}

// A space clears the place; a digit or '.' is appended. For example "1" then "." gives "1.", and a
// space after that gives an empty place.
void TfrmTabelle::platz_tippen(const QString& zeichen)
{
    const int zeile = raster_zeile(grdTabelle);
    if (zeile < 0 || zeile >= m_zeilen.size())
        return;
    QString& platz = m_zeilen[zeile].platz;
    platz = zeichen == QLatin1String(" ") ? QString() : platz + zeichen;
    if (QTableWidgetItem* feld = grdTabelle->item(zeile, spalte_platz))
        feld->setText(platz);
}

void TfrmTabelle::zeile_wechseln(int schritt)
{
    const int anzahl = int(m_zeilen.size());
    if (anzahl == 0)
        return;
    // Moves wrap around. With 5 rows, +1 from row 4 gives (4+1+5)%5 = 0, and -1 from row 0 gives
    // (0-1+5)%5 = 4.
    const int zeile = (raster_zeile(grdTabelle) + schritt + anzahl) % anzahl;
    grdTabelle->setCurrentCell(zeile, spalte_platz);
}

bool TfrmTabelle::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == grdTabelle && ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Return, Enter and Right move down and Left moves up. These keys are consumed, so the
        // table's own navigation does not act on them; Up and Down pass through.
        switch (taste->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
            zeile_wechseln(1);
            return true;
        case Qt::Key_Left:
            zeile_wechseln(-1);
            return true;
        default:
            break;
        }
        const QString text = taste->text();
        // A single digit, '.' or space edits the place of the current row whichever column holds
        // the cursor; all other keys go to the normal handling.
        if (text.size() == 1 && (text[0].isDigit() || text == QLatin1String(".") || text == QLatin1String(" "))) {
            platz_tippen(text);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}
