/*
 * Asks for the name of a new division class, prefilled from neuer_klassenname, and creates it with
 * the given participants through neue_klasse_anlegen when OK is pressed. The name is handed back
 * through ergebnis() only after a successful creation, so an empty result tells the caller that
 * nothing was created.
 */
#include "weighin/ui/tfrmeinteilungneu.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/dialogknoepfe.h"
#include "weighin/einteilung.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEinteilungNeu::TfrmEinteilungNeu(Kontext& k, const QString& akid, const QString& vorschlag,
                                     const QList<int>& stnrs, const QString& von, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_akid(akid)
    , m_stnrs(stnrs)
    , m_von(von)
    , edtAKID(new QLineEdit(akid, this))
    , edtGEWK(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TfrmEinteilungNeu"));
    setWindowTitle(QStringLiteral("KORVALIS - Neue Gewichtsklasse"));
    edtAKID->setObjectName(QStringLiteral("edtAKID"));
    edtAKID->setReadOnly(true);
    // NoFocus keeps the read-only age class out of the tab order, so typing starts in the class
    // name.
    edtAKID->setFocusPolicy(Qt::NoFocus);
    edtGEWK->setObjectName(QStringLiteral("edtGEWK"));
    edtGEWK->setMaxLength(10);   // GKGEWK
    edtGEWK->setText(neuer_klassenname(k.dm, k.lw.wknr(), akid, vorschlag, prefix_pool()));

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Altersklasse"), edtAKID);
    felder->addRow(QStringLiteral("Gewichtsklasse"), edtGEWK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    const Dialogknoepfe knoepfe = dialogknoepfe(this, layout, QStringLiteral("&OK"), QStringLiteral("&Abbrechen"));
    connect(knoepfe.ok, &QPushButton::clicked, this, &TfrmEinteilungNeu::anlegen);
    connect(knoepfe.abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    edtGEWK->setFocus();
    // Focus and a full selection let a typed or scanned name replace the proposal at once.
    edtGEWK->selectAll();
}

void TfrmEinteilungNeu::anlegen()
{
    const QString gewk = rtrim(edtGEWK->text());
    const int fehler = neue_klasse_anlegen(m_k.dm, m_k.lw.wknr(), m_akid, gewk, m_stnrs, m_von);
    if (fehler != 0) {
        // The dialog stays open with the name field focused, so the name can be corrected and OK
        // pressed again.
        meldung(fehler);
        edtGEWK->setFocus();
        return;
    }
    m_ergebnis = gewk;
    accept();
}
