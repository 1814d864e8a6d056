#include "harness/Simulation.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <json/writer.h>

#include "app/ProcessReset.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "fruit/FruitTally.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "harness/ScoreHistogram.h"
#include "harness/SimulationPool.h"
#include "harness/SimulationStats.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// After the end the score may still change (an open attack window closes); the result screen
// comes fStopGameDelay later.
constexpr double kAfterEndSeconds = 0.5;
// The mode's button is pressed on the first frame; a game not under way by then never will be.
constexpr double kStartSeconds = 5;

int32_t scoreOf(const GameControl* layer, GameMode mode) {
    switch (mode) {
        case GAME_MODE_ARCADE: return layer->_arcadeScore;
        case GAME_MODE_ZEN: return layer->_zenScore;
        case GAME_MODE_CLASSIC: break;
    }
    return layer->_classicScore;
}

void readCounters(GameRecord& record) {
    const FruitTally& tally = FruitTally::current();
    record.missed = tally.missed;
    record.bombsHit = tally.bombsHit;
    record.cut = tally.cut;
    record.thrown = tally.thrown;
    const SuperEventTally& events = SuperEventTally::current();
    for (int e = 0; e < 3; ++e) {
        record.eventsStarted[e] = events.started[e];
    }
    record.lives = events.lives;
}

// The summary's path: --report when given, else one named after the bot in the working folder.
std::string summaryPath(const RunOptions& options) {
    if (!options.reportPath.empty()) {
        return options.reportPath;
    }
    return std::string("simulation-") + botKindName(options.bot->kind) + ".json";
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A folder of the simulation's own, so the player's best scores stay untouched.
std::string privateFolder() {
    std::string pattern = (fs::temp_directory_path() / "melonade-sim-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Every game starts from the same save, whichever worker plays it and whatever it played
// before: the files of `start` (none when empty) in a folder emptied first.
bool resetSaveFolder(const fs::path& folder, const std::string& start, std::string& error) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the save folder " + folder.string() + ": " + ec.message();
        return false;
    }
    if (start.empty() || !fs::is_directory(start, ec)) {
        return true;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(start, ec)) {
        if (entry.is_regular_file(ec) && !fs::copy_file(entry.path(), folder / entry.path().filename(), ec)) {
            error = "cannot copy " + entry.path().string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// A simulated game's log is read by nobody, and its debug lines (one per throw) are a good part
// of a frame's cost; the faults are kept.
class LogFaultsAndInfoOnly {
public:
    LogFaultsAndInfoOnly() : _before(eng::LogBook::getInstance().keepLevel()) {
        eng::LogBook::getInstance().setKeepLevel(eng::LogLevel::Info);
    }
    ~LogFaultsAndInfoOnly() { eng::LogBook::getInstance().setKeepLevel(_before); }
    LogFaultsAndInfoOnly(const LogFaultsAndInfoOnly&) = delete;
    LogFaultsAndInfoOnly& operator=(const LogFaultsAndInfoOnly&) = delete;

private:
    eng::LogLevel _before;
};

}  // namespace

bool simulateGame(const RunOptions& base, GameMode mode, long seed, GameRecord& record, std::string& error,
                  double maxSeconds) {
    RunOptions options = base;
    options.headless = true;
    options.seed = seed;
    options.mode = mode;
    options.simulate = 0;
    options.reportPath.clear();
    options.scriptPath.clear();
    options.screenshots.clear();
    options.settings.insert(options.settings.begin(), Setting{"IsFirstRun", eng::Value(false)});

    // Each game is played as if the program had just started; the assets on disk are the same.
    resetGameState();
    const LogFaultsAndInfoOnly quiet;
    HeadlessRun run(options);
    if (!run.start(error)) {
        return false;
    }
    // The summary counts no sound; a game kept to the time cap plays thousands.
    run.keepSoundCalls(false);
    record = GameRecord();
    record.seed = seed;
    const auto cap = static_cast<unsigned>(maxSeconds / kFrameSeconds);
    const auto afterEnd = static_cast<unsigned>(kAfterEndSeconds / kFrameSeconds);
    const auto startLimit = static_cast<unsigned>(kStartSeconds / kFrameSeconds);
    unsigned playing = 0;
    unsigned sinceEnd = 0;
    unsigned onTitle = 0;
    // A mode button that starts nothing (a broken layout or configuration) must not hang the run.
    while (playing < cap && sinceEnd < afterEnd && onTitle < startLimit && run.runFrames(1) == 1) {
        if (GameControl::isGameStoped()) {
            ++sinceEnd;
        } else if (!GameControl::isInLogo()) {
            ++playing;
        } else if (playing == 0) {
            ++onTitle;
        }
    }
    if (playing == 0 && sinceEnd == 0) {
        eng::logWarning("simulate: seed %ld: the %s button started no game", seed, gameModeName(mode));
    }
    record.finished = sinceEnd > 0;
    record.frames = run.framesRun();
    record.seconds = playing * kFrameSeconds;
    if (const GameControl* layer = GameControl::getCurLayer()) {
        record.score = scoreOf(layer, mode);
    }
    readCounters(record);
    return true;
}

int runSimulation(const RunOptions& options) {
    std::vector<GameMode> modes = {GAME_MODE_CLASSIC, GAME_MODE_ARCADE, GAME_MODE_ZEN};
    if (options.mode) {
        modes = {*options.mode};
    }
    std::vector<GameTask> tasks;
    for (const GameMode mode : modes) {
        for (unsigned seed = 1; seed <= options.simulate; ++seed) {
            tasks.push_back({mode, static_cast<long>(seed)});
        }
    }
    const std::string folder = privateFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "melonade: --simulate: cannot create a folder in %s\n", fs::temp_directory_path().c_str());
        return 1;
    }
    eng::LogBook::getInstance().setEcho(false);
    const char* bot = botKindName(options.bot->kind);
    const PlayGame play = [&](const GameTask& task, unsigned worker, GameRecord& record, std::string& error) {
        RunOptions base = options;
        base.saveDir = (fs::path(folder) / ("worker-" + std::to_string(worker))).string();
        return resetSaveFolder(base.saveDir, options.saveDir, error) &&
               simulateGame(base, task.mode, task.seed, record, error);
    };
    const GameDone done = [&](const GameTask& task, std::size_t count) {
        std::fprintf(stderr, "\r%s %s: game %zu/%zu", gameModeName(task.mode), bot, count, tasks.size());
    };
    const unsigned jobs = options.jobs ? options.jobs : availableCores();
    std::vector<GameRecord> records;
    std::string error;
    const bool played = playGames(tasks, jobs, play, done, records, error);
    std::fprintf(stderr, "\n");
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!played) {
        std::fprintf(stderr, "melonade: --simulate: %s\n", error.c_str());
        return 1;
    }
    std::vector<ModeSummary> summaries;
    for (std::size_t m = 0; m < modes.size(); ++m) {
        ModeSummary summary;
        summary.mode = modes[m];
        summary.games.assign(records.begin() + static_cast<std::ptrdiff_t>(m * options.simulate),
                             records.begin() + static_cast<std::ptrdiff_t>((m + 1) * options.simulate));
        summaries.push_back(std::move(summary));
    }

    Json::Value json;
    json["bot"] = bot;
    if (options.bot->kind == BotKind::HUMAN) {
        json["human"] = humanTraitsText(options.bot->human);
    }
    json["seeds"] = "1.." + std::to_string(options.simulate);
    Json::Value& perMode = json["modes"] = Json::Value(Json::arrayValue);
    for (const ModeSummary& summary : summaries) {
        std::fputs(summary.toText().c_str(), stdout);
        perMode.append(summary.toJson());
    }
    const std::string jsonPath = summaryPath(options);
    const std::string svgPath = fs::path(jsonPath).replace_extension(".svg").string();
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    const std::string title = std::string("Scores of the ") + bot + " bot, seeds 1.." +
                              std::to_string(options.simulate);
    if (!writeFile(jsonPath, Json::writeString(builder, json) + "\n") ||
        !writeFile(svgPath, scoreHistogramSvg(summaries, title))) {
        std::fprintf(stderr, "melonade: --simulate: cannot write %s or %s\n", jsonPath.c_str(), svgPath.c_str());
        return 1;
    }
    std::printf("summary: %s\nhistogram: %s\n", jsonPath.c_str(), svgPath.c_str());
    return 0;
}

}  // namespace harness
