/*
 * Builds the scoreboard settings from the settings file one key at a time through ini_lesen,
 * starting from the defaults of AnzeigeEinstellungen. Colours go through farbe_aus_text, so a key
 * that does not parse keeps its default. Numbers are range-checked or clamped, switches compare
 * the trimmed text, and file names are trimmed. Each call reads every key afresh.
 */
#include "scoreboard/anzeige_einstellungen.h"

#include "core/datenorte.h"
#include "core/einstellungen.h"
#include "core/hilfen.h"

#include <QFileInfo>

#include <algorithm>

namespace {

QString lies(const char* abschnitt, const char* schluessel)
{
    return ini_lesen(QString::fromLatin1(abschnitt), QString::fromLatin1(schluessel));
}

// The gong sound: the file the setting names; a bare name that is no file
// here is looked for in the data folder ("gong.wav" is shipped there), and
// without a setting the shipped gong sounds.
QString gong_datei(const QString& eintrag)
{
    if (eintrag.isEmpty())
        return datendatei(QStringLiteral("gong.wav"));
    // Only a relative name that does not exist from the working directory is looked up in the data
    // folder. An absolute path, a relative one that exists here, or a name the data folder does
    // not yield is returned as given.
    if (QFileInfo(eintrag).isRelative() && !QFileInfo::exists(eintrag)) {
        const QString geliefert = datendatei(eintrag);
        if (!geliefert.isEmpty())
            return geliefert;
    }
    return eintrag;
}

void farbe(const char* abschnitt, const char* schluessel, Farbe& wert)
{
    wert = farbe_aus_text(lies(abschnitt, schluessel), wert);
}

int korrektur(const char* schluessel)
{
    const int wert = int(ziffern_zahl(lies("Korrektur_Font", schluessel)));
    // Values outside 2..199 fall back to 100: 150 stays 150, while 1 or 250 become 100.
    return wert >= 2 && wert <= 199 ? wert : 100;
}

void seitenfarben(const char* abschnitt, SeitenFarben& f)
{
    farbe(abschnitt, "hintergrund_name", f.hintergrund_name);
    farbe(abschnitt, "hintergrund_wertung", f.hintergrund_wertung);
    farbe(abschnitt, "font_name", f.font_name);
    farbe(abschnitt, "font_wertung", f.font_wertung);
    farbe(abschnitt, "font_strafe", f.font_strafe);
    farbe(abschnitt, "font_kreuz", f.font_kreuz);
}

bool eins(const char* abschnitt, const char* schluessel)
{
    // Only the exact text "1", after trailing trim, counts as on; "yes" or "2" is off.
    return rtrim(lies(abschnitt, schluessel)) == QLatin1String("1");
}

} // namespace

Farbe farbe_hex(quint32 rgb)
{
    // The high byte is red: 0x0113C4 gives r 1, g 19, b 196.
    return Farbe{quint8((rgb >> 16) & 0xFF), quint8((rgb >> 8) & 0xFF), quint8(rgb & 0xFF)};
}

Farbe farbe_aus_text(const QString& text, Farbe vorgabe)
{
    quint32 bgr = 0;
    if (!farbe_lesen(text, bgr))
        return vorgabe;
    // The value from farbe_lesen is unpacked the opposite way to farbe_hex, with the low byte as
    // red.
    return Farbe{quint8(bgr & 0xFF), quint8((bgr >> 8) & 0xFF), quint8((bgr >> 16) & 0xFF)};
}

AnzeigeEinstellungen anzeige_einstellungen()
{
    AnzeigeEinstellungen e;
    seitenfarben("Farben_1", e.seite_b);
    seitenfarben("Farben_2", e.seite_w);
    farbe("Farben_A", "hintergrund_zeit_go", e.zeit_go_hg);
    farbe("Farben_A", "font_zeit_go", e.zeit_go_font);
    farbe("Farben_A", "hintergrund_zeit_stop", e.zeit_stop_hg);
    farbe("Farben_A", "font_zeit_stop", e.zeit_stop_font);
    farbe("Farben_A", "hintergrund_fuss", e.fuss_hg);
    farbe("Farben_A", "font_fuss", e.fuss_font);
    farbe("Farben_A", "hintergrund_gs", e.gs_hg);
    farbe("Farben_A", "font_gs", e.gs_font);
    farbe("Farben_CTRL", "hintergrund_1", e.ctrl_hg_1);
    farbe("Farben_CTRL", "hintergrund_2", e.ctrl_hg_2);
    farbe("Farben_CTRL", "knopf_1", e.ctrl_knopf_1);
    farbe("Farben_CTRL", "knopf_2", e.ctrl_knopf_2);
    e.korr_wertung = korrektur("wertung");
    e.korr_name = korrektur("name");
    e.korr_zeit = korrektur("zeit");
    // Clamped to 0..2, so a value of 5 becomes 2.
    e.name_verein = std::clamp(int(ziffern_zahl(lies("anz_layout", "name_verein"))), 0, 2);
    e.name_blau = lies("anzeige", "name_blau");
    e.verein_blau = lies("anzeige", "verein_blau");
    e.name_weiss = lies("anzeige", "name_weiss");
    e.verein_weiss = lies("anzeige", "verein_weiss");
    e.ak = lies("anzeige", "ak");
    e.gewk = lies("anzeige", "gewk");
    e.matte = rtrim(lies("anzeige", "matte"));
    e.titel_auto = eins("anzeige", "titel_auto");
    e.sieger_auto = eins("anzeige", "sieger_auto");
    e.teams_simple = eins("anzeige", "teams_simple");
    e.control = eins("anzeige", "control");
    e.blau_oben = eins("anzeige", "blau_oben");
    // Only a trimmed "0" turns logging off; an empty value leaves it on.
    e.protokoll = rtrim(lies("control", "log")) != QLatin1String("0");
    const QString dauer = rtrim(lies("anzeige", "titel_dauer"));
    // Anything that is not a whole number gives 1.
    e.titel_dauer = ist_ganzzahl(dauer) ? dauer.toInt() : 1;
    const QString vorrat = rtrim(lies("anzeige", "vorrat"));
    // A value that is not a whole number leaves the default of 3. Whole numbers are clamped, so 15
    // becomes 10.
    if (ist_ganzzahl(vorrat))
        e.vorrat = std::clamp(vorrat.toInt(), 0, 10);
    const QString links = rtrim(lies("anzeige", "anz_links"));
    e.anz_links = ist_ganzzahl(links) ? links.toInt() : 0;  // missing or not a number: the first screen
    e.gong = gong_datei(rtrim(lies("anzeige", "gong")));
    const char* logos[] = {"logo1", "logo2", "logo3"};
    const char* zeiten[] = {"zeit1", "zeit2", "zeit3"};
    for (int i = 0; i < 3; ++i) {
        e.logo[i] = rtrim(lies("pause", logos[i]));
        e.logo_zeit[i] = int(ziffern_zahl(lies("pause", zeiten[i])));
    }
    return e;
}
