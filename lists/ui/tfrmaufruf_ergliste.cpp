/*
 * Dialog for the results list of one age class up to a given place. Preview and print first trim
 * and check the age class, then build a Bericht from ergebnisse_lesen and send it to the screen or
 * the printer. Export and evaluation ask for a text file through zieldatei and write their lines
 * with schreiben. The place field starts at "3" and is passed on as text.
 */
#include "lists/ui/tfrmaufruf_ergliste.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/textschreiber.h"
#include "core/ui/bericht.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/feldereignisse.h"
#include "core/ui/modal.h"
#include "lists/ergebnisliste.h"
#include "lists/ui/bausteine.h"
#include "lists/ui/klassenfelder.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAufruf_ErgListe::TfrmAufruf_ErgListe(Kontext& k, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
{
    setObjectName(QStringLiteral("TfrmAufruf_ErgListe"));
    setWindowTitle(QStringLiteral("KORVALIS - Aufruf Ergebnisliste"));
    edtAKID = gelbes_feld(QStringLiteral("edtAKID"));
    edtPLTZ = neues_feld(QStringLiteral("edtPLTZ"));
    edtPLTZ->setText(QStringLiteral("3"));
    edtPLTZ->setMaxLength(10);
    auto* gruppe = new QGroupBox(QStringLiteral("Auswahl Altersklasse und Platz"));
    auto* formular = new QFormLayout(gruppe);
    formular->addRow(QStringLiteral("Altersklasse"), edtAKID);
    formular->addRow(QStringLiteral("Ausdruck bis Platz ..."), edtPLTZ);
    btnClose = neuer_knopf(QStringLiteral("btnClose"), QStringLiteral("&Beenden"));
    btnPrint = neuer_knopf(QStringLiteral("btnPrint"), QStringLiteral("&Drucken"));
    btnVorschau = neuer_knopf(QStringLiteral("btnVorschau"), QStringLiteral("&Vorschau"));
    btnExport = neuer_knopf(QStringLiteral("btnExport"), QStringLiteral("&Export"));
    btnAuswertung = neuer_knopf(QStringLiteral("btnAuswertung"), QStringLiteral("&Auswertung"));
    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {btnPrint, btnVorschau, btnExport, btnAuswertung})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    knoepfe->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gruppe);
    layout->addLayout(knoepfe);

    bei_auswahl(edtAKID, [this] { altersklasse_waehlen(m_k, edtAKID); });
    // Leaving the field trims it and checks it with messages.
    bei_verlassen(edtAKID, [this] {
        edtAKID->setText(rtrim(edtAKID->text()));
        return altersklasse_pruefen(m_k, edtAKID, true);
    }, {btnClose});
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, [this] { drucken(); });
    connect(btnVorschau, &QPushButton::clicked, this, [this] { vorschau(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { exportieren(); });
    connect(btnAuswertung, &QPushButton::clicked, this, [this] { auswerten(); });
}

// Trims the entry and checks it with messages; on failure the focus returns to the field so that
// it can be corrected.
bool TfrmAufruf_ErgListe::altersklasse()
{
    edtAKID->setText(rtrim(edtAKID->text()));
    if (altersklasse_pruefen(m_k, edtAKID, true))
        return true;
    edtAKID->setFocus();
    return false;
}

bool TfrmAufruf_ErgListe::bericht(Bericht& b)
{
    const auto zeilen = ergebnisse_lesen(m_k.dm, m_k.lw.wknr(), edtAKID->text(), edtPLTZ->text());
    // A missing result means the read failed; an empty list still gives a report with only the
    // column heads.
    if (!zeilen) {
        meldung(19902);
        return false;
    }
    b.name = QStringLiteral("Ergebnisliste_") + ohne_blanks(edtAKID->text());
    // The title takes the age class of the first result row when there is one, otherwise the typed
    // entry.
    b.titel = ergebnis_titel(m_k.dm, m_k.lw.wknr(), zeilen->isEmpty() ? edtAKID->text() : zeilen->first().akid);
    // Column titles and widths are handed to the report; only "Jahrgang" is right-aligned.
    b.spalten = {{QStringLiteral("Gew.-Klasse"), 26}, {QStringLiteral("Platz"), 14},
                 {QStringLiteral("Name"), 60},        {QStringLiteral("Verein"), 62},
                 {QStringLiteral("Jahrgang"), 20, Qt::AlignRight}};
    b.zeilen = ergebnis_berichtszeilen(*zeilen);
    return true;
}

void TfrmAufruf_ErgListe::vorschau()
{
    Bericht b;
    if (altersklasse() && bericht(b))
        bericht_zeigen(b, this, gewaehltes_druckziel(m_k.lw));
}

void TfrmAufruf_ErgListe::drucken()
{
    Bericht b;
    if (!altersklasse() || !bericht(b))
        return;
    QPrinter drucker(QPrinter::HighResolution);
    // the printer chosen for the program prints at once; otherwise it is asked for
    if (m_k.lw.drucker_index != 4765) {
        if (!druckziel_oeffnen(drucker, gewaehltes_druckziel(m_k.lw), b.name, this))
            return;
    } else {
        QPrintDialog dialog(&drucker, this);
        dialog.setObjectName(QStringLiteral("dlgDrucken"));
        if (zeige_modal(dialog) != QDialog::Accepted)
            return;
    }
    if (!bericht_malen(b, drucker))
        druckfehler_melden(drucker);
}

QString TfrmAufruf_ErgListe::zieldatei(const QString& titel)
{
    QString datei = datei_speichern(this, titel, QString(),
                                    QStringLiteral("Textdatei (*.txt);;CSV-Dateien (*.csv);;Alle Dateien (*)"));
    if (datei.isEmpty())
        return QString();
    // A name without an extension gets ".txt", e.g. "ergebnis" becomes "ergebnis.txt"; the
    // overwrite question then applies to that final name.
    if (QFileInfo(datei).suffix().isEmpty())
        datei += QStringLiteral(".txt");
    if (QFileInfo::exists(datei) && !frage(QStringLiteral("Datei existiert - Überschreiben ?")))
        return QString();
    return datei;
}

void TfrmAufruf_ErgListe::schreiben(const QString& datei, const QStringList& zeilen)
{
    Textschreiber schreiber;
    for (const QString& z : zeilen)
        schreiber.zeile(z);
    QString fehler;
    // A failed write shows the error text with type "F" and skips the other messages.
    if (!schreiber.speichern(datei, &fehler)) {
        zeige_meldung(QStringLiteral("Datei konnte nicht geschrieben werden: ") + datei + QStringLiteral(" (") + fehler
                          + QLatin1Char(')'),
                      QStringLiteral("F"));
        return;
    }
    // After a successful write, a non-empty note from ersetzt_hinweis is shown as a warning before
    // message 101.
    if (const QString hinweis = ersetzt_hinweis(schreiber.ersetzt()); !hinweis.isEmpty())
        zeige_meldung(hinweis, QStringLiteral("W"));
    meldung(101);
}

void TfrmAufruf_ErgListe::exportieren()
{
    const QString datei = zieldatei(QStringLiteral("Export Ergebnisliste"));
    if (datei.isEmpty())
        return;
    // Export and evaluation do not run the age-class check that preview and print use; they pass
    // the trimmed entry as it stands.
    const auto zeilen = ergebnisse_lesen(m_k.dm, m_k.lw.wknr(), rtrim(edtAKID->text()), edtPLTZ->text());
    if (!zeilen) {
        meldung(19902);
        return;
    }
    schreiben(datei, export_zeilen(*zeilen));
}

void TfrmAufruf_ErgListe::auswerten()
{
    const QString datei = zieldatei(QStringLiteral("Auswertung"));
    if (datei.isEmpty())
        return;
    // The evaluation lines come finished from auswertung_zeilen and are written unchanged.
    const auto zeilen = auswertung_zeilen(m_k.dm, m_k.lw.wknr(), rtrim(edtAKID->text()));
    if (!zeilen) {
        meldung(19902);
        return;
    }
    schreiben(datei, *zeilen);
}
