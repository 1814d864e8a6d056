/*
 * Checks which audio engine calls GameSound makes when effects and music are played, stopped or
 * switched on and off. A fake engine is installed for each test and logs requests as text into a
 * State owned by the fixture, so tests can compare exact calls and their order. GameSound is a
 * singleton whose switches and record of the current frame's effects outlast a test, so setup
 * resets them. The game state matters too: switching music on during a running game starts the
 * remembered track.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eng/app/Director.h"
#include "eng/audio/AudioEngine.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"

namespace {

// Records what the game asks of the audio engine.
class FakeAudio : public eng::AudioEngine {
public:
    // Kept outside the fake because install() takes the engine by unique_ptr, while the test still
    // has to read the log. The fake holds only a reference, so the State must outlive it.
    struct State {
        std::vector<std::string> calls;
        std::string music;  // playing music, empty when silent
        std::vector<std::string> playingEffects;
    };
    explicit FakeAudio(State& s) : _s(s) {}
    void preloadBackgroundMusic(const std::string& path) override { _s.calls.push_back("preloadMusic " + path); }
    void playBackgroundMusic(const std::string& path, bool loop) override {
        // The loop flag becomes part of the text, so comparing the log also checks that music
        // repeats.
        _s.calls.push_back("playMusic " + path + (loop ? " loop" : " once"));
        _s.music = path;
    }
    void stopBackgroundMusic(bool releaseData) override {
        // The suffix separates a stop that keeps the music data from one that releases it.
        _s.calls.push_back(releaseData ? "stopMusic release" : "stopMusic keep");
        _s.music.clear();
    }
    bool isBackgroundMusicPlaying() const override { return !_s.music.empty(); }
    void preloadEffect(const std::string& path) override { _s.calls.push_back("preloadEffect " + path); }
    unsigned playEffect(const std::string& path, float) override {
        _s.calls.push_back("playEffect " + path);
        _s.playingEffects.push_back(path);
        // The handle is the number of effects started so far, so the first one gets 1 and 0 is not
        // handed out.
        return static_cast<unsigned>(_s.playingEffects.size());
    }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void unloadEffect(const std::string& path) override { _s.calls.push_back("unloadEffect " + path); }

private:
    State& _s;
};

class GameSoundTest : public testing::Test {
protected:
    // The engine goes in first so that whatever GameSound asks for afterwards reaches the fake.
    // Forgetting the frame's effects is needed because no frame may have passed since the previous
    // test, whose sounds would otherwise swallow the same ones here. Tests compare the whole log,
    // so setup must leave it empty.
    void SetUp() override {
        eng::AudioEngine::install(std::make_unique<FakeAudio>(audio));
        sound()->setBMGEnable(true);
        sound()->setSoundEnable(true);
        sound()->forgetFrameEffects();
        GameControl::_gameState = GAME_STATE_RUN;
    }
    // The fake is removed while audio still exists, since members are destroyed only after
    // TearDown().
    void TearDown() override {
        eng::AudioEngine::install(nullptr);
        GameControl::_gameState = GAME_STATE_OUT;
    }
    static GameSound* sound() { return GameSound::getInstance(); }
    FakeAudio::State audio;
};

// Two cats throwing in the same frame would start two copies of one whoosh, adding 6 dB to it.
TEST_F(GameSoundTest, ASecondCopyOfAnEffectInOneFrameIsMergedAndTheNextFramePlaysItAgain) {
    sound()->playEffect("sound/fruitevent/Throw-fruit.mp3");
    sound()->playWarriorEffect(WARRIOR_NIUZAI, "sound/fruitevent/Throw-fruit.mp3");
    sound()->playWarriorEffect(WARRIOR_WUSHI, "sound/warrior/knifecut-normal.mp3");
    // Three requests precede this step but only two calls are expected: the second Throw-fruit is
    // merged although it came through playWarriorEffect(), while knifecut-normal has another path
    // and plays. The step starts a new frame, so Throw-fruit is heard again.
    eng::Director::getInstance().step();
    sound()->playEffect("sound/fruitevent/Throw-fruit.mp3");
    const std::vector<std::string> expected = {"playEffect sound/fruitevent/Throw-fruit.mp3",
                                               "playEffect sound/warrior/knifecut-normal.mp3",
                                               "playEffect sound/fruitevent/Throw-fruit.mp3"};
    EXPECT_EQ(audio.calls, expected);
}

TEST_F(GameSoundTest, MusicSwitchedOffRemembersTheMusicAndPlaysItWhenSwitchedOnInAGame) {
    sound()->setBMGEnable(false);
    sound()->changeBGM("sound/MD_Music_Backgroud.mp3");
    EXPECT_TRUE(audio.music.empty());
    // The switch returns its new state. The track was named while music was off, so the single
    // logged call shows it was remembered, and it starts now because setup left the game in
    // GAME_STATE_RUN.
    EXPECT_TRUE(sound()->switchBMGEnable());
    EXPECT_EQ(audio.calls, std::vector<std::string>{"playMusic sound/MD_Music_Backgroud.mp3 loop"});
}

TEST_F(GameSoundTest, MusicSwitchedOnAfterTheGameEndedStaysSilent) {
    sound()->changeBGM("sound/MD_Music_Logo.mp3");
    sound()->stopBGM();
    sound()->setBMGEnable(false);
    GameControl::_gameState = GAME_STATE_STOP;
    // Dropping the earlier play and stop entries lets the empty check below speak for the switch
    // alone.
    audio.calls.clear();
    EXPECT_TRUE(sound()->switchBMGEnable());
    EXPECT_TRUE(audio.calls.empty());
    // Silence does not mean the switch failed: the setting is on even though nothing was started.
    EXPECT_TRUE(sound()->getBMGEnable());
}

TEST_F(GameSoundTest, MusicSwitchedOffStopsItAtOnceWithoutReleasingIt) {
    sound()->changeBGM("sound/MD_Music_Logo.mp3");
    EXPECT_FALSE(sound()->switchBMGEnable());
    // Only the last entry is compared because changeBGM() has already logged its own calls.
    EXPECT_EQ(audio.calls.back(), "stopMusic keep");
    EXPECT_TRUE(audio.music.empty());
}

TEST_F(GameSoundTest, EffectsSwitchedOffPlayNothingButLeavePlayingOnesAlone) {
    sound()->playEffect("sound/warrior/gank.mp3");
    // A snapshot of the log, so that equality later means nothing was added, whatever the first
    // effect logged.
    const std::vector<std::string> before = audio.calls;
    EXPECT_FALSE(sound()->switchSoundEnable());
    EXPECT_EQ(audio.calls, before) << "switching must not touch the audio engine";
    EXPECT_EQ(audio.playingEffects, std::vector<std::string>{"sound/warrior/gank.mp3"});
    // A different path from the first effect, so merging within one frame cannot be the reason it
    // stays silent.
    sound()->playEffect("sound/warrior/knifecut-normal.mp3");
    EXPECT_EQ(audio.calls, before);
    sound()->changeBGM("sound/MD_Music_Logo.mp3");
    EXPECT_EQ(audio.music, "sound/MD_Music_Logo.mp3") << "music follows its own switch";
}

TEST_F(GameSoundTest, PreloadingAndStoppingIgnoreTheSwitches) {
    sound()->setBMGEnable(false);
    sound()->setSoundEnable(false);
    sound()->preloadBGM("sound/MD_Music_Logo.mp3");
    // Lists are passed on one path at a time in the order given. Unloading names them in reverse,
    // so the expected log shows that each call follows its own list.
    sound()->preloadEffect({"a.mp3", "b.mp3"});
    sound()->unloadEffect({"b.mp3", "a.mp3"});
    // The stop is logged even though music is off and none was started.
    sound()->stopBGM();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"preloadMusic sound/MD_Music_Logo.mp3", "preloadEffect a.mp3",
                                                     "preloadEffect b.mp3", "unloadEffect b.mp3", "unloadEffect a.mp3",
                                                     "stopMusic keep"}));
}

}  // namespace
