#pragma once
// Settings of the scoreboard's display, panel and text screens as read from
// the settings file: colours ("$RRGGBB", anything else keeps the default),
// font corrections, idle texts and switches.

#include <QString>

struct Farbe {
    quint8 r = 0, g = 0, b = 0;
    bool operator==(const Farbe&) const = default;
};

// "$RRGGBB" -> the colour, else `vorgabe`.
Farbe farbe_aus_text(const QString& text, Farbe vorgabe);
Farbe farbe_hex(quint32 rgb);

struct SeitenFarben {
    Farbe hintergrund_name, hintergrund_wertung, font_name, font_wertung, font_strafe, font_kreuz;
};

// Every value starts with its documented default.
struct AnzeigeEinstellungen {
    // Farben_1, Farben_2: side B shown white, side W blue
    SeitenFarben seite_b{{255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
    SeitenFarben seite_w{{1, 19, 196}, {1, 19, 196}, {255, 255, 255}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
    // Farben_A
    Farbe zeit_go_hg{0, 0, 0}, zeit_go_font{14, 255, 19}, zeit_stop_hg{0, 0, 0}, zeit_stop_font{255, 235, 0};
    Farbe fuss_hg{0, 0, 0}, fuss_font{255, 255, 255}, gs_hg{227, 162, 20}, gs_font{0, 0, 0};
    // Farben_CTRL
    Farbe ctrl_hg_1{255, 255, 255}, ctrl_hg_2{83, 168, 255}, ctrl_knopf_1{0, 0, 0}, ctrl_knopf_2{21, 29, 140};
    int korr_wertung = 100, korr_name = 100, korr_zeit = 100;
    int name_verein = 0;  // anz_layout/name_verein 0..2; 1 hides the clubs
    QString name_blau, verein_blau, name_weiss, verein_weiss;
    QString ak, gewk, matte;
    bool titel_auto = false, sieger_auto = false, teams_simple = false, control = false;
    bool blau_oben = false;
    bool protokoll = true;  // control/log
    int titel_dauer = 1;
    int anz_links = 0;
    // anzeige/vorrat: fights of the mat held in advance for a database outage (0 to 10)
    int vorrat = 3;
    QString gong;
    // pause pictures
    QString logo[3];
    int logo_zeit[3] = {0, 0, 0};
};

AnzeigeEinstellungen anzeige_einstellungen();
