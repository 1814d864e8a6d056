#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "eng/audio/MusicMixer.h"

namespace {

constexpr int kRate = 1000;  // a fade of 0.1 s is 100 frames
constexpr float kGain = 0.5f;

// A loop holding one level on both channels, so the mixer's gain can be read off its output.
std::shared_ptr<const eng::MusicLoop> level(std::int16_t value, std::size_t frames = 64) {
    auto loop = std::make_shared<eng::MusicLoop>();
    loop->samples.assign(2 * frames, value);
    return loop;
}

std::vector<float> mixFor(eng::MusicMixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * frames, 0.0f);
    mixer.mix(out.data(), frames);
    return out;
}

float largestStep(const std::vector<float>& out) {
    float step = 0;
    for (std::size_t i = 2; i < out.size(); ++i) step = std::max(step, std::fabs(out[i] - out[i - 2]));
    return step;
}

TEST(MusicMixer, StartsStopsAndChangesWithFadesInsteadOfSteps) {
    eng::MusicMixer mixer(kRate, kGain, 0.1f);
    const float full = kGain * 16384 / 32768.0f;  // 0.25
    EXPECT_FALSE(mixer.playing());

    mixer.play(level(16384));
    EXPECT_TRUE(mixer.playing());
    std::vector<float> rise = mixFor(mixer, 150);
    EXPECT_LT(rise[0], full * 0.02f);
    EXPECT_NEAR(rise[2 * 50], full * 0.5f, full * 0.02f);
    EXPECT_FLOAT_EQ(rise[2 * 149 + 1], full);

    // A change cross-fades: the sum moves from the old level to the new one and never jumps.
    mixer.play(level(-16384));
    std::vector<float> change = mixFor(mixer, 150);
    EXPECT_NEAR(change[0], full, full * 0.03f);
    EXPECT_NEAR(change[2 * 50], 0.0f, full * 0.03f);
    EXPECT_FLOAT_EQ(change[2 * 149], -full);
    EXPECT_LE(largestStep(change), 2 * full / 100 + 1e-6f);

    // A stop fades out, then the mixer is silent and lets the loop go.
    mixer.stop();
    EXPECT_FALSE(mixer.playing());
    std::vector<float> fall = mixFor(mixer, 150);
    EXPECT_NEAR(fall[0], -full, full * 0.02f);
    EXPECT_LE(largestStep(fall), full / 100 + 1e-6f);
    EXPECT_EQ(fall[2 * 120], 0.0f);
    EXPECT_EQ(mixFor(mixer, 10), std::vector<float>(20, 0.0f));
}

TEST(MusicMixer, TheLoopRunsOnFromItsEndToItsStart) {
    auto loop = std::make_shared<eng::MusicLoop>();
    for (std::int16_t v = 0; v < 4; ++v) {
        loop->samples.push_back(static_cast<std::int16_t>(1000 * v));
        loop->samples.push_back(0);
    }
    eng::MusicMixer mixer(kRate, 1.0f, 0.0f);  // no fade: the loop plays at its own level at once
    mixer.play(loop);
    const std::vector<float> out = mixFor(mixer, 10);
    for (std::size_t f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(out[2 * f] * 32768.0f, 1000.0f * (f % 4)) << f;
}

}  // namespace
