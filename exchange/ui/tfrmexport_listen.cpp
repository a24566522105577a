/*
 * Lets the user pick which list parts go into a .kvw export. export_liste checks that a list part
 * is chosen, asks for the path, builds the lines with ergebnis_export while its Lauf writes into
 * the protocol, and saves them. Beenden closes the window with accept, whether or not anything was
 * exported.
 */
#include "exchange/ui/tfrmexport_listen.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "exchange/listen_export.h"
#include "exchange/ui/austausch_fenster.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmExport_listen::TfrmExport_listen(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmExport_listen"));
    setWindowTitle(QStringLiteral("KORVALIS - Export Wettkampflisten"));
    resize(560, 440);
    auto* haupt = new QVBoxLayout(this);
    auto kasten = [&](const char* name, const QString& text, bool an) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(an);
        haupt->addWidget(c);
        return c;
    };
    chkVerband = kasten("chkVerband", QStringLiteral("Tabelle (Verband)"), false);
    chkStarter = kasten("chkStarter", QStringLiteral("Starter"), false);
    chkListe = kasten("chkListe", QStringLiteral("Wettkampfliste"), true);
    auto* knoepfe = new QHBoxLayout;
    btnExport = knopf(this, knoepfe, "btnExport", QStringLiteral("Export Starten"));
    knoepfe->addStretch();
    btnBeenden = knopf(this, knoepfe, "btnBeenden", QStringLiteral("Beenden"));
    haupt->addLayout(knoepfe);
    memProtokoll = protokollbox(this, haupt, QStringLiteral("Willkommen zum Export ...."));
    connect(btnExport, &QPushButton::clicked, this, &TfrmExport_listen::export_liste);
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmExport_listen::export_liste()
{
    // The association table alone is not enough: Starter or Wettkampfliste must be checked,
    // otherwise message 31048 and no dialog.
    if (!chkStarter->isChecked() && !chkListe->isChecked()) {
        meldung(31048);
        return;
    }
    const QString pfad = speichern_unter(this, QStringLiteral("Export"), QStringLiteral("Korvalis (*.kvw);;Alle Dateien (*)"));
    if (pfad.isEmpty())
        return;
    // speichern_unter has already asked about overwriting, so an existing file here means the user
    // agreed; the note is written before the export runs, even if building the lines then fails.
    if (QFile::exists(pfad))
        memProtokoll->appendPlainText(QStringLiteral("Datei wird überschrieben"));
    Exportauswahl auswahl;
    auswahl.verband = chkVerband->isChecked();
    auswahl.starter = chkStarter->isChecked();
    auswahl.liste = chkListe->isChecked();
    Lauf lauf;
    lauf.protokoll = [this](const QString& z) { memProtokoll->appendPlainText(z); };
    const auto zeilen = ergebnis_export(m_k.dm, m_k.lw.wknr(), auswahl, heute(), lauf);
    if (!zeilen) {
        meldung(19902);
        return;
    }
    // Passing the protocol box makes a replacement note also appear in it.
    zeilen_speichern(pfad, *zeilen, memProtokoll);
}
