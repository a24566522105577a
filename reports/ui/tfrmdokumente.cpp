/*
 * The certificate dialog: the constructor builds the fields and buttons and prefills them from the
 * program's stored certificate document and from the parent window's search fields. Both print
 * buttons run drucken, which first calls pruefen_auswahl with messages on. It then asks
 * urkunden_auswahl for the participants, confirms their count with the user and passes them to
 * urkunden_drucken as a preview or as a print. Choosing a document goes through get_DocUrkunde,
 * which stores the choice in m_k.lw.urkunde_dokument; the field then copies that value.
 */
#include "reports/ui/tfrmdokumente.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/feldereignisse.h"
#include "reports/ui/fensterteile.h"
#include "reports/ui/urkunden_drucken.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a named line edit with a length cap and a yellow background. It is used for the document,
// age class and weight class fields; the place field stays plain.
QLineEdit* gelbes_feld(QWidget* eltern, const char* name, int laenge)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(QString::fromLatin1(name));
    f->setMaxLength(laenge);
    f->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; }"));
    return f;
}

} // namespace

TfrmDokumente::TfrmDokumente(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmDokumente"));
    setWindowTitle(QStringLiteral("KORVALIS - Urkunden drucken"));
    // 32767 is Qt's own default cap, so a full file path is never cut short.
    edtFNAM = gelbes_feld(this, "edtFNAM", 32767);
    edtFNAM->setMinimumWidth(380);
    edtAKID = gelbes_feld(this, "edtAKID", 20);
    edtGEWK = gelbes_feld(this, "edtGEWK", 10);
    edtPLTZ = new QLineEdit(this);
    edtPLTZ->setObjectName(QStringLiteral("edtPLTZ"));
    edtPLTZ->setMaxLength(3);
    chkALLE = new QCheckBox(QStringLiteral("Urkunden für alle Starter drucken"), this);
    chkALLE->setObjectName(QStringLiteral("chkALLE"));

    auto* raster = new QGridLayout;
    const QList<QPair<QString, QWidget*>> zeilen = {{QStringLiteral("Dokument"), edtFNAM},
                                                    {QStringLiteral("Altersklasse"), edtAKID},
                                                    {QStringLiteral("Gewichtsklasse"), edtGEWK},
                                                    {QStringLiteral("bis Platz"), edtPLTZ}};
    for (int i = 0; i < zeilen.size(); ++i) {
        raster->addWidget(new QLabel(zeilen.at(i).first, this), i, 0);
        raster->addWidget(zeilen.at(i).second, i, 1);
    }
    raster->addWidget(chkALLE, int(zeilen.size()), 1);

    btnDrucken = fensterknopf(this, "btnDrucken", "&Drucken");
    btnVorschau = fensterknopf(this, "btnVorschau", "&Vorschau");
    btnBeenden = fensterknopf(this, "btnBeenden", "&Beenden");
    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(raster);
    aussen->addLayout(knopfleiste({btnDrucken, btnVorschau}, btnBeenden));

    // Only a confirmed choice changes the field: get_DocUrkunde returns true after it has stored
    // the new path in m_k.lw.urkunde_dokument, and the field shows that stored value.
    bei_auswahl(edtFNAM, [this] {
        if (get_DocUrkunde(m_k, this))
            edtFNAM->setText(m_k.lw.urkunde_dokument);
    });
    altersklassen_auswahl(m_k, edtAKID);
    bei_auswahl(edtGEWK, [this] {
        // The weight class picker in the context is optional; without one, this selection action
        // does nothing.
        if (!m_k.fenster.matchcode_gewichtsklassen)
            return;
        // The picker gets the trimmed age class typed so far and an empty second argument. An
        // empty result leaves the field as it was.
        const QString code = m_k.fenster.matchcode_gewichtsklassen(rtrim(edtAKID->text()), QString());
        if (!code.isEmpty())
            edtGEWK->setText(code);
    });
    connect(btnDrucken, &QPushButton::clicked, this, [this] { drucken(false); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { drucken(true); });
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    edtFNAM->setText(m_k.lw.urkunde_dokument);
    // Looks a field up by object name among the parent's children. With no parent or no such field
    // it gives an empty string, so the dialog opens with the parent's current search selection
    // when there is one.
    const auto suchfeld = [&](const char* name) {
        const QLineEdit* f = eltern ? eltern->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
        return f ? f->text() : QString();
    };
    edtAKID->setText(suchfeld("edtAuswAKID"));
    edtGEWK->setText(suchfeld("edtAuswGEWK"));
}

void TfrmDokumente::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    (edtFNAM->text().isEmpty() ? edtFNAM : edtAKID)->setFocus();
}

// Always returns false, so a check can end with return fehler(...).
bool TfrmDokumente::fehler(QLineEdit* feld, int nummer, bool melden)
{
    if (melden)
        meldung(nummer);
    feld->setFocus();
    return false;
}

// The weight class is trimmed first, so "* " still counts as every weight class. The checks then
// run in order: the document exists as a file (31019), the age class is non-empty and valid
// (31002), the weight class is "*" or valid (31003), and the place count is positive unless all
// participants are wanted (21004).
bool TfrmDokumente::pruefen_auswahl(bool melden)
{
    edtGEWK->setText(rtrim(edtGEWK->text()));
    if (!QFileInfo(edtFNAM->text()).isFile())
        return fehler(edtFNAM, 31019, melden);
    QString akid = rtrim(edtAKID->text());
    // A silent check passes a default-constructed picker instead of the window's, so no chooser is
    // handed on.
    const auto picker = melden ? m_k.fenster.matchcode_altersklassen : Altersklassenwahl();
    if (akid.isEmpty() || !pruefen_altersklasse(m_k.dm, m_k.lw.wknr(), akid, picker))
        return fehler(edtAKID, 31002, melden);
    // The age class goes back into the field after the check, so the field shows the code in
    // whatever form the check left it.
    edtAKID->setText(akid);
    if (edtGEWK->text() != QLatin1String("*")) {
        QString gewk = edtGEWK->text();
        const auto wahl = melden ? m_k.fenster.matchcode_gewichtsklassen : Gewichtsklassenwahl();
        if (gewk.isEmpty() || !pruefen_gewichtsklasse(m_k.dm, m_k.lw.wknr(), akid, gewk, wahl))
            return fehler(edtGEWK, 31003, melden);
        edtGEWK->setText(gewk);
    }
    // The place limit is checked only when certificates are not wanted for every participant.
    if (!chkALLE->isChecked() && ziffern_zahl(edtPLTZ->text()) <= 0)
        return fehler(edtPLTZ, 21004, melden);
    return true;
}

void TfrmDokumente::drucken(bool vorschau)
{
    if (!pruefen_auswahl(true))
        return;
    Urkundenauswahl auswahl;
    auswahl.altersklasse = edtAKID->text();
    auswahl.gewichtsklasse = edtGEWK->text();
    // The place limit is capped at 9999 before it is narrowed to int.
    auswahl.bis_platz = int(qMin<qint64>(ziffern_zahl(edtPLTZ->text()), 9999));
    auswahl.alle = chkALLE->isChecked();
    const auto teilnehmer = urkunden_auswahl(m_k.dm, m_k.lw.wknr(), auswahl);
    // nullopt means the query failed (19902); an empty list means nobody matches the selection
    // (9901).
    if (!teilnehmer) {
        meldung(19902);
        return;
    }
    if (teilnehmer->isEmpty()) {
        meldung(9901);
        return;
    }
    // The user confirms the count first, e.g. "12 Urkunden drucken"; declining prints nothing.
    if (!frage(QString::number(teilnehmer->size()) + QStringLiteral(" Urkunden drucken")))
        return;
    urkunden_drucken(m_k, this, edtFNAM->text(), *teilnehmer, vorschau);
}
