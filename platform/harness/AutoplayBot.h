#pragma once

#include <memory>
#include <vector>

#include "harness/BotChoice.h"
#include "harness/InputScript.h"

namespace harness {

// A player that looks at the game before every frame and answers with the touches to inject,
// in the same form (and through the same path) as a script's lines. Positions are design points
// of the visible area.
class AutoplayBot {
public:
    virtual ~AutoplayBot() = default;
    // `now`: seconds since launch, as a script's `t`.
    virtual std::vector<ScriptEvent> touchesFor(double now) = 0;
};

// The random and human bots draw from their own generator seeded with `seed`, never from the game's.
std::unique_ptr<AutoplayBot> makeAutoplayBot(const BotChoice& choice, unsigned long seed);

}  // namespace harness
