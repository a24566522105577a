/*
 * Implements the calendar date dialog. The calendar opens on m_heute. OK, or activating a day,
 * runs ok_klick: if datum_erlaubt refuses the date an error is shown and the dialog stays open,
 * otherwise datum_text of the date goes into lw.auswahl_datum and the dialog accepts. reject
 * empties auswahl_datum, and getDate empties it before showing as well, so closing without a valid
 * choice returns an empty string.
 */
#include "core/ui/tfrmgetdate.h"

#include "core/eingaben.h"
#include "core/meldungen.h"
#include "core/ui/dialogknoepfe.h"
#include "core/ui/modal.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGetDate::TfrmGetDate(Laufzeitwerte& lw, const QString& titel, bool vergangenheit_erlaubt, QWidget* eltern)
    : QDialog(eltern)
    , m_lw(lw)
    , m_vergangenheit_erlaubt(vergangenheit_erlaubt)
    , m_heute(QDate::currentDate())
    , m_calAuswahl(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("TfrmGetDate"));
    setWindowTitle(titel);
    m_calAuswahl->setObjectName(QStringLiteral("calAuswahl"));
    m_calAuswahl->setSelectedDate(m_heute);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_calAuswahl);
    const Dialogknoepfe knoepfe = dialogknoepfe(this, layout, QStringLiteral("&OK"), QStringLiteral("&Abbrechen"));
    // Set after the buttons are added, so the dialog's size is fixed to the calendar plus the
    // button row and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(knoepfe.ok, &QPushButton::clicked, this, &TfrmGetDate::ok_klick);
    // a double click (or Enter) on a day chooses it
    connect(m_calAuswahl, &QCalendarWidget::activated, this, &TfrmGetDate::ok_klick);
    connect(knoepfe.abbrechen, &QPushButton::clicked, this, &TfrmGetDate::reject);
}

void TfrmGetDate::setze_heute(const QDate& heute)
{
    // m_heute serves both as the selected day and as the limit for the past check, so a test date
    // moves both together.
    m_heute = heute;
    m_calAuswahl->setSelectedDate(heute);
}

void TfrmGetDate::ok_klick()
{
    const QDate gewaehlt = m_calAuswahl->selectedDate();
    if (!datum_erlaubt(gewaehlt, m_vergangenheit_erlaubt, m_heute)) {
        zeige_meldung(QStringLiteral("Ausgewähltes Datum liegt in der Vergangenheit"), QStringLiteral("F"));
        return;
    }
    m_lw.auswahl_datum = datum_text(gewaehlt);
    accept();
}

void TfrmGetDate::reject()
{
    m_lw.auswahl_datum.clear();
    QDialog::reject();
}

QString getDate(Laufzeitwerte& lw, QWidget* eltern, const QString& titel, bool vergangenheit_erlaubt)
{
    TfrmGetDate dialog(lw, titel, vergangenheit_erlaubt, eltern);
    lw.auswahl_datum.clear();
    zeige_modal(dialog);
    return lw.auswahl_datum;
}
