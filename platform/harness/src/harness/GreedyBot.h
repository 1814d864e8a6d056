#pragma once

#include <utility>
#include <vector>

#include "common/GameEnums.h"
#include "harness/AutoplayBot.h"
#include "harness/BotFingers.h"
#include "harness/TutorialView.h"
#include "eng/math/Math.h"

namespace eng {
class Array;
}

namespace harness {

// Holds a cat's side while a fruit thrown at that cat is in, or about to enter, its attack range
// and no bomb thrown at it is; lifts the finger otherwise, so bombs pass and energy refills.
// Does at once what the tutorial's dialogs ask.
class GreedyBot : public AutoplayBot {
public:
    void touchesFor(double now, std::vector<ScriptEvent>& events) override;

    // How far ahead an object's flight is extrapolated, in frames: the touch lands before the
    // next frame, whose movement comes before its hit test. Bombs are watched further ahead, so
    // the finger is off before a fast bomb can reach an attacking cat.
    static constexpr int kFruitLookaheadFrames = 2;
    static constexpr int kBombLookaheadFrames = 6;

private:
    // Whether an object of `list` thrown at `warrior` meets `range` now or within the lookahead.
    bool anyHeadingInto(const eng::Array* list, WarriorIndex warrior, const eng::Rect& range, int lookahead);
    void rememberPositions();

    BotFingers _fingers;
    TutorialPupil _pupil{[] { return 0.0; }};
    // Each object's box centre in the last frame by its serial number (sorted), for its velocity;
    // and this frame's, in the order seen. Both keep their storage from frame to frame.
    std::vector<std::pair<int, eng::Vec2>> _lastCentre;
    std::vector<std::pair<int, eng::Vec2>> _centre;
};

}  // namespace harness
