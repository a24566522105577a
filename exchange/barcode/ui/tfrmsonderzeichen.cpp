/*
 * The table window for bc_convert. Satzfenster supplies the grid and the record control, and this
 * class adds the two fields, the query, the checks and the write and delete steps, which it hands
 * to the functions of barcode.h.
 */
#include "exchange/barcode/ui/tfrmsonderzeichen.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "exchange/barcode/barcode.h"

#include <QLineEdit>

TfrmSonderzeichen::TfrmSonderzeichen(Kontext& k, QWidget* eltern)
    : Satzfenster(k, QStringLiteral("KORVALIS - Umsetzung Sonderzeichen"), eltern)
{
    setObjectName(QStringLiteral("TfrmSonderzeichen"));
    m_grid->spalten({{QStringLiteral("CDORG"), QStringLiteral("Original-Zeichen")},
                     {QStringLiteral("CDBARC"), QStringLiteral("Ersatzzeichen im Barcode")}});
    edtORG = eingabe(QStringLiteral("edtORG"), 20);
    edtBARC = eingabe(QStringLiteral("edtBARC"), 1);
    edtORG->setFixedWidth(60);
    edtBARC->setFixedWidth(60);
    zeile(QStringLiteral("Original-Zeichen"), {edtORG});
    zeile(QStringLiteral("Ersatzzeichen im Barcode"), {edtBARC}, QStringLiteral("im Barcode: % und dieses Zeichen"));

    auto& s = steuerung();
    // CDORG is the record key; satz_loeschen takes the row to delete from it.
    s.feld(Satzfeld(QStringLiteral("CDORG"), edtORG).als_schluessel().pruefen(QStringLiteral("ORG")));
    s.feld(Satzfeld(QStringLiteral("CDBARC"), edtBARC).pruefen(QStringLiteral("BARC")));
    resize(520, 520);
    // Data is read only after both fields are registered with the control.
    s.daten_lesen();
}

Sql TfrmSonderzeichen::abfrage()
{
    return Sql("select * from bc_convert order by CDBARC");
}

bool TfrmSonderzeichen::check_zusammen(const QString& feld)
{
    // the scanner knows capitals only
    edtBARC->setText(gross(edtBARC->text()));
    const Sonderzeichen z{edtORG->text(), edtBARC->text()};
    if (feld == QLatin1String("ORG") && rtrim(z.org).isEmpty())
        return Satzsteuerung::fehler(edtORG, 21001);
    // Apart from an empty plain character, single-field checks pass. The table checks run only for
    // "*" and then focus the field that the result blames.
    if (feld != QLatin1String("*"))
        return true;
    const Sonderzeichenpruefung p = sonderzeichen_pruefen(dm(), z, steuerung().neu());
    return p.meldung == 0 || Satzsteuerung::fehler(p.original ? edtORG : edtBARC, p.meldung);
}

bool TfrmSonderzeichen::satz_schreiben(bool neu)
{
    if (!sonderzeichen_speichern(dm(), Sonderzeichen{edtORG->text(), edtBARC->text()}, neu)) {
        meldung(19902);
        return false;
    }
    return true;
}

bool TfrmSonderzeichen::satz_loeschen()
{
    if (!frage(QStringLiteral("Diesen Datensatz löschen ?")))
        return false;
    // The row is deleted by the CDORG of the current record, not by what the edit field holds now.
    if (!sonderzeichen_loeschen(dm(), steuerung().satz().value(QStringLiteral("CDORG")).toString())) {
        meldung(19902);
        return false;
    }
    return true;
}
