#pragma once
// List generation: the competition list of one weight class is written from
// its template - one wk_liste row per starting slot, loser slot, repechage
// slot and fight - with the participants placed into the starting slots
// (fixed list places first, then in draw order), byes in the free slots, the
// call order of the fights, and the automatic fights already decided.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Tdm;

// The system choices of the list window.
enum class Listensystem { Automatisch, Jeder, BestOf3, Pool8, DoppelKO16, DoppelKO32, KO32, DoppelKO64, KO64, KO128 };

struct Systemwahl {
    QList<Listensystem> aktiv;              // choices that may be taken
    std::optional<Listensystem> gewaehlt;   // the default; none above 128 participants
};

// Choices and default for a number of participants ("Automatische Auswahl"
// is always available and not part of the result).
Systemwahl systemwahl(int teilnehmer, bool bestof3_auto);
// List type of a choice; `teilnehmer` is the text of the count field. The
// automatic choice gives the empty type (generation then proposes one).
QString listentyp_der_wahl(Listensystem wahl, const QString& teilnehmer);
// Setting bestof3_auto of section "programm": two participants fight best of three.
bool bestof3_auto();

class Listenerzeugung {
public:
    // wknr 0: the current competition of the data module.
    explicit Listenerzeugung(Tdm& dm, int wknr = 0);

    // Shows (true) or hides the wait window while a list is generated.
    std::function<void(bool)> warten;

    // Generates the list of the weight class; `neu` replaces an existing list
    // after the user confirmed what gets lost. Without `neu` an existing list
    // is kept when its participants are still those of the class. `ltyp` may
    // be empty (the proposal is taken) and holds the type used on return.
    // The list is written whole or not at all; an old list is only deleted
    // once the new one is known to be possible.
    bool schreiben_liste(const QString& akid, const QString& gewk, QString& ltyp, bool neu);
    // Proposed type for n participants; empty (message 31041) when no type fits.
    QString vorschlag_liste(int teilnehmer);
    // 0 when the type can take the weight class, else the message number
    // (31070 for the pool system with fewer than four participants).
    int pruefen_listentyp(const QString& ltyp, const QString& akid, const QString& gewk);
    // True when the weight class has no list row at `pos`.
    bool los_frei(const QString& akid, const QString& gewk, int pos);

private:
    // What regenerating a list deletes, as the questions count it.
    struct Verlust {
        int kaempfe = 0;       // decided fights between two participants
        int plaetze = 0;       // participants with a place
        int streichungen = 0;  // withdrawn participants
        bool operator==(const Verlust&) const = default;
    };
    int wknr() const;
    std::optional<Verlust> verlust(const QString& akid, const QString& gewk);
    bool loeschen_bestaetigt(const Verlust& verlust);
    bool erzeugen(const QString& akid, const QString& gewk, const QString& ltyp, bool neu, int& fehler);

    Tdm& m_dm;
    int m_wknr;
};
