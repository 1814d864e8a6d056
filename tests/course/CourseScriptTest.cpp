/*
 * Plays whole headless games from timed touch scripts and checks the JSON report each run leaves
 * behind. Every play() resets the process state but keeps the test's save folder, so a second call
 * in one test acts as a restart of the program with the first game's save. Only SetUp empties that
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <json/json.h>

#include "app/ProcessReset.h"
#include "app/JavaInterface.h"
#include "course/GameCourse.h"
#include "fruit/FruitTally.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"

namespace {

namespace fs = std::filesystem;

// The whole first run from a script: the play button, three attacks, a cut on each side, both bombs
// left alone, the free game played out, back to the title and play again.
const char* const kFirstRunScript = MELONADE_TEST_DATA "/course/first_run_tutorial.jsonl";

class CourseScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        saveDir = fs::path(MELONADE_BINARY_DIR) / "course_runs" /
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A save left by an earlier execution could say the first run is over, and the tutorial
        // would then not start.
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
    }

    void TearDown() override { forgetProcess(); }

    // What a new process starts with; the save folder decides the rest.
    static void forgetProcess() { resetProcessState(); }

    Json::Value play(const std::string& script, double seconds) {
        forgetProcess();
        harness::RunOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        // The script's touches come at fixed times, so the throws they are meant to meet must be
        // the same on every run.
        options.seed = 5;
        options.scriptPath = script;
        options.seconds = seconds;
        options.reportPath = (saveDir / "report.json").string();
        std::string error;
        {
            // The inner block ends the run's lifetime before the report is opened. The checks are
            // EXPECT, since ASSERT cannot be used in a function that returns a value.
            harness::HeadlessRun run(options);
            EXPECT_TRUE(run.start(error)) << error;
            run.runToEnd();
            EXPECT_TRUE(run.finish(error)) << error;
        }
        Json::Value report;
        std::ifstream in(options.reportPath);
        Json::CharReaderBuilder builder;
        EXPECT_TRUE(Json::parseFromStream(builder, in, &report, &error)) << error;
        return report;
    }

    static int heard(const Json::Value& report, const std::string& path) {
        const Json::Value& sounds = report["sounds"];
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                              [&](const Json::Value& s) { return s["path"].asString() == path; }));
    }

    std::string writeScript(const std::string& text) const {
        const fs::path path = saveDir / "script.jsonl";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before its path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }

    fs::path saveDir;
};

TEST_F(CourseScriptTest, TheScriptedFirstRunReachesTheFreeGame) {
    const Json::Value report = play(kFirstRunScript, 25);
    EXPECT_EQ(report["state"].asString(), "run");
    // The free game still belongs to the tutorial: its step is not 0 and the first run is not yet
    // over.
    EXPECT_EQ(report["tutorialStep"].asUInt(), 11u);
    EXPECT_TRUE(report["firstRun"].asBool());
    EXPECT_EQ(report["counts"]["cut"].asInt(), 2);
    EXPECT_EQ(report["counts"]["bombsThrown"].asInt(), 2);
    EXPECT_EQ(report["counts"]["bombsHit"].asInt(), 0);
    // Two of the three attacks give this sound; the third gives the step sound counted below, 1 +
    // 2 + 1 = 4 times.
    EXPECT_EQ(heard(report, "sound/course/childsteppass.mp3"), 2);
    // The third attack, the two cuts and the bomb past the cowboy; the bomb past the samurai ends it.
    EXPECT_EQ(heard(report, "sound/course/stepspass.mp3"), 4);
    EXPECT_EQ(heard(report, "sound/course/coursepass.mp3"), 1);
}

TEST_F(CourseScriptTest, TheNextGameEndsTheTutorialAndARestartPlaysNormally) {
    // Eleven seconds more than the test above, enough for the same script to return to the title
    // and press play again, which ends the tutorial.
    const Json::Value first = play(kFirstRunScript, 36);
    EXPECT_EQ(first["state"].asString(), "run");
    EXPECT_EQ(first["tutorialStep"].asUInt(), 0u);
    EXPECT_FALSE(first["firstRun"].asBool());

    const std::string playOnly = writeScript(
        "{\"t\": 0.5, \"touch\": \"began\", \"id\": 1, \"x\": 240, \"y\": 490}\n"
        "{\"t\": 0.6, \"touch\": \"ended\", \"id\": 1, \"x\": 240, \"y\": 490}\n");
    // The settings name no first-run value, so the false expected here has to come from the save
    // written by the first game.
    const Json::Value restart = play(playOnly, 6);
    EXPECT_FALSE(restart["firstRun"].asBool());
    EXPECT_EQ(restart["state"].asString(), "run");
    EXPECT_EQ(restart["tutorialStep"].asUInt(), 0u);
    EXPECT_GT(restart["counts"]["thrown"].asInt(), 0);
    EXPECT_EQ(heard(restart, "sound/course/childsteppass.mp3"), 0);
}

}  // namespace
