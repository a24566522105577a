/*
 * Dialog for the draw number of one club. setze_verein fills the read-only fields and puts the
 * club's sort text into edtSORT, selected and focused, so typing replaces it. Save and Enter in
 * edtSORT both run speichern, which closes the dialog only for a valid integer. The caller calls
 * setze_verein before showing the dialog and reads nummer() only after Accepted.
 */
#include "lists/ui/tfrmlosendetail.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldereignisse.h"
#include "lists/ui/bausteine.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLosenDetail::TfrmLosenDetail(QWidget* eltern)
    : QDialog(eltern)
{
    setObjectName(QStringLiteral("TfrmLosenDetail"));
    setWindowTitle(QStringLiteral("KORVALIS - Eingabe Los-Nummer"));
    edtLOS = lesefeld(QStringLiteral("edtLOS"));
    edtVERN = lesefeld(QStringLiteral("edtVERN"));
    edtVERB = lesefeld(QStringLiteral("edtVERB"));
    edtSORT = neues_feld(QStringLiteral("edtSORT"));
    btnSave = neuer_knopf(QStringLiteral("btnSave"), QStringLiteral("&Speichern"));
    btnCancel = neuer_knopf(QStringLiteral("btnCancel"), QStringLiteral("&Abbrechen"));

    auto* verein = new QHBoxLayout;
    verein->addWidget(edtVERN, 3);
    verein->addWidget(edtVERB, 2);
    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Los-Nr. (Verein)"), edtLOS);
    formular->addRow(QStringLiteral("Verein, Verband"), verein);
    formular->addRow(QStringLiteral("Los-Nr. (Sorti.)"), edtSORT);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnSave);
    knoepfe->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(formular);
    layout->addLayout(knoepfe);

    connect(btnSave, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    bei_eingabetaste(edtSORT, [this] { speichern(); });
}

void TfrmLosenDetail::setze_verein(const Losverein& verein)
{
    edtLOS->setText(QString::number(verein.los));
    edtVERN->setText(verein.name);
    edtVERB->setText(verein.verband);
    edtSORT->setText(verein.sort_text());
    edtSORT->selectAll();
    edtSORT->setFocus();
}

void TfrmLosenDetail::speichern()
{
    bool ok = false;
    // Blanks around the number are removed, so "12 " gives 12. An empty field or "1a" makes toInt
    // fail, which shows 21004 and leaves the dialog open with focus on the field.
    const int zahl = rtrim(edtSORT->text()).trimmed().toInt(&ok);
    if (!ok) {
        meldung(21004);
        edtSORT->setFocus();
        return;
    }
    // m_nummer is set only right before accept, so an Accepted result always comes with a parsed
    // number.
    m_nummer = zahl;
    accept();
}
