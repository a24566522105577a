/*
 * The base of the picker dialogs: a subclass supplies the query through abfrage and opens it with
 * starten. suchen normalises the filter, reloads the grid only when asked to or when the filter
 * changed, and reports load failure or an empty result. uebernehmen stores the current row in
 * m_ergebnis and accepts; without a current row it does nothing.
 */
#include "core/ui/auswahldialog.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "core/ui/feldereignisse.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Auswahldialog::Auswahldialog(Tdm& dm, const QString& titel, const QString& filter_titel, QWidget* eltern)
    : QDialog(eltern)
    , m_dm(dm)
    , m_grid(new Sqlgrid(this))
    , m_filter(new QLineEdit(this))
    , btnOK(new QPushButton(QStringLiteral("&OK"), this))
    , btnCancel(new QPushButton(QStringLiteral("&Abbrechen"), this))
{
    setWindowTitle(titel);
    m_grid->setObjectName(QStringLiteral("grdAuswahl"));
    m_filter->setObjectName(QStringLiteral("edtAuswahl"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With no default button, Enter in the filter field reaches its own handler below instead of
    // pressing "&OK".
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* aussen = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    oben->addWidget(new QLabel(filter_titel, this));
    oben->addWidget(m_filter, 1);
    aussen->addLayout(oben);
    aussen->addWidget(m_grid, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(btnOK);
    unten->addWidget(btnCancel);
    aussen->addLayout(unten);
    resize(480, 360);

    bei_eingabetaste(m_filter, [this] { suchen(true); });
    // Leaving the field searches when the filter was changed.
    bei_verlassen(m_filter, [this] {
        suchen(false);
        return true;
    }, {btnCancel});
    connect(m_grid, &Sqlgrid::gewaehlt, this, &Auswahldialog::uebernehmen);
    connect(btnOK, &QPushButton::clicked, this, &Auswahldialog::uebernehmen);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

Auswahldialog::~Auswahldialog()
{
    m_grid->leeren();
}

void Auswahldialog::keine_zeilen()
{
    meldung(9901);
}

QString Auswahldialog::filter_normal(const QString& filter)
{
    return rtrim(gross(filter));
}

void Auswahldialog::starten(const QString& filter)
{
    m_filter->setText(filter_normal(filter));
    suchen(true);
}

void Auswahldialog::suchen(bool immer)
{
    const QString filter = filter_normal(m_filter->text());
    // The normalised text is written back, so the field shows what is searched: "ab  " becomes
    // "AB".
    m_filter->setText(filter);
    // m_gesucht is set before loading, so a load that fails is not repeated when the field is left
    // with the same text; Enter passes immer and always reloads.
    if (!immer && filter == m_gesucht)
        return;
    m_gesucht = filter;
    if (!m_grid->laden(m_dm, abfrage(filter)))
        meldung(19902);
    else if (m_grid->zeilen() == 0)
        keine_zeilen();
}

void Auswahldialog::uebernehmen()
{
    // Without a current row the dialog stays open and m_ergebnis keeps its previous value.
    if (m_grid->zeile() < 0)
        return;
    m_ergebnis = m_grid->satz();
    accept();
}
