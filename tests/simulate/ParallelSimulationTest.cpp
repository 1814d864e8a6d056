// --simulate shares its games among worker processes; the summary must not depend on how many.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness/RunOptions.h"
#include "harness/Simulation.h"
#include "support/HeadlessRunFixture.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string rather than an error.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ParallelSimulation : public HeadlessRunFixture {
protected:
    // `dir` keeps the fresh folder as the root for both the start save and the outputs.
    void SetUp() override {
        useFreshSaveDir("simulate_runs");
        dir = saveDir;
    }

    // The summary and histogram of one simulation, and the save folder it was given left as it was.
    std::string simulate(const char* bot, unsigned jobs, const std::string& name) {
        std::string error;
        harness::RunOptions options;
        options.bot = harness::parseBotChoice(bot, error);
        // Five games, so jobs values of 1, 2 and 4 split them unevenly or not at all, and 9 leaves
        // more workers than games.
        options.simulate = 5;
        options.jobs = jobs;
        options.mode = GAME_MODE_CLASSIC;
        options.saveDir = (dir / "start_save").string();
        // The histogram is read from the same stem with .svg, so each run needs its own name to
        // keep its results apart from the others.
        options.reportPath = (dir / (name + ".json")).string();
        EXPECT_EQ(harness::runSimulation(options), 0);
        // is_empty() throws for a missing path, so the test must create start_save before the
        // first call.
        EXPECT_TRUE(fs::is_empty(options.saveDir)) << "the simulation writes only to folders of its own";
        return contentsOf(options.reportPath) + contentsOf(dir / (name + ".svg"));
    }

    fs::path dir;
};

TEST_F(ParallelSimulation, SummariesAreTheSameForAnyNumberOfWorkers) {
    fs::create_directories(dir / "start_save");
    for (const char* bot : {"random", "human:error=0.25,bomb=0.05"}) {
        SCOPED_TRACE(bot);
        const std::string one = simulate(bot, 1, "one");
        // Guards the comparisons below: two runs that wrote nothing would also be equal, so the
        // first must be shown to hold a real summary of seeds 1 to 5.
        EXPECT_NE(one.find("\"seeds\" : \"1..5\""), std::string::npos) << one;
        EXPECT_EQ(simulate(bot, 2, "two"), one);
        EXPECT_EQ(simulate(bot, 4, "four"), one);
        EXPECT_EQ(simulate(bot, 9, "more_than_games"), one);
    }
}

// A count of 0 stands for the default and can't be given explicitly: "--jobs 0" is refused like
// "two", and so is a valid count without --simulate. The error must name the flag.
TEST(SimulationJobsFlag, TakesACountOnlyWithSimulate) {
    const auto ok = harness::parseRunOptions({"--simulate", "10", "--bot", "greedy", "--jobs", "3"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.options.jobs, 3u);
    EXPECT_EQ(harness::parseRunOptions({"--simulate", "10", "--bot", "greedy"}).options.jobs, 0u)
        << "0: one worker per core";
    for (const auto& args : std::vector<std::vector<std::string>>{{"--simulate", "10", "--bot", "greedy", "--jobs", "0"},
                                                                  {"--simulate", "10", "--bot", "greedy", "--jobs", "two"},
                                                                  {"--jobs", "4"}}) {
        const auto r = harness::parseRunOptions(args);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("--jobs"), std::string::npos) << r.error;
    }
}

}  // namespace
