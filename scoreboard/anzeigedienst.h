#pragma once
// What the scoreboard reads and writes in the database: the next fight of a
// weight class (call order, the mat's fight-number filter), the rules of the
// age class, the result through the fight progression, the fight protocol,
// and what keeps a fight safe on its mat: the claim (one fight, one mat) and
// the events of the running fight, from which an interrupted fight is resumed.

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
};

enum class Eintragstatus { Geschrieben, Geaendert, Fehler };

struct Unterbrochen {
    Kampfdaten daten;
    Regeln regeln;
    QList<Ereignis> ereignisse;
};

struct UebersichtZeile {
    QString nr, name1, name2, ergebnis, zeit;
};

class Anzeigedienst {
public:
    // `matte`: the mat of this scoreboard; empty = this computer ("@" + host name).
    Anzeigedienst(Tdm& dm, const QString& matte);

    const QString& matte() const { return m_matte; }
    static QString matte_oder_rechner(const QString& matte);

    // Finds fight `lpos` (0 = the next open fight by call order within the
    // mat's filter, skipping fights other mats hold) and claims it for this
    // mat in the same transaction, with the rules it runs under (basis, then
    // the age class, then the preset), and clears its old protocol. A fight
    // typed in by number that another mat holds is taken over only with
    // `uebernehmen`. Shows 31047 (number invalid) and 305 (no open fight).
    Ladeergebnis kampf_laden(const QString& akid, const QString& gewk, int lpos, const Regeln& basis,
                             bool uebernehmen = false);

    int get_kampfzeit(const QString& akid, bool golden);
    // The age class's rules; false (nothing changed) unless found exactly once.
    bool changeParameterAK(const QString& akid, Regeln& r);
    // The preset chosen for the age class, else the installation's.
    Regelwerk regelwerk_der_klasse(const QString& akid);
    bool setze_regelwerk_der_klasse(const QString& akid, Regelwerk w);

    // Writes the result when the fight is still pending with the fighters
    // loaded (through Fortschreibung::kampf_eintragen), and ends the claim,
    // in one transaction. Geaendert: a fight changed, regenerated or gone
    // meanwhile; nothing of it written, no message shown (the board says so).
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
    bool ereignis_anhaengen(int lfdn, const Ereignis& e);
    // Ends this mat's claim and drops its events.
    bool freigeben();
    std::optional<Unterbrochen> unterbrochener_kampf();

private:
    int wknr() const;
    QString filter_der_matte(const QString& akid, const QString& gewk);
    bool reservieren(const Kampfdaten& k, const Regeln& r);
    Kampfdaten daten_aus_zeile(const class QSqlRecord& r) const;

    Tdm& m_dm;
    QString m_matte;
};
