#include "harness/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace harness {

namespace {

constexpr double kAudible = 0.001;     // -60 dBFS
constexpr double kPinned = 0.999;      // a sample this close to full scale has been clipped
constexpr std::size_t kClipRun = 3;    // one such sample can be a peak; three in a row are a flat top
constexpr double kPeakLimitDb = -1.0;  // room for the encoder's and the resampler's overshoot
constexpr double kDcLimit = 0.01;
constexpr double kMaxEndSilence = 0.05;
constexpr double kMinMusicSeconds = 30;
constexpr double kMaxMusicSeconds = 60;
constexpr double kSeamWindow = 0.005;

double decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

std::string line(const char* format, double a, double b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

SoundLevels measureSound(const eng::Pcm& pcm) {
    SoundLevels levels;
    const std::vector<float>& s = pcm.samples;
    const std::size_t frames = pcm.frames();
    if (frames == 0 || pcm.rate <= 0) return levels;
    levels.seconds = static_cast<double>(frames) / pcm.rate;

    double sum = 0, peak = 0;
    std::size_t first = frames, last = 0;
    std::size_t run[2] = {0, 0};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = s[i];
        if (!std::isfinite(v)) {
            ++levels.nonFinite;
            continue;
        }
        sum += v;
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) > kAudible) {
            first = std::min(first, i / 2);
            last = std::max(last, i / 2);
        }
        std::size_t& r = run[i % 2];
        r = std::fabs(v) >= kPinned ? r + 1 : 0;
        if (r == kClipRun) ++levels.clippedRuns;
    }
    levels.dcOffset = sum / static_cast<double>(s.size());
    levels.peakDb = decibels(peak);
    if (first > last) {
        levels.leadingSilence = levels.trailingSilence = levels.seconds;
        return levels;
    }
    levels.leadingSilence = static_cast<double>(first) / pcm.rate;
    levels.trailingSilence = static_cast<double>(frames - 1 - last) / pcm.rate;

    double energy = 0;
    for (std::size_t i = first * 2; i < (last + 1) * 2; ++i) {
        if (std::isfinite(s[i])) energy += static_cast<double>(s[i]) * s[i];
    }
    levels.loudnessDb = decibels(std::sqrt(energy / static_cast<double>((last + 1 - first) * 2)));

    // The join is judged against the steps next to it, on both sides: a click stands out from them.
    const std::size_t window = std::min(frames / 2, static_cast<std::size_t>(kSeamWindow * pcm.rate));
    for (std::size_t c = 0; c < 2; ++c) {
        levels.seamStep = std::max(levels.seamStep, static_cast<double>(std::fabs(s[c] - s[(frames - 1) * 2 + c])));
        for (std::size_t f = 1; f < window; ++f) {
            const double head = std::fabs(s[f * 2 + c] - s[(f - 1) * 2 + c]);
            const double tail = std::fabs(s[(frames - f) * 2 + c] - s[(frames - f - 1) * 2 + c]);
            levels.ordinaryStep = std::max({levels.ordinaryStep, head, tail});
        }
    }
    return levels;
}

LoudnessBand loudnessBand(SoundKind kind) {
    return kind == SoundKind::MUSIC ? LoudnessBand{-20, -14} : LoudnessBand{-26, -10};
}

std::vector<std::string> soundProblems(const SoundLevels& levels, SoundKind kind) {
    std::vector<std::string> problems;
    if (levels.seconds <= 0) return {"no samples"};
    if (levels.nonFinite > 0) problems.push_back(line("%.0f samples are NaN or infinite", levels.nonFinite));
    if (std::fabs(levels.dcOffset) >= kDcLimit) {
        problems.push_back(line("DC offset %.2f %% of full scale (limit %.0f %%)", levels.dcOffset * 100, kDcLimit * 100));
    }
    if (levels.peakDb > kPeakLimitDb) {
        problems.push_back(line("peak %.2f dBFS above %.0f dBFS", levels.peakDb, kPeakLimitDb));
    }
    if (levels.clippedRuns > 0) problems.push_back(line("%.0f runs of clipped samples", levels.clippedRuns));
    const LoudnessBand band = loudnessBand(kind);
    if (levels.loudnessDb < band.low || levels.loudnessDb > band.high) {
        problems.push_back(line("loudness %.1f dBFS RMS outside %.0f..", levels.loudnessDb, band.low) +
                           line("%.0f dBFS", band.high));
    }
    if (kind == SoundKind::EFFECT) return problems;
    if (levels.seconds < kMinMusicSeconds || levels.seconds > kMaxMusicSeconds) {
        problems.push_back(line("loop lasts %.1f s, not %.0f", levels.seconds, kMinMusicSeconds) +
                           line(" to %.0f s", kMaxMusicSeconds));
    }
    if (levels.seamStep > levels.ordinaryStep) {
        problems.push_back(line("loop seam jumps %.4f, ordinary steps are up to %.4f", levels.seamStep, levels.ordinaryStep));
    }
    if (levels.leadingSilence > kMaxEndSilence) {
        problems.push_back(line("%.3f s of silence at the start", levels.leadingSilence));
    }
    if (levels.trailingSilence > kMaxEndSilence) {
        problems.push_back(line("%.3f s of silence at the end", levels.trailingSilence));
    }
    return problems;
}

}  // namespace harness
