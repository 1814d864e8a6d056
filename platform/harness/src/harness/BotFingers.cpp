/*
 * Turns a bot's finger actions into timed touch events appended to the caller's list, while
 * `_down` remembers which ids are held and where. Pressing a held id, or moving or lifting one
 * that is not held, changes nothing and emits nothing, so a finger's began and ended events stay
 * paired.
 */
#include "harness/BotFingers.h"

#include <algorithm>

#include "eng/app/Director.h"

namespace harness {

namespace {

ScriptEvent touchEvent(eng::TouchPhase phase, int id, const eng::Vec2& at, double now) {
    ScriptEvent event;
    event.t = now;
    event.kind = ScriptEvent::Kind::TOUCH;
    event.phase = phase;
    event.id = id;
    event.position = at;
    return event;
}

}  // namespace

// The pointer goes into `_down`, so use it before the next press or lift.
BotFingers::Finger* BotFingers::find(int id) {
    const auto it = std::find_if(_down.begin(), _down.end(), [id](const Finger& f) { return f.id == id; });
    return it == _down.end() ? nullptr : &*it;
}

bool BotFingers::isDown(int id) const {
    return std::any_of(_down.begin(), _down.end(), [id](const Finger& f) { return f.id == id; });
}

void BotFingers::press(int id, const eng::Vec2& at, double now, std::vector<ScriptEvent>& out) {
    if (isDown(id)) {
        return;
    }
    _down.push_back({id, at});
    out.push_back(touchEvent(eng::TouchPhase::BEGAN, id, at, now));
}

void BotFingers::move(int id, const eng::Vec2& to, double now, std::vector<ScriptEvent>& out) {
    if (Finger* finger = find(id)) {
        finger->at = to;
        out.push_back(touchEvent(eng::TouchPhase::MOVED, id, to, now));
    }
}

void BotFingers::lift(int id, double now, std::vector<ScriptEvent>& out) {
    if (Finger* finger = find(id)) {
        // The event is made first because it reads the finger's last position, which the erase
        // removes.
        out.push_back(touchEvent(eng::TouchPhase::ENDED, id, finger->at, now));
        _down.erase(_down.begin() + (finger - _down.data()));
    }
}

void BotFingers::liftAll(double now, std::vector<ScriptEvent>& out) {
    while (!_down.empty()) {
        lift(_down.front().id, now, out);
    }
}

eng::Vec2 sideTouchPoint(bool left) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // A visible area of 1000 by 600 gives (150, 90) for left and (850, 90) for right.
    return eng::Vec2(visible.width * (left ? 0.15f : 0.85f), visible.height * 0.15f);
}

}  // namespace harness
