/*
 * Universal entries import dialog that also serves as the base of the structured import.
 * pruefe_kopf checks the header: the age class and the lot number with its club. datei_lesen turns
 * the file into Meldezeile rows in an editable grid. saetze_verarbeiten reads the grid back and
 * calls meldungen_verarbeiten to check or save the rows, then redraws the grid on success. Each
 * row's Lfd cell keeps a hidden mark in its UserRole data, and editing a listed column removes
 * that column from it. The grid stays hidden until a file is read, and closing while it shows rows
 * asks first.
 */
#include "exchange/ui/tfrmimport_meldungen_uni.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/dateiauswahl.h"
#include "core/ui/feldereignisse.h"
#include "exchange/meldevereine.h"
#include "exchange/textdatei.h"
#include "exchange/ui/austausch_fenster.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {
const QString meldefilter = QStringLiteral("CSV-Dateien (*.csv);;Text-Dateien (*.txt);;Alle Dateien (*)");
}

// The public constructor fixes the universal title and format; the protected one lets the
// structured subclass pass its own.
TfrmImport_Meldungen_uni::TfrmImport_Meldungen_uni(Kontext& k, QWidget* eltern)
    : TfrmImport_Meldungen_uni(k, QStringLiteral("KORVALIS - Import Meldungen (universell)"), Meldeformat::Universell,
                               eltern)
{
}

TfrmImport_Meldungen_uni::TfrmImport_Meldungen_uni(Kontext& k, const QString& titel, Meldeformat format, QWidget* eltern)
    : QDialog(eltern)
    , m_k(k)
    , m_format(format)
{
    // aufbauen must run first because pruefe_kopf reads the edits; both are empty here, so the
    // check passes without a message.
    aufbauen(titel);
    pruefe_kopf();
}

void TfrmImport_Meldungen_uni::aufbauen(const QString& titel)
{
    // The object name follows the format, so the two variants keep distinct names.
    setObjectName(m_format == Meldeformat::Universell ? QStringLiteral("TfrmImport_Meldungen_uni")
                                                       : QStringLiteral("TfrmImport_Meldungen_struktur"));
    setWindowTitle(titel);
    resize(980, 640);
    auto* haupt = new QVBoxLayout(this);
    // m_kopf holds the header form; subclasses get it through kopf_layout and append their own
    // rows below the form.
    m_kopf = new QVBoxLayout;
    auto* formular = new QFormLayout;
    auto feld = [this](const char* name, bool nur_lesen = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(nur_lesen);
        return e;
    };
    edtfn = feld("edtfn");
    edtAKID = feld("edtAKID");
    edtAKID->setMaxLength(20);
    edtLOS = feld("edtLOS");
    edtLOS->setMaxLength(9);
    edtVENAME = feld("edtVENAME", true);
    edtVEVERB = feld("edtVEVERB", true);
    formular->addRow(QStringLiteral("Dateiname"), edtfn);
    formular->addRow(QStringLiteral("Altersklasse"), edtAKID);
    auto* verein = new QHBoxLayout;
    verein->addWidget(edtLOS, 1);
    verein->addWidget(edtVENAME, 3);
    verein->addWidget(edtVEVERB, 1);
    formular->addRow(QStringLiteral("Los-Nr./Verein"), verein);
    m_kopf->addLayout(formular);
    haupt->addLayout(m_kopf);

    auto* knoepfe = new QHBoxLayout;
    btnImport = knopf(this, knoepfe, "btnImport", QStringLiteral("Import Starten"));
    btnPruefen = knopf(this, knoepfe, "btnPruefen", QStringLiteral("Daten prüfen"));
    btnSpeichern = knopf(this, knoepfe, "btnSpeichern", QStringLiteral("Daten speichern"));
    knoepfe->addStretch();
    btnBeenden = knopf(this, knoepfe, "btnBeenden", QStringLiteral("Beenden"));
    haupt->addLayout(knoepfe);

    // zeilen and zeilen_zeigen both walk the columns up to Meldespalte::Anzahl. The grid starts
    // hidden, and isHidden is what saetze_verarbeiten and done test for "no file read".
    grdImport = new QTableWidget(0, Meldespalte::Anzahl, this);
    grdImport->setObjectName(QStringLiteral("grdImport"));
    grdImport->setHorizontalHeaderLabels(meldespalten_titel());
    grdImport->verticalHeader()->hide();
    grdImport->setVisible(false);
    haupt->addWidget(grdImport, 3);
    memProtokoll = protokollbox(this, haupt, QStringLiteral("Willkommen zum Import ...."));

    bei_auswahl(edtfn, [this] { datei_waehlen(); });
    bei_auswahl(edtAKID, [this] {
        if (m_k.fenster.matchcode_altersklassen) {
            const QString akid = m_k.fenster.matchcode_altersklassen(QString());
            if (!akid.isEmpty())
                edtAKID->setText(akid);
        }
    });
    bei_auswahl(edtLOS, [this] { verein_waehlen(); });
    connect(btnImport, &QPushButton::clicked, this, &TfrmImport_Meldungen_uni::import_starter);
    connect(btnPruefen, &QPushButton::clicked, this, [this] { saetze_verarbeiten(false); });
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { saetze_verarbeiten(true); });
    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    // itemChanged also fires for cells written by code, which is why zeilen_zeigen and
    // zelle_geaendert block signals while they write.
    connect(grdImport, &QTableWidget::itemChanged, this, &TfrmImport_Meldungen_uni::zelle_geaendert);
}

void TfrmImport_Meldungen_uni::datei_waehlen()
{
    const QString datei = datei_oeffnen(this, QStringLiteral("Import"), edtfn->text(), meldefilter);
    if (!datei.isEmpty())
        edtfn->setText(datei);
}

void TfrmImport_Meldungen_uni::verein_waehlen()
{
    if (!m_k.fenster.vereine)
        return;
    // Sets "0" and an empty text before calling the club window, takes the text only if the window
    // filled it, and then checks again to show the club.
    m_k.lw.auswahl_key = QStringLiteral("0");
    m_k.lw.auswahl_text.clear();
    m_k.fenster.vereine();
    if (!m_k.lw.auswahl_text.isEmpty())
        edtLOS->setText(m_k.lw.auswahl_text);
    pruefe_kopf();
}

bool TfrmImport_Meldungen_uni::pruefe_kopf()
{
    // Trims both fields and clears the club fields first, so a failed check never leaves the club
    // of an earlier lot number showing.
    edtLOS->setText(rtrim(edtLOS->text()));
    edtAKID->setText(rtrim(edtAKID->text()));
    edtVENAME->clear();
    edtVEVERB->clear();
    const QString los = edtLOS->text();
    // An empty lot number is allowed and shows no club; a non-integer gives 21004, and a number
    // with no club gives 21005.
    if (!los.isEmpty()) {
        if (!ist_ganzzahl(los)) {
            meldung(21004);
            edtLOS->setFocus();
            return false;
        }
        const auto verein = verein_zur_losnummer(m_k.dm, m_k.lw.wknr(), los);
        if (!verein) {
            meldung(21005);
            edtLOS->setFocus();
            return false;
        }
        edtVENAME->setText(verein->name);
        edtVEVERB->setText(verein->verband);
    }
    QString akid = edtAKID->text();
    if (!akid.isEmpty()) {
        // The window hook takes precedence over the data-module check, as in the DEM import.
        const bool ok = m_k.fenster.pruefen_altersklasse ? m_k.fenster.pruefen_altersklasse(akid)
                                                         : pruefen_altersklasse(m_k.dm, m_k.lw.wknr(), akid);
        if (!ok) {
            meldung(31002);
            edtAKID->setFocus();
            return false;
        }
        edtAKID->setText(akid);
    }
    return true;
}

void TfrmImport_Meldungen_uni::protokoll(const QString& zeile)
{
    memProtokoll->appendPlainText(zeile);
}

bool TfrmImport_Meldungen_uni::datei_lesen(const QString& datei)
{
    // The column mapping is required before anything else happens; without it the message is 31051
    // and the grid keeps its rows.
    const auto format = importformat_aus_einstellungen();
    if (!format) {
        meldung(31051);
        return false;
    }
    // Emptied and hidden before reading, so a failed read leaves no rows of the previous file and
    // done does not ask about them.
    grdImport->setRowCount(0);
    grdImport->setVisible(false);
    const auto text = datei_text(datei);
    if (!text)
        return false;
    const QList<Meldezeile> grid = meldungen_lesen(text->zeilen, *format, text->offenes_ende);
    zeilen_zeigen(grid);
    protokoll(QString::number(grid.size()) + QStringLiteral(" Sätze importiert"));
    protokoll(QStringLiteral("Dateiname: ") + datei);
    protokoll(QStringLiteral("Import beendet"));
    return true;
}

// Passes the reading on unchanged; a failure is only logged and shown here, and the caller tests
// for nullopt.
std::optional<Textlesung> TfrmImport_Meldungen_uni::datei_text(const QString& datei)
{
    QString grund;
    auto text = textdatei_lesen(datei, &grund);
    if (!text) {
        protokoll(grund);
        meldung(19905, grund);
    }
    return text;
}

void TfrmImport_Meldungen_uni::import_starter()
{
    // A header error stops the import before the file is read.
    if (!pruefe_kopf()) {
        // the structured reader ends every run with its result number, 0 here
        if (m_format == Meldeformat::Struktur)
            meldung(0);
        return;
    }
    datei_lesen(edtfn->text());
}

// Cells missing from the grid keep the defaults of leere_meldezeile. The Lfd cell's hidden mark is
// copied into the Offen column, so the rows carry it into processing.
QList<Meldezeile> TfrmImport_Meldungen_uni::zeilen() const
{
    QList<Meldezeile> grid;
    for (int r = 0; r < grdImport->rowCount(); ++r) {
        Meldezeile z = leere_meldezeile();
        for (int s = 0; s < Meldespalte::Anzahl; ++s)
            if (const QTableWidgetItem* zelle = grdImport->item(r, s))
                z[s] = zelle->text();
        if (const QTableWidgetItem* lfd = grdImport->item(r, Meldespalte::Lfd))
            z[Meldespalte::Offen] = lfd->data(Qt::UserRole).toString();
        grid.append(z);
    }
    return grid;
}

void TfrmImport_Meldungen_uni::zeilen_zeigen(const QList<Meldezeile>& zeilen)
{
    // Blocks itemChanged while cells are created; otherwise each new cell would run
    // zelle_geaendert.
    const QSignalBlocker still(grdImport);
    grdImport->setRowCount(int(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r)
        for (int s = 0; s < Meldespalte::Anzahl; ++s) {
            auto* zelle = new QTableWidgetItem(zeilen[r].value(s));
            if (s == Meldespalte::Lfd) {
                // Lfd holds the mark and is read-only, so the user cannot edit it.
                zelle->setFlags(zelle->flags() & ~Qt::ItemIsEditable);
                zelle->setData(Qt::UserRole, zeilen[r].value(Meldespalte::Offen));   // the hidden mark
            }
            grdImport->setItem(r, s, zelle);
        }
    grdImport->setVisible(true);
}

void TfrmImport_Meldungen_uni::zelle_geaendert(QTableWidgetItem* zelle)
{
    // the user has looked at the doubted value: what he typed counts
    QTableWidgetItem* lfd = grdImport->item(zelle->row(), Meldespalte::Lfd);
    // Rows without an Lfd cell, and changes to the Lfd cell itself, are ignored.
    if (!lfd || zelle == lfd)
        return;
    const QString marke = lfd->data(Qt::UserRole).toString();
    if (marke.isEmpty())
        return;
    // The mark is a list of column numbers separated by spaces. Example: mark "3 5" and an edit in
    // column 5 leaves "3".
    QStringList spalten = marke.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    spalten.removeAll(QString::number(zelle->column()));
    // setData on the Lfd cell would raise itemChanged again without the blocker.
    const QSignalBlocker still(grdImport);
    // a damaged row ("*") counts as looked at after any change
    lfd->setData(Qt::UserRole, spalten.contains(QLatin1String("*")) ? QString() : spalten.join(QLatin1Char(' ')));
}

void TfrmImport_Meldungen_uni::done(int ergebnis)
{
    // rows still in the grid were never saved: error rows, or a file read but not saved
    const int offen = grdImport->isHidden() ? 0 : grdImport->rowCount();
    if (offen > 0
        && !frage(QString::number(offen) + QStringLiteral(" Zeilen sind nicht gespeichert und gehen verloren. "
                                                          "Fenster trotzdem schließen?")))
        return;
    QDialog::done(ergebnis);
}

Doppelte TfrmImport_Meldungen_uni::doppelte_fragen(const Meldekopf& kopf, const QList<Meldezeile>& grid)
{
    // The probe runs with speichern false on a copy, so the grid later passed to the save is not
    // the one the probe used; if the probe fails or finds no duplicates, nothing is asked.
    QList<Meldezeile> probe = grid;
    const Verarbeitung v = meldungen_verarbeiten(m_k.dm, kopf, m_format, probe, false);
    if (!v.ok || v.doppelt == 0)
        return Doppelte::Speichern;
    const bool auch = frage(QString::number(v.doppelt)
                            + QStringLiteral(" Teilnehmer gibt es schon im Wettkampf (gleicher Name, Vorname, Jahrgang "
                                             "und Verein). Trotzdem nochmals speichern? Bei \"Nein\" bleiben sie "
                                             "ungespeichert im Raster."));
    return auch ? Doppelte::Speichern : Doppelte::Auslassen;
}

void TfrmImport_Meldungen_uni::saetze_verarbeiten(bool speichern)
{
    if (!pruefe_kopf())
        return;
    // Before any file is read the grid is hidden and the message is 9901.
    if (grdImport->isHidden()) {
        meldung(9901);
        return;
    }
    // The wait hook is optional; it is called with true here and with false at the end.
    if (m_k.fenster.warten)
        m_k.fenster.warten(true);
    // Cleared so each check or save run starts a fresh protocol.
    memProtokoll->clear();
    Meldekopf kopf;
    kopf.wknr = m_k.lw.wknr();
    // An empty lot number becomes 0.
    kopf.los = edtLOS->text().isEmpty() ? 0 : edtLOS->text().toInt();
    // The age class goes into the header only for the structured format.
    if (m_format == Meldeformat::Struktur)
        kopf.akid = edtAKID->text();
    kopf.los_abstand = los_abstand();
    QList<Meldezeile> grid = zeilen();
    // The duplicate question is asked only for a save and before the progress starts; a check
    // always passes Speichern.
    const Doppelte doppelte = speichern ? doppelte_fragen(kopf, grid) : Doppelte::Speichern;
    {
        Fortschritt fortschritt(this, memProtokoll,
                                speichern ? QStringLiteral("Daten werden gespeichert ...") : QStringLiteral("Daten werden geprüft ..."));
        const Verarbeitung v = meldungen_verarbeiten(m_k.dm, kopf, m_format, grid, speichern, fortschritt.lauf(),
                                                     doppelte);
        // On success the grid is redrawn from grid as it stands after the processing call.
        if (v.ok)
            zeilen_zeigen(grid);
        if (speichern && v.ok)
            protokoll(QString::number(v.geschrieben) + QStringLiteral(" Sätze gespeichert"));
        // The "davon gab es schon" line appears only when duplicates were found and the user chose
        // to save them anyway.
        if (speichern && v.ok && v.doppelt > 0 && doppelte == Doppelte::Speichern)
            protokoll(QString::number(v.doppelt) + QStringLiteral(" davon gab es schon"));
    }
    if (m_k.fenster.warten)
        m_k.fenster.warten(false);
}
