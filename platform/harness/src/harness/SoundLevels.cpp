/*
 * Measures a decoded stereo clip and judges the figures against fixed limits. measureSound makes
 * one pass over the interleaved samples for peak, offset, clipping and silence, then takes
 * loudness and the seam, and lets measureShape add edges, clicks, spectrum and the music-only
 * figures. soundProblems works from the resulting SoundLevels alone, without the samples, so each
 * limit it tests needs a figure stored there first. The kind of sound selects both what is
 * measured and which limits count.
 */
#include "harness/SoundLevels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "harness/SoundAnalysis.h"

namespace harness {

namespace {

constexpr double kAudible = 0.001;     // -60 dBFS
constexpr double kPinned = 0.999;      // a sample this close to full scale has been clipped
constexpr std::size_t kClipRun = 3;    // one such sample can be a peak; three in a row are a flat top
constexpr double kPeakLimitDb = -1.0;  // room for the encoder's and the resampler's overshoot
// A fraction of full scale, so 0.01 is 1 %.
constexpr double kDcLimit = 0.01;
constexpr double kMaxEndSilence = 0.05;
constexpr double kMinMusicSeconds = 30;
constexpr double kMaxMusicSeconds = 60;
constexpr double kSeamWindow = 0.005;
constexpr double kEdgeSilence = 0.001;
constexpr double kFadeSeconds = 0.002;
constexpr double kMinShareAbove300 = 0.5;
constexpr double kMinMusicShare2to8k = 0.04;
constexpr double kMinCorrelation = 0.5, kMaxCorrelation = 0.95;
constexpr double kMaxMonoDrop = 1.0;
constexpr double kMinRange = 3.0;
constexpr double kMinBarSwing = 4.0;

// Zero has no logarithm, so -200 stands for silence; an amplitude of 0.5 gives about -6 dB.
double decibels(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// Both figures are always passed and printf ignores a surplus one, so a format may use one or two.
// They are doubles, which is why counts are printed with %.0f.
std::string line(const char* format, double a, double b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The figures a player hears beyond level: how the sound starts and ends, clicks, where its energy
// lies, and for music its stereo picture and its shape over the loop.
void measureShape(const eng::Pcm& pcm, SoundKind kind, double peak, SoundLevels& levels) {
    const std::vector<float>& s = pcm.samples;
    const std::size_t frames = pcm.frames();
    // Needs at least one frame, which measureSound has checked before calling. The louder channel
    // counts.
    levels.firstSample = std::max(std::fabs(s[0]), std::fabs(s[1]));
    levels.lastSample = std::max(std::fabs(s[2 * frames - 2]), std::fabs(s[2 * frames - 1]));
    const auto fade = std::min(frames, static_cast<std::size_t>(kFadeSeconds * pcm.rate));
    for (std::size_t f = 0; f < fade; ++f) {
        // The allowed level rises in a straight line from zero at the edge to the clip's peak.
        // With a peak of 0.8 and a fade of 88 frames, frame 22 may reach 0.2; a sample of 0.25
        // there is an excess of 0.05. The tail is held to the same ramp, mirrored.
        const double ramp = peak * static_cast<double>(f) / static_cast<double>(fade);
        for (std::size_t c = 0; c < 2; ++c) {
            const double head = std::fabs(s[2 * f + c]), tail = std::fabs(s[2 * (frames - 1 - f) + c]);
            levels.edgeExcess = std::max({levels.edgeExcess, head - ramp, tail - ramp});
        }
    }
    const Click click = largestClick(pcm);
    levels.clickStep = click.step;
    levels.clickRatio = click.ratio;
    levels.clickSeconds = click.seconds;
    const Spectrum spectrum(pcm);
    // Half the sample rate is the highest frequency the clip can hold, so this is everything from
    // 300 Hz up.
    levels.shareAbove300 = spectrum.share(300, pcm.rate / 2.0);
    levels.share2to8k = spectrum.share(2000, 8000);
    levels.shape = spectrum.bandShape();
    const LoudnessTrack loudness(pcm);
    levels.lufs = loudness.integrated();
    if (kind != SoundKind::MUSIC) return;

    levels.channelCorrelation = channelCorrelation(pcm);
    // The average goes into both channels so that the same stereo meter can measure it. Content in
    // opposite phase cancels, and the drop in loudness shows how much is lost.
    eng::Pcm mono = pcm;
    for (std::size_t f = 0; f < frames; ++f) {
        mono.samples[2 * f] = mono.samples[2 * f + 1] = 0.5f * (s[2 * f] + s[2 * f + 1]);
    }
    levels.monoLufsDrop = levels.lufs - LoudnessTrack(mono).integrated();
    levels.loudnessRange = loudness.range();
    // The loop is a whole number of four-beat bars.
    const double beat = beatSeconds(pcm);
    // Without a beat, the bar count, tempo and swing keep their initial values.
    if (beat <= 0) return;
    // Rounding to whole bars also corrects a slightly wrong beat. For a 48 s loop and a beat of
    // 0.51 s, 48 / 2.04 is 23.5, so 24 bars, and the tempo comes out as 60 * 4 * 24 / 48 = 120
    // bpm.
    levels.bars = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(levels.seconds / (4 * beat))));
    levels.bpm = 60.0 * 4 * static_cast<double>(levels.bars) / levels.seconds;
    const std::vector<double> bars = stretchLevels(pcm, levels.bars);
    const auto [quiet, loud] = std::minmax_element(bars.begin(), bars.end());
    levels.barSwing = *loud - *quiet;
}

}  // namespace

SoundLevels measureSound(const eng::Pcm& pcm, SoundKind kind) {
    SoundLevels levels;
    const std::vector<float>& s = pcm.samples;
    const std::size_t frames = pcm.frames();
    // Returns before anything divides by the frame count or the rate.
    if (frames == 0 || pcm.rate <= 0) return levels;
    levels.seconds = static_cast<double>(frames) / pcm.rate;

    double sum = 0, peak = 0;
    // Starting values that cross: if no sample is audible, first stays above last, which is tested
    // after the loop.
    std::size_t first = frames, last = 0;
    // Samples alternate between the channels, so each needs its own count of neighbouring clipped
    // samples.
    std::size_t run[2] = {0, 0};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double v = s[i];
        // A single NaN would spoil the sum and everything derived from it, so such samples are
        // only counted.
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
        // Testing for equality counts a run once, at its third sample, however long it goes on.
        if (r == kClipRun) ++levels.clippedRuns;
    }
    levels.dcOffset = sum / static_cast<double>(s.size());
    levels.peakDb = decibels(peak);
    // Silence throughout: both ends report the full length, and there is no audible stretch to
    // take a loudness from.
    if (first > last) {
        levels.leadingSilence = levels.trailingSilence = levels.seconds;
        return levels;
    }
    levels.leadingSilence = static_cast<double>(first) / pcm.rate;
    levels.trailingSilence = static_cast<double>(frames - 1 - last) / pcm.rate;

    double energy = 0;
    // Only the stretch from the first to the last audible frame is averaged, so silence at the
    // ends doesn't make a sound seem quieter. Pauses inside it do count.
    for (std::size_t i = first * 2; i < (last + 1) * 2; ++i) {
        if (std::isfinite(s[i])) energy += static_cast<double>(s[i]) * s[i];
    }
    levels.loudnessDb = decibels(std::sqrt(energy / static_cast<double>((last + 1 - first) * 2)));

    // The join is judged against the steps next to it, on both sides: a click stands out from them.
    const std::size_t window = std::min(frames / 2, static_cast<std::size_t>(kSeamWindow * pcm.rate));
    for (std::size_t c = 0; c < 2; ++c) {
        // The step a player hears when the loop wraps from its last frame to its first, in the
        // worse channel.
        levels.seamStep = std::max(levels.seamStep, static_cast<double>(std::fabs(s[c] - s[(frames - 1) * 2 + c])));
        // Starts at 1 because each step needs the frame before it. The tail runs backwards from
        // the last frame, and the cap of half the clip keeps the indexes inside short ones.
        for (std::size_t f = 1; f < window; ++f) {
            const double head = std::fabs(s[f * 2 + c] - s[(f - 1) * 2 + c]);
            const double tail = std::fabs(s[(frames - f) * 2 + c] - s[(frames - f - 1) * 2 + c]);
            levels.ordinaryStep = std::max({levels.ordinaryStep, head, tail});
        }
    }
    measureShape(pcm, kind, peak, levels);
    return levels;
}

LoudnessBand loudnessBand(SoundKind kind) {
    return kind == SoundKind::MUSIC ? LoudnessBand{-20, -14} : LoudnessBand{-26, -10};
}

// An empty list means the sound passes. A clip without length gets that single message, since its
// other figures mean nothing.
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
    // A level exactly on either limit passes. The message is joined from two calls because line()
    // takes only two figures.
    if (levels.loudnessDb < band.low || levels.loudnessDb > band.high) {
        problems.push_back(line("loudness %.1f dBFS RMS outside %.0f..", levels.loudnessDb, band.low) +
                           line("%.0f dBFS", band.high));
    }
    // Any step above zero is reported, so what counts as a click is decided in largestClick.
    if (levels.clickStep > 0) {
        problems.push_back(line("a click: a step of %.3f at %.3f s", levels.clickStep, levels.clickSeconds) +
                           line(", %.1f times its surroundings", levels.clickRatio));
    }
    if (levels.shareAbove300 < kMinShareAbove300) {
        problems.push_back(line("%.0f %% of the energy above 300 Hz (at least %.0f %%)", levels.shareAbove300 * 100,
                                kMinShareAbove300 * 100));
    }
    // Effects must begin and end near zero with a fade. They return here, so the limits below,
    // including those on silence and seam, apply to music only.
    if (kind == SoundKind::EFFECT) {
        if (levels.firstSample > kEdgeSilence || levels.lastSample > kEdgeSilence) {
            problems.push_back(
                line("starts at %.4f and ends at %.4f, not at silence", levels.firstSample, levels.lastSample));
        }
        if (levels.edgeExcess > kEdgeSilence) {
            problems.push_back(
                line("no fade of %.0f ms at an end (%.4f above the ramp)", kFadeSeconds * 1000, levels.edgeExcess));
        }
        return problems;
    }
    if (levels.share2to8k < kMinMusicShare2to8k) {
        problems.push_back(line("%.1f %% of the energy in 2-8 kHz (at least %.0f %%)", levels.share2to8k * 100,
                                kMinMusicShare2to8k * 100));
    }
    // Close to 1 the channels are nearly the same signal; a low value means they have little in
    // common.
    if (levels.channelCorrelation < kMinCorrelation || levels.channelCorrelation > kMaxCorrelation) {
        problems.push_back(
            line("left/right correlation %.3f outside %.2f", levels.channelCorrelation, kMinCorrelation) +
            line("..%.2f", kMaxCorrelation));
    }
    // Fails in both directions; a mono mix that is louder shows as a negative figure.
    if (std::fabs(levels.monoLufsDrop) > kMaxMonoDrop) {
        problems.push_back(line("%.2f LU quieter in mono (at most %.0f)", levels.monoLufsDrop, kMaxMonoDrop));
    }
    if (levels.loudnessRange < kMinRange) {
        problems.push_back(line("loudness range %.1f LU (at least %.0f)", levels.loudnessRange, kMinRange));
    }
    if (levels.barSwing < kMinBarSwing) {
        problems.push_back(line("level per bar moves by %.1f dB (at least %.0f)", levels.barSwing, kMinBarSwing));
    }
    if (levels.seconds < kMinMusicSeconds || levels.seconds > kMaxMusicSeconds) {
        problems.push_back(line("loop lasts %.1f s, not %.0f", levels.seconds, kMinMusicSeconds) +
                           line(" to %.0f s", kMaxMusicSeconds));
    }
    // No fixed limit: the jump at the join may be as large as the largest step within 5 ms of
    // either end.
    if (levels.seamStep > levels.ordinaryStep) {
        problems.push_back(line("loop seam jumps %.4f, ordinary steps are up to %.4f", levels.seamStep, levels.ordinaryStep));
    }
    // Silence at either end would be heard as a gap on every repeat.
    if (levels.leadingSilence > kMaxEndSilence) {
        problems.push_back(line("%.3f s of silence at the start", levels.leadingSilence));
    }
    if (levels.trailingSilence > kMaxEndSilence) {
        problems.push_back(line("%.3f s of silence at the end", levels.trailingSilence));
    }
    return problems;
}

}  // namespace harness
