#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/GameEnums.h"
#include "harness/Simulation.h"

namespace harness {

struct GameTask {
    GameMode mode = GAME_MODE_CLASSIC;
    long seed = 0;
};

// Plays one task as worker `worker` (0 .. jobs-1); false with `error` filled when it cannot.
using PlayGame = std::function<bool(const GameTask&, unsigned worker, GameRecord&, std::string&)>;
// Called as each record arrives, with the number of records in so far.
using GameDone = std::function<void(const GameTask&, std::size_t done)>;

// Plays every task and returns the records in the tasks' order, whatever order they finish in.
// With more than one job the tasks are shared out among that many forked worker processes, each
// taking the next task not yet taken whenever it is free; with one they are played in this process. False with
// `error` filled when a game cannot be played or a worker dies.
bool playGames(const std::vector<GameTask>& tasks, unsigned jobs, const PlayGame& play, const GameDone& done,
               std::vector<GameRecord>& records, std::string& error);

// The processors this process may run on, at least 1.
unsigned availableCores();

}  // namespace harness
