#include <cstdlib>

#include <gtest/gtest.h>

#include "eng/assets/FileUtils.h"
#include "eng/audio/SdlMixerAudioEngine.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"

namespace {

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real sound card: the dummy driver plays into nothing.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::FileUtils::getInstance().setSearchPaths({std::string(MELONADE_TEST_DATA) + "/render/"});
        audio = eng::SdlMixerAudioEngine::open();
        if (!audio) GTEST_SKIP() << "no sound device, even the dummy one";
        eng::LogBook::getInstance().clear();
    }
    std::unique_ptr<eng::SdlMixerAudioEngine> audio;
};

TEST_F(SdlMixerAudioTest, PlaysEffectsFromTheCache) {
    audio->preloadEffect("beep.wav");
    EXPECT_NE(audio->playEffect("beep.wav", 0.0f), 0u);
    EXPECT_NE(audio->playEffect("beep.wav", 0.0f), 0u);
    audio->unloadEffect("beep.wav");
    EXPECT_NE(audio->playEffect("beep.wav", 0.0f), 0u);  // loads again after unloading
    EXPECT_TRUE(eng::LogBook::getInstance().entries().empty());
}

TEST_F(SdlMixerAudioTest, MusicLoopsUntilStopped) {
    audio->playBackgroundMusic("beep.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioTest, MissingFilesLogOnceAndPlayNothing) {
    EXPECT_EQ(audio->playEffect("sound/none.mp3", 0.0f), 0u);
    EXPECT_EQ(audio->playEffect("sound/none.mp3", 0.0f), 0u);
    audio->playBackgroundMusic("sound/nomusic.mp3", true);
    audio->preloadBackgroundMusic("sound/nomusic.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(faultsMentioning("sound/none.mp3"), 1);
    EXPECT_EQ(faultsMentioning("sound/nomusic.mp3"), 1);
}

// One line at start says what SDL opened, so a report of bad sound can be read against it.
TEST_F(SdlMixerAudioTest, OpeningNamesTheDriverAndFormat) {
    audio.reset();
    eng::LogBook::getInstance().clear();
    audio = eng::SdlMixerAudioEngine::open();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(loggedExactly("Audio: dummy driver, 44100 Hz, signed 16-bit little-endian, 2 channels"));
}

}  // namespace
