#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/ProcessReset.h"
#include "eng/assets/FileUtils.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/MixLevels.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "harness/MixCapture.h"
#include "harness/SoundAnalysis.h"
#include "support/GreedyMixFixture.h"

namespace {

using Call = eng::RecordingAudioEngine::Call;
using Channel = eng::RecordingAudioEngine::Channel;
using eng::MixLevels;

constexpr double kMinMarginLu = 6;
constexpr double kWindowSeconds = 0.4;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// What tells the player something happened; the throws only announce what is coming.
bool isFeedback(const std::string& path) {
    return !startsWith(path, "sound/fruitevent/Throw-");
}

struct ModeCase {
    const char* name;
    GameMode mode;
};

// The mix of a greedy minute, with the music alone beside it.
class FeedbackMixTest : public GreedyMixFixture, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override {
        resetProcessState();
        useFreshSaveDir("feedback_mix");
        playAndMix(headlessOptions(11), GetParam().mode);
        if (HasFatalFailure()) return;
        std::string error;
        decoder = eng::SoundDecoder::open(error);
        ASSERT_NE(decoder, nullptr) << error;
    }
    void TearDown() override {
        run.reset();
        resetProcessState();
    }

    // The effect alone as the mixer plays it: its gain and its place.
    eng::Pcm asPlayed(const Call& call) {
        eng::Pcm pcm;
        std::string error;
        const std::string full = eng::FileUtils::getInstance().fullPathForFilename(call.path);
        EXPECT_TRUE(decoder->decode(full, pcm, error)) << call.path << ": " << error;
        const eng::PanGains gains = eng::panGains(call.pan);
        for (std::size_t f = 0; f < pcm.frames(); ++f) {
            pcm.samples[2 * f] *= gains.left * MixLevels::kEffectGain;
            pcm.samples[2 * f + 1] *= gains.right * MixLevels::kEffectGain;
        }
        return pcm;
    }

    std::unique_ptr<eng::SoundDecoder> decoder;

    void everyFeedbackSoundStandsClearOfTheMusicUnderIt();
    void theMusicFadesOnStopAndCrossFadesOnChange();
    void noEffectStartsTwiceInOneFrame();
};

void FeedbackMixTest::everyFeedbackSoundStandsClearOfTheMusicUnderIt() {
    eng::Pcm music;
    music.rate = MixLevels::kRate;
    music.samples = mix.music;
    const harness::LoudnessTrack musicLoudness(music);
    std::map<std::string, double> loudness;  // of each effect's first 400 ms as played at centre or side
    std::map<std::string, double> worst;
    std::size_t feedback = 0;
    for (const Call& call : calls) {
        if (call.channel != Channel::EFFECT || !isFeedback(call.path)) continue;
        ++feedback;
        const std::string key = call.path + (call.pan == 0 ? "" : call.pan < 0 ? " left" : " right");
        if (!loudness.count(key)) {
            const eng::Pcm pcm = asPlayed(call);
            const harness::LoudnessTrack effect(pcm);
            loudness[key] = effect.loudness(0, static_cast<std::size_t>(kWindowSeconds * pcm.rate));
        }
        const auto from = static_cast<std::size_t>(call.time * MixLevels::kRate);
        const double under =
            musicLoudness.loudness(from, from + static_cast<std::size_t>(kWindowSeconds * MixLevels::kRate));
        const double margin = loudness[key] - under;
        auto it = worst.find(call.path);
        if (it == worst.end() || margin < it->second) worst[call.path] = margin;
    }
    EXPECT_GT(feedback, 20u);
    for (const auto& [path, margin] : worst) {
        EXPECT_GE(margin, kMinMarginLu) << path << " is only " << margin << " LU above the music";
    }
}

// Each music stop and change is a fade: no click in the music around it, and no step above 0.01.
void FeedbackMixTest::theMusicFadesOnStopAndCrossFadesOnChange() {
    eng::Pcm music;
    music.rate = MixLevels::kRate;
    std::size_t moments = 0;
    for (const Call& call : calls) {
        if (call.channel != Channel::MUSIC) continue;
        const auto at = static_cast<std::size_t>(call.time * MixLevels::kRate);
        const std::size_t from = at > 2205 ? at - 2205 : 0;  // 50 ms either side of the call
        const std::size_t to = std::min(mix.music.size() / 2, at + 2205);
        if (to <= from + 300) continue;
        ++moments;
        music.samples.assign(mix.music.begin() + 2 * from, mix.music.begin() + 2 * to);
        const harness::Click click = harness::largestClick(music);
        EXPECT_EQ(click.step, 0.0) << call.kind << " " << call.path << " at " << call.time << " s: a step of "
                                   << click.step;
        float step = 0;
        for (std::size_t i = 2; i < music.samples.size(); ++i) {
            step = std::max(step, std::fabs(music.samples[i] - music.samples[i - 2]));
        }
        // The music's own steps at its mixed level stay under 0.01 too; a cut would not.
        EXPECT_LE(step, 0.01f) << call.kind << " " << call.path << " at " << call.time << " s";
    }
    EXPECT_GE(moments, 1u);
}

// Identical effects started together only add level: each starts at most once a frame.
void FeedbackMixTest::noEffectStartsTwiceInOneFrame() {
    std::map<std::pair<double, std::string>, int> starts;
    std::size_t throws = 0;
    for (const Call& call : calls) {
        if (call.channel != Channel::EFFECT) continue;
        EXPECT_EQ(++starts[std::make_pair(call.time, call.path)], 1) << call.path << " at " << call.time << " s";
        throws += startsWith(call.path, "sound/fruitevent/Throw-");
    }
    EXPECT_GT(throws, 10u);
}

// One minute of play serves all three checks: a run and its mix are the slow part.
TEST_P(FeedbackMixTest, FeedbackCarriesOverMusicThatFadesAndNoEffectIsDoubled) {
    everyFeedbackSoundStandsClearOfTheMusicUnderIt();
    theMusicFadesOnStopAndCrossFadesOnChange();
    noEffectStartsTwiceInOneFrame();
}

// The menu's sounds play over the title music, which a greedy minute hardly hears: each must
// clear even the loudest 400 ms of it.
TEST(MenuSounds, StandClearOfTheLoudestMomentOfTheTitleMusic) {
    std::string error;
    const auto decoder = eng::SoundDecoder::open(error);
    ASSERT_NE(decoder, nullptr) << error;
    const std::string root = std::string(MELONADE_RESOURCE_DIR) + "/sound/";
    const auto asPlayed = [&](const std::string& path, float gain) {
        eng::Pcm pcm;
        EXPECT_TRUE(decoder->decode(root + path, pcm, error)) << path << ": " << error;
        for (float& v : pcm.samples) v *= gain;
        return harness::LoudnessTrack(pcm);
    };
    const harness::LoudnessTrack music = asPlayed("MD_Music_Logo.mp3", MixLevels::kMusicGain);
    const auto window = static_cast<std::size_t>(kWindowSeconds * MixLevels::kRate);
    double loudest = -200;
    for (std::size_t at = 0; at + window <= music.frames(); at += window / 4) {
        loudest = std::max(loudest, music.loudness(at, at + window));
    }
    for (const char* path :
         {"menu/button.mp3", "menu/Pause.mp3", "menu/voice.mp3", "menu/music.mp3", "menu/Game_Start.mp3"}) {
        const double margin = asPlayed(path, MixLevels::kEffectGain).loudness(0, window) - loudest;
        EXPECT_GE(margin, kMinMarginLu) << path << " is only " << margin << " LU above the title music";
    }
}

INSTANTIATE_TEST_SUITE_P(GreedyMinute, FeedbackMixTest,
                         ::testing::Values(ModeCase{"Classic", GAME_MODE_CLASSIC}, ModeCase{"Arcade", GAME_MODE_ARCADE},
                                           ModeCase{"Zen", GAME_MODE_ZEN}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
