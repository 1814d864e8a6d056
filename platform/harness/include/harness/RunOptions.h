#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "eng/app/WindowSettings.h"
#include "eng/base/Value.h"
#include "common/GameEnums.h"
#include "harness/BotChoice.h"
#include "eng/math/Math.h"

namespace harness {

struct ScreenshotRequest {
    std::string path;
    double at = 0;  // seconds since launch
};

struct Setting {
    std::string key;
    eng::Value value;  // a boolean or an integer
};

// Everything the command line decides about one run of the game.
struct RunOptions {
    bool headless = false;
    std::optional<eng::Size> frameSize;  // unset: the backend's default
    std::vector<std::string> resourceDirs;
    std::string saveDir;  // empty: the per-user data folder
    std::optional<long> seed;
    std::optional<double> seconds;
    std::optional<unsigned> frames;
    std::optional<GameMode> mode;
    std::vector<Setting> settings;
    std::string scriptPath;
    std::vector<ScreenshotRequest> screenshots;
    std::string reportPath;
    std::string videoPath;   // a headless run's every frame, as a clip made by ffmpeg
    unsigned drawThreads = 1;  // threads painting each off-screen frame
    eng::RendererChoice renderer = eng::RendererChoice::AUTO;  // what draws a window
    std::string recordPath;  // where the run's input goes, for --script to play again
    std::string mixOutPath;  // a headless run's sound, mixed from what it played, as WAV
    std::string dumpSavePath;  // a save file to print instead of running the game
    std::optional<BotChoice> bot;  // an autoplay bot adds its touches to the script's
    unsigned simulate = 0;       // games of a balance simulation; 0: a normal run
    unsigned jobs = 0;           // worker processes of a simulation; 0: one per core
    int maxPictureSide = 8192;   // pictures wider or higher are refused
    bool help = false;
    bool version = false;
};

struct ParseResult {
    RunOptions options;
    std::string error;  // one line naming the bad flag, value or file; empty on success
    bool ok() const { return error.empty(); }
};

// Reads the flags (argv[0] excluded) and checks that the files and folders they name exist.
ParseResult parseRunOptions(const std::vector<std::string>& args);

struct SaveDirChoice {
    std::string dir;
    std::string source;  // what chose it, for messages: "--save-dir", "XDG_DATA_HOME", "HOME", ...
};
// The player's save folder, used by a window run without --save-dir; an empty dir when no home
// folder is known.
SaveDirChoice defaultSaveDir();

std::optional<GameMode> gameModeFromName(const std::string& name);
const char* gameModeName(GameMode mode);

}  // namespace harness
