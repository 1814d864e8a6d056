/*
 * Returns the fixed seed if one is set, else the clock.
 */
#include "app/RandomSeed.h"

#include <ctime>
#include <optional>

namespace {
// Optional, so that 0 is a usable seed.
std::optional<long> fixedSeed;
}

void setFixedRandomSeed(long seed) {
    fixedSeed = seed;
}

void clearFixedRandomSeed() {
    fixedSeed.reset();
}

long gameRandomSeed() {
    return fixedSeed ? *fixedSeed : static_cast<long>(std::time(nullptr));
}
