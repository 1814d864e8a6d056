/*
 * Plays a game in each mode with the greedy bot and expects no file reads and no new textures once
 * play is under way. The fixture's play calls the hook before each frame, and on frame 0 the hook
 * records the texture count and installs a read observer. Reads made while loading therefore do
 * not count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SteadyPlayFixture.h"
#include "eng/assets/FileUtils.h"
#include "eng/assets/TextureCache.h"

namespace {

struct ModeCase {
    const char* name;
    GameMode mode;
    double maxSeconds;  // classic with the greedy bot runs long: its first two minutes
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReadsDuringPlayTest : public SteadyPlayFixture, public ::testing::WithParamInterface<ModeCase> {
protected:
    void TearDown() override {
        // The observer refers to locals of the test body, so it must not outlive them, even if the
        // body is left early.
        eng::FileUtils::getInstance().setReadObserver(nullptr);
        SteadyPlayFixture::TearDown();
    }
};

// Juice, stars, events, fonts and effect skeletons are all in memory, and every picture decoded,
// once the game is under way.
TEST_P(FileReadsDuringPlayTest, NoFileIsReadOnceTheGameRuns) {
    std::vector<std::string> reads;
    std::size_t pictures = 0;
    bool leftToDecode = false;
    const unsigned played = play(GetParam().mode, harness::BotKind::GREEDY, GetParam().maxSeconds, [&](unsigned frame) {
        if (frame > 0) return;
        pictures = eng::TextureCache::getInstance().count();
        // Asked before the first counted frame, so true means that a picture was still waiting
        // when play began.
        leftToDecode = eng::TextureCache::getInstance().decodeNext();
        eng::FileUtils::getInstance().setReadObserver([&](const std::string& path) { reads.push_back(path); });
    });
    eng::FileUtils::getInstance().setReadObserver(nullptr);
    // More than a minute at 60 frames a second; a game that ended at once would otherwise pass
    // with nothing read.
    EXPECT_GT(played, 60u * 60);
    EXPECT_TRUE(reads.empty()) << reads.size() << " reads:" << ::testing::PrintToString(reads);
    EXPECT_EQ(eng::TextureCache::getInstance().count(), pictures) << "pictures were loaded during play";
    EXPECT_FALSE(leftToDecode) << "a picture was left to decode during play";
}

// The seconds are upper limits, so classic stops after at most 120 * 60 = 7200 frames.
INSTANTIATE_TEST_SUITE_P(Modes, FileReadsDuringPlayTest,
                         ::testing::Values(ModeCase{"classic", GAME_MODE_CLASSIC, 120},
                                           ModeCase{"arcade", GAME_MODE_ARCADE, 400},
                                           ModeCase{"zen", GAME_MODE_ZEN, 400}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
