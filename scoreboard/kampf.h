#pragma once
// The running fight: its whole state and every key command of the display,
// in standard and in points mode. The state is the replay of the fight's
// events; each event carries its millisecond time, so the clock never drifts:
// whole seconds are counted against a reference that advances by exactly
// 1000 ms per counted second, the fraction of a running second is kept across
// stop and start, and a late timer catches up one second per event.
//
// What reaches beyond the fight (the gong, the protocol, saving, the text
// screens, the control panel) comes back as effects for the caller to carry out.

#include "scoreboard/ereignis.h"
#include "scoreboard/regeln.h"

#include <QList>
#include <QString>

#include <optional>

enum class Seite : char { B = 'B', W = 'W', X = 'X' };

struct Wertungen {
    int ippon = 0, waza = 0, yuko = 0;
    int shido = 0;
    bool shido_h = false;  // the penalty field shows "H"
    int kreuz = 0;         // injury marks 0..2
    int punkte = 0;        // points mode total

    QString shido_text() const { return shido_h ? QStringLiteral("H") : QString::number(shido); }
    bool operator==(const Wertungen&) const = default;
};

struct Kampfstand {
    Wertungen b, w;
    int uhr = 0;             // remaining seconds, or golden-score seconds elapsed
    int regulaer = 0;
    bool golden = false;
    int gs_limit = 0;
    bool laeuft = false;     // the clock runs
    bool uhr_go = false;     // the clock shows the go colours
    qint64 ref = 0, rest = 0, hg_ref = 0, hg_rest = 0;
    Seite halter = Seite::X;
    Seite hg_farbe = Seite::X;     // whose colours the hold-down clock shows
    int hg = 0;                    // hold-down seconds
    int hg_save = -1;              // saved hold-down value, -1 = none
    Seite hg_save_farbe = Seite::X;
    char hg_vergeben = 0;          // score this hold-down gave by its steps: 0, 'Y', 'W'
    bool offen = false;
    Seite sieger = Seite::X;

    const Wertungen& seite(Seite s) const { return s == Seite::W ? w : b; }
    Wertungen& seite(Seite s) { return s == Seite::W ? w : b; }
    // Elapsed fight time in seconds.
    int verstrichen() const { return golden ? regulaer + uhr : regulaer - uhr; }
    QString uhr_text() const;  // "4:00", "0:07", "12:30"
    QString hg_text() const;   // two digits
    bool operator==(const Kampfstand&) const = default;
};

// One protocol row: the score field's name in capitals ("LBL_W_B") or, in
// points mode, the side letter; the change; the elapsed seconds.
struct Protokolleintrag {
    int wert = 0;
    QString was;
    int sekunden = 0;
    bool operator==(const Protokolleintrag&) const = default;
};

enum class Befehl {
    Keiner,
    Naechster,      // Ctrl+N: save, load the next fight automatically
    Auswahl,        // Ctrl+K: save, choose the next fight
    Speichern,      // Ctrl+E: save, back to idle
    Titel,          // Ctrl+T
    OverlayAn,      // Ctrl+Q
    OverlayAus,     // Ctrl+R
    Steuerung,      // Ctrl+C
    Info,           // Ctrl+I
};

struct Auswirkungen {
    bool gong = false;
    bool kampfende = false;
    bool sekunde = false;  // a clock or hold-down second was counted
    Befehl befehl = Befehl::Keiner;
    QList<Protokolleintrag> protokoll;
};

// What the fight writes into the list when it is saved.
struct Kampfergebnis {
    Seite sieger = Seite::X;
    QString wertung;  // "10", "07", "05", "01" or the points total
    int sekunden = 0;
    QString zeit;     // "m:ss"
};

class Kampf {
public:
    explicit Kampf(const Regeln& regeln = Regeln());

    // reset_kampf: all scores 0, clock value `zeit`, fight open.
    void reset(int zeit);
    // The idle state: nothing loaded, clock 0:00, not open.
    void leerlauf();

    Auswirkungen anwenden(const Ereignis& e);

    const Kampfstand& stand() const { return m_s; }
    const Regeln& regeln() const { return m_r; }
    void setze_regeln(const Regeln& r) { m_r = r; }

    // The shown result when a winner is shown (neuer_kampf step 2).
    std::optional<Kampfergebnis> ergebnis() const;
    // The fight has started: the clock differs from the regular time.
    bool gestartet() const { return m_s.uhr != m_s.regulaer; }
    // Whether another fight may be loaded (neuer_kampf step 4).
    bool darf_laden(bool ergebnis_gespeichert) const;

    static QString zeit_text(int sekunden);

private:
    void taste(const Taste& t, qint64 jetzt);
    void schlichte_taste(int code, qint64 jetzt);
    void punkte_taste(int code, qint64 jetzt);
    void shift_taste(int code);
    void ctrl_taste(int code, qint64 jetzt);
    void takt(qint64 jetzt);
    void zaehle_sekunde();
    void zaehle_hg_sekunde();
    void anhalten(qint64 jetzt);
    void stoppen();

    void schalten_stoppuhr(qint64 jetzt);
    void starten(qint64 jetzt);
    bool schreiben_zeit();
    int change_wertung(Seite s, char feld, int maximum, int delta);
    void change_punkte(Seite s, int delta);
    void change_shido(Seite s, int schritt);
    void shido(Seite s);
    void setze_haltegriff(Seite s, qint64 jetzt);
    void aendern_haltegriff(Seite s);
    void reset_haltegriff();
    bool schreiben_zeit_hg(bool auf);
    void hg_stufe(Seite s, int wert);
    void kampfende(Seite s);
    void zeigen_sieger(Seite s);
    void setzen_verletzungskreuz(Seite s, int schritt);
    void punkte_grenze();

    Regeln m_r;
    Kampfstand m_s;
    Auswirkungen* m_aus = nullptr;  // effects of the event being applied
    qint64 m_jetzt = 0;             // its time
};

Seite gegner(Seite s);
