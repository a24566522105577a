/*
 * A modal dialog for moving participants out of weight classes that the age class no longer
 * offers. liste_fuellen loads the invalid classes and closes the dialog with accept as soon as
 * none are left. Picking a class shows its starter count, and the change button is enabled only
 * when that count is above zero. The button validates the target class in edtNEU, moves the
 * starters and refills the list. ungueltige_klassen_korrigieren creates the dialog only when there
 * is something to correct.
 */
#include "masterdata/ui/testgew_fenster.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/modal.h"
#include "masterdata/ui/klassen_auswahl.h"
#include "masterdata/ungueltige_klassen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTestGew::TfrmTestGew(Kontext& k, const QString& akid, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_akid(akid)
    , edtAKID(new QLineEdit(akid, this))
    , lstGEWK(new QListWidget(this))
    , edtGEWK(new QLineEdit(this))
    , edtANZA(new QLineEdit(this))
    , edtNEU(new QLineEdit(this))
    , btnAendern(new QPushButton(QStringLiteral("Gewichtsklasse ändern"), this))
    , btnClose(new QPushButton(QStringLiteral("&Beenden"), this))
{
    setObjectName(QStringLiteral("TfrmTestGew"));
    setWindowTitle(QStringLiteral("KORVALIS - Ungültige Gewichtsklassen ändern"));
    edtAKID->setObjectName(QStringLiteral("edtAKID"));
    lstGEWK->setObjectName(QStringLiteral("lstGEWK"));
    edtGEWK->setObjectName(QStringLiteral("edtGEWK"));
    edtANZA->setObjectName(QStringLiteral("edtANZA"));
    edtNEU->setObjectName(QStringLiteral("edtNEU"));
    btnAendern->setObjectName(QStringLiteral("btnAendern"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // The age class, the chosen invalid class and its count are display only; the target class is
    // the one field the user types into.
    for (QLineEdit* nur_lesen : {edtAKID, edtGEWK, edtANZA})
        nur_lesen->setReadOnly(true);
    edtNEU->setStyleSheet(QStringLiteral("background-color: yellow"));
    btnAendern->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    btnAendern->setEnabled(false);

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Altersklasse"), edtAKID);
    felder->addRow(QStringLiteral("ungültige Klassen"), lstGEWK);
    felder->addRow(QStringLiteral("in Gewichtsklasse"), edtGEWK);
    felder->addRow(QStringLiteral("Anzahl Starter"), edtANZA);
    felder->addRow(QStringLiteral("eintragen in Klasse:"), edtNEU);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(btnAendern);
    leiste->addStretch(1);
    leiste->addWidget(btnClose);
    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(felder);
    aussen->addLayout(leiste);

    connect(lstGEWK, &QListWidget::currentTextChanged, this, &TfrmTestGew::klasse_gewaehlt);
    connect(btnAendern, &QPushButton::clicked, this, &TfrmTestGew::aendern);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The selection event of the target field opens the weight-class picker without a filter; a
    // cancelled pick leaves the field as it was.
    bei_auswahl(edtNEU, [this] {
        const QString gewaehlt = matchcode_gewichtsklassen(m_k, m_akid, QString());
        if (!gewaehlt.isEmpty())
            edtNEU->setText(gewaehlt);
    });
    // Leaving the target field accepts an empty entry and otherwise resolves the text through
    // neue_klasse_pruefen.
    bei_verlassen(edtNEU, [this] { return rtrim(edtNEU->text()).isEmpty() || neue_klasse_pruefen(); }, {btnClose});
    liste_fuellen();
}

void TfrmTestGew::liste_fuellen()
{
    const QStringList klassen = ungueltige_gewichtsklassen(m_k.dm, m_k.lw.wknr(), m_akid);
    lstGEWK->clear();
    lstGEWK->addItems(klassen);
    edtGEWK->clear();
    edtANZA->clear();
    btnAendern->setEnabled(false);
    // When no invalid class is left, the dialog closes itself; after the last successful change in
    // aendern this ends the correction.
    if (klassen.isEmpty())
        accept();
}

void TfrmTestGew::klasse_gewaehlt()
{
    // When no item is current, for example after the list was cleared, the null text skips the
    // count query, shows 0 and disables the button.
    const QString alt = lstGEWK->currentItem() ? lstGEWK->currentItem()->text() : QString();
    const int anzahl = alt.isNull() ? 0 : starter_in_gewichtsklasse(m_k.dm, m_k.lw.wknr(), m_akid, alt);
    edtGEWK->setText(alt);
    edtANZA->setText(QString::number(anzahl));
    btnAendern->setEnabled(anzahl > 0);
}

bool TfrmTestGew::neue_klasse_pruefen()
{
    const QString text = rtrim(edtNEU->text());
    // A single match is taken directly. Several matches open the picker with "%" in front of the
    // text, so "66" opens it with "%66". No match, a cancelled pick or an empty text shows a
    // message and keeps the focus in the field.
    const QStringList passend = gewichtsklassen_passend(m_k.dm, m_k.lw.wknr(), m_akid, text);
    QString gefunden = passend.size() == 1 ? passend.first() : QString();
    if (passend.size() > 1)
        gefunden = matchcode_gewichtsklassen(m_k, m_akid, QLatin1Char('%') + text);
    if (gefunden.isEmpty() || text.isEmpty()) {
        meldung(31003);
        edtNEU->setFocus();
        return false;
    }
    edtNEU->setText(gefunden);
    return true;
}

void TfrmTestGew::aendern()
{
    if (!neue_klasse_pruefen())
        return;
    const QString alt = edtGEWK->text();
    const int wknr = m_k.lw.wknr();
    // The count is read again instead of being taken from edtANZA, and nothing is changed when no
    // starter is left in the old class.
    const int anzahl = starter_in_gewichtsklasse(m_k.dm, wknr, m_akid, alt);
    if (anzahl == 0) {
        meldung(9901);
        return;
    }
    // On success the number of changed records is shown. In either case the list is rebuilt, so a
    // corrected class drops out of it.
    const auto geaendert = gewichtsklasse_umsetzen(m_k.dm, wknr, m_akid, alt, edtNEU->text());
    if (geaendert)
        zeige_meldung(QString::number(*geaendert) + QStringLiteral(" Datensätze geändert"), QStringLiteral("H"));
    else
        meldung(19902);
    liste_fuellen();
}

void ungueltige_klassen_korrigieren(Kontext& k, const QString& akid, QWidget* eltern)
{
    if (ungueltige_gewichtsklassen(k.dm, k.lw.wknr(), akid).isEmpty())
        return;
    TfrmTestGew fenster(k, akid, eltern);
    zeige_modal(fenster);
}
