#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "eng/audio/SoundDecoder.h"

namespace {

// What SDL_mixer's own looping sends to the device, captured after the mix. SDL's disk driver with
// no delay plays faster than real time into a file nobody reads.
struct Capture {
    std::mutex mutex;
    std::vector<std::int16_t> samples;
    std::size_t wanted = 0;
    std::atomic<bool> full{false};
};

void capture(void* data, Uint8* stream, int bytes) {
    // Buffers mixed before the music starts are silence of the test's own making (the driver runs
    // while the file loads), so the capture begins with the first buffer the music plays in.
    if (!Mix_PlayingMusic()) return;
    auto* c = static_cast<Capture*>(data);
    std::lock_guard<std::mutex> lock(c->mutex);
    const auto* s = reinterpret_cast<const std::int16_t*>(stream);
    c->samples.insert(c->samples.end(), s, s + bytes / 2);
    if (c->samples.size() >= c->wanted) c->full = true;
}

class MusicLoopTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MusicLoopTest, TheSecondPassRepeatsTheFirstWithNoStepAtTheJoin) {
    const std::string path = std::string(MELONADE_RESOURCE_DIR) + "/" + GetParam();
    std::string error;
    eng::Pcm decoded;
    {
        const auto decoder = eng::SoundDecoder::open(error);
        ASSERT_NE(decoder, nullptr) << error;
        ASSERT_TRUE(decoder->decode(path, decoded, error)) << error;
    }
    const std::size_t loop = decoded.frames();

    const std::string sink = std::string(MELONADE_BINARY_DIR) + "/music_loop_" + std::to_string(loop) + ".raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", sink.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(eng::SoundDecoder::kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Capture c;
    c.wanted = (2 * loop + 4096) * 2;
    Mix_SetPostMix(capture, &c);
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    // Generous: a loaded machine running the sanitizer build decodes far slower than real time.
    for (int waited = 0; !c.full && waited < 120000; waited += 10) SDL_Delay(10);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::remove(sink.c_str());

    std::lock_guard<std::mutex> lock(c.mutex);
    ASSERT_TRUE(c.full) << "the disk driver did not play two loops";
    const std::vector<std::int16_t>& s = c.samples;
    std::size_t start = 0;
    while (start < s.size() && s[start] == 0) ++start;
    start -= start % 2;
    ASSERT_LT(start + 2 * loop * 2, s.size());
    // The music starts at once, and its second pass is the first again, sample for sample.
    EXPECT_LT(start / 2, static_cast<std::size_t>(eng::SoundDecoder::kRate / 20));
    int differs = 0;
    for (std::size_t i = 0; i < loop * 2; ++i) differs = std::max(differs, std::abs(s[start + i] - s[start + loop * 2 + i]));
    EXPECT_LE(differs, 1);
    // At the join, no step larger than its neighbours' within 5 ms.
    const std::size_t join = start + loop * 2;
    int near = 0;
    for (std::size_t i = join - 440; i < join + 440; i += 2) {
        if (i != join - 2) near = std::max(near, std::abs(s[i + 2] - s[i]));
    }
    EXPECT_LE(std::abs(s[join] - s[join - 2]), near);
}

INSTANTIATE_TEST_SUITE_P(ShippedMusic, MusicLoopTest,
                         ::testing::Values("sound/MD_Music_Logo.mp3", "sound/MD_Music_Backgroud.mp3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("Logo") != std::string::npos ? "Title" : "Game";
                         });

}  // namespace
