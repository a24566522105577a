/*
 * A dialog in which the operator picks age class, weight class and fight number and then has the
 * board's service load and claim that fight. auswaehlen presets the fields, clears the last result
 * and shows the dialog modally. speichern validates through pruefen_eingabe and calls kampf_laden;
 * only a Geladen status stores the result and accepts. The two class fields also offer a lookup on
 * F4 or double-click, and they check themselves silently when they lose focus.
 */
#include "scoreboard/ui/tfrmanzeigeladen.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "core/ui/modal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TfrmAnzeigeLaden::TfrmAnzeigeLaden(Kontext& k, Anzeigedienst& dienst, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_dienst(dienst)
{
    setObjectName(QStringLiteral("TfrmAnzeigeLaden"));
    setWindowTitle(QStringLiteral("KORVALIS - Auswahl Kampf"));
    // Each field gets the dialog as its event filter; eventFilter acts only on the two class
    // fields.
    const auto feld = [this](const char* name, int laenge, bool gelb) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(laenge);
        if (gelb)
            e->setStyleSheet(QStringLiteral("background-color: #FFFF80;"));
        e->installEventFilter(this);
        return e;
    };
    edtAKID = feld("edtAKID", 20, true);
    edtGEWK = feld("edtGEWK", 10, true);
    edtLPOS = feld("edtLPOS", 5, false);
    btnSave = new QPushButton(QStringLiteral("&Speichern"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Altersklasse"), edtAKID);
    form->addRow(QStringLiteral("Gewichts-Klasse"), edtGEWK);
    form->addRow(QStringLiteral("Kampf-Nr."), edtLPOS);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnSave);
    knoepfe->addWidget(btnCancel);
    form->addRow(knoepfe);
    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Return saves from the weight class and fight number fields, but not from the age class
    // field.
    for (QLineEdit* e : {edtGEWK, edtLPOS})
        connect(e, &QLineEdit::returnPressed, this, [this] { speichern(); });
}

std::optional<Ladeergebnis> TfrmAnzeigeLaden::auswaehlen(const QString& akid, const QString& gewk, const Regeln& basis)
{
    m_basis = basis;
    m_ergebnis.reset();
    m_bestaetigt = false;
    edtAKID->setText(akid);
    edtGEWK->setText(gewk);
    // A number preset by setze_kampfnummer counts for this showing only; it falls back to 0 for
    // the next one.
    edtLPOS->setText(QString::number(m_vorgabe_lpos));
    m_vorgabe_lpos = 0;
    zeige_modal(*this);
    // Closing with Abbrechen or the window frame leaves m_bestaetigt false, so no result is
    // returned even if one was stored earlier.
    return m_bestaetigt ? m_ergebnis : std::nullopt;
}

bool TfrmAnzeigeLaden::pruefen_eingabe(bool melden)
{
    const auto fehler = [&](int nummer, QLineEdit* feld) {
        if (melden) {
            meldung(nummer);
            feld->setFocus();
        }
        return false;
    };
    QString akid = rtrim(edtAKID->text());
    // A hook in the window context decides when one is set. Otherwise exactly one matching klassen
    // row of this competition is required, so both zero and duplicate rows fail.
    const bool ak_ok = m_k.fenster.pruefen_altersklasse
                           ? m_k.fenster.pruefen_altersklasse(akid)
                           : m_k.dm.anzahl_Saetze(Sql("select AKAKID from klassen where AKWKNR = ? and AKAKID = ?",
                                                      {m_k.lw.wknr(), akid})) == 1;
    if (!ak_ok)
        return fehler(31002, edtAKID);
    // The trimmed value is written back, so speichern reads the text without trailing blanks.
    edtAKID->setText(akid);
    QString gewk = rtrim(edtGEWK->text());
    const bool gk_ok = m_k.fenster.pruefen_gewichtsklasse
                           ? m_k.fenster.pruefen_gewichtsklasse(akid, gewk)
                           : m_k.dm.anzahl_Saetze(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                                      "and GKGEWK = ?",
                                                      {m_k.lw.wknr(), akid, gewk})) == 1;
    if (!gk_ok)
        return fehler(31003, edtGEWK);
    edtGEWK->setText(gewk);
    // Fails with 3004 when the pair of classes has no fights at all in wk_liste.
    if (m_k.dm.anzahl_Saetze(Sql("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?",
                                 {m_k.lw.wknr(), akid, gewk}))
        < 1)
        return fehler(3004, edtGEWK);
    const QString nummer = rtrim(edtLPOS->text());
    // The number is checked last, so a bad number is reported only after both classes have passed.
    if (!ist_ganzzahl(nummer))
        return fehler(21004, edtLPOS);
    return true;
}

void TfrmAnzeigeLaden::speichern()
{
    if (!pruefen_eingabe(true))
        return;
    const QString akid = edtAKID->text(), gewk = edtGEWK->text();
    const int lpos = rtrim(edtLPOS->text()).toInt();
    Ladeergebnis e = m_dienst.kampf_laden(akid, gewk, lpos, m_basis);
    if (e.status == Ladestatus::FremdBelegt) {
        // A fight that another mat holds is taken over only when the operator says so.
        if (!frage(QStringLiteral("Kampf %1 wird auf Matte %2 geführt. Übernehmen?").arg(e.daten.lpos).arg(e.andere_matte)))
            return;
        // The second call sets the take-over flag; its status goes through the same checks below
        // as a first call.
        e = m_dienst.kampf_laden(akid, gewk, lpos, m_basis, true);
    }
    // Ungueltig sends focus back to the number field. Any other status except Geladen keeps the
    // dialog open and shows no message here.
    if (e.status == Ladestatus::Ungueltig) {
        edtLPOS->setFocus();
        return;
    }
    if (e.status != Ladestatus::Geladen)
        return;
    // Shows the number the service actually loaded, which can differ from the one that was typed.
    edtLPOS->setText(QString::number(e.daten.lpos));
    m_ergebnis = e;
    m_bestaetigt = true;
    accept();
}

void TfrmAnzeigeLaden::auswahl_klasse(QLineEdit* feld)
{
    QString wahl;
    // Only the hook that belongs to the field's own class is asked; an empty choice, or a missing
    // hook, leaves the text unchanged.
    if (feld == edtAKID && m_k.fenster.matchcode_altersklassen)
        wahl = m_k.fenster.matchcode_altersklassen(edtAKID->text());
    else if (feld == edtGEWK && m_k.fenster.matchcode_gewichtsklassen)
        wahl = m_k.fenster.matchcode_gewichtsklassen(edtAKID->text(), edtGEWK->text());
    if (!wahl.isEmpty())
        feld->setText(wahl);
}

bool TfrmAnzeigeLaden::eventFilter(QObject* o, QEvent* e)
{
    auto* feld = qobject_cast<QLineEdit*>(o);
    if (feld && (feld == edtAKID || feld == edtGEWK)) {
        if ((e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4)
            || e->type() == QEvent::MouseButtonDblClick) {
            auswahl_klasse(feld);
            // The event is consumed, so F4 and the double-click do nothing else in the field.
            return true;
        }
        // Skipped while focus moves to Abbrechen or while the dialog is hidden. Because melden is
        // false, a failure neither shows a message nor pulls focus back.
        if (e->type() == QEvent::FocusOut && !btnCancel->hasFocus() && isVisible())
            pruefen_eingabe(false);
    }
    return QDialog::eventFilter(o, e);
}
