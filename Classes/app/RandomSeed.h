#pragma once

// The seed each new game layer hands to srand48: the clock in whole seconds, unless a run has
// fixed it (replays of a recorded run, tests, benchmarks).
void setFixedRandomSeed(long seed);
void clearFixedRandomSeed();
long gameRandomSeed();
