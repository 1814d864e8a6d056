/*
 * Runs the energy rules one step at a time through warriorExcitingProc and checks the filling and
 * draining rates, the bars, and the change between calm and monster mode. No fingers are used:
 * holdSide writes the layer's finger counts, and energy() gives direct access to a warrior's
 * value. Level and difficulty decide the rates, so tests that depend on exact rates set them
 * before the first step. Only the blink test runs director frames, because blinking is an action.
 */
#include <gtest/gtest.h>

#include "eng/base/Ref.h"
#include "eng/input/Touch.h"
#include "support/WarriorLayerFixture.h"
#include "eng/ui/LoadingBar.h"
#include "support/CaseNames.h"

namespace {

// Ends the wait when a condition is never met. The slowest case expects 1200 frames, so the limit
// leaves ample room.
constexpr int kFrameLimit = 10000;

// A classic game's rules on a fresh layer; energy steps are run by hand, one per frame.
class WarriorEnergy : public WarriorLayerTest {
protected:
    void SetUp() override {
        startLayer();
        layer->createGameModeInterface(GAME_MODE_CLASSIC);
        ASSERT_NE(layer->_gameMode, nullptr);
    }

    void holdSide(WarriorIndex w, bool held) {
        // A reference, so that the assignment below reaches the layer's own count. One finger is
        // enough to make a side held.
        uint16_t& count = w == WARRIOR_WUSHI ? layer->_leftTouchCount : layer->_rightTouchCount;
        count = held ? 1 : 0;
    }

    // Frames until warrior w's energy first satisfies `done`.
    template <class Done>
    int framesUntil(WarriorIndex w, Done done) {
        // The step comes before the check, so the result is at least 1 even if the energy already
        // fits. Each step moves both warriors, not just `w`. The result is -1 when the limit is
        // reached.
        for (int frames = 1; frames <= kFrameLimit; ++frames) {
            layer->warriorExcitingProc();
            if (done(layer->_excetingValue[w])) return frames;
        }
        return -1;
    }
    float& energy(WarriorIndex w) { return layer->_excetingValue[w]; }
};

struct RateCase {
    int32_t level;
    float difficulty;
    int fillFrames;   // 0 to 100, at 60 frames a second
    int drainFrames;  // 100 to 0
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "level " << c.level << " difficulty " << c.difficulty;
}

class EnergyRates : public WarriorEnergy, public ::testing::WithParamInterface<RateCase> {};

// Filling starts from the 0 of a fresh layer, and draining starts from the full bar that filling
// left. The frame counts may be off by one, since adding a step such as 0.25 / 3 many times can
// land just beside 100. The energy itself must stop exactly at 100 and at 0.
TEST_P(EnergyRates, FillWhileFreeAndDrainWhileHeld) {
    const RateCase& c = GetParam();
    layer->_lowDifficultyLevel = c.level;
    layer->_difficulty = c.difficulty;

    const int fill = framesUntil(WARRIOR_WUSHI, [](float e) { return e >= 100.0f; });
    EXPECT_NEAR(fill, c.fillFrames, 1) << "level " << c.level << " difficulty " << c.difficulty;
    EXPECT_FLOAT_EQ(energy(WARRIOR_WUSHI), 100.0f);

    holdSide(WARRIOR_WUSHI, true);
    const int drain = framesUntil(WARRIOR_WUSHI, [](float e) { return e <= 0.0f; });
    EXPECT_NEAR(drain, c.drainFrames, 1) << "level " << c.level << " difficulty " << c.difficulty;
    EXPECT_FLOAT_EQ(energy(WARRIOR_WUSHI), 0.0f);
}

// Fill times follow from 400 frames at 0.25 a frame: level 0 takes three times as long, 1200
// frames or 20 seconds. At difficulty 4 the square root is 2, so filling takes 400 / 2 = 200
// frames and draining 100 * 2 = 200.
INSTANTIATE_TEST_SUITE_P(
    Classic, EnergyRates,
    ::testing::Values(
        // The first three low levels fill three, one and a half and one times slower than 6.7 s.
        RateCase{0, 1.0f, 1200, 100}, RateCase{1, 1.0f, 600, 100}, RateCase{2, 1.0f, 400, 100},
        // From level 3 the standard rates hold until the difficulty passes the middle of its range...
        RateCase{3, 1.0f, 400, 100}, RateCase{3, 2.4f, 400, 100},
        // ...then filling speeds up and draining slows down with its square root.
        RateCase{3, 4.0f, 200, 200}),
                         PrintedCaseName());

TEST_F(WarriorEnergy, HoldingOneSideDrainsOnlyThatWarrior) {
    layer->_lowDifficultyLevel = 3;
    layer->_difficulty = 1.0f;
    energy(WARRIOR_WUSHI) = 50;
    energy(WARRIOR_NIUZAI) = 50;
    holdSide(WARRIOR_NIUZAI, true);
    // Ten steps add 10 * 0.25 = 2.5 to the free side and take 10 * 1 from the held one.
    for (int i = 0; i < 10; ++i) layer->warriorExcitingProc();
    EXPECT_NEAR(energy(WARRIOR_WUSHI), 52.5f, 1e-3);
    EXPECT_NEAR(energy(WARRIOR_NIUZAI), 40.0f, 1e-3);
}

TEST_F(WarriorEnergy, TheBarsShowTheEnergy) {
    energy(WARRIOR_WUSHI) = 42;
    energy(WARRIOR_NIUZAI) = 7;
    // One side is held and the other free, so the bars are compared after a drain and a fill in
    // the same step.
    holdSide(WARRIOR_WUSHI, true);
    layer->warriorExcitingProc();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        ASSERT_NE(layer->_excetingBar[w], nullptr);
        EXPECT_FLOAT_EQ(layer->_excetingBar[w]->getPercent(), energy(static_cast<WarriorIndex>(w)));
        EXPECT_FLOAT_EQ(layer->_monstExcetingBar[w]->getPercent(), energy(static_cast<WarriorIndex>(w)));
    }
}

TEST_F(WarriorEnergy, AFullWarriorStaysMonsterWhileHeldDownToTheLowMark) {
    layer->_lowDifficultyLevel = 3;
    layer->_difficulty = 1.0f;
    eng::ui::LoadingBar* monsterBar = layer->_monstExcetingBar[WARRIOR_NIUZAI];
    ASSERT_NE(monsterBar, nullptr);

    framesUntil(WARRIOR_NIUZAI, [](float e) { return e >= 100.0f; });
    EXPECT_EQ(layer->_cutMode[WARRIOR_NIUZAI], WARRIOR_CUT_MONSTER);
    EXPECT_EQ(monsterBar->getNumberOfRunningActions(), 1u) << "the monster bar blinks";

    holdSide(WARRIOR_NIUZAI, true);
    float lastMonsterEnergy = 100;
    // The check runs after each step, so `lastMonsterEnergy` ends up as the value one step before
    // the warrior turned calm. Draining 1 a frame from 100, the change falls at 75 or, if rounding
    // leaves the sum just above it, at 74, and the bounds below allow for both.
    const int frames = framesUntil(WARRIOR_NIUZAI, [&](float e) {
        if (layer->_cutMode[WARRIOR_NIUZAI] == WARRIOR_CUT_MONSTER) lastMonsterEnergy = e;
        return layer->_cutMode[WARRIOR_NIUZAI] == WARRIOR_CUT_CALM;
    });
    ASSERT_GT(frames, 0);
    EXPECT_GE(lastMonsterEnergy, 75.0f - 1e-3);
    EXPECT_LE(energy(WARRIOR_NIUZAI), 75.0f);
    EXPECT_GE(energy(WARRIOR_NIUZAI), 74.0f - 1e-3);
    EXPECT_FALSE(monsterBar->isVisible());
    EXPECT_EQ(monsterBar->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(layer->_cutMode[WARRIOR_WUSHI], WARRIOR_CUT_MONSTER) << "the free side filled up meanwhile";
}

TEST_F(WarriorEnergy, ReleasingAboveTheLowMarkKeepsTheMonster) {
    layer->_lowDifficultyLevel = 3;
    layer->_difficulty = 1.0f;
    framesUntil(WARRIOR_WUSHI, [](float e) { return e >= 100.0f; });
    holdSide(WARRIOR_WUSHI, true);
    // Stopping at 80 stays above the low mark of 75. The 20 free steps then add only 5, to about
    // 85, so the warrior cannot have become a monster again by filling up; the mode must have been
    // kept.
    framesUntil(WARRIOR_WUSHI, [](float e) { return e <= 80.0f; });
    holdSide(WARRIOR_WUSHI, false);
    const float released = energy(WARRIOR_WUSHI);
    for (int i = 0; i < 20; ++i) layer->warriorExcitingProc();
    EXPECT_EQ(layer->_cutMode[WARRIOR_WUSHI], WARRIOR_CUT_MONSTER);
    EXPECT_GT(energy(WARRIOR_WUSHI), released);
}

TEST_F(WarriorEnergy, TheMonsterBarBlinksThreeTimesASecond) {
    // Full energy is set by hand and the mode is adjusted directly, which starts the blinking
    // without 60 frames being spent on filling first.
    energy(WARRIOR_WUSHI) = 100;
    layer->adjustWarriorMode();
    eng::ui::LoadingBar* bar = layer->_monstExcetingBar[WARRIOR_WUSHI];
    int toggles = 0;
    bool shown = bar->isVisible();
    for (int i = 0; i < 60; ++i) {
        step();
        if (bar->isVisible() != shown) {
            shown = bar->isVisible();
            ++toggles;
        }
    }
    // Each blink hides the bar and shows it again, so three blinks in 60 frames make six changes.
    // One more or less is allowed, as a change can fall at the edge of the second.
    EXPECT_NEAR(toggles, 6, 1);
}

}  // namespace
