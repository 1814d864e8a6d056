/*
 * Holds stereo peaks at a ceiling by lowering both channels with one shared gain.
 */
#include "eng/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

Limiter::Limiter(int rate, float ceiling, float releaseSeconds)
    : _ceiling(ceiling), _release(1.0f - std::exp(-1.0f / (releaseSeconds * static_cast<float>(rate)))) {}

void Limiter::process(float* samples, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + 2 * f;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        const float allowed = peak > _ceiling ? _ceiling / peak : 1.0f;
        // Drops at once, recovers gradually: with a ceiling of 0.8, a peak of 1.6 forces 0.5; a
        // release of 0.01 then gives 0.505.
        _gain = std::min(allowed, _gain + (1.0f - _gain) * _release);
        frame[0] *= _gain;
        frame[1] *= _gain;
    }
}

}  // namespace eng
