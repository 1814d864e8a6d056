/*
 * Checks headless runs at two levels. Inside the test process a harness::HeadlessRun is built from
 * options, started, run to its end and finished, and the tests read its frame count, its report
 * and the game's static state. The MelonadeProgram tests run the built program through a shell
 * instead and judge it by exit status, stderr and the files it leaves. Those that need a folder
 * wipe it first, so results of an earlier test run cannot pass for new ones.
 */
#include "ShellFixture.h"

#include <json/json.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "data/GameParams.h"
#include "eng/base/Log.h"
#include "eng/skeleton/SkeletonCache.h"
#include "data/GameArchive.h"
#include "eng/base/Log.h"
#include "eng/render/Texture2D.h"
#include "fruit/FruitTally.h"

namespace fs = std::filesystem;

namespace {

using HeadlessRunTest = ShellFixture;

// Reads in binary so that picture bytes come through unchanged. A file that cannot be opened gives
// an empty string, which the callers' checks then reject.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG's header chunk.
std::pair<unsigned, unsigned> pngSize(const std::string& bytes) {
    // PNG stores numbers with the high byte first: 720 is 00 00 02 D0. Each byte goes through
    // uint8_t because a plain char may be signed; D0 would then widen to FFFFFFD0 and spoil the
    // upper bytes.
    auto be32 = [&](std::size_t at) {
        return (unsigned(uint8_t(bytes[at])) << 24) | (unsigned(uint8_t(bytes[at + 1])) << 16) |
               (unsigned(uint8_t(bytes[at + 2])) << 8) | unsigned(uint8_t(bytes[at + 3]));
    };
    // The 8-byte signature is followed by the chunk's length at 8, its type at 12, the width at 16
    // and the height at 20, so 24 bytes are needed. The length is tested first, which keeps be32
    // inside the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        // No expected size is 0x0, so a missing or damaged picture fails the caller's comparison.
        return {0, 0};
    }
    return {be32(16), be32(20)};
}

// A parse error is recorded as a failure but does not end the test, which goes on with whatever
// was read.
Json::Value parseJson(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &v, &errors)) << errors;
    return v;
}

TEST_F(HeadlessRunTest, ScreenshotAndReportOfTheTitleScreen) {
    harness::RunOptions options = baseOptions();
    options.frameSize = eng::Size(720, 1280);
    // The later picture is listed first, so requests need not come in order of time. The last one
    // is due at 0.75 s, which is 45 frames of 1/60 s, and the run ends with the 46th.
    options.screenshots = {{(saveDir / "late.png").string(), 0.75}, {(saveDir / "title.png").string(), 0.5}};
    options.reportPath = (saveDir / "report.json").string();
    // A fatal failure inside a helper returns only from the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(runThrough(options));

    // Without a length the run lasts until its last request.
    EXPECT_EQ(run->framesRun(), 46u);
    EXPECT_EQ(pngSize(readFile(saveDir / "title.png")), std::make_pair(720u, 1280u));
    EXPECT_EQ(pngSize(readFile(saveDir / "late.png")), std::make_pair(720u, 1280u));

    const Json::Value report = parseJson(readFile(saveDir / "report.json"));
    // No mode was chosen, so the report shows the title's state and classic as the mode.
    EXPECT_EQ(report["state"].asString(), "out");
    EXPECT_EQ(report["mode"].asString(), "classic");
    EXPECT_NEAR(report["time"].asDouble(), 46.0 / 60.0, 1e-4);
    // A 720x1280 frame keeps the 800-point height and shows 450 points of the 480 across.
    const Json::Value& screen = report["screen"];
    const std::pair<const char*, std::pair<float, float>> expectedScreen[] = {
        {"frame", {720, 1280}},      {"visible", {450, 800}},     {"origin", {0, 0}},
        {"winScale", {0.9375f, 1}}, {"originOffset", {15, 0}},
    };
    // Together with the loop this means the screen object holds these keys and no others.
    EXPECT_EQ(screen.size(), std::size(expectedScreen));
    for (const auto& [key, value] : expectedScreen) {
        // Fatal, since the lines below index the value as a pair.
        ASSERT_TRUE(screen[key].isArray()) << key;
        ASSERT_EQ(screen[key].size(), 2u) << key;
        EXPECT_FLOAT_EQ(screen[key][0].asFloat(), value.first) << key;
        EXPECT_FLOAT_EQ(screen[key][1].asFloat(), value.second) << key;
    }
    EXPECT_TRUE(screen["frame"][0].isIntegral());
    EXPECT_EQ(report["render"]["renderer"].asString(), "software");
    ASSERT_TRUE(report["host"].isArray());
    EXPECT_EQ(report["host"][0]["call"].asString(), "onAdEvent");
    EXPECT_EQ(report["host"][0]["id"].asInt(), ADVERT_EVENT_LAUNCH);
    EXPECT_TRUE(report["log"].isArray());
}

TEST_F(HeadlessRunTest, TheReportCopiesOnlyTheRecentLog) {
    harness::RunOptions options = baseOptions();
    options.reportPath = (saveDir / "report.json").string();
    start(options);
    // Far more lines than the report takes over, so the cut must show.
    for (int i = 0; i < 5000; ++i) eng::logInfo("line %d", i);
    std::string error;
    ASSERT_TRUE(run->finish(error)) << error;
    const Json::Value log = parseJson(readFile(saveDir / "report.json"))["log"];
    // One note about the lines left out, then the last 1000 lines, with the newest at index 1000.
    ASSERT_EQ(log.size(), 1001u);
    EXPECT_NE(log[0].asString().find(" earlier lines left out]"), std::string::npos) << log[0].asString();
    EXPECT_EQ(log[1000].asString(), "[info] line 4999");
}

TEST_F(HeadlessRunTest, LengthInSecondsOrFrames) {
    struct Case {
        std::optional<double> seconds;
        std::optional<unsigned> frames;
        unsigned expected;
    };
    // At 60 frames a second 1.0 s is 60 frames. The 0.01 s case is only 0.6 of a frame and still
    // runs one.
    for (const Case& c : {Case{1.0, std::nullopt, 60}, Case{std::nullopt, 7, 7}, Case{0.01, std::nullopt, 1}}) {
        harness::RunOptions options = baseOptions();
        options.seconds = c.seconds;
        options.frames = c.frames;
        run = std::make_unique<harness::HeadlessRun>(options);
        std::string error;
        ASSERT_TRUE(run->start(error)) << error;
        run->runToEnd();
        EXPECT_EQ(run->framesRun(), c.expected);
        // Ends this run before the next is built. Assigning over it would construct the new run
        // while the old one was still alive.
        run.reset();
    }
}

TEST_F(HeadlessRunTest, ScriptDrivesTheGameAndBackOnTheTitleEndsTheRun) {
    const fs::path script = saveDir / "input.jsonl";
    // Due at 0.5 s, around frame 30.
    std::ofstream(script) << "{\"t\":0.5,\"key\":\"back\"}\n";
    harness::RunOptions options = baseOptions();
    options.scriptPath = script.string();
    options.seconds = 3.0;
    run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    ASSERT_TRUE(run->start(error)) << error;
    run->runToEnd();
    EXPECT_EQ(advertIds(), (std::vector<int>{ADVERT_EVENT_LAUNCH, ADVERT_EVENT_EXIT}));
    // The full three seconds would be 180 frames, so a count below 40 shows that the exit advert
    // ended the run.
    EXPECT_LT(run->framesRun(), 40u);
}

TEST_F(HeadlessRunTest, ModeFlagStartsThatModeOnceTheTitleIsUp) {
    harness::RunOptions options = baseOptions();
    options.mode = GAME_MODE_ARCADE;
    options.frames = 3;
    // The test runs no frames of its own: the game must be under way when start() returns.
    start(options);
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ARCADE);
    EXPECT_TRUE(GameControl::isGameRunning());
}

// It used to stay on the title screen and end as a success. (A broken configuration is read
// once per process: the program test below has it.)
TEST_F(HeadlessRunTest, AModeThatCannotStartEndsAHeadlessRunWithAnError) {
    const fs::path layout = saveDir / "mod" / "UI" / "MelonadeUi_Main.ExportJson";
    fs::create_directories(layout.parent_path());
    // Given folders are searched before the built-in one, so this broken layout hides the shipped
    // one and the title has no arcade button.
    std::ofstream(layout) << "{ broken";
    harness::RunOptions options = baseOptions();
    options.resourceDirs = {(saveDir / "mod").string()};
    options.mode = GAME_MODE_ARCADE;
    options.seconds = 5.0;
    run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    // The start itself succeeds. The failure comes up during the run and is handed over by
    // finish().
    ASSERT_TRUE(run->start(error)) << error;
    run->runToEnd();
    EXPECT_FALSE(run->finish(error));
    EXPECT_EQ(error, "--mode arcade: the game cannot start: the MAIN_MENU_TAG_PLAY_ARCADE button is not on the title screen");
    // Five seconds would be 300 frames, so the run must give up early instead of waiting out its
    // length.
    EXPECT_LT(run->framesRun(), 60u) << "nothing is left to wait for";
}

TEST_F(HeadlessRunTest, ThePictureLimitHoldsForTheRunOnly) {
    harness::RunOptions options = baseOptions();
    options.maxPictureSide = 64;
    start(options);
    EXPECT_EQ(eng::Texture2D::maxPictureSide(), 64);
    // The limit is a static of Texture2D and would outlast the run, so destroying the run has to
    // put the default back.
    run.reset();
    EXPECT_EQ(eng::Texture2D::maxPictureSide(), eng::Texture2D::kDefaultMaxPictureSide);
}

TEST_F(HeadlessRunTest, ABrokenScriptStopsTheStart) {
    const fs::path script = saveDir / "bad.jsonl";
    // The line is valid JSON with an unknown kind of touch, and the error must name the script and
    // the line number.
    std::ofstream(script) << "{\"t\":1,\"touch\":\"poke\",\"id\":1,\"x\":0,\"y\":0}\n";
    harness::RunOptions options = baseOptions();
    options.scriptPath = script.string();
    run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    EXPECT_FALSE(run->start(error));
    EXPECT_NE(error.find("bad.jsonl:1:"), std::string::npos) << error;
}

struct ShellRun {
    // The raw wait status from pclose, to be read with the WIFEXITED family and not as an exit
    // code; -1 stays if the pipe could not be opened.
    int status = -1;
    std::string err;  // what the command wrote to stderr
};

// Runs a shell command with its stdout thrown away.
ShellRun runShell(const std::string& command) {
    ShellRun run;
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone goes to /dev/null. The other way round both would be lost. After a "cd ... &&" they
    // apply to the last command only.
    FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
    if (!pipe) return run;
    // Longer lines arrive in pieces, which the loop joins again.
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.err += buffer.data();
    run.status = pclose(pipe);
    return run;
}

// A status that is not a normal exit matches neither value of success. For exit code 1 with
// success false, the test is (1 == 0) == false, which is true.
bool exitedWith(const ShellRun& run, bool success) {
    return WIFEXITED(run.status) && (WEXITSTATUS(run.status) == 0) == success;
}

// The program itself: a bad command line is one line on stderr and a non-zero exit.
TEST(MelonadeProgram, BadCommandLinesExitNonZeroWithOneLine) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    // Fatal because a missing program would also give a non-zero exit, from the shell itself.
    ASSERT_TRUE(fs::exists(program));
    for (const char* args : {"--bogus", "--seed x", "--mode story", "--script /nonexistent.jsonl",
                             "--screenshot a.png"}) {
        const ShellRun run = runShell(program + " " + args);
        EXPECT_TRUE(exitedWith(run, false)) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
        // Searching backwards from position 0 can match only there, so this asks whether the text
        // starts with the prefix.
        EXPECT_EQ(run.err.rfind("melonade: ", 0), 0u) << run.err;
    }
}

// The error is the last line on stderr; the game's own log lines come before it.
TEST(MelonadeProgram, RunsThatCannotDoWhatWasAskedExitNonZero) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "program_failures";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string run = program + " --headless --save-dir " + dir.string();
    // /dev/full can be opened but refuses every write as a full disk would. The second case asks
    // for a picture at 2 s from a run that lasts 0.5 s.
    const std::pair<std::string, std::string> cases[] = {
        {run + " --screenshot /dev/full --at 0", "melonade: --screenshot: cannot write /dev/full"},
        {run + " --seconds 0.5 --screenshot " + (dir / "late.png").string() + " --at 2",
         "--at 2: the run ended at 0.500 s, before that time"},
    };
    for (const auto& [command, expected] : cases) {
        const ShellRun run = runShell(command);
        EXPECT_TRUE(exitedWith(run, false)) << command;
        // The text ends in a newline, so the search starts before it: in "a\nb\n" it begins at
        // index 2, finds the newline at 1 and leaves "b\n". The size test keeps the subtraction
        // from wrapping on very short text.
        const std::size_t lastLine = run.err.rfind('\n', run.err.size() >= 2 ? run.err.size() - 2 : 0);
        const std::string last = lastLine == std::string::npos ? run.err : run.err.substr(lastLine + 1);
        EXPECT_NE(last.find(expected), std::string::npos) << command << ": " << last;
    }
    // A picture whose time never came must not leave a file either.
    EXPECT_FALSE(fs::exists(dir / "late.png"));
}

// Without a display SDL fell back to a driver that shows nothing, and the window ran unseen until
// killed. A driver named in SDL_VIDEODRIVER is taken as meant.
TEST(MelonadeProgram, AWindowWithNoDisplayStopsAtOnceWithOneLine) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "program_no_display";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // SDL's probes of the missing displays leak inside system libraries.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    // If the program hangs, timeout kills it after 60 seconds and returns 124, so the test fails
    // instead of blocking.
    const std::string args = " timeout 60 " + program + " --seconds 0.3 --save-dir " + dir.string();

    // The leading -u continues the options of env in noDisplay, so it has to stand before the
    // first NAME=value.
    const ShellRun unseen = runShell(noDisplay + "-u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0" + args);
    // Asks for exactly 1, which tells the program's own refusal from a timeout's 124.
    EXPECT_TRUE(WIFEXITED(unseen.status) && WEXITSTATUS(unseen.status) == 1) << unseen.status;
    EXPECT_EQ(unseen.err, "melonade: no display found: set DISPLAY, or run with --headless\n");

    // With a driver named, the missing display must not matter and the short run ends normally.
    const ShellRun meant = runShell(noDisplay + "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen" + args);
    EXPECT_TRUE(exitedWith(meant, true)) << meant.err;
}

// A configuration the game cannot use left a title on which no button answered.
TEST(MelonadeProgram, AConfigurationTheGameCannotUseStopsTheStartWithOneLine) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "program_bad_config";
    const fs::path config = dir / "mod" / "res" / "config" / "baseConfig";
    // The last two texts are valid JSON, but one is not an object and the other has no members, so
    // they share a reason.
    const std::pair<const char*, const char*> cases[] = {
        {"", "is empty or cannot be read"},
        {"{ broken", "is not valid JSON"},
        {"[1, 2]", "holds no settings"},
        {"{}", "holds no settings"},
    };
    for (const auto& [text, why] : cases) {
        // Wiped for every case, so each configuration is tried in a fresh folder.
        fs::remove_all(dir);
        fs::create_directories(config.parent_path());
        std::ofstream(config) << text;
        const ShellRun run = runShell(program + " --headless --seconds 1 --resources " + (dir / "mod").string());
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << text << ": " << run.err;
        const std::size_t lastLine = run.err.rfind('\n', run.err.size() >= 2 ? run.err.size() - 2 : 0);
        const std::string last = lastLine == std::string::npos ? run.err : run.err.substr(lastLine + 1);
        // Compared as a whole line; only the "holds no settings" reason carries the extra words in
        // brackets.
        EXPECT_EQ(last, "melonade: config file [res/config/baseConfig] " + std::string(why) +
                            (std::string(why) == "holds no settings" ? " (not a JSON object with members)" : "") +
                            ": the game cannot start without it\n")
            << text;
    }
}

// An empty sound file crashed the mix (a null handle closed); with a relative --resources every
// sound was found and then reported unreadable, and the mix left silent.
TEST(MelonadeProgram, TheMixTakesAnEmptySoundAndARelativeResourceFolder) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "program_mix_sounds";
    fs::remove_all(dir);
    fs::create_directories(dir / "mod" / "sound" / "menu");
    // Opening the stream and dropping it at once creates the empty file.
    std::ofstream(dir / "mod" / "sound" / "menu" / "Game_Start.mp3");
    // A good sound beside the empty one, to show that files in the relative folder can be read at
    // all.
    fs::copy_file(fs::path(MELONADE_RESOURCE_DIR) / "sound" / "MD_Music_Logo.mp3", dir / "mod" / "sound" / "MD_Music_Logo.mp3");
    // The cd makes both "mod" and "mix.wav" relative to the test's own folder.
    const std::string command = "cd " + dir.string() + " && timeout 120 " + program +
                                " --headless --resources mod --set IsFirstRun=false --mode arcade --seconds 2"
                                " --mix-out mix.wav";
    const ShellRun run = runShell(command);
    EXPECT_TRUE(exitedWith(run, true)) << run.err;
    EXPECT_NE(run.err.find("sound/menu/Game_Start.mp3\": " + (dir / "mod" / "sound" / "menu" / "Game_Start.mp3").string() +
                           " is empty"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("MD_Music"), std::string::npos) << "a good file in the relative folder is read: " << run.err;
    // A plain WAV header takes 44 bytes, so a larger file holds samples.
    EXPECT_GT(fs::file_size(dir / "mix.wav"), 44u);
}

// Bots and scripts stored their best scores and --set values in the player's own save.
TEST(MelonadeProgram, AHeadlessRunKeepsItsSaveInAFolderOfItsOwnAndRemovesIt) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "program_own_save";
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "tmp");
    // With XDG_DATA_HOME empty, the standard data folder falls back to .local/share under HOME.
    // Both HOME and TMPDIR point into the test's folder, so anything written to either can be
    // seen.
    const std::string environment = "HOME=" + (dir / "home").string() + " XDG_DATA_HOME= TMPDIR=" + (dir / "tmp").string();
    // No --save-dir is given, and both the setting and the bot's game give the run something to
    // save.
    const ShellRun run = runShell(environment + " timeout 120 " + program +
                                  " --headless --set MaxScore=77 --bot greedy --mode classic --seconds 2");
    EXPECT_TRUE(exitedWith(run, true)) << run.err;
    EXPECT_FALSE(fs::exists(dir / "home" / ".local")) << "the player's save folder was written";
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the run's own folder was left behind";
}

// A FIFO blocked the start for ever, a link to /dev/zero was read until memory ran out.
TEST(MelonadeProgram, ASaveThatIsNoRegularFileIsNamedAndTheGameGoesOn) {
    const std::string program = std::string(MELONADE_BINARY_DIR) + "/melonade";
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "program_special_saves";
    // Each function puts its special file at the path it is given. The ASSERT needs a function
    // returning void and leaves only that function, not the test.
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"is a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"is a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"is a directory", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& [why, make] : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        make(dir / "save" / "datasv");
        // A save folder given relative to the working directory, as a player types it.
        const ShellRun run =
            runShell("cd " + dir.string() + " && timeout 60 " + program + " --headless --save-dir save --seconds 0.2");
        // A read that blocked would be killed by timeout and give a non-zero exit, so success also
        // shows that the program did not wait on the file.
        EXPECT_TRUE(exitedWith(run, true)) << why << ": " << run.err;
        // The message holds the full path although the folder was given as "save".
        EXPECT_NE(run.err.find("FileUtils: [" + (dir / "save" / "datasv").string() + "] " + why + ", not read"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(HeadlessRunTest, SettingsAreStoredBeforeTheFirstLayerReadsThem) {
    harness::RunOptions options = baseOptions();
    options.settings = {{"IsFirstRun", eng::Value(false)}, {"MaxScore", eng::Value(31)},
                        {"MaxZenScore", eng::Value(57)}};
    start(options);
    // Read straight after the start, with no frame run by the test, so the values must have been
    // there when the layer was built.
    EXPECT_FALSE(GameControl::isFirstRun());
    EXPECT_EQ(GameControl::_max_score, 31);
    EXPECT_EQ(GameControl::_max_zen_score, 57);
}

// Each --set used to rewrite and sync the whole save: 20,000 of them took minutes.
TEST_F(HeadlessRunTest, ManySettingsAreStoredTogether) {
    harness::RunOptions options = baseOptions();
    for (int i = 0; i < 20000; ++i) options.settings.push_back({"Key" + std::to_string(i), eng::Value(i)});
    options.settings.push_back({"MaxScore", eng::Value(5)});
    options.settings.push_back({"MaxScore", eng::Value(6)});
    start(options);
    EXPECT_EQ(GameControl::_max_score, 6) << "the last --set of a key wins";
    // A key from the middle of the batch, to show that the whole batch was kept and not just its
    // ends.
    EXPECT_EQ(GameArchive::getInstance()->getValueByKey("Key12345").asInt(), 12345);
}

TEST_F(HeadlessRunTest, SettingsTheSaveCannotHoldStopTheStartAndKeepTheOldSave) {
    harness::RunOptions first = baseOptions();
    first.settings = {{"MaxScore", eng::Value(31)}};
    start(first);
    // The first run is over before its save is read, so the bytes kept for comparison are final.
    run.reset();
    const std::string before = readFile(saveDir / "datasv");
    harness::RunOptions options = baseOptions();
    // Nine texts of 120,000 characters: a save text above the reader's 1 MiB bound.
    for (int i = 0; i < 9; ++i) {
        // Nine of these make 1,080,000 characters, above the 1,048,576 of 1 MiB; eight would make
        // 960,000 and still fit.
        options.settings.push_back({"Text" + std::to_string(i), eng::Value(std::string(120000, 't'))});
    }
    run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    EXPECT_FALSE(run->start(error));
    EXPECT_EQ(error, "--set: the settings were not stored; the save file is kept as it was");
    // Compared byte for byte: a refused batch must not leave a partly written save.
    EXPECT_EQ(readFile(saveDir / "datasv"), before);
}

TEST_F(HeadlessRunTest, ABrokenSaveFileLeavesTheGameOnItsDefaults) {
    std::ofstream(saveDir / "datasv", std::ios::binary) << "not a save file at all";
    // These are statics, so they are set to a value no default has; the zeros below can then come
    // only from the start.
    GameControl::_max_score = GameControl::_max_arcade_score = GameControl::_max_zen_score = 99;
    start();
    EXPECT_TRUE(GameControl::isFirstRun());
    EXPECT_EQ(GameControl::_max_score, 0);
    EXPECT_EQ(GameControl::_max_arcade_score, 0);
    EXPECT_EQ(GameControl::_max_zen_score, 0);
    EXPECT_TRUE(GameControl::isInLogo()) << "the title comes up as on a first start";
}

TEST_F(HeadlessRunTest, SeedFixesTheRandomSourceOfEveryLayer) {
    // Returns the first random number drawn after the start and the first drawn after a replayed
    // layer, both for the given seed.
    auto firstDrawAfterLayer = [this](long seed) {
        harness::RunOptions options = baseOptions();
        options.seed = seed;
        run = std::make_unique<harness::HeadlessRun>(options);
        std::string error;
        EXPECT_TRUE(run->start(error)) << error;
        // Drawn from the process-wide generator that the seed is meant to fix.
        const long draw = lrand48();
        // A replayed layer seeds again, so what it draws is fixed as well.
        GameControl::setGameStateStop();
        eng::Director::getInstance().replaceScene(GameControl::createScene());
        const long replayDraw = lrand48();
        run.reset();
        // The static state outlives the run and would still say a game is running when the next
        // call starts.
        GameControl::_gameState = GAME_STATE_OUT;
        return std::make_pair(draw, replayDraw);
    };
    const auto a = firstDrawAfterLayer(11);
    const auto b = firstDrawAfterLayer(11);
    const auto c = firstDrawAfterLayer(12);
    EXPECT_EQ(a, b);
    // Only the first draws are compared; that is enough to show that the seed has an effect.
    EXPECT_NE(a.first, c.first);
}


TEST_F(HeadlessRunTest, ScriptTouchesAreVisibleAreaPointsAndArriveOnTime) {
    const fs::path script = saveDir / "touch.jsonl";
    // The two touches lie in opposite corners of the 450x800 points that a 720x1280 frame shows.
    std::ofstream(script) << "{\"t\":0.1,\"touch\":\"began\",\"id\":4,\"x\":0,\"y\":0}\n"
                             "{\"t\":0.2,\"touch\":\"ended\",\"id\":4,\"x\":450,\"y\":800}\n";
    harness::RunOptions options = baseOptions();
    options.frameSize = eng::Size(720, 1280);
    options.scriptPath = script.string();
    start(options);

    struct Heard {
        double t;
        eng::Vec2 at;
    };
    std::vector<Heard> heard;
    eng::EventListenerTouchAllAtOnce* listener = eng::EventListenerTouchAllAtOnce::create();
    auto record = [&heard](const std::vector<eng::Touch*>& touches, eng::Event*) {
        heard.push_back({eng::Director::getInstance().getTotalTime(), touches.at(0)->getLocation()});
    };
    listener->onTouchesBegan = record;
    listener->onTouchesEnded = record;
    // The listener needs the current layer, so it is added after the start; the first touch is due
    // only at 0.1 s.
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, GameControl::getCurLayer());
    run->runToEnd();

    ASSERT_EQ(heard.size(), 2u);
    // A touch is delivered by a frame, so it may come up to one frame late but not early. The 1e-6
    // allows for rounding in the added-up frame times.
    EXPECT_NEAR(heard[0].t, 0.1, 1.0 / 60);
    EXPECT_GE(heard[0].t, 0.1 - 1e-6);
    EXPECT_EQ(heard[0].at, eng::Vec2(0, 0));
    EXPECT_EQ(heard[1].at, eng::Vec2(450, 800));
}


TEST_F(HeadlessRunTest, ReportOfAGameInProgress) {
    harness::RunOptions options = baseOptions();
    options.mode = GAME_MODE_ARCADE;
    options.seconds = 4;
    options.reportPath = (saveDir / "report.json").string();
    ASSERT_NO_FATAL_FAILURE(runThrough(options));

    const Json::Value report = parseJson(readFile(saveDir / "report.json"));
    EXPECT_EQ(report["state"].asString(), "run");
    EXPECT_EQ(report["mode"].asString(), "arcade");
    ASSERT_EQ(report["warriors"].size(), 2u);
    EXPECT_EQ(report["warriors"][0]["name"].asString(), "wushi");
    EXPECT_EQ(report["warriors"][1]["name"].asString(), "niuzai");
    // The report tells the game as it stands when the run ends.
    const GameControl* layer = GameControl::getCurLayer();
    ASSERT_NE(layer, nullptr);
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const Json::Value& warrior = report["warriors"][w];
        EXPECT_EQ(warrior["state"].asString(), "idle") << "no finger touched the screen";
        EXPECT_EQ(warrior["cutMode"].asString(), layer->_cutMode[w] == WARRIOR_CUT_MONSTER ? "monster" : "calm");
    }
    EXPECT_TRUE(report["inFlight"].isMember("fruit"));
    EXPECT_EQ(report["counts"]["thrown"].asUInt(), FruitTally::current().thrown);
    EXPECT_GE(report["counts"]["thrown"].asUInt(), report["counts"]["bombsThrown"].asUInt());
    EXPECT_EQ(report["scores"]["arcade"].asInt(), layer->_arcadeScore);
    // The title music first, then the game's.
    ASSERT_GE(report["music"].size(), 2u);
    EXPECT_EQ(report["music"][0]["path"].asString(), "sound/MD_Music_Logo.mp3");
    EXPECT_EQ(report["music"][1]["path"].asString(), "sound/MD_Music_Backgroud.mp3");
    bool playListed = false;
    for (const Json::Value& button : report["buttons"]) {
        if (button["name"].asString() == "MAIN_MENU_TAG_PLAY") {
            // The button stays in the list during a game and is only marked as not visible.
            playListed = true;
            EXPECT_FALSE(button["visible"].asBool());
        }
    }
    EXPECT_TRUE(playListed);
    EXPECT_TRUE(report["params"].isMember("fStopGameDelay"));
}


TEST_F(HeadlessRunTest, ReportOfAPausedGameHasEveryKey) {
    const fs::path script = saveDir / "pause.jsonl";
    // The key comes at 2 s and the run goes on to 3 s; the report's time must still reach 3.0,
    // since it does not stop with the game.
    std::ofstream(script) << "{\"t\":2,\"key\":\"back\"}\n";
    harness::RunOptions options = baseOptions();
    options.mode = GAME_MODE_ZEN;
    options.scriptPath = script.string();
    options.seconds = 3;
    options.reportPath = (saveDir / "report.json").string();
    ASSERT_NO_FATAL_FAILURE(runThrough(options));

    const Json::Value report = parseJson(readFile(saveDir / "report.json"));
    EXPECT_EQ(report["state"].asString(), "pause");
    EXPECT_EQ(report["mode"].asString(), "zen");
    EXPECT_NEAR(report["time"].asDouble(), 3.0, 1e-4);
    for (const char* key : {"state", "mode", "time", "screen", "scores", "best", "lives", "difficulty",
                            "lowDifficultyLevel", "warriors", "inFlight", "counts", "events", "firstRun",
                            "tutorialStep", "sounds", "music", "host", "params", "buttons", "log"}) {
        EXPECT_TRUE(report.isMember(key)) << key;
    }
    // Stamps are seconds since launch, in the order the calls were made, none past the end.
    for (const char* key : {"sounds", "music", "host"}) {
        double last = 0;
        for (const Json::Value& entry : report[key]) {
            // Equal stamps are allowed, as several calls can fall in one frame. An empty list
            // passes, with last still 0.
            EXPECT_GE(entry["t"].asDouble(), last) << key;
            last = entry["t"].asDouble();
        }
        EXPECT_LE(last, report["time"].asDouble()) << key;
    }
}

TEST_F(HeadlessRunTest, ResourceFoldersGivenAreSearchedBeforeTheBuiltInOne) {
    const fs::path mine = saveDir / "myres";
    fs::create_directories(mine / "res" / "config");
    std::ofstream(mine / "res" / "config" / "baseConfig") << "{\"gameControl\": {\"fStopGameDelay\": 0.5}}\n";
    // The setting is a global that outlives the run, so its value is kept and put back for later
    // tests in this process.
    const float builtIn = fStopGameDelay;
    harness::RunOptions options = baseOptions();
    options.resourceDirs = {mine.string()};
    start(options);
    // Not fatal on purpose: a failure must still reach the line that restores the value.
    EXPECT_FLOAT_EQ(fStopGameDelay, 0.5f);
    fStopGameDelay = builtIn;
}

// Skeletons are cached by name: a run on other resource folders must not see the last run's.
TEST_F(HeadlessRunTest, ARunOnOtherResourceFoldersReadsItsSkeletonsAfresh) {
    const char* const skeleton = "warrior/wushi/wushi.json";
    harness::RunOptions options = baseOptions();
    options.resourceDirs = {std::string(MELONADE_TEST_DATA) + "/warriors"};
    start(options);
    const auto fixture = eng::SkeletonCache::getInstance().skeleton(skeleton, 1.0f);
    ASSERT_NE(fixture, nullptr);
    // Ends the run on the test folders; the next one uses the same skeleton name and scale, so
    // only the folders differ.
    run.reset();
    start();
    const auto shipped = eng::SkeletonCache::getInstance().skeleton(skeleton, 1.0f);
    ASSERT_NE(shipped, nullptr);
    // The same object would mean that the second run was served from the first run's cache.
    EXPECT_NE(shipped, fixture);
}

}  // namespace
