#pragma once
// Whether a participant can still come to a fight of his list, read from the
// list as it stands and its template: every position he could still occupy
// is followed back through the references of the undecided fights, the
// loser slots, the repechage groups (his conquerors still winning) and the
// pool places. The hall pages call him eliminated only when nothing can
// bring him back and no place is still to come.

class Wettkampfliste;
struct Listenvorlage;

// He stands in, or can still reach, an undecided fight.
bool kann_noch_kaempfen(const Wettkampfliste& liste, const Listenvorlage& vorlage, int stnr);

// No place, no fight to come, and no table that will rank him (an
// all-play-all list places everyone, by its table or a tie-break list).
bool ausgeschieden(const Wettkampfliste& liste, const Listenvorlage& vorlage, int stnr);
