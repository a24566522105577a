#pragma once
// The competition list of one weight class held in memory while an operation
// of the fight progression runs on it: the wk_liste rows, the participants'
// withdrawal status and places, and the fight protocols to delete. It is read
// in a few statements and written back by comparing with what was read, so
// that only changed rows cost a statement.

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>

class Tdm;

struct Listenzeile {
    QString ltyp;
    int lpos = 0;
    int stnr = -1;
    std::optional<int> blau;  // no value before the first fill
    std::optional<int> weis;
    int stat = 0;
    QString wrtg;
    QString zeit;
    QString text;
    int del = 0;
    int sort = 0;

    bool entschieden() const { return stat == 5; }
    bool operator==(const Listenzeile&) const = default;
};

// One template row (listdef).
struct Kampfdef {
    int lpos = 0;
    int blau = 0;
    int weis = 0;
    int sieg = 0;
    int verl = 0;
    QString text;
};

// listkopf and listdef of one list type.
struct Listenvorlage {
    QString ltyp;
    bool kopf = false;  // a listkopf row exists
    QString lbez;
    int maxt = 0;
    int tabk = 0;
    int pool = 0;
    int trpo = 0;
    std::map<int, Kampfdef> kaempfe;  // by LDLPOS

    const Kampfdef* kampf(int lpos) const;
    // Largest white reference between 2000 and 2500 (0 when none): its last
    // digit is the number of slots of a repechage group.
    int max_weis_trostrunde() const;
};

// Templates of the list types, read once per type.
class Vorlagen {
public:
    // nullptr when the database could not be read; a type without rows gives
    // an empty template.
    const Listenvorlage* holen(Tdm& dm, const QString& ltyp);

private:
    std::map<QString, std::unique_ptr<Listenvorlage>> m_vorlagen;
};

struct Starterdaten {
    int stnr = 0;
    int stat = 0;          // STSTAT
    QString pltz;          // STPLTZ
    QString name;          // STNAME + ", " + STVNAM
    QString verein;        // VENAME + "/" + VEVERB
    bool in_klasse = false;
    bool mit_verein = false;
    bool geladen = true;   // false: not read, only a place to write
};

class Wettkampfliste {
public:
    int wknr = 0;
    QString akid;
    QString gewk;
    std::map<int, Listenzeile> zeilen;      // by WLLPOS
    std::map<int, Starterdaten> starter;    // by STSTNR
    std::set<int> protokolle;               // fight positions whose protocol is deleted

    bool laden(Tdm& dm, int wknr, const QString& akid, const QString& gewk);
    // Writes what changed since laden(); false on the first failing statement.
    bool schreiben(Tdm& dm) const;

    Listenzeile* zeile(int lpos);
    const Listenzeile* zeile(int lpos) const;
    // Occupant of a position: WLSTNR of its row, -1 when there is none.
    int belegung(int lpos) const;
    // Status of a participant; 0 when not known.
    int status(int stnr) const;
    // Sets the place of a participant (one not read is written blindly).
    void setze_platz(int stnr, const QString& platz);
    // Clears the places of all participants of the weight class.
    void plaetze_leeren();
    std::set<QString> typen() const;

private:
    std::map<int, Listenzeile> m_gelesen;
    std::map<int, QString> m_plaetze_gelesen;
};
