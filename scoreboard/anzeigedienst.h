#pragma once
// What the scoreboard reads and writes in the database: the next fight of a
// weight class (call order, the mat's fight-number filter), the rules of the
// age class, the result through the fight progression, the fight protocol,
// and what keeps a fight safe on its mat: the claim (one fight, one running
// board; see tafelsitzung.h) and the events of the running fight, from which
// an interrupted fight is resumed or taken over.

#include "scoreboard/ereignis.h"
#include "scoreboard/kampf.h"
#include "scoreboard/kampfdaten.h"
#include "scoreboard/regeln.h"

#include <QList>
#include <QString>

#include <optional>

class Tdm;

enum class Ladestatus { Geladen, KeinKampf, Ungueltig, FremdBelegt, Fehler };

struct Ladeergebnis {
    Ladestatus status = Ladestatus::Fehler;
    Kampfdaten daten;
    Regeln regeln;
    bool klassenregeln = false;  // the age class was found (else 3016)
    QString andere_matte;        // FremdBelegt: the mat that holds the fight
    // Taken over from another board: the fight goes on from its events.
    bool uebernommen = false;
    QList<Ereignis> ereignisse;

    // A fight loaded afresh with these data and rules (the age class known).
    static Ladeergebnis geladen(const Kampfdaten& daten, const Regeln& regeln)
    {
        Ladeergebnis e;
        e.status = Ladestatus::Geladen;
        e.daten = daten;
        e.regeln = regeln;
        e.klassenregeln = true;
        return e;
    }
};

enum class Eintragstatus { Geschrieben, Geaendert, Fehler };
// Vorhanden: the database had the event already (a delivery repeated).
// Verloren: another board holds the fight by now; nothing was stored.
enum class Anhaengestatus { Gespeichert, Vorhanden, Verloren, Fehler };

struct Unterbrochen {
    Kampfdaten daten;
    Regeln regeln;
    QList<Ereignis> ereignisse;
    QString instanz;  // the board that held it
};

// A fight this board holds: on the board, or in advance (vorrat).
struct GehaltenerKampf {
    Kampfdaten daten;
    Regeln regeln;
    int sort = 0;  // WLSORT
    bool vorrat = false;
};

// A fight as the list has it now (for a result that met a change).
struct Listenstand {
    bool vorhanden = false;
    int status = 0;  // WLSTAT
    int blau = 0, weis = 0, sieger = 0;
    QString wertung, zeit;
};

struct UebersichtZeile {
    QString nr, name1, name2, ergebnis, zeit;
};

class Anzeigedienst {
public:
    // `matte`: the mat of this scoreboard; empty = this computer ("@" + host
    // name, a mat that several boards may share). `instanz`: the running
    // board; a new one when empty.
    Anzeigedienst(Tdm& dm, const QString& matte, const QString& instanz = QString());

    Tdm& dm() const { return m_dm; }
    int wknr() const;
    const QString& matte() const { return m_matte; }
    const QString& instanz() const { return m_instanz; }
    // A mat named in the settings runs one board at a time.
    bool benannte_matte() const { return m_benannt; }
    // How many fights of the mat the board holds in advance besides the one
    // on it (0: none), so that it can go on while the database is away.
    void setze_vorrat(int anzahl) { m_vorrat = anzahl; }
    static QString matte_oder_rechner(const QString& matte);

    // Finds fight `lpos` (0 = the next fight of the mat, aufruffolge.h) and
    // claims it for this board in the same transaction, with the rules it
    // runs under (basis, then the age class, then the preset), and clears its
    // old protocol and events. A fight that a board which has gone held is
    // taken over as it stood: its rules, fighters and events (uebernommen).
    // A fight typed in by number that a living board holds is taken over only
    // with `uebernehmen`. Shows 31047 (number invalid) and 305 (no open fight).
    Ladeergebnis kampf_laden(const QString& akid, const QString& gewk, int lpos, const Regeln& basis,
                             bool uebernehmen = false);

    int get_kampfzeit(const QString& akid, bool golden);
    // The age class's rules; false (nothing changed) unless found exactly once.
    bool changeParameterAK(const QString& akid, Regeln& r);
    // The preset chosen for the age class, else the installation's.
    Regelwerk regelwerk_der_klasse(const QString& akid);
    bool setze_regelwerk_der_klasse(const QString& akid, Regelwerk w);

    // Writes the result when the fight is still pending with the fighters
    // loaded (through Fortschreibung::kampf_eintragen) and no other living
    // board holds it, and ends the claim, in one transaction. Geaendert: a
    // fight changed, regenerated, gone or taken over meanwhile; nothing of it
    // written, no message shown (the board says so).
    Eintragstatus anzeige_in_liste(const Kampfdaten& k, bool blau_siegt, const QString& bemerkung,
                                   const QString& zeit, const QString& wertung);

    bool schreiben_protokoll(const Kampfdaten& k, int wert, const QString& was, int sekunden, bool blau_oben);
    bool loeschen_protokoll(const QString& akid, const QString& gewk, int lpos);
    static QString protokolltext(int wert, const QString& was, bool blau_oben);

    // Age and weight class of the mat when it has exactly one assignment row.
    bool lesen_zuordnung_matte_gewk(QString& akid, QString& gewk);
    // The control panel's overview: the last decided fight and the next three.
    QList<UebersichtZeile> kaempfe_uebersicht(const QString& akid, const QString& gewk, const QString& filter);
    // The mat's active assignment: found exactly once -> its class and filter.
    struct Zuordnung {
        int anzahl = 0;
        QString akid, gewk, filter;
    };
    Zuordnung aktive_zuordnung();

    // --- the running fight --------------------------------------------------
    // Stores event `lfdn` of the fight while this board (or board `fuer`,
    // whose events are delivered late) holds it, with the protocol rows it
    // brought, in one transaction; an event stored before is not stored
    // again, nor its protocol rows.
    Anhaengestatus ereignis_anhaengen(const Kampfdaten& k, int lfdn, const Ereignis& e,
                                      const QList<Protokolleintrag>& protokoll = {}, bool blau_oben = false,
                                      const QString& fuer = QString());
    // Ends this board's claim of the fight on it and drops its events; the
    // fights held in advance stay.
    bool freigeben();
    // Ends every claim of this board (the display closes).
    bool alle_freigeben();
    // A fight of this mat whose board has gone, to be continued; reading it
    // changes nothing.
    std::optional<Unterbrochen> unterbrochener_kampf();
    // The fight this mat holds, whether its board runs or not (the replay).
    std::optional<Unterbrochen> kampf_der_matte();
    // Takes the interrupted fight over for this board unless another living
    // board has taken it meanwhile.
    bool fortsetzen(const Unterbrochen& u);

    // --- fights held in advance, results delivered late (anzeigedienst_vorrat.cpp)
    // Holds the next fights of the mat's class in call order, up to the
    // board's count: new ones claimed, those no longer among them released,
    // with the fighters the list has now.
    bool vorrat_auffuellen(const QString& akid, const QString& gewk, const Regeln& basis);
    // The fights this board holds, the one on the board first.
    QList<GehaltenerKampf> gehaltene_kaempfe();
    // The claim of fight `k` passes from board `von`, which has gone, to this
    // board, held in advance or on it as it was. false when it is not held by
    // `von` or `von` still lives.
    bool uebernehmen_von(const Kampfdaten& k, const QString& von);
    // The claim of fight `k` by this board or by board `von` ends, with its events.
    bool kampf_freigeben(const Kampfdaten& k, const QString& von = QString());
    // Fight `k`, held in advance by this board (or by board `von`), is now
    // the one on the board.
    bool auf_die_tafel(const Kampfdaten& k, const QString& von = QString());
    Listenstand listenstand(const Kampfdaten& k);
    // Board `instanz` runs and shows signs of life (nullopt: database error).
    std::optional<bool> lebt(const QString& instanz);
    // The board's result replaces the one entered elsewhere meanwhile (the
    // operator chose it): cancelled and written anew in one transaction,
    // only while the fight stands between the board's fighters.
    Eintragstatus ergebnis_ersetzen(const Kampfdaten& k, bool blau_siegt, const QString& bemerkung,
                                    const QString& zeit, const QString& wertung);

private:
    QString filter_der_matte(const QString& akid, const QString& gewk);
    Regeln regeln_der_klasse(const QString& akid, const Regeln& basis, bool* gefunden);
    bool reservieren(const Kampfdaten& k, const Regeln& r);
    bool uebernehmen(const Kampfdaten& k, const QString& von);
    std::optional<Unterbrochen> gehaltener_kampf(bool nur_verlassene);
    QList<Ereignis> ereignisse(const Kampfdaten& k, bool* ok);
    Kampfdaten daten_aus_zeile(const class QSqlRecord& r) const;

    Tdm& m_dm;
    QString m_matte;
    QString m_instanz;
    bool m_benannt = false;
    int m_vorrat = 0;
};
