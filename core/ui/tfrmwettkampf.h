#pragma once
// The competition header: name, date, place, person in charge, entry fee and
// remark; creates a new competition or edits the current one.

#include "core/kontext.h"
#include "core/wettkampf_dienste.h"

#include <QDialog>

#include <functional>

class QLineEdit;

class TfrmWettkampf : public QDialog {
    Q_OBJECT
public:
    // neu: create mode; otherwise the current competition akt_wknr is edited.
    TfrmWettkampf(Kontext kontext, bool neu, QWidget* eltern = nullptr);

    // Fills the fields; false when the competition could not be read.
    bool laden();

protected:
    bool eventFilter(QObject* ziel, QEvent* ereignis) override;

private:
    void speichern();
    void datum_waehlen();
    QLineEdit* feld(KopfFeld f) const;

    Kontext m_k;
    bool m_neu;
    QLineEdit* m_edtWKNR;
    QLineEdit* m_edtBEZ;
    QLineEdit* m_edtDATU;
    QLineEdit* m_edtORT;
    QLineEdit* m_edtLTG;
    QLineEdit* m_edtSGLD;
    QLineEdit* m_edtTEXT;
};

// Shows the header window (create or edit the current competition); true when
// it was saved. After creating, the new competition is current and the
// offer set below is made.
bool wettkampf_bearbeiten(Kontext kontext, QWidget* eltern, bool neu);

// What a competition just created is offered (its age classes); set by the
// program, none when empty.
using Wettkampfangebot = std::function<void(Kontext& kontext, QWidget* eltern)>;
void setze_wettkampfangebot(const Wettkampfangebot& angebot);
