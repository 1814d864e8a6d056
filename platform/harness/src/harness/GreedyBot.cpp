/*
 * Decides before a frame which fingers the bot holds. The tutorial pupil goes first; if it does
 * not take the frame and a game is running, each cat's mouth range is tested against the bombs and
 * fruits thrown at it, and that cat's finger is pressed or lifted. The tests also note where
 * objects are, and rememberPositions keeps this for the next call, which derives their speed from
 * it.
 */
#include "harness/GreedyBot.h"

#include <algorithm>

#include "eng/base/Containers.h"
#include "fruit/FunnySprite.h"
#include "game/GameControl.h"
#include "eng/scene/Sprite.h"
#include "warrior/CatSpriteManager.h"

namespace harness {

namespace {

constexpr int kFingerId[WARRIOR_COUNT] = {901, 902};

eng::Vec2 centreOf(const eng::Rect& box) {
    return eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

}  // namespace

bool GreedyBot::anyHeadingInto(const eng::Array* list, WarriorIndex warrior, const eng::Rect& range,
                               int lookahead) {
    if (!list) {
        return false;
    }
    bool heading = false;
    for (std::size_t i = 0; i < list->count(); ++i) {
        const auto* object = list->at<FunnySprite>(i);
        if (object->getWarrior() != warrior || !object->isOnScreen()) {
            continue;
        }
        eng::Rect box = object->getFruit()->getBoundingBox();
        const eng::Vec2 centre = centreOf(box);
        const int number = object->getFruitNo();
        // Noted even when a hit has already been found; leaving the loop early would cost the
        // remaining objects their speed in the next frame.
        _centre.emplace_back(number, centre);
        const auto last = std::lower_bound(_lastCentre.begin(), _lastCentre.end(), number,
                                           [](const std::pair<int, eng::Vec2>& seen, int n) { return seen.first < n; });
        const bool seenBefore = last != _lastCentre.end() && last->first == number;
        // An object seen for the first time has no known speed and is tested only where it is.
        const eng::Vec2 step = seenBefore ? centre - last->second : eng::Vec2();
        // A lookahead of 2 tests the box at 0, 1 and 2 steps from here.
        for (int frame = 0; frame <= lookahead && !heading; ++frame) {
            heading = box.intersectsRect(range);
            box.origin = box.origin + step;
        }
    }
    return heading;
}

void GreedyBot::rememberPositions() {
    // Serial numbers are unique, so the order of equal keys never matters.
    std::sort(_centre.begin(), _centre.end(),
              [](const std::pair<int, eng::Vec2>& a, const std::pair<int, eng::Vec2>& b) { return a.first < b.first; });
    _lastCentre.swap(_centre);
    _centre.clear();
}

void GreedyBot::touchesFor(double now, std::vector<ScriptEvent>& events) {
    GameControl* layer = GameControl::getCurLayer();
    if (_pupil.follow(layer, now, _fingers, events)) {
        // Positions from before a break would make the next step span many frames.
        _lastCentre.clear();
        return;
    }
    if (!layer || !GameControl::isGameRunning()) {
        _fingers.liftAll(now, events);
        _lastCentre.clear();
        return;
    }
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const auto warrior = static_cast<WarriorIndex>(w);
        const eng::Rect range = cats->getMouthRect(layer, warrior);
        // Both lists are searched before deciding, since each search also records positions.
        const bool bombNear = anyHeadingInto(layer->_bombArray, warrior, range, kBombLookaheadFrames);
        const bool fruitNear = anyHeadingInto(layer->_fruitArray, warrior, range, kFruitLookaheadFrames);
        if (fruitNear && !bombNear) {
            _fingers.press(kFingerId[w], sideTouchPoint(warrior == WARRIOR_WUSHI), now, events);
        } else {
            _fingers.lift(kFingerId[w], now, events);
        }
    }
    rememberPositions();
}

}  // namespace harness
