#pragma once

namespace eng {

// Turns real elapsed time into whole fixed frames. After a stall it runs at most `maxCatchUp`
// frames and forgets the rest, so the game slows down instead of racing.
class FrameClock {
public:
    explicit FrameClock(double frameSeconds, int maxCatchUp = 5);

    // Frames due after `elapsedSeconds` more of real time.
    int advance(double elapsedSeconds);
    // Real time left until the next frame is due.
    double untilNextFrame() const { return _frameSeconds - _accumulated; }
    void setFrameSeconds(double seconds) { _frameSeconds = seconds; }

private:
    double _frameSeconds;
    int _maxCatchUp;
    double _accumulated = 0;
};

}  // namespace eng
