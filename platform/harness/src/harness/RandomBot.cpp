#include "harness/RandomBot.h"

#include "eng/app/Director.h"
#include "game/GameControl.h"

namespace harness {

namespace {

constexpr int kFirstFingerId = 801;
// Touches stay below every button of the title, result and pause screens.
constexpr float kTopFraction = 0.25f;

}  // namespace

bool RandomBot::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < p;
}

eng::Vec2 RandomBot::randomPoint() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    std::uniform_real_distribution<float> x(0.0f, visible.width);
    std::uniform_real_distribution<float> y(0.0f, visible.height * kTopFraction);
    // Drawn one after the other: the order of a call's arguments is unspecified.
    const float px = x(_random);
    return eng::Vec2(px, y(_random));
}

void RandomBot::touchesFor(double now, std::vector<ScriptEvent>& events) {
    if (!GameControl::getCurLayer() || !GameControl::isGameRunning()) {
        _fingers.liftAll(now, events);
        return;
    }
    for (int id = kFirstFingerId; id < kFirstFingerId + kFingers; ++id) {
        if (!_fingers.isDown(id)) {
            if (chance(kPress)) {
                _fingers.press(id, randomPoint(), now, events);
            }
        } else if (chance(kLift)) {
            _fingers.lift(id, now, events);
        } else if (chance(kSlide)) {
            _fingers.move(id, randomPoint(), now, events);
        }
    }
}

}  // namespace harness
