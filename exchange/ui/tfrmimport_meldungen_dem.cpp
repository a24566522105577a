/*
 * Builds the DEM entries import dialog and runs the import. The file name and the age class can be
 * picked through selection hooks. When deletion is checked, the lot range is validated and
 * counted, and the user confirms it. The file is then read and handed to dem_import together with
 * the range, the weight-class chooser and a progress run. Every failed check shows a message
 * number and returns before dem_import is called. The protocol box collects read errors, the file
 * name and the end line.
 */
#include "exchange/ui/tfrmimport_meldungen_dem.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/feldereignisse.h"
#include "exchange/dem_import.h"
#include "exchange/textdatei.h"
#include "exchange/ui/austausch_fenster.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmImport_Meldungen_DEM::TfrmImport_Meldungen_DEM(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmImport_Meldungen_DEM"));
    setWindowTitle(QStringLiteral("KORVALIS - Import Meldungen (DEM)"));
    resize(640, 480);
    auto* haupt = new QVBoxLayout(this);
    auto* formular = new QFormLayout;
    // Creates a named line edit; a length of 0 skips setMaxLength, so the file name field keeps
    // Qt's default limit.
    auto feld = [this](const char* name, int laenge) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (laenge > 0)
            e->setMaxLength(laenge);
        return e;
    };
    edtfn = feld("edtfn", 0);
    edtAKID = feld("edtAKID", 20);
    edtVon = feld("edtVon", 9);
    edtBis = feld("edtBis", 9);
    formular->addRow(QStringLiteral("Dateiname"), edtfn);
    formular->addRow(QStringLiteral("Altersklasse"), edtAKID);
    chkLoeschen = new QCheckBox(QStringLiteral("Sätze löschen"), this);
    chkLoeschen->setObjectName(QStringLiteral("chkLoeschen"));
    formular->addRow(chkLoeschen);
    auto* bereich = new QHBoxLayout;
    bereich->addWidget(edtVon);
    bereich->addWidget(edtBis);
    // Von and Bis share one form row and are only read when chkLoeschen is checked.
    formular->addRow(QStringLiteral("Löschen Starter über Losnummer von .. bis "), bereich);
    haupt->addLayout(formular);
    auto* knoepfe = new QHBoxLayout;
    btnImport = knopf(this, knoepfe, "btnImport", QStringLiteral("Import Starten"));
    knoepfe->addStretch();
    btnBeenden = knopf(this, knoepfe, "btnBeenden", QStringLiteral("Beenden"));
    haupt->addLayout(knoepfe);
    memProtokoll = protokollbox(this, haupt, QString());

    // The file dialog starts from the current field text; a cancelled dialog returns an empty name
    // and the old one stays.
    bei_auswahl(edtfn, [this] {
        const QString datei = datei_oeffnen(this, QStringLiteral("Import"), edtfn->text(),
                                            QStringLiteral("CSV-Dateien (*.csv);;Text-Dateien (*.txt);;Alle Dateien (*)"));
        if (!datei.isEmpty())
            edtfn->setText(datei);
    });
    // The age-class matchcode hook is optional; without it the class is typed by hand, and an
    // empty pick changes nothing.
    bei_auswahl(edtAKID, [this] {
        if (m_k.fenster.matchcode_altersklassen) {
            const QString akid = m_k.fenster.matchcode_altersklassen(QString());
            if (!akid.isEmpty())
                edtAKID->setText(akid);
        }
    });
    connect(btnImport, &QPushButton::clicked, this, &TfrmImport_Meldungen_DEM::import_starten);
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmImport_Meldungen_DEM::import_starten()
{
    // Read once, so the check, the count and the import all use the same competition number.
    const int wknr = m_k.lw.wknr();
    // Only trailing spaces are cut; an empty class fails at once without any check call, and a
    // window-level check replaces the data-module check when it is set.
    QString akid = rtrim(edtAKID->text());
    const bool ak_ok = !akid.isEmpty()
                    && (m_k.fenster.pruefen_altersklasse ? m_k.fenster.pruefen_altersklasse(akid)
                                                         : pruefen_altersklasse(m_k.dm, wknr, akid));
    if (!ak_ok) {
        meldung(31002);
        edtAKID->setFocus();
        return;
    }
    // Writes the trimmed value back so the field shows exactly the class that was checked and
    // imported.
    edtAKID->setText(akid);

    Losbereich bereich;
    if (chkLoeschen->isChecked()) {
        // Both bounds must be whole numbers; the first failing field gets the focus, so Von "12"
        // with Bis "x" stops at Bis with 21004.
        for (QLineEdit* e : {edtVon, edtBis})
            if (!ist_ganzzahl(rtrim(e->text()))) {
                meldung(21004);
                e->setFocus();
                return;
            }
        // Parsed only after the integer check; trimmed() also drops leading spaces that rtrim
        // keeps.
        bereich.von = rtrim(edtVon->text()).trimmed().toLongLong();
        bereich.bis = rtrim(edtBis->text()).trimmed().toLongLong();
        // The range is counted before asking; an empty range ends with 31049. Example: 5 rows in
        // range out of 40 asks "5 von 40 Sätzen löschen".
        const Loeschzahlen z = dem_loeschen_zaehlen(m_k.dm, wknr, bereich);
        if (z.bereich == 0) {
            meldung(31049);
            return;
        }
        if (!frage(QString::number(z.bereich) + QStringLiteral(" von ") + QString::number(z.gesamt)
                   + QStringLiteral(" Sätzen löschen"))) {
            // A "no" answer ends with 2002, before the file is read or dem_import is called.
            meldung(2002);
            return;
        }
    }
    const QString datei = edtfn->text();
    QString grund;
    // The range only reaches dem_import after this point, so an unreadable file returns with its
    // reason in the protocol and in 19905 before that call.
    const auto text = textdatei_lesen(datei, &grund);
    if (!text) {
        memProtokoll->appendPlainText(grund);
        meldung(19905, grund);
        return;
    }
    // The weight-class chooser is taken from the window hooks only when one is set; otherwise a
    // default-constructed Gewichtsklassenwahl is passed.
    Gewichtsklassenwahl wahl;
    if (m_k.fenster.matchcode_gewichtsklassen)
        wahl = m_k.fenster.matchcode_gewichtsklassen;
    Importergebnis e;
    {
        Fortschritt fortschritt(this, memProtokoll, QStringLiteral("Import läuft ..."));
        // The range pointer is passed only when deletion is checked and is null otherwise.
        e = dem_import(m_k.dm, wknr, akid, text->zeilen, chkLoeschen->isChecked() ? &bereich : nullptr, wahl,
                       fortschritt.lauf(), text->offenes_ende);
    }
    // On failure the result's own message number and reason are shown, and the success lines are
    // not written.
    if (!e.ok) {
        meldung(e.meldung, e.grund);
        return;
    }
    memProtokoll->appendPlainText(QStringLiteral("Dateiname: ") + datei);
    memProtokoll->appendPlainText(QStringLiteral("Import beendet"));
}
