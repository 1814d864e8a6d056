#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/Manual.h"
#include "harness/RunOptions.h"

namespace fs = std::filesystem;
using harness::parseRunOptions;

namespace {

class RunOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(MELONADE_BINARY_DIR) / "shell_options";
        fs::create_directories(dir);
        script = (dir / "input.jsonl").string();
        std::ofstream(script) << "{\"t\":1,\"key\":\"back\"}\n";
        save = (dir / "datasv").string();
        std::ofstream(save) << "a save file";
    }
    fs::path dir;
    std::string script;
    std::string save;
};

TEST_F(RunOptionsTest, ReadsEveryFlag) {
    const auto r = parseRunOptions({"--headless", "--frame-size", "720x1280", "--resources", dir.string(),
                                    "--resources", dir.string(), "--save-dir", (dir / "save").string(), "--seed",
                                    "42", "--seconds", "2.5", "--mode", "zen", "--set", "SoundEnable=false", "--set",
                                    "MaxScore=-7", "--set", "LeaderboardZen=\"CgkIzenBoard01\"", "--script", script, "--screenshot", (dir / "a.png").string(), "--at",
                                    "0.5", "--screenshot", (dir / "b.png").string(), "--at", "0", "--report",
                                    (dir / "r.json").string(), "--dump-save", save});
    ASSERT_TRUE(r.ok()) << r.error;
    const harness::RunOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    ASSERT_TRUE(o.frameSize);
    EXPECT_EQ(*o.frameSize, eng::Size(720, 1280));
    EXPECT_EQ(o.resourceDirs.size(), 2u);
    EXPECT_EQ(o.seed.value_or(0), 42);
    EXPECT_DOUBLE_EQ(o.seconds.value_or(0), 2.5);
    EXPECT_FALSE(o.frames);
    EXPECT_EQ(o.mode.value_or(GAME_MODE_CLASSIC), GAME_MODE_ZEN);
    ASSERT_EQ(o.settings.size(), 3u);
    EXPECT_EQ(o.settings[0].key, "SoundEnable");
    EXPECT_EQ(o.settings[0].value, eng::Value(false));
    EXPECT_EQ(o.settings[1].value, eng::Value(-7));
    EXPECT_EQ(o.settings[2].key, "LeaderboardZen");
    EXPECT_EQ(o.settings[2].value, eng::Value("CgkIzenBoard01"));
    EXPECT_EQ(o.scriptPath, script);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 0.5);
    EXPECT_EQ(o.screenshots[1].path, (dir / "b.png").string());
    EXPECT_EQ(o.reportPath, (dir / "r.json").string());
    EXPECT_EQ(o.dumpSavePath, save);
}

TEST_F(RunOptionsTest, NothingGivenMeansAWindowWithDefaults) {
    const auto r = parseRunOptions({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frameSize);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.mode);
    EXPECT_TRUE(r.options.saveDir.empty());
}

TEST_F(RunOptionsTest, FramesInsteadOfSeconds) {
    const auto r = parseRunOptions({"--frames", "90"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.frames.value_or(0), 90u);
}

// --help and the manual page come from one table; every flag in it must be one the parser knows.
TEST_F(RunOptionsTest, EveryDocumentedFlagIsRead) {
    for (const harness::FlagDoc& doc : harness::flagDocs()) {
        const auto r = parseRunOptions({doc.flag});
        EXPECT_EQ(r.error.find("unknown flag"), std::string::npos) << doc.flag;
        EXPECT_NE(harness::usageText().find(doc.flag), std::string::npos) << doc.flag;
    }
    EXPECT_TRUE(parseRunOptions({"--version"}).options.version);
}

struct BadCase {
    std::vector<std::string> args;
    const char* mentions;  // the error line must name this
};

TEST_F(RunOptionsTest, BadFlagsValuesAndFilesGiveOneLineNamingThem) {
    const std::string folder = dir.string();
    const std::string missing = (dir / "nope").string();
    const std::vector<BadCase> cases = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--seed"}, "--seed"},
        {{"--seed", "12x"}, "12x"},
        {{"--frame-size", "480"}, "480"},
        {{"--frame-size", "0x800"}, "0x800"},
        {{"--frame-size", "-4x800"}, "-4x800"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "nan"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seconds", "1", "--frames", "60"}, "--frames"},
        {{"--mode", "story"}, "story"},
        {{"--set", "SoundEnable"}, "SoundEnable"},
        {{"--set", "=1"}, "=1"},
        {{"--set", "MaxScore=lots"}, "MaxScore=lots"},
        {{"--set", "Leaderboard=\"open"}, "Leaderboard=\"open"},
        {{"--set", "MaxScore=99999999999"}, "MaxScore"},
        {{"--script", missing}, missing.c_str()},
        {{"--resources", missing}, missing.c_str()},
        {{"--save-dir", script}, script.c_str()},
        {{"--screenshot", "shot.png"}, "--at"},
        {{"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"}, "a.png"},
        {{"--at", "1"}, "--screenshot"},
        {{"--screenshot", "a.png", "--at", "soon"}, "soon"},
        {{"--screenshot", missing + "/a.png", "--at", "1"}, missing.c_str()},
        {{"--report", missing + "/r.json"}, missing.c_str()},
        {{"--dump-save", ""}, "--dump-save"},
        {{"--dump-save", missing}, missing.c_str()},
        {{"--dump-save", folder}, folder.c_str()},
    };
    for (const BadCase& c : cases) {
        const auto r = parseRunOptions(c.args);
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        ASSERT_FALSE(r.ok()) << joined;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << joined << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(GameModeNames, RoundTrip) {
    for (GameMode m : {GAME_MODE_CLASSIC, GAME_MODE_ARCADE, GAME_MODE_ZEN}) {
        EXPECT_EQ(harness::gameModeFromName(harness::gameModeName(m)), m);
    }
    EXPECT_FALSE(harness::gameModeFromName("Classic"));
}

}  // namespace
