// A short soak: a few dozen whole games across the modes and bots, under the sanitizers of the
// build. Every game must start, end by the mode's rules, leave believable counts and log no
// warning or error.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "harness/Simulation.h"
#include "support/LogSupport.h"

namespace {

namespace fs = std::filesystem;

struct SoakCase {
    const char* name;
    GameMode mode;
    harness::BotKind bot;
    unsigned games;
    double maxSeconds;  // a game still running then is cut off
};

void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(ShortSoak, GamesEndByTheirRules) {
    const SoakCase c = GetParam();
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "soak_runs" / c.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    harness::RunOptions options;
    options.saveDir = dir.string();
    options.bot = c.bot;
    const bool timed = c.mode != GAME_MODE_CLASSIC;
    for (unsigned seed = 1; seed <= c.games; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        harness::GameRecord game;
        std::string error;
        ASSERT_TRUE(harness::simulateGame(options, c.mode, static_cast<long>(seed), game, error, c.maxSeconds))
            << error;
        EXPECT_GT(game.thrown, 0u);
        EXPECT_LE(game.cut, game.thrown);
        EXPECT_GE(game.score, 0);
        for (const eng::LogEntry& entry : logEntries()) EXPECT_FALSE(entry.isFault()) << entry.line();
        if (timed) {
            // 90 s of clock, stopped while the frozen event lasts, then the last objects land.
            EXPECT_TRUE(game.finished);
            EXPECT_GE(game.seconds, 90.0);
        }
        if (c.mode == GAME_MODE_ZEN) {
            EXPECT_EQ(game.bombsHit, 0u) << "zen throws no bombs";
        }
        if (c.bot == harness::BotKind::GREEDY) {
            EXPECT_EQ(game.bombsHit, 0u) << "the greedy bot lets bombs pass";
            EXPECT_GT(game.cut, game.thrown / 2) << "the greedy bot cuts most of what comes";
        }
        if (c.mode == GAME_MODE_CLASSIC && c.bot == harness::BotKind::RANDOM) {
            EXPECT_TRUE(game.finished) << "random touches lose a classic game";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Soak, ShortSoak,
                         ::testing::Values(SoakCase{"classic_random", GAME_MODE_CLASSIC, harness::BotKind::RANDOM, 8, 600},
                                           SoakCase{"classic_greedy", GAME_MODE_CLASSIC, harness::BotKind::GREEDY, 2, 60},
                                           SoakCase{"arcade_random", GAME_MODE_ARCADE, harness::BotKind::RANDOM, 4, 900},
                                           SoakCase{"arcade_greedy", GAME_MODE_ARCADE, harness::BotKind::GREEDY, 4, 900},
                                           SoakCase{"zen_random", GAME_MODE_ZEN, harness::BotKind::RANDOM, 4, 900},
                                           SoakCase{"zen_greedy", GAME_MODE_ZEN, harness::BotKind::GREEDY, 4, 900}),
                         [](const ::testing::TestParamInfo<SoakCase>& info) { return std::string(info.param.name); });

}  // namespace
