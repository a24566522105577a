/*
 * Implements the shared input dialog. setze stores a mode and label; every show clears the entry,
 * resets lw.eingabe_ok and uses password echo for mode 'P'. OK trims trailing blanks and checks
 * the text by mode with eingabe_gueltig. Only a valid entry sets eingabe_ok and accepts, so a
 * cancel leaves it false. getAnzahl and passwort_abfragen show the dialog modally and read the
 * result through lw.eingabe_ok and text().
 */
#include "core/ui/tfrmeingabe.h"

#include "core/eingaben.h"
#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/dialogknoepfe.h"
#include "core/ui/modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEingabe::TfrmEingabe(Laufzeitwerte& lw, QWidget* eltern)
    : QDialog(eltern)
    , m_lw(lw)
    , m_lblText(new QLabel(this))
    , m_edtFeld(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TfrmEingabe"));
    m_lblText->setObjectName(QStringLiteral("lblText"));
    m_edtFeld->setObjectName(QStringLiteral("edtFeld"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblText);
    layout->addWidget(m_edtFeld);
    const Dialogknoepfe knoepfe = dialogknoepfe(this, layout, QStringLiteral("OK"), QStringLiteral("Abbrechen"));

    connect(knoepfe.ok, &QPushButton::clicked, this, &TfrmEingabe::ok_klick);
    connect(knoepfe.abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEingabe::setze(QChar modus, const QString& beschriftung)
{
    m_modus = modus;
    m_lblText->setText(beschriftung);
}

QString TfrmEingabe::text() const
{
    return m_edtFeld->text();
}

void TfrmEingabe::leeren()
{
    m_edtFeld->clear();
}

void TfrmEingabe::showEvent(QShowEvent* ereignis)
{
    setWindowTitle(QStringLiteral("KORVALIS"));
    m_edtFeld->clear();
    // Reset on every show, so cancelling or closing the window reports no valid entry even after
    // an earlier success.
    m_lw.eingabe_ok = false;
    m_edtFeld->setEchoMode(m_modus == QLatin1Char('P') ? QLineEdit::Password : QLineEdit::Normal);
    m_edtFeld->setFocus();
    QDialog::showEvent(ereignis);
}

void TfrmEingabe::ok_klick()
{
    // Trailing blanks are dropped before the check, for example "12  " becomes "12". The trimmed
    // text is written back so text() returns it.
    const QString eingabe = rtrim(m_edtFeld->text());
    if (!eingabe_gueltig(m_modus, eingabe)) {
        meldung(21005);
        m_edtFeld->setFocus();
        return;
    }
    m_edtFeld->setText(eingabe);
    m_lw.eingabe_ok = true;
    accept();
}

int getAnzahl(TfrmEingabe& eingabe, Laufzeitwerte& lw)
{
    eingabe.setze(QLatin1Char('N'), QStringLiteral("Anzahl:"));
    zeige_modal(eingabe);
    return anzahl_aus_eingabe(lw.eingabe_ok, eingabe.text());
}

bool passwort_abfragen(TfrmEingabe& eingabe, Laufzeitwerte& lw)
{
    eingabe.setze(QLatin1Char('P'), QStringLiteral("Passwort:"));
    zeige_modal(eingabe);
    // The flag is read first; the entry is then emptied so the password does not stay in the
    // widget for the next use of the shared dialog.
    const bool ok = lw.eingabe_ok;
    eingabe.leeren();
    return ok;
}
