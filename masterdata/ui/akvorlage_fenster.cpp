/*
 * Dialog for a competition that has no age classes yet. It lists the standard age groups as
 * checkable entries and the other competitions in a combo box, and radio buttons select one of the
 * two sources or none. anlegen gathers the chosen value sets, hands them to altersklassen_anlegen
 * and reports what was created and what was rejected. altersklassen_anbieten shows the dialog only
 * when the current competition's classes could be read and there are none.
 */
#include "masterdata/ui/akvorlage_fenster.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/wettkampf_dienste.h"
#include "core/ui/dialogknoepfe.h"
#include "core/ui/modal.h"
#include "masterdata/altersklassen_vorlagen.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The year comes from the competition date taken as a number: 20240615 divided by 10000 gives
// 2024. Without a readable header, or with a number below 10000, the current calendar year is
// used.
int wettkampfjahr(Tdm& dm, int wknr)
{
    const auto kopf = lies_wettkampf(dm, wknr);
    const int datum = kopf ? datum_zahl(kopf->datum) : 0;
    return datum >= 10000 ? datum / 10000 : QDate::currentDate().year();
}

QString liste(const QStringList& namen)
{
    return namen.join(QStringLiteral(", "));
}

} // namespace

TfrmAKVorlage::TfrmAKVorlage(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , rbStandard(new QRadioButton(QStringLiteral("&Standard-Altersgruppen anlegen"), this))
    , rbKopie(new QRadioButton(QStringLiteral("Altersklassen eines anderen &Wettkampfs übernehmen"), this))
    , rbLeer(new QRadioButton(QStringLiteral("&Ohne Altersklassen beginnen"), this))
    , lstGruppen(new QListWidget(this))
    , cbWettkampf(new QComboBox(this))
{
    setObjectName(QStringLiteral("TfrmAKVorlage"));
    setWindowTitle(QStringLiteral("KORVALIS - Altersklassen für den neuen Wettkampf"));
    rbStandard->setObjectName(QStringLiteral("rbStandard"));
    rbKopie->setObjectName(QStringLiteral("rbKopie"));
    rbLeer->setObjectName(QStringLiteral("rbLeer"));
    lstGruppen->setObjectName(QStringLiteral("lstGruppen"));
    cbWettkampf->setObjectName(QStringLiteral("cbWettkampf"));

    const int jahr = wettkampfjahr(m_k.dm, m_k.lw.wknr());
    for (const Spaltenwerte& g : standard_altersklassen(jahr)) {
        // An open lower end ("0") is shown as "bis 2007"; otherwise the entry reads like "2014 -
        // 2016".
        const QString von = g.value(QStringLiteral("AKJGMI")) == QLatin1String("0")
                                ? QStringLiteral("bis ") : g.value(QStringLiteral("AKJGMI")) + QStringLiteral(" - ");
        auto* eintrag = new QListWidgetItem(g.value(QStringLiteral("AKAKID")) + QStringLiteral("  (Jahrgang ") + von
                                                + g.value(QStringLiteral("AKJGMA")) + QStringLiteral(", Tabelle ")
                                                + g.value(QStringLiteral("AKGEWT")) + QLatin1Char(')'),
                                            lstGruppen);
        // The identifier is stored with the entry so that anlegen can match the ticked entries
        // against freshly generated value sets.
        eintrag->setData(Qt::UserRole, g.value(QStringLiteral("AKAKID")));
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(Qt::Checked);
    }
    // The current competition is left out. If the list cannot be read, the combo box stays empty
    // and copying is disabled.
    if (const auto wettkaempfe = wettkampf_liste(m_k.dm)) {
        for (const WettkampfZeile& z : *wettkaempfe)
            if (z.nr != m_k.lw.wknr())
                cbWettkampf->addItem(zahl_datum(z.datum) + QStringLiteral("  ") + z.bez, z.nr);
    }
    rbKopie->setEnabled(cbWettkampf->count() > 0);
    rbStandard->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    auto* hinweis = new QLabel(QStringLiteral("Der neue Wettkampf hat noch keine Altersklassen. Die Regeln jeder "
                                              "Klasse lassen sich danach unter \"Altersklassen\" ändern."), this);
    hinweis->setWordWrap(true);
    layout->addWidget(hinweis);
    layout->addWidget(rbStandard);
    layout->addWidget(lstGruppen, 1);
    layout->addWidget(rbKopie);
    layout->addWidget(cbWettkampf);
    layout->addWidget(rbLeer);
    const Dialogknoepfe knoepfe = dialogknoepfe(this, layout, QStringLiteral("&Anlegen"), QStringLiteral("Abbrechen"));
    connect(knoepfe.ok, &QPushButton::clicked, this, &TfrmAKVorlage::anlegen);
    connect(knoepfe.abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Each change of choice signals both the button that was unchecked and the one that was
    // checked; auswahl_zeigen only reads the states, so it gives the same result either way.
    for (QRadioButton* rb : {rbStandard, rbKopie, rbLeer})
        connect(rb, &QRadioButton::toggled, this, &TfrmAKVorlage::auswahl_zeigen);
    // Called once here so that the list and the combo box start in the right enabled state.
    auswahl_zeigen();
    resize(560, 520);
}

void TfrmAKVorlage::auswahl_zeigen()
{
    lstGruppen->setEnabled(rbStandard->isChecked());
    cbWettkampf->setEnabled(rbKopie->isChecked());
}

void TfrmAKVorlage::anlegen()
{
    QList<Spaltenwerte> klassen;
    if (rbStandard->isChecked()) {
        QStringList gewaehlt;
        for (int i = 0; i < lstGruppen->count(); ++i)
            if (lstGruppen->item(i)->checkState() == Qt::Checked)
                gewaehlt << lstGruppen->item(i)->data(Qt::UserRole).toString();
        // The groups are generated again for the same year, so their identifiers match the ones
        // stored in the list entries.
        for (const Spaltenwerte& g : standard_altersklassen(wettkampfjahr(m_k.dm, m_k.lw.wknr())))
            if (gewaehlt.contains(g.value(QStringLiteral("AKAKID"))))
                klassen.append(g);
    } else if (rbKopie->isChecked()) {
        const auto quelle = altersklassen_von(m_k.dm, cbWettkampf->currentData().toInt());
        if (!quelle) {
            meldung(19902);
            return;
        }
        klassen = *quelle;
    }
    // The option "Ohne Altersklassen beginnen", nothing ticked or an empty source competition all
    // close the dialog as accepted without creating anything.
    if (klassen.isEmpty()) {
        accept();
        return;
    }
    const Klassenanlage ergebnis = altersklassen_anlegen(m_k.dm, m_k.lw.wknr(), klassen);
    // On a database failure the dialog stays open, so the user can try again or cancel.
    if (!ergebnis.ok) {
        meldung(19902);
        return;
    }
    // The count is shown even when it is 0, for example when every class was rejected.
    QString text = QString::number(ergebnis.angelegt.size()) + QStringLiteral(" Altersklassen angelegt");
    if (!ergebnis.angelegt.isEmpty())
        text += QStringLiteral(": ") + liste(ergebnis.angelegt);
    QStringList abgelehnt;
    for (const auto& [akid, nummer] : ergebnis.abgelehnt)
        abgelehnt << akid + QStringLiteral(" (") + meldungstext(nummer) + QStringLiteral(")");
    if (!abgelehnt.isEmpty())
        text += QStringLiteral("\n\nNicht übernommen: ") + liste(abgelehnt);
    // The message kind depends on whether any class was rejected.
    zeige_meldung(text, abgelehnt.isEmpty() ? QStringLiteral("H") : QStringLiteral("W"));
    accept();
}

void altersklassen_anbieten(Kontext& k, QWidget* eltern)
{
    // Nothing is shown when no competition is selected, when its classes cannot be read, or when
    // it already has classes.
    if (!k.lw.wettkampf_gewaehlt())
        return;
    const auto vorhanden = altersklassen_von(k.dm, k.lw.wknr());
    if (!vorhanden || !vorhanden->isEmpty())
        return;
    TfrmAKVorlage fenster(k, eltern);
    zeige_modal(fenster);
}
