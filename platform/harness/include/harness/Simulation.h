#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "harness/RunOptions.h"

namespace harness {

// What one simulated game came to.
struct GameRecord {
    long seed = 0;
    int32_t score = 0;
    double seconds = 0;      // from the mode's button to the end of the game
    uint32_t missed = 0;     // fruit past an idle cat: a life each in classic, points elsewhere
    uint32_t bombsHit = 0;
    uint32_t cut = 0;
    uint32_t thrown = 0;
    uint32_t eventsStarted[3] = {};  // jet, frozen, double
    uint32_t lives = 0;              // extra-life fruit cut
    bool finished = false;           // false: still running when the length cap was reached
    unsigned frames = 0;             // every frame of the run, title screen included
};

// By default a game that has not ended after this long is cut off and counted as unfinished.
constexpr double kMaxGameSeconds = 900;

// Plays one headless game of `mode` with the options' bot, seeded with `seed`, from the title
// screen's mode button to its end. The options' resource folders, save folder and settings are
// used; the tutorial is skipped unless the settings ask for it. False with `error` filled when
// the game cannot start.
bool simulateGame(const RunOptions& base, GameMode mode, long seed, GameRecord& record, std::string& error,
                  double maxSeconds = kMaxGameSeconds);

// Every game of --simulate: seeds 1..N for each mode asked for (all three without --mode),
// progress on stderr, the statistics on stdout, the JSON summary and its score histogram (SVG)
// written beside each other. Returns the process's exit status.
int runSimulation(const RunOptions& options);

}  // namespace harness
