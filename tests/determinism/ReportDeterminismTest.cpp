// The same seed, flags, script and bot give the same report, byte for byte; and the bots draw
// nothing from the game's random source.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include <json/json.h>

#include "app/ProcessReset.h"
#include "app/JavaInterface.h"
#include "eng/base/Log.h"
#include "fruit/FruitTally.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "harness/AutoplayBot.h"
#include "harness/HeadlessRun.h"
#include "harness/RunReport.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    GameMode mode;
    harness::BotKind bot;
    long seed;
    double seconds;
    bool withScript;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReportDeterminism : public ::testing::TestWithParam<Case> {
protected:
    // A run as a fresh process would make it, in its own empty save folder.
    std::string reportOf(const Case& c, const std::string& runName) {
        const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "determinism_runs" / c.name / runName;
        fs::remove_all(dir);
        fs::create_directories(dir);
        resetProcessState();

        harness::RunOptions options;
        options.headless = true;
        options.saveDir = dir.string();
        options.seed = c.seed;
        options.mode = c.mode;
        options.bot = c.bot;
        options.seconds = c.seconds;
        options.settings.push_back({"IsFirstRun", eng::Value(false)});
        options.reportPath = (dir / "report.json").string();
        if (c.withScript) {
            // A pause and a resume by the back key and the continue countdown, on top of the bot.
            options.scriptPath = (dir / "script.jsonl").string();
            std::ofstream(options.scriptPath) << "{\"t\":6,\"key\":\"back\"}\n{\"t\":7,\"key\":\"back\"}\n"
                                                 "{\"t\":9,\"touch\":\"began\",\"id\":1,\"x\":240,\"y\":100}\n"
                                                 "{\"t\":9.5,\"touch\":\"ended\",\"id\":1,\"x\":240,\"y\":100}\n";
        }
        harness::HeadlessRun run(options);
        std::string error;
        EXPECT_TRUE(run.start(error)) << error;
        run.runToEnd();
        EXPECT_TRUE(run.finish(error)) << error;
        std::ifstream in(options.reportPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_P(ReportDeterminism, TwoRunsWriteTheSameReport) {
    const Case c = GetParam();
    const std::string first = reportOf(c, "first");
    const std::string second = reportOf(c, "second");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    // The run must have played, or two empty games would agree trivially.
    Json::Value report;
    ASSERT_TRUE(Json::Reader().parse(first, report));
    EXPECT_GT(report["counts"]["thrown"].asUInt(), 3u);
    EXPECT_GT(report["sounds"].size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReportDeterminism,
                         ::testing::Values(Case{"classic_greedy", GAME_MODE_CLASSIC, harness::BotKind::GREEDY, 3, 25, false},
                                           Case{"arcade_random", GAME_MODE_ARCADE, harness::BotKind::RANDOM, 11, 25, false},
                                           Case{"zen_greedy_script", GAME_MODE_ZEN, harness::BotKind::GREEDY, 5, 20, true},
                                           Case{"classic_human", GAME_MODE_CLASSIC, harness::BotKind::HUMAN, 7, 25, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ReportDeterminism, AnotherSeedPlaysAnotherGame) {
    Case c{"seed_a", GAME_MODE_ARCADE, harness::BotKind::RANDOM, 1, 20, false};
    const std::string a = reportOf(c, "a");
    c.name = "seed_b";
    c.seed = 2;
    EXPECT_NE(a, reportOf(c, "b"));
}

// The random and human bots keep to their own generators: a game's draws are the same with or without it.
TEST_F(ReportDeterminism, BotsLeaveTheGamesRandomSourceAlone) {
    reportOf(Case{"lrand48", GAME_MODE_ARCADE, harness::BotKind::RANDOM, 9, 3, false}, "run");
    // reportOf's run has ended; start one more so the bots see a running game.
    harness::RunOptions options;
    options.headless = true;
    options.saveDir = (fs::path(MELONADE_BINARY_DIR) / "determinism_runs" / "lrand48" / "run").string();
    options.seed = 9;
    options.mode = GAME_MODE_ARCADE;
    options.settings.push_back({"IsFirstRun", eng::Value(false)});
    GameControl::_gameState = GAME_STATE_OUT;
    harness::HeadlessRun run(options);
    std::string error;
    ASSERT_TRUE(run.start(error)) << error;
    run.runFrames(120);
    ASSERT_TRUE(GameControl::isGameRunning());

    srand48(42);
    const long expected = lrand48();
    for (const harness::BotKind kind : {harness::BotKind::RANDOM, harness::BotKind::GREEDY, harness::BotKind::HUMAN}) {
        srand48(42);
        std::unique_ptr<harness::AutoplayBot> bot = harness::makeAutoplayBot(kind, 42);
        std::vector<harness::ScriptEvent> events;
        for (int frame = 0; frame < 200; ++frame) {
            bot->touchesFor(frame / 60.0, events);
        }
        const std::size_t touches = events.size();
        EXPECT_EQ(lrand48(), expected) << harness::botKindName(kind);
        if (kind == harness::BotKind::RANDOM) {
            EXPECT_GT(touches, 0u);
        }
    }
}

}  // namespace
