#pragma once

#include <string>
#include <vector>

#include <json/value.h>

#include "common/GameEnums.h"
#include "harness/Simulation.h"

namespace harness {

// Minimum, quartiles (linear interpolation between order statistics) and maximum.
struct Distribution {
    double min = 0, q1 = 0, median = 0, q3 = 0, max = 0, mean = 0;
    static Distribution of(std::vector<double> values);
};

struct ModeSummary {
    GameMode mode = GAME_MODE_CLASSIC;
    std::vector<GameRecord> games;

    Distribution scores() const;
    Distribution seconds() const;
    Distribution missed() const;
    Distribution bombsHit() const;
    Distribution cut() const;
    Json::Value toJson() const;
    // A few aligned lines for the terminal.
    std::string toText() const;
};

}  // namespace harness
