/*
 * Reads a start number with its check digit. Each show clears the field and sets lw.auswahl_zahl
 * to 0. OK asks pruefe_startnummer about the text for the current competition: a nonzero message
 * number is shown and the dialog stays open with focus in the field, otherwise the number goes
 * into auswahl_zahl and the dialog accepts. reject also sets it to 0, so cancelling gives 0.
 */
#include "core/ui/tfrmeingabe_stnr.h"

#include "core/eingaben.h"
#include "core/meldungen.h"
#include "core/ui/dialogknoepfe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEingabe_STNR::TfrmEingabe_STNR(Kontext kontext, QWidget* eltern)
    : QDialog(eltern)
    , m_k(kontext)
    , m_edtSTNR(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TfrmEingabe_STNR"));
    m_edtSTNR->setObjectName(QStringLiteral("edtSTNR"));
    auto* beschriftung = new QLabel(QStringLiteral("Eingabe Start-Nr."), this);
    beschriftung->setObjectName(QStringLiteral("lblSTNR"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(beschriftung);
    layout->addWidget(m_edtSTNR);
    const Dialogknoepfe knoepfe = dialogknoepfe(this, layout, QStringLiteral("&OK"), QStringLiteral("&Abbrechen"));

    // Enter in the field is "&OK" (the default button), Escape is "&Abbrechen".
    connect(knoepfe.ok, &QPushButton::clicked, this, &TfrmEingabe_STNR::ok_klick);
    connect(knoepfe.abbrechen, &QPushButton::clicked, this, &TfrmEingabe_STNR::reject);
}

void TfrmEingabe_STNR::showEvent(QShowEvent* ereignis)
{
    setWindowTitle(QStringLiteral("KORVALIS"));
    m_edtSTNR->clear();
    m_k.lw.auswahl_zahl = 0;
    m_edtSTNR->setFocus();
    QDialog::showEvent(ereignis);
}

void TfrmEingabe_STNR::reject()
{
    m_k.lw.auswahl_zahl = 0;
    QDialog::reject();
}

void TfrmEingabe_STNR::ok_klick()
{
    // The check gets the competition from lw.wknr(), so a number can be accepted or refused
    // depending on which competition is loaded.
    const StartnummerPruefung p = pruefe_startnummer(m_k.dm, m_k.lw.wknr(), m_edtSTNR->text());
    if (p.meldung != 0) {
        meldung(p.meldung);
        m_edtSTNR->setFocus();
        return;
    }
    m_k.lw.auswahl_zahl = p.startnummer;
    accept();
}
