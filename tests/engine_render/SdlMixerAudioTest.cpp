/*
 * Runs the SDL_mixer audio engine against a dummy sound driver and judges it by returned ids, the
 * music-playing flag and the faults in the log. Each test gets a freshly opened engine, but the
 * file lookup and the log are process-wide, so the fixture resets what the tests depend on. Late
 * downloads are played out by hand: a path is marked as coming, music is requested, then arrive()
 * reports the outcome. The tests pin down what the engine remembers between request and arrival,
 * and that a missing file is reported once.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "eng/assets/FileUtils.h"
#include "eng/audio/SdlMixerAudioEngine.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"

namespace {

namespace fs = std::filesystem;

class SdlMixerAudioTest : public ::testing::Test {
protected:
    // The driver has to be chosen before open(). The log is cleared after it, because opening
    // writes a line of its own and a test here expects an empty log.
    void SetUp() override {
        // Never a real sound card: the dummy driver plays into nothing.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::FileUtils::getInstance().setSearchPaths({std::string(MELONADE_TEST_DATA) + "/render/"});
        audio = eng::SdlMixerAudioEngine::open();
        if (!audio) GTEST_SKIP() << "no sound device, even the dummy one";
        eng::LogBook::getInstance().clear();
    }
    // The list of coming files outlives the engine, so it is emptied to keep one test's pending
    // names out of the next.
    void TearDown() override { eng::FileUtils::getInstance().setFilesComing({}); }
    // What the browser's page does when a file it fetches after the first frame is in place or failed.
    void arrive(const std::string& path, bool ok) {
        eng::FileUtils::getInstance().fileCame(path);
        audio->musicArrived(path, ok);
    }
    // Null when no device could be opened; SetUp then skips the test, so the bodies use it
    // unchecked.
    std::unique_ptr<eng::SdlMixerAudioEngine> audio;
};

// A playing effect has a nonzero id; 0 means nothing was started.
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

// Each name is asked for twice, the music once by play and once by preload, yet leaves a single
// fault.
TEST_F(SdlMixerAudioTest, MissingFilesLogOnceAndPlayNothing) {
    EXPECT_EQ(audio->playEffect("sound/none.mp3", 0.0f), 0u);
    EXPECT_EQ(audio->playEffect("sound/none.mp3", 0.0f), 0u);
    audio->playBackgroundMusic("sound/nomusic.mp3", true);
    audio->preloadBackgroundMusic("sound/nomusic.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(faultsMentioning("sound/none.mp3"), 1);
    EXPECT_EQ(faultsMentioning("sound/nomusic.mp3"), 1);
}

// The browser fetches the music after the first frame: the title asks for it before it is there.
TEST_F(SdlMixerAudioTest, MusicStillComingStartsWhenItArrives) {
    const fs::path late = fs::path(MELONADE_BINARY_DIR) / "sdl_mixer_late_music";
    // Clears what an interrupted run may have left: copy_file fails if its target already exists,
    // and the file must be absent when the music is requested.
    fs::remove_all(late);
    fs::create_directories(late / "sound");
    eng::FileUtils::getInstance().setSearchPaths({late.string() + "/"});
    eng::FileUtils::getInstance().setFilesComing({"sound/late.wav"});
    audio->preloadBackgroundMusic("sound/late.wav");
    audio->playBackgroundMusic("sound/late.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());  // so that switching music off stops it
    // The file is put in place before its arrival is announced, so the engine can load it at that
    // moment.
    fs::copy_file(fs::path(MELONADE_TEST_DATA) / "render" / "beep.wav", late / "sound" / "late.wav");
    arrive("sound/late.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Asking for a file that is still coming, by preload or by play, is not a fault.
    EXPECT_EQ(faultsMentioning("late.wav"), 0);
    fs::remove_all(late);
}

// Arrival must leave the playing flag as it was: false after a stop, true when other music has
// taken over.
TEST_F(SdlMixerAudioTest, MusicTheGameMovedOnFromDoesNotStartWhenItArrives) {
    const struct {
        const char* name;
        void (*moveOn)(eng::SdlMixerAudioEngine&);
    } cases[] = {
        {"stopped", [](eng::SdlMixerAudioEngine& a) { a.stopBackgroundMusic(false); }},
        {"another played", [](eng::SdlMixerAudioEngine& a) { a.playBackgroundMusic("beep.wav", true); }},
    };
    for (const auto& c : cases) {
        // Marked again in each round, since the arrival in the round before has already settled
        // this path.
        eng::FileUtils::getInstance().setFilesComing({"sound/late.wav"});
        audio->playBackgroundMusic("sound/late.wav", true);
        c.moveOn(*audio);
        const bool before = audio->isBackgroundMusicPlaying();
        arrive("sound/late.wav", true);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), before) << c.name;
        // Silences the second case's music, and leaves each round to start with nothing playing.
        audio->stopBackgroundMusic(false);
    }
    EXPECT_EQ(faultsMentioning("sound/late.wav"), 0);
}

// While the download is pending nothing is logged; its failure turns the request into one fault.
// Playing the same path again stays silent and adds no second one, so both counts are 1 at the
// end.
TEST_F(SdlMixerAudioTest, MusicWhoseDownloadFailedIsMissingOnce) {
    eng::FileUtils::getInstance().setFilesComing({"sound/late.mp3"});
    audio->playBackgroundMusic("sound/late.mp3", true);
    EXPECT_EQ(faultsMentioning("sound/late.mp3"), 0);
    arrive("sound/late.mp3", false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/late.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(faultsMentioning("sound/late.mp3"), 1);
    EXPECT_EQ(faultsMentioning("download failed"), 1);
}

// One line at start says what SDL opened, so a report of bad sound can be read against it.
TEST_F(SdlMixerAudioTest, OpeningNamesTheDriverAndFormat) {
    // Closes the fixture's engine first; assigning directly would open the new one while the old
    // was still alive. Clearing the log then ensures that the line found comes from this opening.
    audio.reset();
    eng::LogBook::getInstance().clear();
    audio = eng::SdlMixerAudioEngine::open();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(loggedExactly("Audio: dummy driver, 44100 Hz, signed 16-bit little-endian, 2 channels"));
}

}  // namespace
