#include "ShellFixture.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "eng/audio/RecordingAudioEngine.h"
#include "harness/BotChoice.h"
#include "support/CaseNames.h"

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

// A whole game of each mode, and the tutorial, each played by a bot.
struct PlayedGame {
    const char* name;
    GameMode mode;
    const char* bot;
    bool firstRun;      // the tutorial comes first
    double maxSeconds;  // played until the game ends or this much time has passed
};

void PrintTo(const PlayedGame& g, std::ostream* os) {
    *os << g.name;
}

class EverySoundPlayed : public SoundPreloadTest, public ::testing::WithParamInterface<PlayedGame> {};

TEST_P(EverySoundPlayed, WasPreloadedBeforeItPlayed) {
    const PlayedGame game = GetParam();
    harness::RunOptions options = baseOptions();
    options.mode = game.mode;
    std::string error;
    options.bot = harness::parseBotChoice(game.bot, error);
    ASSERT_TRUE(options.bot) << error;
    options.settings = {{"IsFirstRun", eng::Value(game.firstRun)}};
    start(options);

    std::map<std::pair<Channel, std::string>, double> preloadedAt;
    for (const auto& call : recorder().preloads()) {
        preloadedAt.emplace(std::make_pair(call.channel, call.path), call.time);
    }
    std::set<std::string> heard;
    double checkedUpTo = -1;
    // Checked a second at a time, so a recorder that keeps only the recent past still shows every play.
    auto checkNewPlays = [&] {
        for (const auto& call : recorder().calls()) {
            if (call.kind != "play" || call.time <= checkedUpTo) continue;
            heard.insert(call.path);
            const auto preload = preloadedAt.find({call.channel, call.path});
            if (preload == preloadedAt.end()) {
                ADD_FAILURE() << call.path << " played at " << call.time << " s, never preloaded";
            } else {
                EXPECT_LE(preload->second, call.time) << call.path;
            }
        }
        checkedUpTo = eng::Director::getInstance().getTotalTime();
    };
    checkNewPlays();
    constexpr double kFrame = 1.0 / 60;
    const auto cap = static_cast<unsigned>(game.maxSeconds / kFrame);
    unsigned afterEnd = 0;
    for (unsigned frame = 1; frame <= cap && afterEnd < 3 / kFrame; ++frame) {
        run->runFrames(1);
        if (GameControl::isGameStoped()) ++afterEnd;
        if (frame % 60 == 0) checkNewPlays();
    }
    checkNewPlays();
    // The start sound, the music, throws and cuts at the least: a game that played nothing proves nothing.
    EXPECT_GE(heard.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Games, EverySoundPlayed,
                         ::testing::Values(PlayedGame{"tutorial", GAME_MODE_CLASSIC, "greedy", true, 150},
                                           PlayedGame{"classic", GAME_MODE_CLASSIC, "random", false, 600},
                                           PlayedGame{"arcade", GAME_MODE_ARCADE, "greedy", false, 200},
                                           PlayedGame{"zen", GAME_MODE_ZEN, "random", false, 120}),
                         PrintedCaseName());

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
