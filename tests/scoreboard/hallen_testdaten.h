#pragma once
// A small tournament in the hall for the boards, the web pages and their
// samples: competition 1 "Bezirksmeisterschaft", age class "U18 m" with three
// weight classes on the mats M1 to M3 of the shipped table "Matten":
// -60 (8, knock-out KODT32, part decided) on M1, -66 (5, all-play-all, half
// decided, fights 1-10) on M2, -73 (6, nothing decided) on M3, which is
// inactive in the mat assignment.

#include "tests/support/testdatenbank.h"

extern const QString HALLE_AK;

void hallenturnier(TestDatenbank& t);
