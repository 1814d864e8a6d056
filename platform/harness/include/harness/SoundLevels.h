#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "eng/audio/SoundDecoder.h"

namespace harness {

// Music must loop; effects play once.
enum class SoundKind { MUSIC, EFFECT };

// The figures a decoded sound is judged by. Levels are in dB relative to full scale.
struct SoundLevels {
    double seconds = 0;
    std::size_t nonFinite = 0;    // NaN or infinite samples
    double dcOffset = 0;          // mean sample, as a fraction of full scale
    double peakDb = -200;
    double loudnessDb = -200;     // RMS from the first to the last audible sample
    std::size_t clippedRuns = 0;  // runs of samples pinned at full scale
    double seamStep = 0;          // largest jump from the last frame back to the first
    double ordinaryStep = 0;      // largest step between neighbouring samples near the join
    double leadingSilence = 0;    // seconds before the first audible sample
    double trailingSilence = 0;   // seconds after the last one
};

struct LoudnessBand {
    double low;
    double high;
};

SoundLevels measureSound(const eng::Pcm& pcm);
LoudnessBand loudnessBand(SoundKind kind);
// One line per broken rule; empty when the sound may ship.
std::vector<std::string> soundProblems(const SoundLevels& levels, SoundKind kind);

}  // namespace harness
