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
    // Appends to `events` the touches to inject now; `now`: seconds since launch, as a script's
    // `t`. The caller's vector is kept from frame to frame, so a steady frame allocates nothing.
    virtual void touchesFor(double now, std::vector<ScriptEvent>& events) = 0;
};

// The random and human bots draw from their own generator seeded with `seed`, never from the game's.
std::unique_ptr<AutoplayBot> makeAutoplayBot(const BotChoice& choice, unsigned long seed);

}  // namespace harness
