/*
 * Structured variant of the universal import window. It adds a read-only field for the detected
 * file type below the header form. Its datei_lesen override identifies the import type from the
 * file's lines, using the types in the settings. The inherited grid is then filled by either the
 * INI or the XML reader.
 */
#include "exchange/ui/tfrmimport_meldungen_struktur.h"

#include "core/meldungen.h"
#include "exchange/struktur_import.h"
#include "exchange/textdatei.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmImport_Meldungen_struktur::TfrmImport_Meldungen_struktur(Kontext& k, QWidget* eltern)
    : TfrmImport_Meldungen_uni(k, QStringLiteral("KORVALIS - Import Meldungen (Strukturierte Dateien)"),
                               Meldeformat::Struktur, eltern)
{
    edtTyp = new QLineEdit(this);
    edtTyp->setObjectName(QStringLiteral("edtTyp"));
    edtTyp->setReadOnly(true);
    auto* zeile = new QFormLayout;
    zeile->addRow(QStringLiteral("Dateityp"), edtTyp);
    kopf_layout()->addLayout(zeile);
}

bool TfrmImport_Meldungen_struktur::datei_lesen(const QString& datei)
{
    // Cleared first, so a failed read never shows the type of the previous file.
    edtTyp->clear();
    const auto text = datei_text(datei);
    if (!text)
        return false;
    const QStringList& zeilen = text->zeilen;
    const auto typ = importtyp_erkennen(zeilen, importtypen_aus_einstellungen());
    if (!typ) {
        meldung(0);
        return false;
    }
    edtTyp->setText(typ->bez);
    QList<Meldezeile> grid;
    // Function names are compared case-insensitively; any function other than INI or XML gives
    // 31056 and leaves the grid untouched.
    if (typ->funktion.compare(QLatin1String("INI"), Qt::CaseInsensitive) == 0)
        grid = struktur_ini_lesen(zeilen, *typ, text->offenes_ende);
    else if (typ->funktion.compare(QLatin1String("XML"), Qt::CaseInsensitive) == 0)
        grid = struktur_xml_lesen(zeilen, *typ);
    else {
        meldung(31056);
        return false;
    }
    zeilen_zeigen(grid);
    protokoll(QString::number(grid.size()) + QStringLiteral(" Sätze importiert"));
    protokoll(QStringLiteral("Dateiname: ") + datei);
    meldung(102);
    return true;
}
