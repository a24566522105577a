/*
 * Implements the age-class and weight-class pickers and their openers, which exchange data through
 * the context's selection fields. The opener puts the filter into auswahl_key, and for weight
 * classes the age class into auswahl_text. The dialog takes the filter out and clears auswahl_key
 * before it starts. Only acceptance writes the chosen key back, so the opener's return value stays
 * empty on cancel.
 */
#include "masterdata/ui/klassen_auswahl.h"

#include "core/ui/modal.h"
#include "masterdata/altersklassen.h"

#include <QApplication>

TfrmMatchcodeAK::TfrmMatchcodeAK(Kontext& k, QWidget* eltern)
    : Auswahldialog(k.dm, QStringLiteral("KORVALIS - Auswahl Altersklasse"), QStringLiteral("Auswahl"), eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmMatchcodeAK"));
    m_grid->spalten({{QStringLiteral("AKAKID"), QStringLiteral("Altersklasse")},
                     {QStringLiteral("AKGEWT"), QStringLiteral("Gewichtstabelle")},
                     {QStringLiteral("AKJGMI"), QStringLiteral("Ältester Jahrg.")},
                     {QStringLiteral("AKJGMA"), QStringLiteral("Jüngster Jahrg.")},
                     {QStringLiteral("AKTEXT"), QStringLiteral("Bemerkung")}});
    // The filter is taken and the key cleared before the query starts, so a cancelled dialog
    // returns an empty key instead of the filter it was given.
    const QString filter = m_k.lw.auswahl_key;
    m_k.lw.auswahl_key.clear();
    connect(this, &QDialog::accepted, this, [this] { m_k.lw.auswahl_key = ergebnis(QStringLiteral("AKAKID")); });
    starten(filter);
}

Sql TfrmMatchcodeAK::abfrage(const QString& filter)
{
    return altersklassen_auswahl(m_k.lw.wknr(), filter);
}

TfrmMatchcodeGew::TfrmMatchcodeGew(Kontext& k, QWidget* eltern)
    : Auswahldialog(k.dm, QStringLiteral("KORVALIS - Auswahl Gewichtsklasse <") + k.lw.auswahl_text + QLatin1Char('>'),
                    QStringLiteral("Auswahl"), eltern)
    , m_k(k)
    , m_akid(k.lw.auswahl_text)
{
    setObjectName(QStringLiteral("TfrmMatchcodeGew"));
    m_grid->spalten({{QStringLiteral("GKGEWK"), QStringLiteral("Gewichtsklasse")}});
    const QString filter = m_k.lw.auswahl_key;
    m_k.lw.auswahl_key.clear();
    connect(this, &QDialog::accepted, this, [this] { m_k.lw.auswahl_key = ergebnis(QStringLiteral("GKGEWK")); });
    starten(filter);
}

// Offers only the weight classes of the current competition that belong to the age class copied
// from auswahl_text at construction.
Sql TfrmMatchcodeGew::abfrage(const QString& filter)
{
    return gewichtsklassen_auswahl(m_k.lw.wknr(), m_akid, filter);
}

QString matchcode_altersklassen(Kontext& k, const QString& filter)
{
    // The filter is handed to the dialog through auswahl_key; after the modal run the same field
    // holds the chosen key, or nothing.
    k.lw.auswahl_key = filter;
    TfrmMatchcodeAK dialog(k, QApplication::activeWindow());
    zeige_modal(dialog);
    return k.lw.auswahl_key;
}

QString matchcode_gewichtsklassen(Kontext& k, const QString& akid, const QString& filter)
{
    k.lw.auswahl_key = filter;
    k.lw.auswahl_text = akid;
    TfrmMatchcodeGew dialog(k, QApplication::activeWindow());
    zeige_modal(dialog);
    return k.lw.auswahl_key;
}
