#include "ShellFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include "eng/audio/RecordingAudioEngine.h"
#include "fruit/FunnySpriteManger.h"

namespace fs = std::filesystem;

namespace {

using SoundPreloadTest = ShellFixture;
using Channel = eng::RecordingAudioEngine::Channel;

const eng::RecordingAudioEngine& recorder() {
    const auto* engine = dynamic_cast<const eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    if (!engine) {
        ADD_FAILURE() << "the headless backend installs no recording audio engine";
        static const eng::RecordingAudioEngine none;
        return none;
    }
    return *engine;
}

std::vector<std::string> preloadedPaths(Channel channel) {
    std::vector<std::string> paths;
    for (const auto& call : recorder().preloads()) {
        if (call.channel == channel) paths.push_back(call.path);
    }
    return paths;
}

TEST_F(SoundPreloadTest, TheTitleScreenPreloadsBothMusicsAndEveryEffect) {
    start();
    EXPECT_EQ(preloadedPaths(Channel::MUSIC),
              (std::vector<std::string>{"sound/MD_Music_Backgroud.mp3", "sound/MD_Music_Logo.mp3"}));

    const std::vector<std::string> effects = preloadedPaths(Channel::EFFECT);
    const std::vector<std::string> named = {
        "sound/Bow-deflect-explode.mp3",        "sound/warrior/knifecut-normal.mp3",
        "sound/warrior/niuzai_shot_normal.mp3", "sound/warrior/gank.mp3",
        "sound/fruitevent/Throw-fruit.mp3",     "sound/fruitevent/Throw-bomb.mp3",
        "sound/warrior/gameover.mp3",           "sound/course/childsteppass.mp3",
        "sound/course/stepspass.mp3",           "sound/course/coursepass.mp3",
        "sound/fruitevent/noenergy.mp3",        "sound/fruitevent/gameover_10_sec.mp3",
        "sound/fruitevent/frozen_event.mp3",    "sound/fruitevent/cut_combo.mp3",
        "sound/fruitevent/double_event.mp3",    "sound/fruitevent/jet_event.mp3",
        "sound/fruitevent/arcade_over.mp3",
    };
    // Then one fruit sound per warrior and thrown kind: the samurai's twenty, then the cowboy's.
    ASSERT_EQ(effects.size(), named.size() + 40);
    EXPECT_EQ(std::vector<std::string>(effects.begin(), effects.begin() + named.size()), named);
    std::size_t at = named.size();
    for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        const std::string folder = warrior == WARRIOR_WUSHI ? "sound/fruit/wushi/" : "sound/fruit/niuzai/";
        for (int type = FRUIT_PINEAPPLE; type <= FRUIT_SUPER_BANANA; ++type, ++at) {
            EXPECT_EQ(effects[at], FunnySpriteManger::getFruitSoundPath(warrior, static_cast<FunnySpriteType>(type)));
            EXPECT_EQ(effects[at].rfind(folder, 0), 0u) << effects[at];
        }
    }
}

TEST_F(SoundPreloadTest, EveryPreloadedSoundIsAResource) {
    start();
    ASSERT_FALSE(recorder().preloads().empty());
    for (const auto& call : recorder().preloads()) {
        EXPECT_TRUE(fs::is_regular_file(fs::path(MELONADE_RESOURCE_DIR) / call.path)) << call.path;
    }
}

TEST_F(SoundPreloadTest, PreloadsMakeNoSound) {
    harness::RunOptions options = baseOptions();
    options.settings = {{"MusicEnable", eng::Value(false)}};
    start(options);
    // With music off the title plays nothing, so a preload counted as a play would show here.
    EXPECT_TRUE(recorder().calls().empty());
}

}  // namespace
