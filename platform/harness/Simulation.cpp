/*
 * Plays many seeded headless games with a bot and sums them up as text, JSON and an SVG histogram.
 * runSimulation() goes through the modes and seeds, and simulateGame() plays one game in a fresh
 * HeadlessRun and fills a GameRecord from the game's layer and tallies. Games share one process,
 * so its state is reset before each run, and a game's figures have to be read before its run is
 * destroyed.
 */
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
    // The default name needs options.bot to hold a value, for example "simulation-greedy.json".
    if (!options.reportPath.empty()) {
        return options.reportPath;
    }
    return std::string("simulation-") + botKindName(*options.bot) + ".json";
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A save folder of the simulation's own, so the player's best scores stay untouched.
std::string privateSaveDir() {
    std::string pattern = (fs::temp_directory_path() / "melonade-sim-XXXXXX").string();
    // mkdtemp() replaces the X's inside `pattern` itself, so on success the string already holds
    // the real path. An empty string tells the caller that it failed.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// Returns false only when the run cannot start. A game that hits `maxSeconds`, or never gets under
// way, still returns true, with `finished` false.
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
    // Put in front because settings are applied in order, so a value the caller gives for the same
    // key comes later.
    options.settings.insert(options.settings.begin(), Setting{"IsFirstRun", eng::Value(false)});

    // Each game is played as if the program had just started.
    resetProcessState();
    HeadlessRun run(options);
    if (!run.start(error)) {
        return false;
    }
    record = GameRecord();
    record.seed = seed;
    // Limits are turned into whole frames: half a second after the end is 30 frames, and the five
    // seconds allowed for starting are 300.
    const auto cap = static_cast<unsigned>(maxSeconds / kFrameSeconds);
    const auto afterEnd = static_cast<unsigned>(kAfterEndSeconds / kFrameSeconds);
    const auto startLimit = static_cast<unsigned>(kStartSeconds / kFrameSeconds);
    unsigned playing = 0;
    unsigned sinceEnd = 0;
    unsigned onTitle = 0;
    // A mode button that starts nothing (a broken layout or configuration) must not hang the run.
    while (playing < cap && sinceEnd < afterEnd && onTitle < startLimit && run.runFrames(1) == 1) {
        // Each frame is counted by the state it leaves the game in: stopped, under way, or still
        // on the title screen before any play.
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
    // Only frames under way count towards the length, while `frames` above also includes the title
    // screen and the wait after the end.
    record.seconds = playing * kFrameSeconds;
    // Read while `run` is still alive, because its destructor resets the director.
    if (const GameControl* layer = GameControl::getCurLayer()) {
        record.score = scoreOf(layer, mode);
    }
    readCounters(record);
    return true;
}

// Needs options.bot to be set. Every mode plays the same seeds, 1 to options.simulate, so a single
// game can be repeated from its mode and seed. The first game that cannot start ends the whole
// simulation with 1, and no summary is written.
int runSimulation(const RunOptions& options) {
    std::vector<GameMode> modes = {GAME_MODE_CLASSIC, GAME_MODE_ARCADE, GAME_MODE_ZEN};
    if (options.mode) {
        modes = {*options.mode};
    }
    RunOptions base = options;
    if (base.saveDir.empty()) {
        base.saveDir = privateSaveDir();
        if (base.saveDir.empty()) {
            std::fprintf(stderr, "melonade: --simulate: cannot create a save folder in %s\n",
                         fs::temp_directory_path().c_str());
            return 1;
        }
    }
    eng::LogBook::getInstance().setEcho(false);
    std::vector<ModeSummary> summaries;
    for (const GameMode mode : modes) {
        ModeSummary summary;
        summary.mode = mode;
        for (unsigned seed = 1; seed <= options.simulate; ++seed) {
            // The carriage return goes back to the start of the line, so the progress text
            // overwrites itself until the mode is done.
            std::fprintf(stderr, "\r%s %s: game %u/%u", gameModeName(mode), botKindName(*options.bot), seed,
                         options.simulate);
            GameRecord record;
            std::string error;
            if (!simulateGame(base, mode, seed, record, error)) {
                std::fprintf(stderr, "\nmelonade: --simulate: seed %u: %s\n", seed, error.c_str());
                return 1;
            }
            summary.games.push_back(record);
        }
        std::fprintf(stderr, "\n");
        summaries.push_back(std::move(summary));
    }
    // Asks `options`, not `base`, whose folder has been filled in by now. Only the temporary
    // folder made above is removed, never one the user named.
    if (options.saveDir.empty()) {
        std::error_code ec;
        fs::remove_all(base.saveDir, ec);
    }

    Json::Value json;
    json["bot"] = botKindName(*options.bot);
    json["seeds"] = "1.." + std::to_string(options.simulate);
    Json::Value& perMode = json["modes"] = Json::Value(Json::arrayValue);
    for (const ModeSummary& summary : summaries) {
        std::fputs(summary.toText().c_str(), stdout);
        perMode.append(summary.toJson());
    }
    const std::string jsonPath = summaryPath(options);
    // The histogram sits beside the summary under the same name: "simulation-greedy.json" gives
    // "simulation-greedy.svg".
    const std::string svgPath = fs::path(jsonPath).replace_extension(".svg").string();
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    const std::string title = std::string("Scores of the ") + botKindName(*options.bot) + " bot, seeds 1.." +
                              std::to_string(options.simulate);
    // The JSON goes first; if it fails, the histogram is not attempted, which is why the message
    // names both paths.
    if (!writeFile(jsonPath, Json::writeString(builder, json) + "\n") ||
        !writeFile(svgPath, scoreHistogramSvg(summaries, title))) {
        std::fprintf(stderr, "melonade: --simulate: cannot write %s or %s\n", jsonPath.c_str(), svgPath.c_str());
        return 1;
    }
    std::printf("summary: %s\nhistogram: %s\n", jsonPath.c_str(), svgPath.c_str());
    return 0;
}

}  // namespace harness
