#pragma once
// The mat's own record of its fights, in a small SQLite file of this machine
// (one per mat, in the user's data folder): the fights the board holds, with
// names, clubs and rules, so that it can go on with them while the database
// is out of reach; every event of the running fight, written before the
// display shows it; and a decided result until the database has it. What the
// database has received is marked, so that nothing is delivered twice; a
// delivered fight leaves the journal. A board killed while the database was
// away leaves its journal for the next start on the mat.

#include "scoreboard/anzeigedienst.h"
#include "scoreboard/kampf.h"

#include <QList>
#include <QString>

enum class Journalstand {
    Vorrat = 0,      // held in advance
    Laeuft = 1,      // on the board now
    Entschieden = 2  // decided; the result waits for the database
};

struct Journalkampf {
    Kampfdaten daten;
    Regeln regeln;
    int sort = 0;  // call order when it was held
    Journalstand stand = Journalstand::Vorrat;
    QString instanz;  // the board that claimed it in the database
    // Entschieden: the result as the board decided it
    bool blau_siegt = false;
    QString wertung, zeit, bemerkung;
};

struct Journalereignis {
    int lfdn = 0;
    Ereignis ereignis;
    QList<Protokolleintrag> protokoll;  // the protocol rows the event brought
    bool zugestellt = false;
};

class Mattenjournal {
public:
    // Opens (and makes) the file; see ok().
    explicit Mattenjournal(const QString& datei);
    ~Mattenjournal();
    Mattenjournal(const Mattenjournal&) = delete;
    Mattenjournal& operator=(const Mattenjournal&) = delete;

    bool ok() const { return m_ok; }
    const QString& datei() const { return m_datei; }
    // The journal of mat `matte` ("@host" for a board without a mat name) in
    // the user's data folder; the name is encoded, never a path of its own.
    static QString datei_der_matte(const QString& matte);

    // The fights board `instanz` holds in advance become `vorrat` (running
    // and decided ones stay).
    bool vorrat_setzen(int wknr, const QString& instanz, const QList<Journalkampf>& vorrat);
    // The fight goes on the board (from the held ones, or new).
    bool laeuft(int wknr, const QString& instanz, const Kampfdaten& d, const Regeln& r, int sort = 0);
    bool ereignis(int wknr, const Kampfdaten& k, const Journalereignis& e);
    bool zugestellt(int wknr, const Kampfdaten& k, int lfdn);
    bool entschieden(int wknr, const Kampfdaten& k, bool blau_siegt, const QString& wertung, const QString& zeit,
                     const QString& bemerkung);
    // The fight and its events leave the journal.
    bool erledigt(int wknr, const Kampfdaten& k);
    // Everything but the results that wait for the database goes (the board closed).
    bool nur_ergebnisse_behalten(int wknr);
    // The board that holds the fight in the database now.
    bool instanz_setzen(int wknr, const Kampfdaten& k, const QString& instanz);

    // Decided first, then the running fight, then the held ones in call order.
    QList<Journalkampf> kaempfe(int wknr);
    QList<Journalereignis> ereignisse(int wknr, const Kampfdaten& k);
    // The next held fight in call order.
    std::optional<Journalkampf> naechster_vorrat(int wknr);

private:
    QString m_datei;
    QString m_name;
    bool m_ok = false;
};
