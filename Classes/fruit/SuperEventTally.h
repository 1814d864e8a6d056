#pragma once

#include <cstdint>

#include "common/GameEnums.h"

// How many times each super-fruit event started since the counters were last reset, for the run
// report; `lives` counts the extra-life fruit cut.
struct SuperEventTally {
    uint32_t started[SUPER_EVENT_SLOTS] = {};
    uint32_t lives = 0;

    static SuperEventTally& current();
    void reset() { *this = SuperEventTally(); }
};
