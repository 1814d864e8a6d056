#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "harness/SoundAnalysis.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// `seconds` of stereo made frame by frame from (frame) -> (left, right).
eng::Pcm made(double seconds, const std::function<std::pair<double, double>(std::size_t)>& frame) {
    eng::Pcm pcm;
    pcm.rate = kRate;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t f = 0; f < frames; ++f) {
        const auto [l, r] = frame(f);
        pcm.samples.push_back(static_cast<float>(l));
        pcm.samples.push_back(static_cast<float>(r));
    }
    return pcm;
}

double sine(double hz, std::size_t f) {
    return std::sin(2 * kPi * hz * static_cast<double>(f) / kRate);
}

// The figures the checker judges by are only as good as their calibration: each is held against a
// signal whose answer is known.
TEST(SoundAnalysis, LoudnessFollowsEbuR128) {
    // 1 kHz at -20 dBFS in both channels reads -20 LUFS; in one channel, 3 LU less.
    const eng::Pcm both =
        made(5, [](std::size_t f) { return std::make_pair(0.1 * sine(1000, f), 0.1 * sine(1000, f)); });
    EXPECT_NEAR(harness::LoudnessTrack(both).integrated(), -20.0, 0.1);
    const eng::Pcm left = made(5, [](std::size_t f) { return std::make_pair(0.1 * sine(1000, f), 0.0); });
    EXPECT_NEAR(harness::LoudnessTrack(left).integrated(), -23.0, 0.1);
    // Ten seconds at one level and ten 10 dB under it span about 10 LU.
    const eng::Pcm steps = made(20, [](std::size_t f) {
        const double a = (f < 10u * kRate ? 0.1 : 0.0316) * sine(1000, f);
        return std::make_pair(a, a);
    });
    EXPECT_NEAR(harness::LoudnessTrack(steps).range(), 10.0, 0.5);
    EXPECT_EQ(harness::LoudnessTrack(made(1, [](std::size_t) { return std::make_pair(0.0, 0.0); })).integrated(), -200);
}

TEST(SoundAnalysis, SpectrumSharesAndShapes) {
    // Equal amplitudes at 100 Hz and 1 kHz: half the energy above 300 Hz.
    const eng::Pcm two = made(2, [](std::size_t f) {
        const double v = 0.2 * (sine(100, f) + sine(1000, f));
        return std::make_pair(v, v);
    });
    const harness::Spectrum spectrum(two);
    EXPECT_NEAR(spectrum.share(300, kRate / 2.0), 0.5, 0.02);
    EXPECT_NEAR(spectrum.share(2000, 8000), 0.0, 0.01);
    // Shapes: the same tone louder is the same shape; tones far apart are not alike.
    const auto tone = [](double hz, double a) {
        return harness::Spectrum(
                   made(1, [=](std::size_t f) { return std::make_pair(a * sine(hz, f), a * sine(hz, f)); }))
            .bandShape();
    };
    ASSERT_EQ(tone(500, 0.1).size(), 32u);
    EXPECT_NEAR(harness::correlation(tone(500, 0.1), tone(500, 0.4)), 1.0, 1e-3);
    EXPECT_LT(harness::correlation(tone(200, 0.1), tone(8000, 0.1)), 0.5);
}

TEST(SoundAnalysis, StereoBeatAndBars) {
    const eng::Pcm wide =
        made(2, [](std::size_t f) { return std::make_pair(sine(440, f), sine(440, f) + sine(660, f)); });
    EXPECT_NEAR(harness::channelCorrelation(wide), 1 / std::sqrt(2.0), 0.02);
    // A tick on every beat at 120 a minute, louder in the second half.
    const eng::Pcm ticks = made(16, [](std::size_t f) {
        const std::size_t inBeat = f % (kRate / 2);
        const double a = (f < 8u * kRate ? 0.1 : 0.4) * std::exp(-30.0 * inBeat / kRate) * sine(2000, f);
        return std::make_pair(a, a);
    });
    EXPECT_NEAR(harness::beatSeconds(ticks), 0.5, 0.011);
    const std::vector<double> halves = harness::stretchLevels(ticks, 2);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NEAR(halves[1] - halves[0], 20 * std::log10(4.0), 0.1);
}

}  // namespace
