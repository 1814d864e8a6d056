/*
 * Plays a whole arcade game through the headless harness and judges it by the report built at the
 * end. The fixture writes a tap script into a fresh directory, the run replays it frame by frame,
 * and play stops at the result screen or at a time limit. Game state is shared by the whole
 * process, so it is reset both before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ProcessReset.h"
#include "eng/app/Director.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "harness/RunReport.h"

namespace {

namespace fs = std::filesystem;

// A whole timed game run headless with a script that taps both sides twice a second.
class TimedGameRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(MELONADE_BINARY_DIR) / "timed_runs" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier execution of the same test would otherwise be taken up as its
        // save data.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream script(dir / "taps.jsonl");
        // Half seconds 1 to 399 give taps from 0.5 s to 199.5 s. Each is lifted after 0.08 s, well
        // before the next one, and the lines stay in time order.
        for (int half = 1; half < 2 * 200; ++half) {
            const double t = half * 0.5;
            script << "{\"t\":" << t << ",\"touch\":\"began\",\"id\":1,\"x\":60,\"y\":400}\n"
                   << "{\"t\":" << t << ",\"touch\":\"began\",\"id\":2,\"x\":420,\"y\":400}\n"
                   << "{\"t\":" << t + 0.08 << ",\"touch\":\"ended\",\"id\":1,\"x\":60,\"y\":400}\n"
                   << "{\"t\":" << t + 0.08 << ",\"touch\":\"ended\",\"id\":2,\"x\":420,\"y\":400}\n";
        }
        resetProcessState();
    }

    void TearDown() override {
        // The run is destroyed before the process state is reset, so that its teardown still finds
        // the state it worked with.
        run.reset();
        resetProcessState();
    }

    // Plays `mode` for up to `seconds`, stopping once the result screen is up.
    Json::Value play(GameMode mode, double seconds) {
        harness::RunOptions options;
        options.headless = true;
        options.saveDir = dir.string();
        options.seed = 11;
        options.mode = mode;
        options.scriptPath = (dir / "taps.jsonl").string();
        run = std::make_unique<harness::HeadlessRun>(options);
        std::string error;
        EXPECT_TRUE(run->start(error)) << error;
        // At 60 frames a second, 400 seconds allow 24000 frames. The limit keeps a game that never
        // ends from hanging the test.
        const unsigned frames = static_cast<unsigned>(seconds * 60);
        for (unsigned i = 0; i < frames && !resultShown(); ++i) run->runFrames(1);
        return harness::RunReport(harness::gameReportSections()).build();
    }

    // The result screen: the game has stopped and the rules object is gone.
    static bool resultShown() {
        const GameControl* layer = GameControl::getCurLayer();
        return GameControl::isGameStoped() && layer && !layer->_gameMode;
    }

    fs::path dir;
    std::unique_ptr<harness::HeadlessRun> run;
};

}  // namespace

TEST_F(TimedGameRun, ArcadeEndsOnItsOwnWithEveryEventStartedAndEnded) {
    const Json::Value report = play(GAME_MODE_ARCADE, 400);
    // The loop in play also ends when its frames run out, so this tells a finished game from one
    // cut off by the limit.
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(report["state"].asString(), "stop");
    EXPECT_EQ(report["mode"].asString(), "arcade");
    for (const char* event : {"jet", "frozen", "double"}) {
        SCOPED_TRACE(event);
        // Started at least once and no longer on: an event still running at the result screen
        // would fail the second check.
        EXPECT_GE(report["events"][event]["started"].asUInt(), 1u);
        EXPECT_FALSE(report["events"][event]["on"].asBool());
    }
    EXPECT_EQ(report["events"]["life"]["started"].asUInt(), 0u) << "arcade throws no extra-life fruit";
}
