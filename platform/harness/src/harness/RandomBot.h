#pragma once

#include <random>

#include "harness/AutoplayBot.h"
#include "harness/BotFingers.h"

namespace harness {

// Two fingers that land, slide and lift at random anywhere across the lower part of the screen,
// middle strip included. Its generator is its own, so the game's draws are untouched.
class RandomBot : public AutoplayBot {
public:
    explicit RandomBot(unsigned long seed) : _random(seed) {}
    void touchesFor(double now, std::vector<ScriptEvent>& events) override;

    static constexpr int kFingers = 2;
    // Chances per frame: a lifted finger lands, a held one slides, a held one lifts.
    static constexpr double kPress = 0.06, kSlide = 0.03, kLift = 0.12;

private:
    bool chance(double p);
    eng::Vec2 randomPoint();

    std::mt19937 _random;
    BotFingers _fingers;
};

}  // namespace harness
