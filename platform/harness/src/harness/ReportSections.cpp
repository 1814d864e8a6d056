/*
 * Fills the JSON report of a run through a list of small functions, each of which reads live game
 * state and writes its own keys into the shared root value. They read static fields, singletons
 * and the current game layer, so they must be called while these still hold the state to be
 * reported. Some need a source that may be absent, such as a layer, a view or a recording audio
 * engine, and then leave their keys out. The list at the end joins them with sections defined in
 * other files.
 */
#include "harness/RunReport.h"

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "app/JavaInterface.h"
#include "app/ScreenAdaptation.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "eng/base/Log.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "fruit/FruitTally.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "harness/DrawnReport.h"
#include "harness/MenuReport.h"
#include "harness/RenderReport.h"
#include "harness/RunOptions.h"
#include "warrior/CatSpriteManager.h"

namespace harness {

namespace {

// Written as a two-element array with the horizontal value first, for sizes, points and scales
// alike.
Json::Value pair(float a, float b) {
    Json::Value v(Json::arrayValue);
    v.append(a);
    v.append(b);
    return v;
}

// A value outside the listed ones also falls through to "out". Without a default case, a compiler
// can warn when a new state is added to the enum but not here.
const char* stateName(GameState state) {
    switch (state) {
        case GAME_STATE_RUN: return "run";
        case GAME_STATE_STOP: return "stop";
        case GAME_STATE_PAUSE: return "pause";
        case GAME_STATE_OUT: break;
    }
    return "out";
}

// Null means the run has no end reason, and the caller then leaves the key out instead of writing
// an empty one.
const char* endReasonName(GameEndReason reason) {
    switch (reason) {
        case GAME_END_BOMB:
            return "bomb";
        case GAME_END_LIVES:
            return "lives";
        case GAME_END_TIME:
            return "time";
        case GAME_END_NONE:
            break;
    }
    return nullptr;
}

// Reads only static fields and the director, so these keys are there even when no layer exists.
void gameStateSection(Json::Value& report) {
    report["state"] = stateName(GameControl::_gameState);
    report["mode"] = gameModeName(GameControl::_curMode);
    report["time"] = eng::Director::getInstance().getTotalTime();
    if (const char* reason = endReasonName(GameControl::_endReason)) {
        report["endReason"] = reason;
    }
}

void screenSection(Json::Value& report) {
    const eng::Director& director = eng::Director::getInstance();
    const eng::GLView* view = director.getOpenGLView();
    // Returns before report["screen"] is touched, because that access alone would create the key.
    if (!view) {
        return;
    }
    Json::Value& screen = report["screen"];
    Json::Value& frame = screen["frame"] = Json::Value(Json::arrayValue);
    // The frame size is written as whole numbers, while the visible size and the origin keep their
    // fractions.
    frame.append(static_cast<int>(view->getFrameSize().width));
    frame.append(static_cast<int>(view->getFrameSize().height));
    screen["visible"] = pair(director.getVisibleSize().width, director.getVisibleSize().height);
    screen["origin"] = pair(director.getVisibleOrigin().x, director.getVisibleOrigin().y);
    const eng::Vec2 winScale = ScreenAdaptation::getWinScale();
    const eng::Vec2 offset = ScreenAdaptation::getOriginOffset();
    screen["winScale"] = pair(winScale.x, winScale.y);
    screen["originOffset"] = pair(offset.x, offset.y);
}

// The best scores are static as well, so they are reported without a layer; the scores of the run
// itself come from layerSection.
void bestSection(Json::Value& report) {
    Json::Value& best = report["best"];
    best["classic"] = GameControl::_max_score;
    best["arcade"] = GameControl::_max_arcade_score;
    best["zen"] = GameControl::_max_zen_score;
}

// Idle is also the answer for a value outside the enum.
const char* catStateName(CatSpriteState state) {
    switch (state) {
        case CAT_STATE_ACT: return "act";
        case CAT_STATE_DIE: return "die";
        case CAT_STATE_IDLE: break;
    }
    return "idle";
}

// What only a game layer knows; a run that ended between layers has none.
void layerSection(Json::Value& report) {
    const GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        return;
    }
    Json::Value& scores = report["scores"];
    scores["classic"] = layer->_classicScore;
    scores["arcade"] = layer->_arcadeScore;
    scores["zen"] = layer->_zenScore;
    report["lives"] = layer->getHP();
    report["difficulty"] = layer->getdifficulty();
    report["lowDifficultyLevel"] = layer->getLowDifficultyLevel();

    Json::Value& warriors = report["warriors"] = Json::Value(Json::arrayValue);
    // The same index selects a warrior's name and its entry in each of the layer's arrays for
    // state, animation, energy and cut mode.
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        Json::Value warrior;
        warrior["name"] = CatSpriteManager::getWarriorByIndex(static_cast<WarriorIndex>(w));
        warrior["state"] = catStateName(layer->_catState[w]);
        const int animation = layer->_catAnimation[w];
        // An index outside the table, such as -1, is written as an empty name instead of reading
        // past the array.
        warrior["animation"] =
            animation >= 0 && animation < CatSpriteManager::kAnimationCount ? CatSpriteManager::_animationArr[animation] : "";
        warrior["energy"] = layer->_excetingValue[w];
        warrior["cutMode"] = layer->_cutMode[w] == WARRIOR_CUT_MONSTER ? "monster" : "calm";
        warriors.append(warrior);
    }

    const FruitsInFlight flying = FruitsInFlight::of(layer);
    Json::Value& inFlight = report["inFlight"];
    inFlight["fruit"] = flying.fruit;
    inFlight["bombs"] = flying.bombs;
    inFlight["pieces"] = flying.pieces;
}

// These numbers come from the tally and not from the layer, so they are still reported when the
// run ended between layers.
void countsSection(Json::Value& report) {
    const FruitTally& tally = FruitTally::current();
    Json::Value& counts = report["counts"];
    counts["thrown"] = tally.thrown;
    counts["bombsThrown"] = tally.bombsThrown;
    counts["cut"] = tally.cut;
    counts["missed"] = tally.missed;
    counts["bombsHit"] = tally.bombsHit;
}

// Without a layer, each "on" is false, but the start counts are written all the same.
void eventsSection(Json::Value& report) {
    const GameControl* layer = GameControl::getCurLayer();
    const SuperEventTally& tally = SuperEventTally::current();
    Json::Value& events = report["events"];
    // Pairs the report's name for an event with its enum value, which is also the index into
    // tally.started.
    const struct {
        const char* name;
        SuperEventType event;
    } timed[] = {{"jet", SUPER_EVENT_JET}, {"frozen", SUPER_EVENT_FROZEN}, {"double", SUPER_EVENT_DOUBLE}};
    for (const auto& entry : timed) {
        Json::Value& event = events[entry.name];
        event["on"] = layer ? layer->isInSpuerEvent(entry.event) : false;
        event["started"] = tally.started[entry.event];
    }
    // This event has a count only and no "on" key.
    events["life"]["started"] = tally.lives;
}

void firstRunSection(Json::Value& report) {
    report["firstRun"] = GameControl::isFirstRun();
    report["tutorialStep"] = GameCourse::getRunningStep();
}

void audioSection(Json::Value& report) {
    // Only the recording engine keeps a list of calls. With any other engine the cast gives null
    // and both keys stay absent, which differs from the empty arrays of a silent run.
    const auto* recorder = dynamic_cast<const eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    if (!recorder) {
        return;
    }
    Json::Value& sounds = report["sounds"] = Json::Value(Json::arrayValue);
    Json::Value& music = report["music"] = Json::Value(Json::arrayValue);
    for (const eng::RecordingAudioEngine::Call& call : recorder->calls()) {
        Json::Value entry;
        entry["t"] = call.time;
        // Splits one list into two, each still in call order. An effect needs only time and path;
        // a music entry also tells which call it was, and has a path only when the call named one.
        if (call.channel == eng::RecordingAudioEngine::Channel::EFFECT) {
            entry["path"] = call.path;
            sounds.append(entry);
            continue;
        }
        entry["call"] = call.kind;
        if (!call.path.empty()) {
            entry["path"] = call.path;
        }
        music.append(entry);
    }
}

void paramsSection(Json::Value& report) {
    Json::Value& params = report["params"] = Json::Value(Json::objectValue);
    for (const TunableParam& param : tunableParams()) {
        if (param.isFloat()) {
            params[param.name] = param.floatValue();
        } else {
            // The cast picks the 64-bit integer form of Json::Value, so that large parameters are
            // not cut down.
            params[param.name] = static_cast<Json::Int64>(param.integerValue());
        }
    }
}

void hostSection(Json::Value& report) {
    Json::Value& host = report["host"] = Json::Value(Json::arrayValue);
    for (const HostCallRecord& record : JavaInterface::getInstance()->records()) {
        Json::Value call;
        call["t"] = record.time;
        call["call"] = record.call;
        call["id"] = record.id;
        // The text and the value are written together or not at all.
        if (record.hasText) {
            call["text"] = record.text;
            call["value"] = record.value;
        }
        host.append(call);
    }
}

// The recent past is what explains a run's end; with lines cut at kMaxLogLineLength this keeps
// the section near 1 MB at most.
constexpr std::size_t kReportLogLines = 1000;

void logSection(Json::Value& report) {
    Json::Value& log = report["log"] = Json::Value(Json::arrayValue);
    const std::vector<eng::LogEntry>& entries = eng::LogBook::getInstance().entries();
    // With 1500 entries the first 500 are skipped and one line saying so takes their place, so the
    // array holds 1001 lines. With 1000 or fewer nothing is left out and no such line is added.
    const std::size_t first = entries.size() > kReportLogLines ? entries.size() - kReportLogLines : 0;
    if (first > 0) {
        log.append("[" + std::to_string(first) + " earlier lines left out]");
    }
    for (std::size_t i = first; i < entries.size(); ++i) {
        log.append(entries[i].line());
    }
}

}  // namespace

// A new section has to be listed here to appear in the report. The log stands last, so in a pass
// that follows this order it also holds lines logged by the sections before it.
std::vector<ReportSection> gameReportSections() {
    return {gameStateSection, screenSection, bestSection, layerSection, countsSection,
            eventsSection, firstRunSection, audioSection, hostSection, paramsSection, buttonsSection, drawnSection,
            renderSection, logSection};
}

}  // namespace harness
