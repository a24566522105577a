#pragma once
// "KORVALIS - Eingabe Los-Nummer": the draw number of one club typed by hand.

#include "lists/losen.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmLosenDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLosenDetail(QWidget* eltern = nullptr);

    // The club shown; the number field starts with its "Los (Sort.)" text.
    void setze_verein(const Losverein& verein);
    // The number typed, valid after the dialog was accepted ("&Speichern").
    int nummer() const { return m_nummer; }

    QLineEdit* edtLOS;
    QLineEdit* edtVERN;
    QLineEdit* edtVERB;
    QLineEdit* edtSORT;
    QPushButton* btnSave;
    QPushButton* btnCancel;

private:
    void speichern();

    int m_nummer = 0;
};
