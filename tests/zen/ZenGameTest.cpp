/*
 * Plays one whole zen game without a window, fed by a script of taps, and checks that it ends by
 * itself. SetUp writes the script, the test hands it to a HeadlessRun and advances frames, and a
 * report built afterwards gives the state and scores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/ProcessReset.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "harness/RunReport.h"

namespace {

namespace fs = std::filesystem;

class ZenGameRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(MELONADE_BINARY_DIR) / "zen_runs";
        // The same folder serves as the save folder, so emptying it keeps a best score from an
        // earlier run out of the final comparison.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream script(dir / "taps.jsonl");
        // Writes 199 taps, half a second apart from 0.5 s to 99.5 s, which covers the 100 s
        // played. Each lasts 0.08 s, so finger 1 is up again before its next tap.
        for (int half = 1; half < 2 * 100; ++half) {
            const double t = half * 0.5;
            script << "{\"t\":" << t << ",\"touch\":\"began\",\"id\":1,\"x\":60,\"y\":400}\n"
                   << "{\"t\":" << t + 0.08 << ",\"touch\":\"ended\",\"id\":1,\"x\":60,\"y\":400}\n";
        }
        resetProcessState();
    }

    void TearDown() override {
        // The run is destroyed before the process state is reset, so it never outlives the state
        // it was started on.
        run.reset();
        resetProcessState();
    }

    fs::path dir;
    std::unique_ptr<harness::HeadlessRun> run;
};

}  // namespace

TEST_F(ZenGameRun, NinetySecondsEndOnTheirOwnWithTheResultScreen) {
    harness::RunOptions options;
    options.headless = true;
    options.saveDir = dir.string();
    options.seed = 5;
    options.mode = GAME_MODE_ZEN;
    options.scriptPath = (dir / "taps.jsonl").string();
    run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    ASSERT_TRUE(run->start(error)) << error;
    run->runFrames(60 * 90);
    EXPECT_TRUE(GameControl::isGameRunning()) << "the last second is still to come";
    run->runFrames(60 * 10);
    const Json::Value report = harness::RunReport(harness::gameReportSections()).build();
    EXPECT_EQ(report["state"].asString(), "stop");
    const GameControl* layer = GameControl::getCurLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->_gameMode, nullptr) << "the result screen is up";
    EXPECT_GT(report["scores"]["zen"].asInt(), 0);
    EXPECT_EQ(report["best"]["zen"].asInt(), report["scores"]["zen"].asInt());
    EXPECT_EQ(report["counts"]["bombsThrown"].asInt(), 0);
}
