#pragma once

#include <functional>

namespace eng {

class Backend;

// The game's one frame loop. Each turn: the backend's input, then the frames that are due (one
// headless, as many as the clock owes in a window), the last of them drawn and shown. The desktop
// window calls turn() in a loop and waits between turns, the browser once per animation frame,
// headless runs once per frame; none of them runs frames any other way.
class FrameLoop {
public:
    explicit FrameLoop(Backend& backend) : _backend(backend) {}

    // Called around each frame stepped, so timed input lands on the frame it was meant for even
    // when several frames run in one turn. The after hook runs once the frame is drawn and shown.
    void setFrameHooks(std::function<void()> before, std::function<void()> after) {
        _beforeFrame = std::move(before);
        _afterFrame = std::move(after);
    }

    // One turn; returns the frames stepped (0 when none was due or the backend quit).
    int turn();

private:
    Backend& _backend;
    std::function<void()> _beforeFrame, _afterFrame;
};

}  // namespace eng
