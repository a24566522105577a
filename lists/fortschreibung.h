#pragma once
// Fight progression of the competition lists: writing a result, carrying
// winner and loser where the template sends them, filling the next fights,
// deciding fights against byes and withdrawn participants, filling the
// repechage, finishing best-of-three lists, table places, and cancelling a
// result with everything that followed from it.
//
// Every writer loads the list of the weight class (rows, template, the
// participants' status and places) inside one transaction serialised per
// weight class across workstations, applies the operation to that copy and
// writes back only the rows it changed. Messages are shown after the
// transaction has ended; each writer also returns its success.
//
// Entering and cancelling a result (every window and the scoreboard):
//
//   Fortschreibung f(dm);
//   switch (f.kampf_eintragen(akid, gewk, lpos, sieger, verlierer, wertung, zeit, bemerkung, geloescht)) {
//   case Schreibergebnis::Geschrieben: ...  // stored with everything that follows from it
//   case Schreibergebnis::Geaendert:   ...  // nothing written, 3018 shown: read the list again
//   case Schreibergebnis::Fehler:      ...  // failed, the message was shown
//   }
//
// `sieger` and `verlierer` are the two fighters as the caller showed them.
// Under the class lock the fight must still be "anstehend" between exactly
// these two; otherwise another workstation, a stale window or a regenerated
// list got there first and nothing is written. kampf_stornieren likewise
// takes the winner and the two fighters the caller showed, and cancels only
// a fight still decided that way. Neither needs a transaction of the caller;
// inside one, "changed meanwhile" writes nothing of the fight and leaves the
// caller's transaction to go on (the scoreboard ends its claim in the same
// commit). A caller that names the fight in a message of its own turns 3018
// off with ohne_aenderungsmeldung().

#include <QString>

#include <memory>

class Tdm;
class Vorlagen;

// Outcome of entering or cancelling a result.
enum class Schreibergebnis {
    Geschrieben,  // stored with its progression
    Geaendert,    // the fight is no longer as the caller saw it: nothing written, 3018 shown
    Fehler,       // failed (the database, or the list's template); the message was shown.
                  // A database failure writes nothing: the transaction is rolled back.
};

struct NameVerein {
    QString name;    // STNAME + ", " + STVNAM
    QString verein;  // VENAME + "/" + VEVERB
    bool gefunden = false;
};

struct NameWertung {
    QString name;     // winner
    QString wertung;  // "**" for a walkover (WLDEL = 1)
    QString zeit;     // "***" for a walkover
};

struct Ergebnisse {
    int siege = 0;
    int plus = 0;   // points of the won fights
    int minus = 0;  // points of the lost fights
};

class Fortschreibung {
public:
    // wknr 0: the current competition of the data module, read at each call.
    explicit Fortschreibung(Tdm& dm, int wknr = 0);
    ~Fortschreibung();
    Fortschreibung(const Fortschreibung&) = delete;
    Fortschreibung& operator=(const Fortschreibung&) = delete;

    // kampf_eintragen and kampf_stornieren no longer show 3018 on "changed
    // meanwhile"; the caller reports it.
    void ohne_aenderungsmeldung() { m_aenderungsmeldung = 0; }

    // --- writers -----------------------------------------------------------
    // Writes the result of fight `lpos` and applies the template's winner and
    // loser codes (3005, 3006 on failure). No check of what a caller saw:
    // results entered by a user go through kampf_eintragen.
    bool schreibe_kampf(const QString& akid, const QString& gewk, int lpos, int sieger, int verlierer,
                        const QString& wertung, const QString& zeit, const QString& bemerkung, bool geloescht);
    // Fills the fighters of all undecided fights and decides the fights that
    // need no fight (byes, withdrawals). 31045 when the class has no valid list.
    bool auto_kampf(const QString& akid, const QString& gewk);
    // A result entered at a workstation or a scoreboard: checked against what
    // the caller saw (see above), then schreibe_kampf and auto_kampf in one
    // transaction.
    Schreibergebnis kampf_eintragen(const QString& akid, const QString& gewk, int lpos, int sieger, int verlierer,
                                    const QString& wertung, const QString& zeit, const QString& bemerkung,
                                    bool geloescht);
    // Cancels the result of fight `lpos` and everything that followed from it
    // (no check of what a caller saw).
    bool storno_kampf(const QString& akid, const QString& gewk, int lpos);
    // A cancellation asked for by a user: the fight must still be decided for
    // `sieger` between `blau` and `weis`; then storno_kampf and auto_kampf in
    // one transaction.
    Schreibergebnis kampf_stornieren(const QString& akid, const QString& gewk, int lpos, int sieger, int blau,
                                     int weis);
    // Cancels the fight that takes the occupant of `pos` and clears that side.
    bool storno_naechste_runde(const QString& akid, const QString& gewk, int pos, const QString& ltyp);
    // Fills repechage group `code` (8000 + 100 x g) from the winner's victims.
    bool schreibe_trostrunde(const QString& akid, const QString& gewk, int sieger, int code);
    // STPLTZ of the participant becomes the place text of `platz` (0 clears it).
    bool schreibe_platz(int stnr, int platz);
    // Computes and saves the table places when the table fights are complete
    // (310, or 3011 when wins tie).
    bool plaetze_rechnen_auto(const QString& akid, const QString& gewk);
    // Drops places and pool results after a cancelled table fight.
    bool storno_pool_platz(const QString& akid, const QString& gewk, int lpos, const QString& ltyp);
    // True when one participant of a best-of-three list has two wins; the
    // remaining fight is then closed without a winner.
    bool kaempfe_beendet_bestof3(const QString& akid, const QString& gewk);

    // --- readers -----------------------------------------------------------
    // Occupant of a position; -1 when there is not exactly one row.
    int get_stnr(const QString& akid, const QString& gewk, int pos);
    NameVerein get_name_verein(const QString& akid, const QString& gewk, int pos);
    NameVerein get_name_verein_stnr(int stnr);
    NameWertung get_name_wrtg(const QString& akid, const QString& gewk, int pos);
    // Wins and points of the participant's real fights up to position `bis`.
    Ergebnisse lesen_ergebnisse(int stnr, int bis);
    // art 'E': STPLTZ; art 'P': the pool place ("1.") from the pool place row.
    QString lese_platz(int stnr, QChar art);
    int get_status_starter(int stnr);
    static QString kampf_status(int status);
    bool istStichkampfliste(const QString& akid, const QString& gewk);

    // Place text of place p: "", "1.", "2.", "3.1", "3.2", "5.1", ...
    static QString platz_text(int platz);

private:
    int wknr() const;

    Tdm& m_dm;
    int m_wknr;
    int m_aenderungsmeldung = 3018;
    std::unique_ptr<Vorlagen> m_vorlagen;  // templates read once per list type
};
