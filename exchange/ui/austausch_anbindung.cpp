/*
 * Connects main-window menu actions to the exports and exchange windows. Each export asks for a
 * target path, builds its lines from the database, shows message 19902 when no lines come back,
 * and otherwise writes them through zeilen_speichern. Windows are shown modally by zeigen and
 * destroyed when they close. The competition import compares the current competition number before
 * and after its window to decide how much the desk must reload, and the three entry imports make
 * the desk reread its data. The actions capture `k` by reference and the main window by pointer,
 * so both must outlive the menu.
 */
#include "exchange/ui/austausch_anbindung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/teilnehmer_dienste.h"
#include "core/ui/modal.h"
#include "core/ui/teilnehmerpult.h"
#include "core/ui/tfrmmain.h"
#include "exchange/listen_export.h"
#include "exchange/ui/austausch_fenster.h"
#include "exchange/ui/tfrmdownload.h"
#include "exchange/ui/tfrmexport_listen.h"
#include "exchange/ui/tfrmimport_meldungen_dem.h"
#include "exchange/ui/tfrmimport_meldungen_struktur.h"
#include "exchange/ui/tfrmimportwettkampf.h"
#include "exchange/wettkampf_transfer.h"

#include <QLineEdit>

void export_wettkampf(Kontext& k, QWidget* eltern, const QString& akid)
{
    // An empty path means the user cancelled the save dialog or refused to overwrite; nothing is
    // built then.
    const QString pfad = speichern_unter(eltern, QStringLiteral("Export"), QStringLiteral("Korvalis (*.kv4);;Alle Dateien (*)"));
    if (pfad.isEmpty())
        return;
    bool ohne_wk = false;
    // wettkampf_zeilen sets `ohne_wk`; when it is set the lines still exist, so message 19905 is
    // only shown before the file is written.
    const auto zeilen = wettkampf_zeilen(k.dm, k.lw.wknr(), akid, heute(), &ohne_wk);
    if (!zeilen) {
        meldung(19902);
        return;
    }
    if (ohne_wk)
        meldung(19905);
    zeilen_speichern(pfad, *zeilen);
}

void export_losliste(Kontext& k, QWidget* eltern)
{
    // The count runs before the save dialog, so it also happens when the user then cancels.
    teilnehmer_zaehlen(k.dm, k.lw.wknr());
    const QString pfad = speichern_unter(eltern, QStringLiteral("Export"), QStringLiteral("Text-Dateien (*.txt);;Alle Dateien (*)"));
    if (pfad.isEmpty())
        return;
    const auto zeilen = losliste_zeilen(k.dm, k.lw.wknr());
    if (!zeilen) {
        meldung(19902);
        return;
    }
    zeilen_speichern(pfad, *zeilen);
}

void export_judokas(Kontext& k, QWidget* eltern)
{
    const QString pfad = speichern_unter(eltern, QStringLiteral("Export"), QStringLiteral("Text-Dateien (*.txt);;Alle Dateien (*)"));
    if (pfad.isEmpty())
        return;
    // Without a stored desk selection, a search with empty search fields over the current
    // competition is used; otherwise the stored SQL and its values are reused. Either way the
    // desk's participant order is appended.
    Sql auswahl = k.lw.auswahl_sql.isEmpty() ? teilnehmer_suche(k.lw.wknr(), Suchfelder{})
                                             : Sql(k.lw.auswahl_sql, k.lw.auswahl_werte);
    auswahl += teilnehmer_ordnung(k.dm);
    const auto zeilen = judoka_zeilen(k.dm, auswahl);
    if (!zeilen) {
        meldung(19902);
        return;
    }
    zeilen_speichern(pfad, *zeilen);
}

namespace {

// The window lives on the stack: it is built with the context and parent, blocks in zeige_modal
// until closed, and is destroyed on return.
template <class Fenster>
void zeigen(Kontext& k, QWidget* eltern)
{
    Fenster fenster(k, eltern);
    zeige_modal(fenster);
}

// auswahl_key hands the mode to the import window: the current competition number to merge into,
// or "0" for a new competition. A different akt_wknr afterwards means another competition is now
// current, so the status bar and the desk are reloaded; otherwise only the desk's search is
// repeated.
void wettkampf_importieren(Kontext& k, TfrmMain* h, bool mischen)
{
    const QString vorher = k.lw.akt_wknr;
    k.lw.auswahl_key = mischen ? k.lw.akt_wknr : QStringLiteral("0");
    zeigen<TfrmImportWettkampf>(k, h);
    if (k.lw.akt_wknr != vorher) {
        h->set_statusbar();
        h->pult().wettkampf_geladen();
    } else {
        h->pult().neue_suche();
    }
}

} // namespace

void exchange_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    hauptfenster.verbinde(QStringLiteral("mnuExportWettkampf"), [&k, h] { export_wettkampf(k, h, QStringLiteral("*")); });
    hauptfenster.verbinde(QStringLiteral("mnuExportAltersklasse"), [&k, h] {
        // The age class comes from the field edtAuswAKID, right-trimmed; a missing field or empty
        // text gives message 3003 and no export.
        const QLineEdit* feld = h->findChild<QLineEdit*>(QStringLiteral("edtAuswAKID"));
        const QString akid = feld ? rtrim(feld->text()) : QString();
        if (akid.isEmpty()) {
            meldung(3003);
            return;
        }
        export_wettkampf(k, h, akid);
    });
    hauptfenster.verbinde(QStringLiteral("mnuExportJudokas"), [&k, h] { export_judokas(k, h); });
    hauptfenster.verbinde(QStringLiteral("mnuExportLosListe"), [&k, h] { export_losliste(k, h); });
    hauptfenster.verbinde(QStringLiteral("mnuExportWKListen"), [&k, h] { zeigen<TfrmExport_listen>(k, h); });
    hauptfenster.verbinde(QStringLiteral("mnuImportWettkampfNeu"), [&k, h] { wettkampf_importieren(k, h, false); });
    hauptfenster.verbinde(QStringLiteral("mnuImportWettkampfMischen"), [&k, h] { wettkampf_importieren(k, h, true); });
    hauptfenster.verbinde(QStringLiteral("mnuDownloadVereine"), [&k, h] {
        k.lw.auswahl_key = QStringLiteral("V");
        zeigen<TfrmDownload>(k, h);
    });
    // Wraps a window-showing function so the desk rereads its data after the window closes; the
    // returned action keeps its own copy of that function.
    auto meldungen = [&k, h](auto fenster_zeigen) {
        return [&k, h, fenster_zeigen] {
            fenster_zeigen(k, h);
            h->pult().daten_lesen();
        };
    };
    hauptfenster.verbinde(QStringLiteral("mnuImportMeldungenUniv"), meldungen(zeigen<TfrmImport_Meldungen_uni>));
    hauptfenster.verbinde(QStringLiteral("mnuImportMeldungenStruktur"), meldungen(zeigen<TfrmImport_Meldungen_struktur>));
    hauptfenster.verbinde(QStringLiteral("mnuImportMeldungenDEM"), meldungen(zeigen<TfrmImport_Meldungen_DEM>));
}
