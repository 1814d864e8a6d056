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

    double firstSample = 0;  // largest magnitude in the first frame
    double lastSample = 0;   // and in the last
    double edgeExcess = 0;   // how far the first and last 2 ms rise above a ramp to the peak
    double clickStep = 0;    // the largest click (see largestClick), 0 for none
    double clickRatio = 0;
    double clickSeconds = 0;
    double shareAbove300 = 0;   // share of the energy above 300 Hz
    double share2to8k = 0;      // and between 2 and 8 kHz
    std::vector<double> shape;  // band shape (Spectrum::bandShape)
    double lufs = -200;         // integrated loudness, EBU R128

    // Music only.
    double channelCorrelation = 0;  // left against right
    double monoLufsDrop = 0;        // stereo loudness minus the loudness of its mono fold-down
    double loudnessRange = 0;       // LU
    double bpm = 0;                 // as heard from the loop's onsets
    std::size_t bars = 0;
    double barSwing = 0;  // loudest bar minus quietest, dB
};

struct LoudnessBand {
    double low;
    double high;
};

SoundLevels measureSound(const eng::Pcm& pcm, SoundKind kind);
LoudnessBand loudnessBand(SoundKind kind);
// One line per broken rule; empty when the sound may ship.
std::vector<std::string> soundProblems(const SoundLevels& levels, SoundKind kind);

}  // namespace harness
