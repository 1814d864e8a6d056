/*
 * Checks how the difficulty shortens times, how raises wait for a refresh, and how a score becomes
 * a raise. The tests start a layer and then write its difficulty fields directly or go through its
 * methods. A raise changes the pending values, and reflushDifficulty makes them current. The score
 * cases also look at the throw timer, whose restart shows that a raise was applied.
 */
#include <gtest/gtest.h>

#include "data/GameParams.h"
#include "eng/schedule/Selector.h"
#include "support/WarriorLayerFixture.h"
#include "support/CaseNames.h"

namespace {

class Difficulty : public WarriorLayerTest {
protected:
    void SetUp() override { startLayer(); }
};

struct TimeCase {
    float difficulty;
    float t;
    float expected;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << "difficulty " << c.difficulty << " t " << c.t;
}

class TimeParam : public Difficulty, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(TimeParam, ShrinksWithTheDifficultyDownToTheLowerBound) {
    layer->_difficulty = GetParam().difficulty;
    EXPECT_NEAR(layer->getTimeParamWithDifficulty(GetParam().t), GetParam().expected, 1e-5)
        << "difficulty " << GetParam().difficulty;
}

// The factors fit 1 - (d - 1) / 3, held between 0.5 and 1: d = 2 gives 2/3, d = 2.5 gives 0.5, and
// d = 4 would give 0 but stays at 0.5. With t = 1.5 and d = 2 the result is 1.5 * 2/3 = 1.
INSTANTIATE_TEST_SUITE_P(Defaults, TimeParam,
                         ::testing::Values(TimeCase{0.5f, 1.0f, 1.0f}, TimeCase{1.0f, 1.0f, 1.0f},
                                           TimeCase{2.0f, 1.0f, 2.0f / 3.0f}, TimeCase{2.5f, 1.0f, 0.5f},
                                           TimeCase{4.0f, 1.0f, 0.5f}, TimeCase{2.0f, 1.5f, 1.0f}),
                         PrintedCaseName());

TEST_F(Difficulty, AConfigurationWithoutRoomAboveTheStandardLeavesTimesUnscaled) {
    // With the maximum equal to the standard, the range to scale over is zero wide, so a plain
    // division by it would give no usable number.
    ParamOverride<float> maximum(fMaxDifficultyUnit, fStandardDifficulty);
    layer->_difficulty = fStandardDifficulty;
    EXPECT_FLOAT_EQ(layer->getTimeParamWithDifficulty(2.0f), 2.0f * fStandardDifficulty);
}

TEST_F(Difficulty, RaisesWaitForTheRefreshAndStopAtTheMaximum) {
    layer->resetdifficulty();
    EXPECT_FLOAT_EQ(layer->getdifficulty(), fInitDifficulty);
    EXPECT_EQ(layer->getLowDifficultyLevel(), 0);

    layer->incDifficulty();
    EXPECT_FLOAT_EQ(layer->getdifficulty(), fInitDifficulty) << "pending until the refresh";
    layer->reflushDifficulty();
    EXPECT_FLOAT_EQ(layer->getdifficulty(), fInitDifficulty + fDifficultyUnit);

    // The loop asks for more steps than the range up to the maximum holds, so the refreshed value
    // must be the cap.
    for (int i = 0; i < 100; ++i) layer->incDifficulty();
    layer->reflushDifficulty();
    EXPECT_FLOAT_EQ(layer->getdifficulty(), fMaxDifficultyUnit);
}

struct ScoreCase {
    const char* name;
    int32_t level;
    float difficulty;
    int32_t score;
    int32_t expectedLevel;
    float expectedDifficulty;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

// A classic game whose throw timer runs, so that a raise restarts it and takes force.
class ScoreSteps : public Difficulty, public ::testing::WithParamInterface<ScoreCase> {
protected:
    void SetUp() override {
        Difficulty::SetUp();
        layer->createGameModeInterface(GAME_MODE_CLASSIC);
        ASSERT_NE(layer->_gameMode, nullptr);
        layer->resetdifficulty();
    }
};

TEST_P(ScoreSteps, TakeAtMostOneStepPerCut) {
    const ScoreCase& c = GetParam();
    // Current and pending values are set alike, or a refresh would bring back what the reset left
    // pending.
    layer->_lowDifficultyLevel = layer->_nextLowDifficultyLevel = c.level;
    layer->_difficulty = layer->_nextDifficulty = c.difficulty;

    layer->raiseDifficultyWithScore(c.score);
    EXPECT_EQ(layer->getLowDifficultyLevel(), c.expectedLevel) << c.name;
    EXPECT_NEAR(layer->getdifficulty(), c.expectedDifficulty, 1e-5) << c.name;
    const bool raised = c.expectedLevel != c.level || c.expectedDifficulty != c.difficulty;
    EXPECT_EQ(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)), raised)
        << c.name << ": a raise restarts the throw timer";
}

// One call moves one step even where the score would allow more: 45 from level 1 gives level 2,
// and 495 from 1.2 gives 1.4. At level 3 the steps go to the difficulty instead.
INSTANTIATE_TEST_SUITE_P(
    Classic, ScoreSteps,
    ::testing::Values(ScoreCase{"no score", 0, 1.0f, 0, 0, 1.0f},
                      ScoreCase{"just short of a level", 0, 1.0f, 14, 0, 1.0f},
                      ScoreCase{"first level", 0, 1.0f, 15, 1, 1.0f},
                      ScoreCase{"a jump of two levels", 1, 1.0f, 45, 2, 1.0f},
                      ScoreCase{"44 to 50", 2, 1.0f, 50, 3, 1.0f},
                      ScoreCase{"60 is no harder", 3, 1.0f, 60, 3, 1.0f},
                      ScoreCase{"75", 3, 1.0f, 75, 3, 1.2f},
                      ScoreCase{"a big jump", 3, 1.2f, 495, 3, 1.4f},
                      ScoreCase{"at the top", 3, 4.0f, 900, 3, 4.0f}),
                         PrintedCaseName());

}  // namespace
