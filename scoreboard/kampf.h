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
//
// Each rule has one home:
//   kampf.cpp              events, the key table, score fields and points
//   kampf_uhr.cpp          the fight clock, golden score, time up
//   kampf_haltegriff.cpp   the hold-down: its clock, holder, steps and limit
//   kampf_entscheidung.cpp who wins: scores, penalties, the end of the fight
//   kampfergebnis.cpp      the result code and time written into the list
//
// Three choices of this service, each pinned by a test in tst_kampf:
// - A second is counted when exactly 1000 ms have passed, not only after more
//   than 1000 ms. So a clock stopped 700 ms into a second counts its next
//   second exactly 300 ms after the restart, and the fight clock and the
//   hold-down clock count at the same instant as a stopwatch would.
// - Stopping the clock first counts what a late timer still owes: Space at
//   1050 ms shows one second gone and keeps 50 ms for the restart (a timer
//   that last ran at 1000 ms would otherwise lose that second for good). The
//   owed hold-down seconds are counted too and may award their score.
// - A hold-down called at 0:00 starts the clock; in regular time it adds one
//   second so that time is not up at once, but at the start of golden score it
//   adds nothing: golden score counts up from 0:00, and a second added there
//   would be fight time nobody fought.
//
// With the international presets a hold-down scores its steps as it passes
// them (yuko at 5 s in 2025, waza-ari at 10 s); the step score is provisional
// until the hold-down ends. Handing the hold-down to the other side (F5/F8
// below 10 s) moves that provisional score with it, and a step replacing the
// score before it is no take-back: it reopens no decided fight.

#include "scoreboard/ereignis.h"
#include "scoreboard/kampfergebnis.h"
#include "scoreboard/kampfstand.h"
#include "scoreboard/regeln.h"

#include <QList>
#include <QString>

#include <optional>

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
    std::optional<Kampfergebnis> ergebnis() const { return kampfergebnis(m_s, m_r); }
    // The fight has started: the clock differs from the regular time.
    bool gestartet() const { return m_s.uhr != m_s.regulaer; }
    // Whether another fight may be loaded (neuer_kampf step 4).
    bool darf_laden(bool ergebnis_gespeichert) const;

private:
    // kampf.cpp: the key table and the score fields
    void taste(const Taste& t, qint64 jetzt);
    void schlichte_taste(int code);
    void punkte_taste(int code);
    void shift_taste(int code);
    void ctrl_taste(int code, qint64 jetzt);
    void haltegriff_taste(int code, qint64 jetzt);
    int change_wertung(Seite s, char feld, int maximum, int delta);
    int setze_feld(Seite s, char feld, int maximum, int delta);
    void change_punkte(Seite s, int delta);
    void change_shido(Seite s, int schritt);
    void setzen_verletzungskreuz(Seite s, int schritt);

    // kampf_uhr.cpp
    void schalten_stoppuhr(qint64 jetzt);
    void starten(qint64 jetzt);
    void anhalten(qint64 jetzt);
    void stoppen();
    void takt(qint64 jetzt);
    void zaehle_sekunde();
    bool schreiben_zeit();
    void golden_score();

    // kampf_haltegriff.cpp
    void setze_haltegriff(Seite s, qint64 jetzt);
    void aendern_haltegriff(Seite s);
    void reset_haltegriff();
    void zaehle_hg_sekunde();
    bool schreiben_zeit_hg(bool auf);
    void hg_stufe(Seite s, int wert);
    bool vorlaeufige_nehmen(Seite s);

    // kampf_entscheidung.cpp
    void wertung_taste(Seite s, char feld);
    bool wertung_entscheidet(Seite s, Stufe stufe) const;
    void shido(Seite s);
    void shido_zuruecknehmen(Seite s);
    void hansoku_make(Seite s);
    void punkte_grenze();
    void wiedereroeffnen();
    void kampfende(Seite s);
    void zeigen_sieger(Seite s);

    Regeln m_r;
    Kampfstand m_s;
    Auswirkungen* m_aus = nullptr;  // effects of the event being applied
    qint64 m_jetzt = 0;             // its time
};
