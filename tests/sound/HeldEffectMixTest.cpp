/*
 * Mixes a single recorded effect under different lists of holds and compares the energy of time
 * spans with those of an unheld mix. Since the effect is a row of separate ticks, a span shows
 * which part of it was heard and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/assets/FileUtils.h"
#include "eng/audio/MixLevels.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "harness/MixCapture.h"

namespace {

using Call = eng::RecordingAudioEngine::Call;
using Channel = eng::RecordingAudioEngine::Channel;
using Hold = eng::RecordingAudioEngine::Hold;

// Five ticks one second apart, the first at the start.
const char* const kTicks = "sound/fruitevent/gameover_10_sec.mp3";
constexpr double kSeconds = 9;

class HeldEffectMix : public ::testing::Test {
protected:
    // kTicks is relative to the resource directory, so the search path is set before a test mixes.
    void SetUp() override { eng::FileUtils::getInstance().setSearchPaths({MELONADE_RESOURCE_DIR}); }

    static harness::MixedRun mix(const std::vector<Hold>& holds) {
        // The last value, 7, is the id by which a Hold picks out this play.
        const std::vector<Call> calls = {Call{0.0, Channel::EFFECT, "play", kTicks, 0.0f, 7}};
        harness::MixedRun out;
        std::string error;
        // A failure here doesn't stop the test; an empty mix then has zero energy, which the
        // ASSERT_GT on the tick catches.
        EXPECT_TRUE(harness::mixRecordedRun(calls, holds, kSeconds, out, error)) << error;
        return out;
    }

    static double energy(const harness::MixedRun& m, double from, double to) {
        double sum = 0;
        // Doubling after the cast keeps the index on a left sample: 1.5 s is frame 66150, sample
        // 132300. The end is clamped to the mix, so a span beyond it adds nothing.
        const auto first = static_cast<std::size_t>(from * eng::MixLevels::kRate) * 2;
        const auto last = std::min(static_cast<std::size_t>(to * eng::MixLevels::kRate) * 2, m.samples.size());
        for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(m.samples[i]) * m.samples[i];
        return sum;
    }
};

TEST_F(HeldEffectMix, AHeldEffectIsSilentUntilResumedAndThenPlaysOnFromWhereItStopped) {
    const harness::MixedRun plain = mix({});
    // Held between its second and third tick for three seconds.
    const harness::MixedRun held = mix({Hold{1.5, 7, Hold::Kind::PAUSE}, Hold{4.5, 7, Hold::Kind::RESUME}});
    // This span holds the third tick, at 2 s; after a three-second hold it should fall at 5 s,
    // inside 4.5 to 5.5.
    const double tick = energy(plain, 1.5, 2.5);
    ASSERT_GT(tick, 0.0);
    EXPECT_DOUBLE_EQ(energy(held, 0, 1.5), energy(plain, 0, 1.5));
    // The 10 ms next to each edge of the hold are left out of the silence check.
    EXPECT_EQ(energy(held, 1.51, 4.49), 0.0);
    EXPECT_NEAR(energy(held, 4.5, 5.5), tick, tick * 1e-3);
    // The rest of the effect is shifted by three seconds, so 4.5 to 9 s is set against 1.5 to 6 s
    // of the plain mix.
    EXPECT_NEAR(energy(held, 4.5, kSeconds), energy(plain, 1.5, kSeconds - 3), tick * 1e-3);

    // Held to the end of the run, or stopped: nothing more is heard.
    for (const Hold::Kind end : {Hold::Kind::PAUSE, Hold::Kind::STOP}) {
        const harness::MixedRun ended = mix({Hold{1.5, 7, end}});
        EXPECT_DOUBLE_EQ(energy(ended, 0, 1.5), energy(plain, 0, 1.5));
        EXPECT_EQ(energy(ended, 1.51, kSeconds), 0.0);
    }
    // A hold of another effect changes nothing.
    const harness::MixedRun other = mix({Hold{1.5, 8, Hold::Kind::PAUSE}});
    EXPECT_DOUBLE_EQ(energy(other, 0, kSeconds), energy(plain, 0, kSeconds));
}

}  // namespace
