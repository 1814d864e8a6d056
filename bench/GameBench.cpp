// Whole runs: a full arcade game played by the greedy bot, and start-up to the first title frame.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "harness/Simulation.h"

namespace {

// Frames per second of a headless arcade game without rendering, title screen to result.
void BM_FullArcadeGameGreedy(benchmark::State& state) {
    harness::RunOptions options = bench::headlessOptions(1);
    options.bot = harness::BotKind::GREEDY;
    std::size_t frames = 0;
    long seed = 1;
    for (auto _ : state) {
        harness::GameRecord record;
        std::string error;
        if (!harness::simulateGame(options, GAME_MODE_ARCADE, seed++, record, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        frames += record.frames;
        benchmark::DoNotOptimize(record.score);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["peakRssMB"] = bench::peakRssMb();
}
BENCHMARK(BM_FullArcadeGameGreedy)->Unit(benchmark::kMillisecond)->Iterations(5);

// A new process that launches with `extra` arguments after the headless ones and exits.
void startAndExit(benchmark::State& state, const std::vector<std::string>& extra) {
    const std::string game = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const std::string save = bench::saveDir();
    std::vector<std::string> words = {game, "--headless", "--frames", "1", "--save-dir", save};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, game.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game (build the melonade target)");
            break;
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
    }
}

// A cold start as the player gets it: a new process that launches, builds the title screen,
// runs its first frame and exits. Headless, the frame is not drawn.
void BM_StartupToTitleFrame(benchmark::State& state) { startAndExit(state, {}); }
BENCHMARK(BM_StartupToTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The same with the first frame drawn, which decodes the pictures it shows, and saved as a PNG
// (the saving is part of the time).
void BM_StartupToDrawnTitleFrame(benchmark::State& state) {
    startAndExit(state, {"--screenshot", bench::saveDir() + "/first-frame.png", "--at", "0"});
}
BENCHMARK(BM_StartupToDrawnTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
