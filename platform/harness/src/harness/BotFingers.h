#pragma once

#include <vector>

#include "harness/InputScript.h"
#include "eng/math/Math.h"

namespace harness {

// Fingers a bot holds on the screen, and the script events that put them down, move them and
// lift them. Every finger put down is lifted again through this one place.
class BotFingers {
public:
    bool isDown(int id) const;
    bool anyDown() const { return !_down.empty(); }
    void press(int id, const eng::Vec2& at, double now, std::vector<ScriptEvent>& out);
    void move(int id, const eng::Vec2& to, double now, std::vector<ScriptEvent>& out);
    void lift(int id, double now, std::vector<ScriptEvent>& out);
    void liftAll(double now, std::vector<ScriptEvent>& out);

private:
    struct Finger {
        int id;
        eng::Vec2 at;
    };
    Finger* find(int id);
    std::vector<Finger> _down;  // in the order they were pressed
};

// Where a bot touches to command one cat: well inside that half, low on the screen, clear of
// every in-game button.
eng::Vec2 sideTouchPoint(bool left);

}  // namespace harness
