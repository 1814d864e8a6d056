/*
 * Sends a loud burst and then a quiet tone through the limiter, and a table of pan positions
 * through the pan law, and checks the output against fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eng/audio/Limiter.h"
#include "eng/audio/MixLevels.h"

namespace {

TEST(Limiter, HoldsABurstUnderTheCeilingAndThenLetsQuietSoundThrough) {
    const int rate = eng::MixLevels::kRate;
    eng::Limiter limiter(rate, 0.89f, 0.08f);
    // 0.1 s at twice full scale, then a second of a quiet tone.
    std::vector<float> s(static_cast<std::size_t>(rate * 1.1) * 2);
    for (std::size_t f = 0; f < s.size() / 2; ++f) {
        const float tone = std::sin(static_cast<float>(f) * 0.05f);
        s[2 * f] = s[2 * f + 1] = f < static_cast<std::size_t>(rate / 10) ? 2.0f * tone : 0.2f * tone;
    }
    // process overwrites its buffer, so the input is kept for the comparison at the end.
    const std::vector<float> input = s;
    limiter.process(s.data(), s.size() / 2);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.89f + 1e-6f);
    // The lower bound fails a limiter that merely turns the burst far down.
    EXPECT_GT(peak, 0.85f);
    // Half a second after the burst the gain is back to one.
    for (std::size_t i = s.size() - 1000; i < s.size(); ++i) EXPECT_NEAR(s[i], input[i], 1e-3f) << i;
}

TEST(PanGains, CentreIsUnityAndASideTurnsTheOtherChannelDown) {
    // The channel turned down keeps one minus the distance from centre, so 0.35 leaves 0.65; a pan
    // of 2 must act like 1.
    const struct {
        float pan, left, right;
    } cases[] = {{0, 1, 1}, {-0.35f, 1, 0.65f}, {0.35f, 0.65f, 1}, {-1, 1, 0}, {2, 0, 1}};
    for (const auto& c : cases) {
        const eng::PanGains g = eng::panGains(c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.pan;
        EXPECT_FLOAT_EQ(g.right, c.right) << c.pan;
    }
}

}  // namespace
