/*
 * Loads one participant by start number through streichung_lesen and shows his class, name and
 * club read-only, next to an editable remark and a withdrawal status chosen from the
 * "Streichungen" table. lesen fills the fields and, when a participant was found, runs pruefen.
 * speichern runs pruefen again and writes through streichung_speichern only when it passes,
 * closing with accept on success. m_akid and m_gewk keep the class as it was read, so checking and
 * saving use the loaded class and not the text of the read-only fields. "&Abbrechen" reloads the
 * participant instead of closing; "Beenden" rejects.
 */
#include "weighin/ui/tfrmstreichung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldbreiten.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/fenstergroesse.h"
#include "core/ui/modal.h"
#include "lists/ui/bausteine.h"
#include "weighin/streichung.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

TfrmStreichung::TfrmStreichung(Kontext& k, int stnr, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_stnr(stnr)
{
    setObjectName(QStringLiteral("TfrmStreichung"));
    setWindowTitle(QStringLiteral("KORVALIS - Judoka aus Wettkampfliste streichen"));

    edtAKID = lesefeld(QStringLiteral("edtAKID"));
    edtGEWK = lesefeld(QStringLiteral("edtGEWK"));
    edtName = lesefeld(QStringLiteral("edtName"));
    edtVerein = lesefeld(QStringLiteral("edtVerein"));
    edtTEXT = neues_feld(QStringLiteral("edtTEXT"));
    feldbreiten_setzen(m_k.dm, QStringLiteral("starter"), {edtTEXT});
    edtSTAT = gelbes_feld(QStringLiteral("edtSTAT"));
    lblSTAT = new QLabel;
    lblSTAT->setObjectName(QStringLiteral("lblSTAT"));
    btnSave = neuer_knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnCancel = neuer_knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("Beenden"));

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Altersklasse"), edtAKID);
    formular->addRow(QStringLiteral("Gewichtsklasse"), edtGEWK);
    formular->addRow(QStringLiteral("Name, Vorname"), edtName);
    formular->addRow(QStringLiteral("Verein, Verband"), edtVerein);
    formular->addRow(QStringLiteral("Bemerkung"), edtTEXT);
    auto* status = new QHBoxLayout;
    status->addWidget(edtSTAT);
    status->addWidget(lblSTAT, 1);
    formular->addRow(QStringLiteral("Status"), status);
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {btnSave, btnCancel, btnClose})
        knoepfe->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addLayout(knoepfe);
    // name and club read in full ("Name, Vorname" of 30 + 20 characters)
    for (QLineEdit* feld : {edtName, edtVerein})
        feld->setMinimumWidth(feld->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 32);
    passende_groesse(this);

    // An empty matchcode key leaves the status field as it was. The label changes only when the
    // table row is found; otherwise it keeps its earlier text.
    bei_auswahl(edtSTAT, [this] {
        const QString key = m_k.dm.get_matchcode(QStringLiteral("Streichungen"));
        if (key.isEmpty())
            return;
        edtSTAT->setText(key);
        if (m_k.dm.get_tabsatz(QStringLiteral("Streichungen"), key))
            lblSTAT->setText(m_k.dm.tab_bez);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { lesen(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    lesen();
}

void TfrmStreichung::lesen()
{
    const auto starter = streichung_lesen(m_k.dm, m_stnr);
    // When nothing was read, a default StreichungStarter blanks every field, and the status shows
    // "0" instead of the default's status.
    const StreichungStarter s = starter.value_or(StreichungStarter());
    m_akid = s.akid;
    m_gewk = s.gewk;
    edtAKID->setText(s.akid);
    edtGEWK->setText(s.gewk);
    // An empty name gives an empty field rather than a lone ", "; the club line works the same
    // way.
    edtName->setText(s.name.isEmpty() ? QString() : rtrim(s.name) + QStringLiteral(", ") + s.vorname);
    edtVerein->setText(s.verein.isEmpty() ? QString() : rtrim(s.verein) + QStringLiteral(", ") + s.verband);
    edtTEXT->setText(s.bemerkung);
    edtSTAT->setText(starter ? s.status : QStringLiteral("0"));
    lblSTAT->clear();
    // Whether a participant was found depends on the trimmed name, so a row whose name is all
    // blanks counts as not found. Both Speichern and Abbrechen are then disabled, and message 0 is
    // shown instead of a check.
    const bool gefunden = !rtrim(s.name).isEmpty();
    btnSave->setEnabled(gefunden);
    btnCancel->setEnabled(gefunden);
    if (!gefunden) {
        meldung(0);
        return;
    }
    pruefen();
}

bool TfrmStreichung::pruefen()
{
    const StreichungPruefung p = streichung_pruefen(m_k.dm, m_stnr, m_akid, m_gewk, edtSTAT->text());
    // When the status itself is not at fault, the check's status and its description replace the
    // field and the label, even if another check failed.
    if (!p.status_falsch) {
        edtSTAT->setText(p.status);
        lblSTAT->setText(p.bezeichnung);
    }
    if (p.ok())
        return true;
    meldung(p.meldung);
    // The focus moves to the status field only when the status is the fault.
    if (p.status_falsch)
        edtSTAT->setFocus();
    return false;
}

void TfrmStreichung::speichern()
{
    if (!pruefen())
        return;
    // The status saved is the one pruefen has just written back into the field.
    if (!streichung_speichern(m_k.dm, m_stnr, m_akid, m_gewk, edtSTAT->text(), edtTEXT->text())) {
        m_k.dm.fehler_melden(19902);
        return;
    }
    accept();
}

bool streichung_oeffnen(Kontext& k, const QString& stnr, QWidget* eltern)
{
    // Clamped to the int range before the cast below, so an over-long digit string becomes INT_MAX
    // instead of wrapping. Any value below 1, zero included, gives message 3013 and no window.
    const qint64 nummer = qMin<qint64>(ziffern_zahl(stnr), std::numeric_limits<int>::max());
    if (nummer < 1) {
        meldung(3013);
        return false;
    }
    TfrmStreichung fenster(k, int(nummer), eltern);
    zeige_modal(fenster);
    return true;
}
