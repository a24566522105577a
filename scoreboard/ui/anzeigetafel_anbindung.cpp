#include "scoreboard/ui/anzeigetafel_anbindung.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "core/tdm.h"
#include "core/ui/modal.h"
#include "core/ui/tfrmmain.h"
#include "scoreboard/mattenverbindung.h"
#include "scoreboard/tafelsitzung.h"
#include "scoreboard/ui/tfrmanzeigeladen.h"
#include "scoreboard/ui/tfrmmainanzeige.h"

void Start_Anzeigetafel(Kontext& k, const QString& akid, const QString& gewk, const QString& lpos, QWidget* eltern)
{
    AnzeigeEinstellungen e = anzeige_einstellungen();
    // The board's own connection: it sends nothing while the database is out
    // of reach, and its watch says when to try again.
    Tdm dm(k.lw);
    dm.setze_wiederverbindungspause(0);
    dm.verbinden(k.dm.verbindungsdaten());
    Anzeigedienst dienst(dm, e.matte);
    dienst.setze_vorrat(e.vorrat);
    if (!rtrim(akid).isEmpty()) {
        e.ak = rtrim(akid);
        e.gewk = rtrim(gewk);
    }
    const Regeln basis = regeln_aus_ini();
    SystemUhr uhr;
    Tafel tafel(uhr, &dienst, e, basis);
    Mattenjournal journal(Mattenjournal::datei_der_matte(dienst.matte()));
    Mattenverbindung verbindung(k.dm.verbindungsdaten());
    verbindung.wachen(2000);
    // The board runs while the display is open; a mat in use is refused.
    Tafelsitzung sitzung(dienst);
    if (journal.ok())
        sitzung.ohne_datenbank_weiter(tafel, verbindung, journal);
    else
        zeige_meldung(QStringLiteral("Journal der Matte nicht geöffnet: ") + journal.datei(), QStringLiteral("W"));
    if (!sitzung.starten())
        return;
    QObject::connect(&sitzung, &Tafelsitzung::verdraengt, [&dienst](const QString& rechner) {
        zeige_meldung(QStringLiteral("Matte %1 wird inzwischen von der Anzeigetafel auf dem Rechner %2 benutzt")
                          .arg(dienst.matte(), rechner),
                      QStringLiteral("W"));
    });
    if (rtrim(tafel.gewk).isEmpty() && !e.matte.isEmpty() && !tafel.offline())
        dienst.lesen_zuordnung_matte_gewk(tafel.akid, tafel.gewk);
    TfrmAnzeigeLaden laden(k, dienst, eltern);
    if (ist_ganzzahl(lpos))
        laden.setze_kampfnummer(lpos.trimmed().toInt());
    TfrmMainAnzeige anzeige(k, tafel, eltern);
    anzeige.auswahl = [&] { return laden.auswaehlen(tafel.akid, tafel.gewk, basis); };

    // What an earlier start left in the journal, then a fight this mat's
    // scoreboard left unfinished (the machine went down).
    tafel.wieder_online();
    tafel.unterbrochenen_anbieten();
    zeige_modal(anzeige);
    sitzung.abmelden();
}

void anzeigetafel_anbinden(Kontext& k, TfrmMain& hauptfenster)
{
    TfrmMain* h = &hauptfenster;
    k.fenster.anzeigetafel = [&k, h](const QString& akid, const QString& gewk, const QString& lpos) {
        Start_Anzeigetafel(k, akid, gewk, lpos, h);
    };
    hauptfenster.verbinde(QStringLiteral("mnuAnzeigetafel"), [&k, h] { Start_Anzeigetafel(k, QString(), QString(), QString(), h); });
}
