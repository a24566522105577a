#pragma once
// The date dialog: a month calendar starting at today; the caller sets the
// caption and whether past dates are allowed. Result: auswahl_datum
// (dd.mm.yyyy), empty when cancelled.

#include "core/laufzeitwerte.h"

#include <QDate>
#include <QDialog>

class QCalendarWidget;

class TfrmGetDate : public QDialog {
    Q_OBJECT
public:
    TfrmGetDate(Laufzeitwerte& lw, const QString& titel, bool vergangenheit_erlaubt, QWidget* eltern = nullptr);

    // Today as the dialog sees it; tests set another day.
    void setze_heute(const QDate& heute);

protected:
    void reject() override;

private:
    void ok_klick();

    Laufzeitwerte& m_lw;
    bool m_vergangenheit_erlaubt;
    QDate m_heute;
    QCalendarWidget* m_calAuswahl;
};

// Opens the date dialog and returns auswahl_datum (empty = cancelled).
QString getDate(Laufzeitwerte& lw, QWidget* eltern, const QString& titel, bool vergangenheit_erlaubt);
