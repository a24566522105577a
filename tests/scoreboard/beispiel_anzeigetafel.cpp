// Sample pictures of the scoreboard: the display in the middle of a fight,
// the control panel beside it, a title screen, and both with names that
// look like markup, rendered offscreen.

#include "core/meldungen.h"
#include "scoreboard/ui/tfrmanzeigestrg.h"
#include "scoreboard/ui/tfrmanzeigetext.h"
#include "scoreboard/ui/tfrmmainanzeige.h"

#include <QApplication>
#include <QDir>
#include <QFont>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"));
    const QDir ziel(qEnvironmentVariable("KV_BEISPIELE", QStringLiteral(".")));
    MeldungsRekorder meldungen;

    Laufzeitwerte lw;
    Tdm dm(lw);
    Fensteraufrufe fenster;
    Kontext k{dm, lw, fenster};
    HandUhr uhr;
    AnzeigeEinstellungen e;
    Regeln r;
    r.kampfzeit = 240;
    r.hg_ippon = 20;
    Tafel tafel(uhr, nullptr, e, r);
    Kampfdaten d;
    d.akid = QStringLiteral("U18");
    d.gewk = QStringLiteral("-60");
    d.lpos = 7;
    d.ktxt = QStringLiteral("Halbfinale");
    d.name_b = QStringLiteral("Adler, Jonas");
    d.verein_b = QStringLiteral("JC Nordhafen/NJV");
    d.name_w = QStringLiteral("Brückner, Lukas");
    d.verein_w = QStringLiteral("TSV Eichenau/WJV");
    tafel.uebernehmen(Ladeergebnis::geladen(d, r));

    TfrmMainAnzeige anzeige(k, tafel);
    anzeige.resize(1280, 720);
    anzeige.gestalten();
    // 1:37 into the fight: waza-ari and a shido for B, an injury mark for W,
    // a hold-down of W running for 8 s.
    const char* skript[] = {"0 Space", "20000 2", "45000 4", "61000 191", "89000 F8"};
    qint64 ms = 0;
    for (const char* schritt : skript) {
        const auto ev = ereignis_aus_zeile(QString::fromLatin1(schritt));
        for (; ms < ev->ms; ms += 100) {
            uhr.ms = ms;
            tafel.takt();
        }
        uhr.ms = ev->ms;
        tafel.taste(ev->taste);
    }
    for (; ms <= 97000; ms += 100) {
        uhr.ms = ms;
        tafel.takt();
    }
    anzeige.grab().save(ziel.filePath(QStringLiteral("anzeigetafel_kampf.png")));

    TfrmAnzeigeSTRG& strg = anzeige.steuerung();
    strg.resize(1100, 650);
    strg.uebernehmen();
    strg.grab().save(ziel.filePath(QStringLiteral("anzeigetafel_steuerung.png")));

    // The fight decided: the winner label over the club line.
    uhr.ms = 98000;
    tafel.taste(*taste_aus_text(QStringLiteral("7")));
    anzeige.grab().save(ziel.filePath(QStringLiteral("anzeigetafel_sieger.png")));

    TfrmAnzeigeText text(e);
    text.resize(1280, 720);
    text.setze(TfrmAnzeigeText::Thema::Weiss, QStringLiteral("Brückner"), QStringLiteral("Lukas"), d.verein_w);
    text.grab().save(ziel.filePath(QStringLiteral("anzeigetafel_titel.png")));

    // Names that look like markup show as typed, on the board and on the title screen.
    Kampfdaten boese = d;
    boese.name_b = QStringLiteral("<img src=x>, <b>Jonas</b>");
    boese.verein_b = QStringLiteral("<script>alert(1)</script>/NJV");
    boese.name_w = QStringLiteral("<i>Brückner</i> &amp; Lukas");
    boese.verein_w = QStringLiteral("<a href=\"http://x\">TSV</a>/WJV");
    Tafel boese_tafel(uhr, nullptr, e, r);
    boese_tafel.uebernehmen(Ladeergebnis::geladen(boese, r));
    TfrmMainAnzeige boese_anzeige(k, boese_tafel);
    boese_anzeige.resize(1280, 720);
    boese_anzeige.gestalten();
    boese_anzeige.grab().save(ziel.filePath(QStringLiteral("anzeigetafel_namen_wie_getippt.png")));
    text.setze(TfrmAnzeigeText::Thema::Blau, QStringLiteral("<img src=x>"), QStringLiteral("<b>Jonas</b>"), boese.verein_b);
    text.grab().save(ziel.filePath(QStringLiteral("anzeigetafel_titel_wie_getippt.png")));
    return 0;
}
