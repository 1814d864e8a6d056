/*
 * Holds a finger down on a warrior's side while a fruit is about to enter that warrior's range and
 * no bomb is. The speed of an object comes from its box centre in this frame and in the one
 * before, so touchesFor expects one call a frame. Leaving play forgets the old centres.
 */
#include "harness/GreedyBot.h"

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

// Slides each box along its last step and tests it against the range, from the present frame up to
// `lookahead` frames on. A centre going from (100, 200) to (103, 196) gives a step of (3, -4), so
// five frames on the box is tested 15 right and 20 down. An object without an earlier centre is
// tested where it stands.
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
        // Stored before the test, and the outer loop goes on after a hit, so later objects have a
        // centre to compare with next frame.
        _centre[object->getFruitNo()] = centre;
        const auto last = _lastCentre.find(object->getFruitNo());
        const eng::Vec2 step = last == _lastCentre.end() ? eng::Vec2() : centre - last->second;
        for (int frame = 0; frame <= lookahead && !heading; ++frame) {
            heading = box.intersectsRect(range);
            box.origin = box.origin + step;
        }
    }
    return heading;
}

void GreedyBot::rememberPositions() {
    _lastCentre.swap(_centre);
    _centre.clear();
}

std::vector<ScriptEvent> GreedyBot::touchesFor(double now) {
    std::vector<ScriptEvent> events;
    GameControl* layer = GameControl::getCurLayer();
    if (_pupil.follow(layer, now, _fingers, events)) {
        _lastCentre.clear();
        return events;
    }
    if (!layer || !GameControl::isGameRunning()) {
        _fingers.liftAll(now, events);
        _lastCentre.clear();
        return events;
    }
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const auto warrior = static_cast<WarriorIndex>(w);
        const eng::Rect range = cats->getMouthRect(layer, warrior);
        // Both lists are scanned before deciding; joining the calls with && could skip one and
        // lose its centres.
        const bool bombNear = anyHeadingInto(layer->_bombArray, warrior, range, kBombLookaheadFrames);
        const bool fruitNear = anyHeadingInto(layer->_fruitArray, warrior, range, kFruitLookaheadFrames);
        if (fruitNear && !bombNear) {
            _fingers.press(kFingerId[w], sideTouchPoint(warrior == WARRIOR_WUSHI), now, events);
        } else {
            _fingers.lift(kFingerId[w], now, events);
        }
    }
    rememberPositions();
    return events;
}

}  // namespace harness
