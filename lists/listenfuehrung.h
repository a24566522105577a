#pragma once
// What the list management window asks of the database beyond the fight
// progression: whether a class has a list and a table, which fight is called
// next, and the check of a result typed by hand.

#include "lists/fortschreibung.h"

#include <QString>

class Tdm;
struct KampfZeile;

// The weight class has rows in wk_liste.
bool liste_vorhanden(Tdm& dm, const QString& akid, const QString& gewk);
// The list of the class has a table (pool or all-play-all list, LKPOOL > 0).
bool tabelle_moeglich(Tdm& dm, const QString& akid, const QString& gewk);
// Call order (WLSORT) of the next pending fight; 0 when there is none.
int naechster_aufruf(Tdm& dm, const QString& akid, const QString& gewk);

// A result as typed in the edit box.
struct Ergebnis {
    int sieger_seite = 0;  // 1 = fighter (1), 2 = fighter (2), 0 = none chosen
    QString wertung, zeit, bemerkung;
    bool geloescht = false;
};

enum class Ergebnisfeld { Keins, Sieger, Wertung, Zeit };
struct ErgebnisPruefung {
    int meldung = 0;  // 31046 without winner, 21001 for an empty score or time
    Ergebnisfeld feld = Ergebnisfeld::Keins;
};
ErgebnisPruefung pruefe_ergebnis(const Ergebnis& ergebnis);

// Writes the result of the fight as the window showed it, with the
// progression that follows from it (one transaction; see
// Fortschreibung::kampf_eintragen). The result must have passed pruefe_ergebnis.
Schreibergebnis ergebnis_eintragen(Tdm& dm, const KampfZeile& kampf, const Ergebnis& ergebnis);
// Cancels the result of the fight as the window showed it.
Schreibergebnis ergebnis_stornieren(Tdm& dm, const KampfZeile& kampf);

// Score of a quick button: 10 -> "10", 7 -> "07", 5 -> "05", 1 -> "01".
QString schnellwertung(int punkte);
