/*
 * Builds an extra fight list for one weight class, as tie-break fights for Zusatzart::Stichkampf
 * or as friendly fights otherwise. Choosing age and weight class reads the class's participants
 * into m_starter and grdStarter. The user copies them into m_liste, orders them, and for
 * tie-breaks can draw the order by lot. grdZusatz is redrawn from m_liste through zusatz_zeigen
 * after every change. erstellen writes the list through Zusatzlisten only once it is full, asks
 * before overwriting an existing list, and then prints it.
 */
#include "weighin/ui/tfrmzusatzlisteneinteilung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/modal.h"
#include "lists/ui/bausteine.h"
#include "lists/ui/klassenfelder.h"
#include "lists/ui/listenvorschau.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

TfrmZusatzlistenEinteilung::TfrmZusatzlistenEinteilung(Kontext& k, Zusatzart art, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    m_liste.art = art;
    const bool stich = art == Zusatzart::Stichkampf;
    setObjectName(QStringLiteral("TfrmZusatzlistenEinteilung"));
    setWindowTitle(stich ? QStringLiteral("KORVALIS - Stichkämpfe") : QStringLiteral("KORVALIS - Freundschaftskampf"));
    edtAKID = gelbes_feld(QStringLiteral("edtAKID"));
    edtGEWK = gelbes_feld(QStringLiteral("edtGEWK"));
    edtZusatz = neues_feld(QStringLiteral("edtZusatz"));
    // The list suffix takes at most two characters and starts as "1".
    edtZusatz->setMaxLength(2);
    edtZusatz->setText(QStringLiteral("1"));
    grdStarter = neues_raster(QStringLiteral("grdStarter"), {QStringLiteral("Name"), QStringLiteral("Vorname"),
                                                             QStringLiteral("Verein"), QStringLiteral("Verband"),
                                                             QStringLiteral("Starter")});
    grdZusatz = neues_raster(QStringLiteral("grdZusatz"),
                             {QStringLiteral("Pos."), QStringLiteral("Name"), QStringLiteral("Vorname")});
    btnHinzu = neuer_knopf(QStringLiteral("btnHinzu"), QStringLiteral("Judoka hinzufügen"));
    btnHoch = neuer_knopf(QStringLiteral("btnHoch"), QStringLiteral("Markierter Zeile eins nach oben"));
    btnRunter = neuer_knopf(QStringLiteral("btnRunter"), QStringLiteral("Markierter Zeile eins nach unten"));
    btnEntfernen = neuer_knopf(QStringLiteral("btnEntfernen"), QStringLiteral("Judoka aus Zusatzliste entfernen"));
    rbUp = new QRadioButton(QStringLiteral("Up"));
    rbUp->setObjectName(QStringLiteral("rbUp"));
    rbUp->setChecked(true);
    rbDown = new QRadioButton(QStringLiteral("Down"));
    rbDown->setObjectName(QStringLiteral("rbDown"));
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("&Beenden"));
    btnLosen = neuer_knopf(QStringLiteral("btnLosen"), QStringLiteral("Losen (autom.)"));
    btnErstellen = neuer_knopf(QStringLiteral("btnErstellen"), QStringLiteral("Liste erstellen"));

    auto* oben = new QFormLayout;
    oben->addRow(QStringLiteral("Altersklasse"), edtAKID);
    auto* links = new QVBoxLayout;
    auto* klasse = new QFormLayout;
    klasse->addRow(QStringLiteral("Gewichts-Klasse"), edtGEWK);
    links->addLayout(klasse);
    links->addWidget(grdStarter, 1);
    auto* mitte = new QVBoxLayout;
    mitte->addStretch();
    for (QPushButton* b : {btnHinzu, btnHoch, btnRunter, btnEntfernen})
        mitte->addWidget(b);
    mitte->addStretch();
    auto* rechts = new QVBoxLayout;
    auto* zusatz = new QFormLayout;
    zusatz->addRow(QStringLiteral("Listenzusatz"), edtZusatz);
    rechts->addLayout(zusatz);
    rechts->addWidget(grdZusatz, 1);
    auto* hinweis = new QLabel(QStringLiteral("Pos-Nr. 1 und 2 bestreiten den ersten Kampf"));
    hinweis->setObjectName(QStringLiteral("lblHinweis"));
    auto* artgruppe = new QGroupBox(QStringLiteral("Art der Stichkämpfe"));
    artgruppe->setObjectName(QStringLiteral("grpArt"));
    auto* arten = new QHBoxLayout(artgruppe);
    arten->addWidget(rbUp);
    arten->addWidget(rbDown);
    rechts->addWidget(hinweis);
    rechts->addWidget(artgruppe);
    // The note on the first fight, the Up/Down choice and the draw button appear only for
    // tie-break fights.
    hinweis->setVisible(stich);
    artgruppe->setVisible(stich);
    btnLosen->setVisible(stich);
    auto* inhalt = new QHBoxLayout;
    inhalt->addLayout(links, 3);
    inhalt->addLayout(mitte, 1);
    inhalt->addLayout(rechts, 2);
    auto* unten = new QHBoxLayout;
    unten->addWidget(btnClose);
    unten->addStretch();
    unten->addWidget(btnLosen);
    unten->addWidget(btnErstellen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(inhalt, 1);
    layout->addLayout(unten);
    resize(980, 520);
    // Draws the empty list with its blank slots before any participant is added.
    zusatz_zeigen(0);

    bei_auswahl(edtAKID, [this] { altersklasse_waehlen(m_k, edtAKID); });
    bei_auswahl(edtGEWK, [this] {
        // Participants are read only when a weight class was actually chosen.
        if (gewichtsklasse_waehlen(m_k, edtAKID->text(), edtGEWK))
            starter_lesen(edtGEWK->text());
    });
    // Leaving the class fields runs their checks, except when the focus goes to "Beenden".
    bei_verlassen(edtAKID, [this] { return altersklasse_pruefen(m_k, edtAKID, true); }, {btnClose});
    bei_verlassen(edtGEWK, [this] { return gewichtsklasse(); }, {btnClose});
    bei_eingabetaste(edtGEWK, [this] { gewichtsklasse(); });
    // every change of the class text shows that class's participants
    connect(edtGEWK, &QLineEdit::textChanged, this, [this](const QString& text) { starter_lesen(text); });
    connect(btnHinzu, &QPushButton::clicked, this, [this] { hinzufuegen(); });
    // The list is redrawn only when the move succeeded, with the selection following the moved
    // row: row 2 moved up leaves row 1 selected.
    connect(btnHoch, &QPushButton::clicked, this, [this] {
        const int i = raster_zeile(grdZusatz);
        if (zusatz_hoch(m_liste, i))
            zusatz_zeigen(i - 1);
    });
    connect(btnRunter, &QPushButton::clicked, this, [this] {
        const int i = raster_zeile(grdZusatz);
        if (zusatz_runter(m_liste, i))
            zusatz_zeigen(i + 1);
    });
    connect(btnEntfernen, &QPushButton::clicked, this, [this] {
        const int i = raster_zeile(grdZusatz);
        zusatz_entfernen(m_liste, i);
        // The selection stays at the removed index. With no row selected, i is -1 and the max
        // makes it 0.
        zusatz_zeigen(std::max(0, i));
    });
    connect(btnLosen, &QPushButton::clicked, this, [this] { losen(); });
    connect(btnErstellen, &QPushButton::clicked, this, [this] { erstellen(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmZusatzlistenEinteilung::vorbelegen(const QString& akid, const QString& gewk, const QList<int>& stnr, bool down)
{
    // The age class is set before the weight class, because setting edtGEWK fires textChanged and
    // starter_lesen reads with the age class already present.
    edtAKID->setText(rtrim(akid));
    edtGEWK->setText(rtrim(gewk));
    m_liste.starter.clear();
    for (int nr : stnr) {
        const Zusatzstarter s = zusatzstarter_lesen(m_k.dm, m_k.lw.wknr(), nr);
        // Start numbers for which zusatzstarter_lesen returns no participant are skipped without a
        // message, and the result of adding is ignored here.
        if (s.stnr > 0)
            zusatz_hinzufuegen(m_liste, s);
    }
    (down ? rbDown : rbUp)->setChecked(true);
    zusatz_zeigen(0);
}

void TfrmZusatzlistenEinteilung::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // Only the first show reads participants; later shows of the same window leave the grid
    // unchanged.
    if (m_geoeffnet)
        return;
    m_geoeffnet = true;
    if (!edtAKID->text().isEmpty() && !edtGEWK->text().isEmpty()
        && altersklasse_pruefen(m_k, edtAKID, false) && gewichtsklasse_pruefen(m_k, edtAKID->text(), edtGEWK, false))
        starter_lesen(edtGEWK->text());
}

bool TfrmZusatzlistenEinteilung::gewichtsklasse()
{
    // The result of the age class check is ignored; only the weight class check decides the return
    // value.
    altersklasse_pruefen(m_k, edtAKID, false);
    if (!gewichtsklasse_pruefen(m_k, edtAKID->text(), edtGEWK, true))
        return false;
    starter_lesen(edtGEWK->text());
    return true;
}

void TfrmZusatzlistenEinteilung::starter_lesen(const QString& gewk)
{
    // m_starter keeps the row order of grdStarter, so hinzufuegen can index it by the selected
    // row.
    m_starter = starter_der_klasse(m_k.dm, m_k.lw.wknr(), rtrim(edtAKID->text()), rtrim(gewk));
    QList<QStringList> zeilen;
    for (const Klassenstarter& s : std::as_const(m_starter))
        zeilen.append({s.name, s.vorname, s.verein, s.verband, QString::number(s.stnr)});
    raster_fuellen(grdStarter, zeilen);
}

void TfrmZusatzlistenEinteilung::zusatz_zeigen(int aktuell)
{
    QList<QStringList> zeilen;
    // The loop runs to the list size and leaves the slots beyond the participants blank. A size of
    // 4 with 3 participants gives three filled rows and one empty row.
    for (int p = 0; p < m_liste.groesse(); ++p) {
        if (p < m_liste.starter.size())
            zeilen.append({QString::number(p + 1), m_liste.starter.at(p).name, m_liste.starter.at(p).vorname});
        else
            zeilen.append({QString(), QString(), QString()});
    }
    raster_fuellen(grdZusatz, zeilen, aktuell);
}

void TfrmZusatzlistenEinteilung::hinzufuegen()
{
    const int i = raster_zeile(grdStarter);
    // A missing selection (-1) or a row beyond m_starter adds nothing.
    if (i < 0 || i >= m_starter.size())
        return;
    const Klassenstarter& k = m_starter.at(i);
    const int ergebnis = zusatz_hinzufuegen(m_liste, Zusatzstarter{rtrim(k.name), rtrim(k.vorname), k.stnr, 0});
    // A positive result is a message number. The selection then moves to the last entry, whether
    // or not the participant was added.
    if (ergebnis > 0)
        meldung(ergebnis);
    zusatz_zeigen(std::max(0, int(m_liste.starter.size()) - 1));
}

void TfrmZusatzlistenEinteilung::losen()
{
    // The draw uses the global random generator, and its result is always passed to meldung.
    meldung(zusatz_losen(m_liste, *QRandomGenerator::global()));
    zusatz_zeigen(0);
}

void TfrmZusatzlistenEinteilung::erstellen()
{
    // Message 31067 is shown while the list is not full, and nothing is written.
    if (!m_liste.voll()) {
        meldung(31067);
        return;
    }
    // The field values reach m_liste only here, just before it is written.
    m_liste.akid = rtrim(edtAKID->text());
    m_liste.gewk = rtrim(edtGEWK->text());
    m_liste.zusatz = edtZusatz->text();
    m_liste.down = rbDown->isChecked();
    Zusatzlisten dienst(m_k.dm, m_k.lw.wknr());
    if (dienst.vorhanden(m_liste) && !frage(QStringLiteral("Bestehende Liste überschreiben")))
        return;
    const int ergebnis = dienst.erstellen(m_liste);
    if (ergebnis > 0)
        meldung(ergebnis);
    // A positive result has already shown its message; a negative one stops without one. Only 0
    // goes on to printing.
    if (ergebnis != 0)
        return;
    if (m_liste.art == Zusatzart::Stichkampf)
        druck_stichkaempfe(m_k, m_liste.akid, m_liste.klasse(), this);
    else
        druck_zusatzkaempfe(m_k, m_liste.akid, m_liste.klasse(), this);
}

void zusatzlisten_oeffnen(Kontext& k, Zusatzart art, QWidget* eltern, const QString& akid, const QString& gewk,
                          const QList<int>& stnr, bool down)
{
    TfrmZusatzlistenEinteilung fenster(k, art, eltern);
    // Without an age class, gewk, stnr and down are ignored and the window opens empty.
    if (!akid.isEmpty())
        fenster.vorbelegen(akid, gewk, stnr, down);
    zeige_modal(fenster);
}
