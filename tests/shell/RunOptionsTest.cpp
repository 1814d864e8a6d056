/*
 * Checks how command-line arguments become harness::RunOptions by calling the parser directly,
 * without starting a game. Good argument lists must be accepted, with the resulting fields
 * compared in the tests about particular flags; bad ones must give a single short error line that
 * names the culprit. The help text is checked against the tables of flags and keys, and the number
 * and mode name readers are tested on their own. Since the parser also looks at the paths it is
 * given, the fixture first puts a real script and a save file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/Manual.h"
#include "harness/NumberText.h"
#include "harness/RunOptions.h"

namespace fs = std::filesystem;
using harness::parseRunOptions;

namespace {

// The tests share one folder, which is created when needed but not emptied. Each test writes the
// same two files with the same contents. Nothing may create "nope" in it, because the bad cases
// use that name as a path that does not exist.
class RunOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(MELONADE_BINARY_DIR) / "shell_options";
        fs::create_directories(dir);
        script = (dir / "input.jsonl").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test hands its path to the parser.
        std::ofstream(script) << "{\"t\":1,\"key\":\"back\"}\n";
        save = (dir / "datasv").string();
        // Plain words are enough: ReadsEveryFlag expects --dump-save to accept this path, so
        // reading the flag does not depend on what the file holds.
        std::ofstream(save) << "a save file";
    }
    fs::path dir;
    std::string script;
    std::string save;
};

TEST_F(RunOptionsTest, ReadsEveryFlag) {
    // --resources, --set and --screenshot may be repeated and pile up in the order given; the same
    // folder twice gives two entries. Each --at belongs to the --screenshot before it, so a.png is
    // taken at 0.5 and b.png at 0.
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
    // The fallback differs from the expected value, so a flag that was not stored fails the
    // comparison instead of passing by accident. The mode below falls back to classic for the same
    // reason.
    EXPECT_EQ(o.seed.value_or(0), 42);
    EXPECT_DOUBLE_EQ(o.seconds.value_or(0), 2.5);
    EXPECT_FALSE(o.frames);
    EXPECT_EQ(o.mode.value_or(GAME_MODE_CLASSIC), GAME_MODE_ZEN);
    ASSERT_EQ(o.settings.size(), 3u);
    EXPECT_EQ(o.settings[0].key, "SoundEnable");
    // A setting's value is typed by how it is written: false is a boolean, -7 an integer, and
    // quoted text a string that loses its quotes.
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

// What was not given stays an empty optional rather than a filled-in default, so the caller can
// tell the two apart.
TEST_F(RunOptionsTest, NothingGivenMeansAWindowWithDefaults) {
    const auto r = parseRunOptions({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frameSize);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.mode);
    EXPECT_TRUE(r.options.saveDir.empty());
}

TEST_F(RunOptionsTest, TheBoundsThemselvesAreAccepted) {
    // A day is 86400 seconds, which at 60 frames a second makes 5184000 frames. At the low end
    // 0.0167 seconds is just over one frame: 0.0167 * 60 = 1.002. The seed is the smallest 64-bit
    // integer. The bad cases further down hold the neighbours just outside, such as 5184001
    // frames, 1025 characters of text, a 65-character key and a side of 65536.
    const std::vector<std::vector<std::string>> good = {
        {"--seconds", "86400"},
        {"--seconds", "0.0167"},
        {"--frames", "5184000"},
        {"--screenshot", (dir / "a.png").string(), "--at", "0"},
        {"--screenshot", (dir / "a.png").string(), "--at", "86400"},
        {"--set", "Name=\"" + std::string(1024, 'n') + "\""},
        {"--set", std::string(64, 'k') + "=1"},
        {"--seed", "-9223372036854775808"},
        {"--max-picture-side", "65535"},
    };
    for (const auto& args : good) {
        // Each list is parsed alone, so one flag cannot hide an error in another.
        const auto r = parseRunOptions(args);
        EXPECT_TRUE(r.ok()) << args[0] << " " << args[1] << ": " << r.error;
    }
}

TEST_F(RunOptionsTest, FramesInsteadOfSeconds) {
    const auto r = parseRunOptions({"--frames", "90"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.frames.value_or(0), 90u);
}

TEST_F(RunOptionsTest, AClipOfAHeadlessRunDrawnInBands) {
    // The capital ending shows that the clip's file type is recognised whatever its case, while
    // the path itself is kept as typed.
    const auto r = parseRunOptions({"--headless", "--video", (dir / "clip.GIF").string(), "--draw-threads", "6"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.videoPath, (dir / "clip.GIF").string());
    EXPECT_EQ(r.options.drawThreads, 6u);
}

TEST_F(RunOptionsTest, TheRendererOfAWindowIsChosenByName) {
    const std::vector<std::pair<const char*, eng::RendererChoice>> cases = {
        {"auto", eng::RendererChoice::AUTO}, {"gpu", eng::RendererChoice::GPU},
        {"software", eng::RendererChoice::SOFTWARE}};
    for (const auto& [name, choice] : cases) {
        const auto r = parseRunOptions({"--renderer", name});
        ASSERT_TRUE(r.ok()) << name << ": " << r.error;
        EXPECT_EQ(r.options.renderer, choice) << name;
    }
    EXPECT_EQ(parseRunOptions({}).options.renderer, eng::RendererChoice::AUTO);
    // A headless run may ask for the software renderer by name; asking for gpu there is among the
    // bad cases.
    EXPECT_TRUE(parseRunOptions({"--headless", "--renderer", "software"}).ok());
}

// --help and the manual page come from one table; every flag in it must be one the parser knows.
TEST_F(RunOptionsTest, EveryDocumentedFlagIsRead) {
    for (const harness::FlagDoc& doc : harness::flagDocs()) {
        // The flag is passed alone, so one that needs a value still gives an error, which is fine
        // here. Only "unknown flag" counts, and that wording must stay in step with the parser's
        // message.
        const auto r = parseRunOptions({doc.flag});
        EXPECT_EQ(r.error.find("unknown flag"), std::string::npos) << doc.flag;
        EXPECT_NE(harness::usageText().find(doc.flag), std::string::npos) << doc.flag;
    }
    EXPECT_TRUE(parseRunOptions({"--version"}).options.version);
}

// Runs of spaces and line breaks as one space, so wrapped text compares with its source.
std::string flattened(const std::string& text) {
    std::istringstream words(text);
    std::string flat;
    // Reading by word skips spaces, tabs and line breaks, and a space is added only between words:
    // "a\n  b" becomes "a b", and blank text becomes empty.
    for (std::string word; words >> word;) flat += (flat.empty() ? "" : " ") + word;
    return flat;
}

TEST_F(RunOptionsTest, HelpFitsEightyColumnsWithEveryWordKept) {
    const std::string text = harness::usageText();
    std::istringstream lines(text);
    // Counts bytes, which equals columns as long as the help is plain ASCII.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    const std::string flat = flattened(text);
    for (const harness::FlagDoc& doc : harness::flagDocs()) {
        // Both sides are flattened because the help may wrap at other places than its source; a
        // dropped, changed or split word breaks the match.
        EXPECT_NE(flat.find(flattened(doc.help)), std::string::npos) << doc.flag;
    }
    for (const harness::KeyDoc& key : harness::keyDocs()) {
        // Ties the help to the "key: effect" form, so a change to how keys are laid out must be
        // made here too.
        EXPECT_NE(flat.find(flattened(std::string(key.key) + ": " + key.effect)), std::string::npos) << key.key;
    }
}

// Holds a borrowed pointer for the expected text, so the string behind it must outlive the case.
struct BadCase {
    std::vector<std::string> args;
    const char* mentions;  // the error line must name this
};

TEST_F(RunOptionsTest, BadFlagsValuesAndFilesGiveOneLineNamingThem) {
    // These strings are named locals because the cases keep their c_str() pointers; a temporary
    // would be gone before the loop reads it.
    const std::string folder = dir.string();
    const std::string missing = (dir / "nope").string();
    // Where two flags clash or one lacks its partner, the second column says which of them the
    // message must name: a lone --at has to mention --screenshot, and a screenshot without its
    // time has to mention --at.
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
        {{"--headless", "--mix-out", missing + "/m.wav"}, missing.c_str()},
        {{"--mix-out", "m.wav"}, "--headless"},
        {{"--headless", "--mix-out", "m.wav", "--simulate", "2", "--bot", "greedy"}, "--simulate"},
        {{"--dump-save", ""}, "--dump-save"},
        {{"--dump-save", missing}, missing.c_str()},
        {{"--dump-save", folder}, folder.c_str()},
        {{"--video", "clip.mp4"}, "--headless"},
        {{"--headless", "--video", "clip.avi"}, "clip.avi"},
        {{"--headless", "--video", missing + "/clip.mp4"}, missing.c_str()},
        {{"--draw-threads", "0"}, "--draw-threads"},
        {{"--draw-threads", "many"}, "many"},
        {{"--renderer", "vulkan"}, "vulkan"},
        {{"--renderer"}, "--renderer"},
        {{"--headless", "--renderer", "gpu"}, "--renderer gpu"},
        // One strict number syntax: no spaces, no hexadecimal, no infinities.
        {{"--seed", " 5"}, " 5"},
        {{"--seed", "5 "}, "5 "},
        {{"--seed", "+5"}, "+5"},
        {{"--seed", "99999999999999999999"}, "9999"},
        {{"--seconds", "0x10"}, "0x10"},
        {{"--seconds", " 2"}, " 2"},
        {{"--seconds", "inf"}, "inf"},
        {{"--frames", "0x10"}, "0x10"},
        {{"--frame-size", " 480x800"}, "480x800"},
        {{"--simulate", "1e3"}, "1e3"},
        {{"--set", "MaxScore=0x10"}, "MaxScore"},
        {{"--set", "MaxScore= 5"}, "MaxScore"},
        // Times within a day: larger ones overflowed the frame count, tiny ones ran a second.
        {{"--seconds", "71582789"}, "71582789"},
        {{"--seconds", "1e300"}, "1e300"},
        {{"--seconds", "86400.5"}, "86400.5"},
        {{"--seconds", "1e-9"}, "1e-9"},
        {{"--frames", "5184001"}, "5184001"},
        {{"--screenshot", "a.png", "--at", "71582789"}, "71582789"},
        {{"--screenshot", "a.png", "--at", "-1"}, "-1"},
        // Text settings have a length bound, and the message stays one short line.
        {{"--set", "Name=\"" + std::string(1025, 'n') + "\""}, "at most 1024 characters"},
        {{"--set", std::string(65, 'k') + "=1"}, "1 to 64 characters"},
        {{"--script", folder}, "not a regular file"},
        {{"--max-picture-side", "0"}, "--max-picture-side"},
        {{"--max-picture-side", "65536"}, "65536"},
    };
    for (const BadCase& c : cases) {
        const auto r = parseRunOptions(c.args);
        std::string joined;
        // Used only in failure messages, to show which command line went wrong.
        for (const auto& a : c.args) joined += a + " ";
        ASSERT_FALSE(r.ok()) << joined;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << joined << "-> " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        // The limit holds for the 1025-character setting too, so the message cannot repeat such a
        // value in full.
        EXPECT_LT(r.error.size(), 300u) << joined;
    }
}

TEST(NumberText, OneStrictDecimalSyntax) {
    // An empty result never equals a number, so a refused text fails here without being
    // dereferenced. The floating-point checks need a plain double and therefore unwrap the result
    // first.
    EXPECT_EQ(harness::parseDecimalInteger("-42"), -42);
    EXPECT_EQ(harness::parseDecimalInteger("007"), 7);
    EXPECT_DOUBLE_EQ(*harness::parseDecimalNumber("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(*harness::parseDecimalNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(*harness::parseDecimalNumber("3."), 3.0);
    EXPECT_DOUBLE_EQ(*harness::parseDecimalNumber("1e-3"), 0.001);
    // The whole text must be one number that fits a double: "5\n" has something left over, "1e"
    // lacks its exponent digits, and "1e999" is too large.
    for (const char* bad : {"", "-", ".", "1e", "e5", "1.2.3", "0x1p3", "nan", "1,5", "5\n", "1e999"}) {
        EXPECT_FALSE(harness::parseDecimalNumber(bad)) << bad;
    }
    // An integer takes no point or exponent, even where the value would be whole, as in 1.0 or
    // 1e3.
    for (const char* bad : {"1.0", "1e3", "0x10", " 1", "1 "}) {
        EXPECT_FALSE(harness::parseDecimalInteger(bad)) << bad;
    }
}

TEST(GameModeNames, RoundTrip) {
    // A new mode has to be added to this list by hand to be covered.
    for (GameMode m : {GAME_MODE_CLASSIC, GAME_MODE_ARCADE, GAME_MODE_ZEN}) {
        EXPECT_EQ(harness::gameModeFromName(harness::gameModeName(m)), m);
    }
    // Names are matched with their case, so a capital letter gives no mode.
    EXPECT_FALSE(harness::gameModeFromName("Classic"));
}

}  // namespace
