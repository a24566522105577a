/*
 * Provides the dialog for a competition's header data, used both to create a competition and to
 * change the current one. laden must run before showing: it fills the fields from lies_wettkampf,
 * or from neuer_wettkampf_kopf for a new one. speichern validates the fields with
 * pruefe_wettkampf_kopf, creates or changes the record, and puts the number and description into
 * the working values before accepting. wettkampf_bearbeiten drives the whole sequence modally.
 * After a new competition is accepted, it calls the hook that setze_wettkampfangebot stored in a
 * function-local static.
 */
#include "core/ui/tfrmwettkampf.h"

#include "core/meldungen.h"
#include "core/ui/feldbreiten.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmgetdate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a line edit with the given objectName and a maximum input length in characters.
QLineEdit* neues_feld(QWidget* eltern, const char* name, int laenge)
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(QString::fromLatin1(name));
    f->setMaxLength(laenge);
    return f;
}

} // namespace

TfrmWettkampf::TfrmWettkampf(Kontext kontext, bool neu, QWidget* eltern)
    : QDialog(eltern)
    , m_k(kontext)
    , m_neu(neu)
    , m_edtWKNR(neues_feld(this, "edtWKNR", 10))
    , m_edtBEZ(neues_feld(this, "edtBEZ", 60))
    , m_edtDATU(neues_feld(this, "edtDATU", 10))
    , m_edtORT(neues_feld(this, "edtORT", 60))
    , m_edtLTG(neues_feld(this, "edtLTG", 60))
    , m_edtSGLD(neues_feld(this, "edtSGLD", 12))
    , m_edtTEXT(neues_feld(this, "edtTEXT", 60))
{
    setObjectName(QStringLiteral("TfrmWettkampf"));
    setWindowTitle(neu ? QStringLiteral("KORVALIS - Wettkampf anlegen") : QStringLiteral("KORVALIS - Stammdaten Wettkampf"));
    // The number field is only set by code: "0" for a new competition until speichern gets its
    // number.
    m_edtWKNR->setReadOnly(true);
    m_edtWKNR->setFocusPolicy(Qt::NoFocus);
    m_edtWKNR->setFixedWidth(60);
    m_edtDATU->setFixedWidth(100);
    m_edtDATU->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; }"));
    m_edtSGLD->setFixedWidth(100);
    feldbreiten_setzen(m_k.dm, QStringLiteral("wettkampf"), {m_edtBEZ, m_edtORT, m_edtLTG, m_edtTEXT});

    auto* raster = new QGridLayout;
    // Builds one grid row: a label in column 0 and a field in column 1. With a second widget, both
    // share column 1 and the second, with stretch 1, takes the spare width.
    auto zeile = [&](int r, const QString& text, QWidget* a, QWidget* b = nullptr) {
        raster->addWidget(new QLabel(text, this), r, 0);
        if (b) {
            auto* paar = new QHBoxLayout;
            paar->addWidget(a);
            paar->addWidget(b, 1);
            raster->addLayout(paar, r, 1);
        } else {
            raster->addWidget(a, r, 1);
        }
    };
    zeile(0, QStringLiteral("Wettkampf, Bezeichnung"), m_edtWKNR, m_edtBEZ);
    zeile(1, QStringLiteral("Datum, Ort"), m_edtDATU, m_edtORT);
    zeile(2, QStringLiteral("Sportliche Leitung"), m_edtLTG);
    zeile(3, QStringLiteral("Startgeld (EUR je Teiln.)"), m_edtSGLD);
    // Keeps the fixed-width fee field at the left of its cell instead of centred.
    raster->setAlignment(m_edtSGLD, Qt::AlignLeft);
    zeile(4, QStringLiteral("Bemerkung"), m_edtTEXT);

    auto* speichern = new QPushButton(QStringLiteral("&Speichern"), this);
    speichern->setObjectName(QStringLiteral("btnSpeichern"));
    auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    for (QPushButton* b : {speichern, abbrechen}) {
        b->setAutoDefault(false);
        knoepfe->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(raster);
    layout->addLayout(knoepfe);
    resize(560, 240);

    connect(speichern, &QPushButton::clicked, this, &TfrmWettkampf::speichern);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in any field saves
    for (QLineEdit* f : {m_edtBEZ, m_edtDATU, m_edtORT, m_edtLTG, m_edtSGLD, m_edtTEXT})
        connect(f, &QLineEdit::returnPressed, this, &TfrmWettkampf::speichern);
    // The event filter gives the date field its date picker on F4 or a double click.
    m_edtDATU->installEventFilter(this);
}

bool TfrmWettkampf::laden()
{
    WettkampfKopf kopf;
    if (m_neu) {
        kopf = neuer_wettkampf_kopf();
        m_edtWKNR->setText(QStringLiteral("0"));
    } else {
        const auto gelesen = lies_wettkampf(m_k.dm, m_k.lw.wknr());
        // A competition that cannot be read returns false; wettkampf_bearbeiten then shows 9002
        // and never opens the dialog.
        if (!gelesen)
            return false;
        kopf = *gelesen;
        m_edtWKNR->setText(QString::number(m_k.lw.wknr()));
    }
    m_edtBEZ->setText(kopf.bez);
    m_edtDATU->setText(kopf.datum);
    m_edtORT->setText(kopf.ort);
    m_edtLTG->setText(kopf.leitung);
    m_edtSGLD->setText(kopf.startgeld);
    m_edtTEXT->setText(kopf.text);
    m_edtBEZ->setFocus();
    return true;
}

bool TfrmWettkampf::eventFilter(QObject* ziel, QEvent* ereignis)
{
    if (ziel == m_edtDATU) {
        // F4 or a double click opens the picker, and returning true consumes the event so the line
        // edit does not handle it as well.
        if ((ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F4)
            || ereignis->type() == QEvent::MouseButtonDblClick) {
            datum_waehlen();
            return true;
        }
    }
    return QDialog::eventFilter(ziel, ereignis);
}

void TfrmWettkampf::datum_waehlen()
{
    // Past dates are allowed here; an empty result leaves the field unchanged.
    const QString datum = getDate(m_k.lw, this, QStringLiteral("Wettkampf-Datum"), true);
    if (!datum.isEmpty())
        m_edtDATU->setText(datum);
}

QLineEdit* TfrmWettkampf::feld(KopfFeld f) const
{
    switch (f) {
    case KopfFeld::Bezeichnung: return m_edtBEZ;
    case KopfFeld::Datum: return m_edtDATU;
    case KopfFeld::Startgeld: return m_edtSGLD;
    case KopfFeld::Keins: break;
    }
    // Keins, and any value not listed, focuses the description.
    return m_edtBEZ;
}

void TfrmWettkampf::speichern()
{
    WettkampfKopf kopf{m_edtBEZ->text(), m_edtDATU->text(), m_edtORT->text(),
                       m_edtLTG->text(), m_edtSGLD->text(), m_edtTEXT->text()};
    const KopfPruefung pruefung = pruefe_wettkampf_kopf(kopf);
    // A non-zero message from the check is shown, the field it names gets focus and the dialog
    // stays open.
    if (pruefung.meldung != 0) {
        meldung(pruefung.meldung);
        feld(pruefung.feld)->setFocus();
        return;
    }
    m_edtDATU->setText(kopf.datum);

    if (m_neu) {
        const int nr = wettkampf_anlegen(m_k.dm, kopf, m_k.lw.akt_user);
        // A number of 0 or below counts as failure: 9002 is shown and the dialog stays open
        // without changing akt_wknr.
        if (nr <= 0) {
            meldung(9002);
            return;
        }
        m_edtWKNR->setText(QString::number(nr));
        m_k.lw.akt_wknr = QString::number(nr);
    } else if (!wettkampf_aendern(m_k.dm, m_k.lw.wknr(), kopf, m_k.lw.akt_user)) {
        meldung(9002);
        return;
    }
    // Both paths end here: the description and auswahl_key "OK" go into the working values and the
    // dialog is accepted.
    m_k.lw.akt_wkbez = kopf.bez;
    m_k.lw.auswahl_key = QStringLiteral("OK");
    accept();
}

namespace {

Wettkampfangebot& angebot()
{
    // The hook stays empty until setze_wettkampfangebot sets it and is tested before each call.
    static Wettkampfangebot a;
    return a;
}

} // namespace

bool wettkampf_bearbeiten(Kontext kontext, QWidget* eltern, bool neu)
{
    TfrmWettkampf fenster(kontext, neu, eltern);
    if (!fenster.laden()) {
        meldung(9002);
        return false;
    }
    // Cancelling returns false; only an accepted dialog counts as saved.
    if (zeige_modal(fenster) != QDialog::Accepted)
        return false;
    // A new competition starts with the age classes the user takes over.
    if (neu && angebot())
        angebot()(kontext, eltern);
    return true;
}

void setze_wettkampfangebot(const Wettkampfangebot& a)
{
    // Replaces the stored hook; passing an empty function turns the offer off.
    angebot() = a;
}
