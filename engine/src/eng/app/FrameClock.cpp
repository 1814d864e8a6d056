/*
 * Turns uneven elapsed time into whole fixed-length frames and carries the remainder over to the
 * next call.
 */
#include "eng/app/FrameClock.h"

#include <cmath>

namespace eng {

FrameClock::FrameClock(double frameSeconds, int maxCatchUp)
    : _frameSeconds(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0), _maxCatchUp(maxCatchUp > 0 ? maxCatchUp : 1) {}

int FrameClock::advance(double elapsedSeconds) {
    if (elapsedSeconds > 0) _accumulated += elapsedSeconds;
    const double due = std::floor(_accumulated / _frameSeconds);
    // After a long stall the backlog is dropped: with a limit of 4 and 10 frames due, 4 are
    // returned and nothing is carried over.
    if (due > _maxCatchUp) {
        _accumulated = 0;
        return _maxCatchUp;
    }
    _accumulated -= due * _frameSeconds;
    return static_cast<int>(due);
}

}  // namespace eng
