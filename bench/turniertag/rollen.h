#pragma once
// The processes of a simulated day: each runs one role from the plan and
// returns its exit code.

#include "bench/turniertag/tagplan.h"

int mattenlauf(const Tagplan& plan, int nr);
int pultlauf(const Tagplan& plan, int nr);
int hallenlauf(const Tagplan& plan);
int browserlauf(const Tagplan& plan);
