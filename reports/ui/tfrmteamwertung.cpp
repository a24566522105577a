/*
 * The team scoring dialog has a single age class field, where "*" means every age class. When the
 * field is left, altersklasse_pruefen runs. Both buttons call zeige_auswertung, which checks the
 * field again. It then reads the list head and the club count, runs the scoring for the age class
 * and builds the ranking report. Last, it shows the report as a preview or sends it to the
 * program's chosen printer.
 */
#include "reports/ui/tfrmteamwertung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/feldereignisse.h"
#include "reports/kopf.h"
#include "reports/teamwertung.h"
#include "reports/ui/fensterteile.h"
#include "reports/ui/formular.h"
#include "reports/ui/listenberichte.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTeamwertung::TfrmTeamwertung(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmTeamwertung"));
    setWindowTitle(QStringLiteral("KORVALIS - Aufruf Teamwertung"));

    auto* gruppe = new QGroupBox(QStringLiteral("Auswahl Altersklasse"), this);
    gruppe->setObjectName(QStringLiteral("grpAuswahl"));
    edtAKID = new QLineEdit(gruppe);
    edtAKID->setObjectName(QStringLiteral("edtAKID"));
    edtAKID->setMaxLength(20);
    auto* raster = new QGridLayout(gruppe);
    raster->addWidget(new QLabel(QStringLiteral("Altersklasse"), gruppe), 0, 0);
    raster->addWidget(edtAKID, 0, 1);
    raster->addWidget(new QLabel(QStringLiteral("* -->  Auswertung erfolgt über alle Altersklassen"), gruppe), 1, 0, 1, 2);

    btnVorschau = fensterknopf(this, "btnVorschau", "&Vorschau");
    btnDrucken = fensterknopf(this, "btnDrucken", "&Drucken");
    btnBeenden = fensterknopf(this, "btnBeenden", "&Beenden");
    auto* aussen = new QVBoxLayout(this);
    aussen->addWidget(gruppe);
    aussen->addLayout(knopfleiste({btnVorschau, btnDrucken}, btnBeenden));

    altersklassen_auswahl(m_k, edtAKID);
    // The same check that zeige_auswertung repeats also runs when the field is left; btnBeenden is
    // handed over together with it.
    bei_verlassen(edtAKID, [this] { return altersklasse_pruefen(); }, {btnBeenden});
    connect(btnVorschau, &QPushButton::clicked, this, [this] { zeige_auswertung(true); });
    connect(btnDrucken, &QPushButton::clicked, this, [this] { zeige_auswertung(false); });
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfrmTeamwertung::altersklasse_pruefen()
{
    // The text is trimmed and written back, so "* " is accepted as "*".
    QString akid = rtrim(edtAKID->text());
    edtAKID->setText(akid);
    if (akid == QLatin1String("*"))
        return true;
    // pruefen_altersklasse may change akid, so the field is set again with the result; an empty
    // entry is rejected without a lookup.
    if (!akid.isEmpty() && pruefen_altersklasse(m_k.dm, m_k.lw.wknr(), akid, m_k.fenster.matchcode_altersklassen)) {
        edtAKID->setText(akid);
        return true;
    }
    // Any rejected entry shows 31002 and returns focus to the field.
    meldung(31002);
    edtAKID->setFocus();
    return false;
}

void TfrmTeamwertung::zeige_auswertung(bool vorschau)
{
    if (!altersklasse_pruefen())
        return;
    const QString akid = edtAKID->text();
    const int wknr = m_k.lw.wknr();
    const auto kopf = lies_listenkopf(m_k.dm, wknr);
    const auto vereine = anzahl_vereine(m_k.dm, wknr);
    // The scoring runs only when both the list head and the club count were read. A failure at any
    // of the three steps gives the same message, 19902.
    const auto zeilen = kopf && vereine ? schreibe_auswertung(m_k.dm, wknr, akid, m_k.lw.akt_user)
                                        : std::optional<QList<Teamzeile>>();
    if (!zeilen) {
        meldung(19902);
        return;
    }
    // The report uses the head, the checked age class, the club count and the scored rows.
    const Druckauftrag auftrag = druckauftrag(teamwertung_bericht(*kopf, akid, *vereine, *zeilen));
    if (vorschau)
        auftrag_zeigen(auftrag, this, gewaehltes_druckziel(m_k.lw));
    else
        auftrag_drucken(auftrag, gewaehltes_druckziel(m_k.lw), this);
}
