/*
 * Plays one greedy arcade game in SetUp, mixes it to a wave file, and checks both the recorded
 * sound calls and the mixed samples. The test first sorts the effect calls by path and keeps each
 * cat's pan. Those pans then select the calls whose stretch of the mix sideEnergy weighs, left
 * against right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/GreedyMixFixture.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/MixLevels.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "harness/MixCapture.h"

namespace {

using Call = eng::RecordingAudioEngine::Call;
using Channel = eng::RecordingAudioEngine::Channel;

// With a start position of 0, rfind can match only at the front, so the rest of the text is not
// searched.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A busy arcade minute: the greedy bot attacks whenever fruit comes, over the game music.
class ArcadeMixTest : public GreedyMixFixture {
protected:
    void SetUp() override {
        // The save directory comes first because the mix path below is built from saveDir.
        useFreshSaveDir("arcade_mix");
        harness::RunOptions options = headlessOptions(5);
        options.mixOutPath = (saveDir / "mix.wav").string();
        playAndMix(options, GAME_MODE_ARCADE);
    }

    // Energy of left minus right over the first 0.1 s of every effect played at `pan`.
    double sideEnergy(float pan) const {
        double sum = 0;
        for (const Call& call : calls) {
            // The exact float comparison works because callers pass a pan copied from a recorded
            // call.
            if (call.channel != Channel::EFFECT || call.pan != pan) continue;
            // Samples are interleaved, left then right: at 44100 frames a second a call at 2.0 s
            // starts at frame 88200, samples 176400 and 176401. Music and overlapping effects are
            // summed too, so only the sign of the result is tested.
            const auto from = static_cast<std::size_t>(call.time * eng::MixLevels::kRate);
            for (std::size_t f = from; f < from + eng::MixLevels::kRate / 10 && 2 * f + 1 < mix.samples.size(); ++f) {
                sum += mix.samples[2 * f] * mix.samples[2 * f] - mix.samples[2 * f + 1] * mix.samples[2 * f + 1];
            }
        }
        return sum;
    }

};

TEST_F(ArcadeMixTest, TheMixHasHeadroomAndTheCatsAreHeardOnTheirSides) {
    std::size_t samurai = 0, cowboy = 0;
    float samuraiPan = 0, cowboyPan = 0;
    for (const Call& call : calls) {
        if (call.channel != Channel::EFFECT) continue;
        const bool bySamurai = call.path == "sound/warrior/knifecut-normal.mp3" || startsWith(call.path, "sound/fruit/wushi/");
        const bool byCowboy = call.path == "sound/warrior/niuzai_shot_normal.mp3" || startsWith(call.path, "sound/fruit/niuzai/");
        if (bySamurai) {
            ++samurai;
            // The last call's pan is kept, and sideEnergy later counts just the calls with that
            // same pan.
            samuraiPan = call.pan;
            EXPECT_LT(call.pan, 0.0f) << call.path;
        } else if (byCowboy) {
            ++cowboy;
            cowboyPan = call.pan;
            EXPECT_GT(call.pan, 0.0f) << call.path;
        } else if (startsWith(call.path, "sound/menu/") || startsWith(call.path, "sound/fruitevent/Throw") ||
                   call.path == "sound/fruitevent/gameover_10_sec.mp3" || call.path == "sound/fruitevent/arcade_over.mp3") {
            EXPECT_EQ(call.pan, 0.0f) << call.path;
        }
    }
    // Busy: both cats attack again and again.
    EXPECT_GT(samurai, 40u);
    EXPECT_GT(cowboy, 40u);
    // A subtle place, not hard left and right.
    EXPECT_GT(samuraiPan, -0.6f);
    EXPECT_LT(cowboyPan, 0.6f);

    EXPECT_LT(mix.clipRate(), 1e-4) << mix.clipped << " of " << mix.samples.size();
    EXPECT_EQ(mix.dropped, 0u);
    EXPECT_GT(sideEnergy(samuraiPan), 0.0);
    EXPECT_LT(sideEnergy(cowboyPan), 0.0);
    float peak = 0;
    for (float v : mix.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, eng::MixLevels::kLimiterCeiling + 1e-6f);
    // A silent mix would meet the ceiling above, so the peak needs a floor as well.
    EXPECT_GT(peak, 0.1f);

    // The file is measured once finish has succeeded. At 4 bytes a frame a minute comes to
    // 10,584,044 bytes with the header, and a longer run passes too.
    std::string error;
    ASSERT_TRUE(run->finish(error)) << error;
    // A minute of 16-bit stereo after a 44-byte header.
    EXPECT_GE(std::filesystem::file_size(saveDir / "mix.wav"), 44u + 60u * eng::MixLevels::kRate * 4);
}

}  // namespace
