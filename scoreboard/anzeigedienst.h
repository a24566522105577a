#pragma once
// What the scoreboard reads and writes in the database: the next fight of a
// weight class (call order, the mat's fight-number filter), the rules of the
// age class, the result through the fight progression, the fight protocol,
// and what keeps a fight safe on its mat: the claim (one fight, one running
// board; see tafelsitzung.h) and the events of the running fight, from which
// an interrupted fight is resumed or taken over.

#include "scoreboard/ereignis.h"
#include "scoreboard/regeln.h"

#include <QList>
#include <QString>

#include <optional>

class Tdm;

struct Kampfdaten {
    QString akid, gewk;
    int lpos = 0;
    QString ltyp, ktxt;  // list type, fight text of the template
    int blau = 0, weis = 0;
    QString name_b, verein_b, name_w, verein_w;
};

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
// Verloren: another board holds the fight by now; nothing was stored.
enum class Anhaengestatus { Gespeichert, Verloren, Fehler };

struct Unterbrochen {
    Kampfdaten daten;
    Regeln regeln;
    QList<Ereignis> ereignisse;
    QString instanz;  // the board that held it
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

    void schreiben_protokoll(const Kampfdaten& k, int wert, const QString& was, int sekunden, bool blau_oben);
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
    // Stores event `lfdn` of the fight while this board holds it.
    Anhaengestatus ereignis_anhaengen(const Kampfdaten& k, int lfdn, const Ereignis& e);
    // Ends this board's claims and drops their events.
    bool freigeben();
    // A fight of this mat whose board has gone, to be continued; reading it
    // changes nothing.
    std::optional<Unterbrochen> unterbrochener_kampf();
    // The fight this mat holds, whether its board runs or not (the replay).
    std::optional<Unterbrochen> kampf_der_matte();
    // Takes the interrupted fight over for this board unless another living
    // board has taken it meanwhile.
    bool fortsetzen(const Unterbrochen& u);

private:
    QString filter_der_matte(const QString& akid, const QString& gewk);
    bool reservieren(const Kampfdaten& k, const Regeln& r);
    bool uebernehmen(const Kampfdaten& k, const QString& von);
    std::optional<Unterbrochen> gehaltener_kampf(bool nur_verlassene);
    QList<Ereignis> ereignisse(const Kampfdaten& k, bool* ok);
    Kampfdaten daten_aus_zeile(const class QSqlRecord& r) const;

    Tdm& m_dm;
    QString m_matte;
    QString m_instanz;
    bool m_benannt = false;
};
