// The club of the weigh-in: the club lookup with its choosers and the clubs
// window that enters a new club into the competition.

#include "weighin/ui/tfrmwaage.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/ui/modal.h"
#include "masterdata/ui/anbindung.h"
#include "masterdata/ui/vereine_fenster.h"
#include "weighin/vereinssuche.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

// The clubs window in call mode `modus`; the club chosen or saved, if any.
std::optional<Verein> vereinsfenster(Kontext& k, const QString& modus, const QString& filter, QWidget* eltern)
{
    k.lw.auswahl_key = modus;
    k.lw.auswahl_text.clear();
    TfrmVereine fenster(k, eltern);
    if (!filter.isEmpty()) {
        if (auto* suche = fenster.findChild<QLineEdit*>(QStringLiteral("edtAuswName"))) {
            suche->setText(filter);
            fenster.steuerung().daten_lesen();
        }
    }
    zeige_modal(fenster);
    const QString los = rtrim(k.lw.auswahl_text);
    if (los.isEmpty() || los == QLatin1String("0"))
        return std::nullopt;
    return Verein{los.toInt(), k.lw.auswahl_zus1, k.lw.auswahl_zus2};
}

// The association's club list; name and association when one was chosen.
bool vereinsliste(Kontext& k, const QString& filter, QString& name, QString& verband)
{
    vereinsliste_oeffnen(k, filter);
    name = k.lw.auswahl_zus1;
    verband = k.lw.auswahl_zus2;
    return !name.isEmpty();
}

} // namespace

void TfrmWaage::verein_waehlen()
{
    const auto verein = vereinsfenster(m_k, QStringLiteral("0"), QString(), this);
    if (!verein)
        return;
    edtLOS->setText(QString::number(verein->los));
    edtVERN->setText(verein->name);
    edtVERB->setText(verein->verband);
    panel_verbergen();
}

void TfrmWaage::vereinsliste_waehlen()
{
    QString name, verband;
    if (!vereinsliste(m_k, edtVERN->text(), name, verband))
        return;
    edtLOS->setText(QStringLiteral("0"));
    edtVERN->setText(name);
    edtVERB->setText(verband);
    panel_verbergen();
}

bool TfrmWaage::verein_pruefen()
{
    // a club taken from the start card or found before is known by its lot
    // number, which any change of the club field resets
    const auto bekannt = verein_zur_losnummer(m_k.dm, m_k.lw.wknr(), edtLOS->text());
    if (bekannt && bekannt->los != 0 && bekannt->name == edtVERN->text())
        return true;
    return finden_verein();
}

bool TfrmWaage::finden_verein()
{
    Vereinsdialoge dialoge;
    dialoge.vereine_auswahl = [this](const QString& filter, Verein& gewaehlt) {
        const auto verein = vereinsfenster(m_k, QStringLiteral("0"), filter, this);
        if (verein)
            gewaehlt = *verein;
        return verein.has_value();
    };
    dialoge.vereinsliste_auswahl = [this](const QString& filter, QString& name, QString& verband) {
        return vereinsliste(m_k, filter, name, verband);
    };
    dialoge.trotzdem_anlegen = [] { return frage(QStringLiteral("Verein nicht bekannt - trotzdem anlegen ?")); };
    dialoge.verein_anlegen = [this](const QString& name, const QString& verband, Verein& neu) {
        m_k.lw.auswahl_zus1 = name;
        m_k.lw.auswahl_zus2 = verband;
        const auto verein = vereinsfenster(m_k, QStringLiteral("W"), QString(), this);
        if (verein)
            neu = *verein;
        return verein.has_value();
    };
    const Vereinssuche e = ::finden_verein(m_k.dm, m_k.lw.wknr(), edtVERN->text(), edtVERB->text(), dialoge);
    if (!e.ok) {
        if (e.meldung != 0)
            meldung(e.meldung);
        edtVERN->setFocus();
        return false;
    }
    edtVERN->setText(e.verein.name);
    edtVERB->setText(e.verein.verband);
    edtLOS->setText(QString::number(e.verein.los));
    return true;
}
