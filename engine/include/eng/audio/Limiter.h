#pragma once

#include <cstddef>

namespace eng {

// A peak limiter on interleaved stereo: the gain drops at once to keep every sample at or below
// the ceiling and recovers smoothly, so loud moments are turned down instead of clipped.
class Limiter {
public:
    Limiter(int rate, float ceiling, float releaseSeconds);
    void process(float* samples, std::size_t frames);

private:
    float _ceiling;
    float _release;  // share of the way back to full gain per frame
    float _gain = 1.0f;
};

}  // namespace eng
