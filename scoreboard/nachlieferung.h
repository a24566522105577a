#pragma once
// What a board kept in its journal while the database was out of reach goes
// to the database once it answers again, fight by fight in the order they
// were fought: first the events not yet delivered (also those of an earlier
// start of the board that was killed meanwhile, on its behalf), then the
// result through the fight progression. Nothing is delivered twice: an event
// the database has is skipped, a result it has already (the answer to the
// commit was lost) counts as delivered. A fight changed meanwhile elsewhere
// is shown to the operator with both results: the board's result replaces
// the other only when the operator says so. A delivered fight leaves the
// journal; the fight on the board stays and becomes the board's again.

#include <QString>

class Anzeigedienst;
class Mattenjournal;
struct Kampfdaten;

struct Nachlieferung {
    bool vollstaendig = false;  // false: the database went away again meanwhile
    int ereignisse = 0;         // events newly stored
    int ergebnisse = 0;         // results written
};

// `aktuell`: the fight on the board now, or nullptr. The protocol rows go
// with the events when `protokoll` (the board's control/log).
Nachlieferung nachliefern(Anzeigedienst& dienst, Mattenjournal& journal, const Kampfdaten* aktuell, bool protokoll,
                          bool blau_oben);
