#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "eng/audio/RecordingAudioEngine.h"

namespace harness {

struct MixedRun {
    std::vector<float> samples;  // interleaved stereo after the limiter, at eng::MixLevels::kRate
    std::vector<float> music;    // the music alone as it was mixed in, before the limiter
    std::size_t clipped = 0;     // samples whose sum went past full scale and was cut off
    std::size_t dropped = 0;     // effects that found all channels busy
    double clipRate() const { return samples.empty() ? 0 : static_cast<double>(clipped) / static_cast<double>(samples.size()); }
};

// Mixes what a run played, from its recorded calls, the way the sound card's mixer does: the
// same gains, pans, sixteen effect channels (a held effect keeps its channel), music mixer (its fades
// too) and limiter. Files are found through FileUtils and decoded with SDL_mixer. False with one line
// in `error` when nothing can be decoded.
bool mixRecordedRun(const std::vector<eng::RecordingAudioEngine::Call>& calls,
                    const std::vector<eng::RecordingAudioEngine::Hold>& holds, double seconds, MixedRun& out,
                    std::string& error);
// 16-bit stereo WAV. False with one line in `error`.
bool writeMixWav(const MixedRun& mix, const std::string& path, std::string& error);

}  // namespace harness
