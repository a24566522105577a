#pragma once
// The general input dialog: a number, a real number, a password or any text.
// One instance lives for the whole run; the caller sets mode and label.

#include "core/laufzeitwerte.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEingabe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEingabe(Laufzeitwerte& lw, QWidget* eltern = nullptr);

    // 'I' whole number, 'N' real number, 'P' console password, 'S' any text.
    void setze(QChar modus, const QString& beschriftung);
    QString text() const;
    // Empties the entry (after a password was read).
    void leeren();

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void ok_klick();

    Laufzeitwerte& m_lw;
    QChar m_modus = QLatin1Char('S');
    QLabel* m_lblText;
    QLineEdit* m_edtFeld;
};

// Number of blank forms (mode 'N', "Anzahl:"): 0 when cancelled; above 50
// shows 2005 and gives 0.
int getAnzahl(TfrmEingabe& eingabe, Laufzeitwerte& lw);
// Asks for the console password (mode 'P', "Passwort:"); the entry is emptied afterwards.
bool passwort_abfragen(TfrmEingabe& eingabe, Laufzeitwerte& lw);
