/*
 * Downloads the club list once the window first shows, with the dialog owning the Vereinsdownload
 * as a child. Received lines replace the upper text box, protocol lines go to the lower box, and
 * fertig closes the window with the reported message number.
 */
#include "exchange/ui/tfrmdownload.h"

#include "core/meldungen.h"
#include "exchange/ui/austausch_fenster.h"
#include "exchange/vereinsliste_download.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmDownload::TfrmDownload(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_download(new Vereinsdownload(k.dm, this))
{
    setObjectName(QStringLiteral("TfrmDownload"));
    setWindowTitle(QStringLiteral("KORVALIS - Web-Kommunikation"));
    resize(700, 520);
    auto* haupt = new QVBoxLayout(this);
    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setReadOnly(true);
    haupt->addWidget(memText, 2);
    memProtokoll = protokollbox(this, haupt, QString());
    btnVerlassen = verlassen_knopf(this, haupt);
    connect(btnVerlassen, &QPushButton::clicked, this, &QDialog::reject);
    // Each delivery replaces the whole text rather than appending to it.
    connect(m_download, &Vereinsdownload::text_empfangen, this,
            [this](const QStringList& zeilen) { memText->setPlainText(zeilen.join(QLatin1Char('\n'))); });
    connect(m_download, &Vereinsdownload::fertig, this, &TfrmDownload::fertig);
}

void TfrmDownload::setze_wartezeit(int intervall_ms, int pruefungen)
{
    m_intervall = intervall_ms;
    m_pruefungen = pruefungen;
}

void TfrmDownload::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    // The flag keeps a second show, after hiding, from starting another download.
    if (!m_gestartet) {
        m_gestartet = true;
        starten();
    }
}

void TfrmDownload::starten()
{
    const QUrl adresse = vereinsliste_adresse();
    // Without an address no request is made: the protocol notes it, the error names the settings
    // key, and the window closes rejected.
    if (adresse.isEmpty()) {
        memProtokoll->appendPlainText(QStringLiteral("Keine Adresse des Verbandsservers eingestellt"));
        zeige_meldung(QStringLiteral("Keine Adresse des Verbandsservers eingestellt "
                                     "(korvalis.ini, Abschnitt [download], Schlüssel adresse)"),
                      QStringLiteral("F"));
        reject();
        return;
    }
    // Only the protocol callback is set; progress is not shown for the download.
    Lauf lauf;
    lauf.protokoll = [this](const QString& z) { memProtokoll->appendPlainText(z); };
    // Interval and check count default to 500 ms and 20 checks; tests change them through
    // setze_wartezeit before the window shows.
    m_download->starten(adresse, lauf, m_intervall, m_pruefungen);
}

void TfrmDownload::fertig(int nummer)
{
    meldung(nummer);
    // Only message 103 counts as success; every other number rejects the dialog.
    if (nummer == 103)
        accept();
    else
        reject();
}
