// ScoreBoard: the scoring rules and the best scores; the labels are in ScoreBoard.cpp.

#include <algorithm>

#include "app/JavaInterface.h"
#include "eng/base/Log.h"
#include "common/GameStrings.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "ui/ScoreBoard.h"

namespace {

// Save-archive keys that replace the built-in leaderboard identifiers, by GameMode.
const char* const kLeaderboardKeys[3] = {"LeaderboardClassic", "LeaderboardArcade", "LeaderboardZen"};

// Keeps the index inside the three-entry arrays: any mode other than arcade or zen becomes 0, the
// classic entry.
std::size_t modeIndex(GameMode mode) {
    return (mode == GAME_MODE_ARCADE || mode == GAME_MODE_ZEN) ? static_cast<std::size_t>(mode) : 0;
}

// Ties the best score in memory to its archive key, so that recordBestScore cannot update one mode
// and save under another's key.
struct BestSlot {
    int32_t* best;
    const char* key;
};

BestSlot bestSlot(GameMode mode) {
    switch (mode) {
    case GAME_MODE_ARCADE:
        return {&GameControl::_max_arcade_score, kKeyMaxArcScore};
    case GAME_MODE_ZEN:
        return {&GameControl::_max_zen_score, kKeyMaxZenScore};
    default:
        return {&GameControl::_max_score, kKeyMaxScore};
    }
}

}  // namespace

ScoreBoard* ScoreBoard::_instance = nullptr;

// Defaults until the game service issues real identifiers; see setScoceJavaName.
std::string ScoreBoard::_javaScoceNameArr[3] = {"LEADERBOARD00001", "LEADERBOARD00002", "LEADERBOARD00003"};

ScoreBoard* ScoreBoard::create() {
    ScoreBoard* board = new ScoreBoard();
    board->init();
    board->autorelease();
    return board;
}

ScoreBoard* ScoreBoard::getInstance() {
    if (!_instance) {
        _instance = create();
        // create returns an autoreleased board, so this extra reference is what keeps the single
        // instance alive.
        _instance->retain();
    }
    return _instance;
}

std::string ScoreBoard::getScoceJavaName(GameMode mode) const {
    return _javaScoceNameArr[modeIndex(mode)];
}

bool ScoreBoard::setScoceJavaName(GameMode mode, const std::string& identifier) {
    // Spaces and control characters fail the test. So do bytes from 0x80 up, whether char is
    // signed (they are negative) or unsigned (they exceed 0x7F).
    const bool printable = std::all_of(identifier.begin(), identifier.end(),
                                       [](char c) { return c > ' ' && c < 0x7F; });
    // A refusal changes nothing, so the identifier in use before the call stays.
    if (identifier.empty() || identifier.size() > kMaxIdentifierLength || !printable) {
        eng::logWarning("leaderboard id for mode %d refused: it must be 1 to %zu printable characters",
                        static_cast<int>(mode), kMaxIdentifierLength);
        return false;
    }
    _javaScoceNameArr[modeIndex(mode)] = identifier;
    return true;
}

void ScoreBoard::loadScoceJavaNames() {
    for (int mode = GAME_MODE_CLASSIC; mode <= GAME_MODE_ZEN; ++mode) {
        // The loop variable is also the index of the key, so kLeaderboardKeys must keep the order
        // of the GameMode values.
        eng::Value stored = GameArchive::getInstance()->getValueByKey(kLeaderboardKeys[mode]);
        // A missing entry or one of another type is skipped, and the setter checks the rest, so a
        // bad stored identifier leaves the current one in place.
        if (stored.getType() == eng::Value::Type::STRING) {
            setScoceJavaName(static_cast<GameMode>(mode), stored.asString());
        }
    }
}

int32_t ScoreBoard::classicPoints(WarriorCutMode cutMode, bool doubleEvent) {
    // A calm cut is worth 1 point and any other cut 2; the event makes that 2 or 4.
    int32_t points = cutMode == WARRIOR_CUT_CALM ? 1 : 2;
    return doubleEvent ? points * 2 : points;
}

int32_t ScoreBoard::arcadePoints(WarriorCutMode cutMode, int count, bool doubleEvent, bool doubled) {
    int32_t m = cutMode == WARRIOR_CUT_CALM ? 1 : 2;
    if (doubleEvent) m *= 2;
    if (doubled) m *= 2;
    // The bonus starts at three pieces and is added before the multiplier. Four pieces in a cut
    // that is not calm, with both doublings, give m = 2 * 2 * 2 = 8 and (4 + 3) * 8 = 56; two
    // pieces in a plain calm cut give just 2.
    const int32_t bonus = count > 2 ? count - 1 : 0;
    return (count + bonus) * m;
}

int32_t ScoreBoard::deductedArcadeScore(int32_t score, FunnySpriteType type) {
    const int32_t unit = type == FRUIT_BOMB ? uScoreBombDescUnit : uScoreFruitDescUnit;
    // The score stops at zero: with a unit of 5, a score of 3 becomes 0 and not -2.
    return std::max(0, score - unit);
}

int32_t ScoreBoard::bestScore(GameMode mode) {
    return *bestSlot(mode).best;
}

bool ScoreBoard::recordBestScore(GameMode mode, int32_t score) {
    BestSlot slot = bestSlot(mode);
    // Strictly greater, so equalling the best is not a new record and brings up no badge.
    const bool beaten = score > *slot.best;
    if (beaten) {
        *slot.best = score;
        // Memory and archive are updated together, and before the submission below reads the best
        // through the slot.
        GameArchive::getInstance()->setValueByKey(slot.key, eng::Value(score));
    }
    const std::string leaderboard = getInstance()->getScoceJavaName(mode);
    // Sent after every call, beaten or not, and always with the best score, not the score just
    // made. A game of 50 against a best of 80 submits 80 again.
    JavaInterface::getInstance()->callGameEventMethod(GAME_EVENT_SUBMIT_SCORE, leaderboard.c_str(), *slot.best);
    return beaten;
}

int32_t ScoreBoard::getScore(GameControl* layer) const {
    return layer->_classicScore;
}
