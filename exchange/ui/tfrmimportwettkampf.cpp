/*
 * Dialog that runs the competition import once, when it is first shown. It asks for a .kv4 file,
 * reads it as lines and calls ::import_wettkampf on the data module with a progress run. It then
 * shows the result message, and the protocol and the leave button stay available.
 */
#include "exchange/ui/tfrmimportwettkampf.h"

#include "core/meldungen.h"
#include "core/ui/dateiauswahl.h"
#include "exchange/textdatei.h"
#include "exchange/ui/austausch_fenster.h"
#include "exchange/wettkampf_transfer.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmImportWettkampf::TfrmImportWettkampf(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmImportWettkampf"));
    setWindowTitle(QStringLiteral("KORVALIS - Import Wettkampf"));
    resize(640, 480);
    auto* haupt = new QVBoxLayout(this);
    memProtokoll = protokollbox(this, haupt, QString());
    btnVerlassen = verlassen_knopf(this, haupt);
    connect(btnVerlassen, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmImportWettkampf::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // A later show event returns here, so the import never starts twice.
    if (m_gelaufen)
        return;
    m_gelaufen = true;
    import_wettkampf();
}

void TfrmImportWettkampf::import_wettkampf()
{
    // Merge mode needs an auswahl_key other than "0" and a chosen competition; otherwise a new
    // competition is imported.
    const bool mischen = m_k.lw.auswahl_key.trimmed() != QLatin1String("0") && m_k.lw.wettkampf_gewaehlt();
    const QString datei = datei_oeffnen(this, QStringLiteral("Import"), QString(),
                                        QStringLiteral("Korvalis (*.kv4);;alle Dateien (*)"));
    if (datei.isEmpty()) {
        // A cancelled file dialog ends with 303.
        meldung(303);
        return;
    }
    QString grund;
    const auto zeilen = lies_textdatei(datei, &grund);
    if (!zeilen) {
        memProtokoll->appendPlainText(grund);
        meldung(19905, grund);   // a file that mixes encodings names its line
        return;
    }
    Importergebnis e;
    {
        Fortschritt fortschritt(this, memProtokoll, QStringLiteral("Import läuft ..."));
        // The global function is named explicitly because the member has the same name.
        e = ::import_wettkampf(m_k.dm, m_k.lw, mischen, *zeilen, fortschritt.lauf());
    }
    meldung(e.meldung);
}
