// Whole runs: a full arcade game played by the greedy bot, and start-up to the first title frame.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A cold start as the player gets it: a new process that launches, builds the title screen,
// runs its first frame and exits.
void BM_StartupToTitleFrame(benchmark::State& state) {
    const std::string game = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const std::string save = bench::saveDir();
    const char* const argv[] = {game.c_str(), "--headless", "--frames", "1", "--save-dir", save.c_str(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, game.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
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
BENCHMARK(BM_StartupToTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
