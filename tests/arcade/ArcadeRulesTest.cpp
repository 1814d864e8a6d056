/*
 * Checks the rules of the timed modes on a game layer that the tests set up directly: fruit and
 * bombs are placed by hand, cat states are forced, and one judging step or a few frames are run.
 * Most checks read the layer's score, lists and event counters afterwards. The later tests load an
 * edited copy of the shipped configuration to see how bad or missing values are handled. That
 * configuration is shared by the process, so these tests drop it again when they are done.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/GameParams.h"
#include "data/JsonConfReader.h"
#include "support/EventsFixture.h"
#include "fruit/FruitRandom.h"
#include "ui/ScoreBoard.h"

namespace {

class ArcadeRulesTest : public ModeLayerTest {
protected:
    void SetUp() override {
        startMode(GAME_MODE_ARCADE);
        layer->_arcadeScore = 0;
    }

    // The super fruit the arcade draw can give with the layer as it is now.
    std::set<FunnySpriteType> possibleSuperFruit(int draws = 400) {
        std::set<FunnySpriteType> kinds;
        // The draw is random, so one call proves little. Many repeats gather the kinds that can
        // come up, and a kind that is ruled out must stay absent from all of them.
        for (int i = 0; i < draws; ++i) {
            FunnySpriteType type = FRUIT_NONE;
            if (FunnySpriteManger::isGenerateArcadeSuperType(type, FruitDrawState::of(layer))) kinds.insert(type);
        }
        return kinds;
    }
};

}  // namespace

TEST_F(ArcadeRulesTest, SuperFruitStopsBeforeTheClockRunsOut) {
    ParamOverride<float> interval(fSendIntervalOnce, 1.5f);
    // With chances this high, 400 draws practically can't miss a kind that is allowed, which lets
    // the test compare whole sets.
    ParamOverride<float> jet(fJetFruitProbability, 0.3f);
    ParamOverride<float> frozen(fFrozenFruitProbability, 0.3f);
    ParamOverride<float> doubled(fDoubleFruitProbability, 0.3f);
    struct Case {
        int32_t secondsLeft;
        std::set<FunnySpriteType> kinds;
    };
    const Case cases[] = {
        {60, {FRUIT_SUPER_DRAGON, FRUIT_SUPER_BANANA, FRUIT_SUPER_PEAR}},
        {6, {FRUIT_SUPER_DRAGON, FRUIT_SUPER_BANANA, FRUIT_SUPER_PEAR}},
        {5, {FRUIT_SUPER_BANANA}},  // too late for the fountain and for double score
        {2, {}},                    // too late even for slow motion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLeft);
        layer->_modeTimeLeft = c.secondsLeft;
        EXPECT_EQ(possibleSuperFruit(), c.kinds);
    }
}

TEST_F(ArcadeRulesTest, AMissCostsPointsAndTheSuperFruitItsStar) {
    // The score starts above the deduction because it can't fall below 0, which would hide part of
    // the cost.
    layer->_arcadeScore = 10;
    setState(WARRIOR_WUSHI, CAT_STATE_IDLE);
    // For WARRIOR_WUSHI a negative offset lies past the mouth, so this fruit has already got by
    // the idle cat and counts as missed.
    FunnySprite* pear = place(FRUIT_SUPER_PEAR, WARRIOR_WUSHI, -5);
    ASSERT_TRUE(layer->isCutFruit());
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    EXPECT_FALSE(layer->_starArray->containsObject(pear));
    // The cast keeps the subtraction signed.
    EXPECT_EQ(layer->_arcadeScore, 10 - static_cast<int32_t>(uScoreFruitDescUnit));
    EXPECT_NE(floatingText("- " + std::to_string(uScoreFruitDescUnit)), nullptr);
    EXPECT_EQ(timesHeard("sound/warrior/gank.mp3"), 1);
    EXPECT_EQ(layer->_catAnimation[WARRIOR_WUSHI], ANIMATION_STAND) << "the bruise returns to standing";
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_DOUBLE));
}

TEST_F(ArcadeRulesTest, CutsAreScoredWithTheAttackAndSuperFruitStartItsEvent) {
    // Opens the attack window that collects the cuts. Without it the count and the delayed points
    // below could not be observed.
    layer->generalAttakInfo(WARRIOR_NIUZAI);
    setState(WARRIOR_NIUZAI, CAT_STATE_ACT);
    // For WARRIOR_NIUZAI the attack range lies on the negative side, so both fruits are within
    // reach.
    place(FRUIT_APPLE, WARRIOR_NIUZAI, -10);
    place(FRUIT_SUPER_PEAR, WARRIOR_NIUZAI, -20);
    ASSERT_TRUE(layer->isCutFruit());
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    EXPECT_EQ(layer->_arcadeScore, 0) << "points come when the attack closes";
    // The super fruit counts as a cut like the apple, although it also starts its event at once.
    EXPECT_EQ(layer->_attackInfo[WARRIOR_NIUZAI]->_cutCount, 2);
    EXPECT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_DOUBLE));
    // Closing the window turns the collected cuts into points.
    layer->balanceAttakInfo(WARRIOR_NIUZAI);
    EXPECT_GT(layer->_arcadeScore, 0);
}

TEST_F(ArcadeRulesTest, ABombAtAnAttackingCatCostsPointsButNotTheGame) {
    layer->_arcadeScore = 12;
    setState(WARRIOR_WUSHI, CAT_STATE_ACT);
    // Two bombs are in range at the same time, to show that one call sets off the first and leaves
    // the other in the list.
    place(FRUIT_BOMB, WARRIOR_WUSHI, 10);
    place(FRUIT_BOMB, WARRIOR_WUSHI, 20);
    const std::size_t effectsBefore = layer->_timeOutEffects->count();
    EXPECT_FALSE(layer->isAvoidBomb()) << "one bomb per frame";
    EXPECT_EQ(layer->_bombArray->count(), 1u);
    // The 12 points don't cover the cost, so the score ends at 0 and not below, while the floating
    // text still shows the full deduction.
    EXPECT_EQ(layer->_arcadeScore, 0) << "the score stops at 0";
    EXPECT_NE(floatingText("- " + std::to_string(uScoreBombDescUnit)), nullptr);
    // Unlike in a classic game, the cat keeps attacking and the game goes on, even though
    // isAvoidBomb returned false.
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_ACT);
    EXPECT_EQ(layer->_timeOutEffects->count(), effectsBefore + 1) << "the explosion is a running effect";
    EXPECT_EQ(timesHeard("sound/Bow-deflect-explode.mp3"), 1);
    EXPECT_TRUE(GameControl::isGameRunning());
}

TEST_F(ArcadeRulesTest, EachBatchGoesToBothCatsAndCountsTheBatchEventsDown) {
    // The jet counter is measured in batches: 2 becomes 1 after the first batch and the second one
    // ends the event. The double counter stays at 5 because batches don't touch it.
    layer->_superEventCounter[SUPER_EVENT_JET] = 2;
    layer->setSpuerEventOn(SUPER_EVENT_JET);
    layer->_superEventCounter[SUPER_EVENT_DOUBLE] = 5;
    layer->setSpuerEventOn(SUPER_EVENT_DOUBLE);
    mode->sendABatchFruits(0);
    std::set<WarriorIndex> targets;
    // The set drops duplicates, so it shows which cats were aimed at, however many fruits each of
    // them got.
    for (const auto& item : layer->_fruitArray->items()) targets.insert(static_cast<FunnySprite*>(item.get())->getWarrior());
    EXPECT_EQ(targets, (std::set<WarriorIndex>{WARRIOR_WUSHI, WARRIOR_NIUZAI}));
    EXPECT_EQ(layer->_superEventCounter[SUPER_EVENT_JET], 1);
    EXPECT_EQ(layer->_superEventCounter[SUPER_EVENT_DOUBLE], 5) << "double counts clock seconds";
    mode->sendABatchFruits(0);
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_JET));

    // In a stopped game a batch call must throw nothing and also take itself off the schedule. It
    // is scheduled by hand first, so that its removal can be seen.
    GameControl::setGameStateStop();
    layer->schedule(eng::selector(&GameControl::sendABatchFruits), 1.0f);
    const uint32_t before = FruitTally::current().thrown;
    mode->sendABatchFruits(0);
    EXPECT_EQ(FruitTally::current().thrown, before);
    EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)));
}

// Timed modes score through attack windows; a cut by a cat whose window has closed (a held side,
// a finger slid in) used to score nothing.
TEST_F(ArcadeRulesTest, EveryCutScoresInTheTimedModes) {
    for (const GameMode m : {GAME_MODE_ARCADE, GAME_MODE_ZEN}) {
        SCOPED_TRACE(m);
        startMode(m);
        layer->_arcadeScore = layer->_zenScore = 0;
        setState(WARRIOR_NIUZAI, CAT_STATE_ACT);
        // This is the condition under test: the cat is attacking but no window is open to collect
        // the cut.
        ASSERT_FALSE(layer->_attackInfo[WARRIOR_NIUZAI]->_isOpen);
        place(FRUIT_APPLE, WARRIOR_NIUZAI, 5);
        ASSERT_TRUE(layer->isCutFruit());
        EXPECT_EQ(layer->_fruitArray->count(), 0u);
        // The points need not be there right after the cut, so a few steps are run before the
        // score is read.
        step(10);
        EXPECT_GT(m == GAME_MODE_ARCADE ? layer->_arcadeScore : layer->_zenScore, 0);
    }
}

// The five-second flash used to tint from orange to orange, as the ten-second one ended there.
TEST_F(ArcadeRulesTest, BothTimeWarningsVisiblyAlternate) {
    // With no ready time left, each modeTimerProc call takes a second off the round clock itself.
    layer->_modeReadyTimeLeft = 0;
    layer->_modeTimeLeft = 11;
    // From 11, one call reaches the ten-second warning. Five more calls then reach the five-second
    // one.
    for (const int32_t from : {10, 5}) {
        SCOPED_TRACE(from);
        while (layer->_modeTimeLeft > from) mode->modeTimerProc(1.0f);
        bool rest = false;
        bool warning = false;
        for (int frame = 0; frame < 60; ++frame) {
            step();
            const eng::Color3B c = timeLabel->getColor();
            // Near white is the resting colour and the other test matches a strong orange. Both
            // must turn up within 60 frames, which a tint between two oranges could not do.
            rest |= c.g > 240 && c.b > 240;
            warning |= c.g < 140 && c.b < 15;
        }
        EXPECT_TRUE(rest);
        EXPECT_TRUE(warning);
        // Four more seconds of frames let the first flash run on before the next warning is set
        // off, so its colours aren't taken for the second one's.
        for (int frame = 0; frame < 4 * 60; ++frame) step();
    }
}

namespace {

// The shipped configuration with some of its lines replaced, read in place of it.
void loadEditedConfig(const std::vector<std::pair<std::string, std::string>>& edits) {
    // The function returns void because a fatal assertion needs that. Such a failure leaves just
    // this function, and the calling test goes on.
    std::ifstream in(MELONADE_RESOURCE_DIR "/res/config/baseConfig");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    for (const auto& [from, to] : edits) {
        // Only the first occurrence is replaced, and each edit works on the result of the ones
        // before it. A text that isn't found fails the test, so a change in the shipped file can't
        // silently turn an edit into nothing.
        const std::size_t at = config.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        config.replace(at, from.size(), to);
    }
    // The test's name in the file name keeps tests that run in parallel from overwriting each
    // other's file.
    const std::string path = std::string(MELONADE_BINARY_DIR) + "/edited_config_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is read below.
    std::ofstream(path) << config;
    JsonConfReader::getInstance()->removeAllConfig();
    JsonConfReader::getInstance()->readConfigToDictionary(path, CONFIG_TYPE_BASE);
}

}  // namespace

// A negative round gave a clock reading "-2:-35" that never ended; a round of 0 left the
// one-second timer running over the stopped game.
TEST_F(ArcadeRulesTest, ANegativeOrZeroRoundEndsAtOnceAndStopsItsTimers) {
    for (const char* round : {"-155", "0"}) {
        SCOPED_TRACE(round);
        startMode(GAME_MODE_ARCADE);
        // The replaced texts keep their commas as they were, so the edited file is still valid
        // JSON.
        loadEditedConfig({{"\"uModeTimePerRound\": 90,", std::string("\"uModeTimePerRound\": ") + round + ","},
                          {"\"uModeReadyTime\": 3", "\"uModeReadyTime\": -4"}});
        layer->startGame();
        // Negative lengths are held at 0: a round of -155 and a ready time of -4 both give 0, and
        // the label shows "0:00" with no minus sign.
        EXPECT_EQ(layer->_modeTimeLeft, 0);
        EXPECT_EQ(layer->_modeReadyTimeLeft, 0);
        EXPECT_EQ(layer->_modeTimeLable->getString(), "0:00");
        step(3);
        EXPECT_TRUE(GameControl::isGameStoped());
        EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::modeTimerProc)));
        EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)));
        // Five seconds of frames show that no ready countdown appears over the finished game.
        for (int frame = 0; frame < 5 * 60; ++frame) {
            step();
            ASSERT_FALSE(layer->_modeReadyLable && layer->_modeReadyLable->isVisible()) << "frame " << frame;
        }
        JsonConfReader::getInstance()->removeAllConfig();
    }
}

// Without both send intervals a batch came every frame; without fFps energy never moved.
TEST_F(ArcadeRulesTest, MissingIntervalsAndFrameRateKeepTheGamePlayable) {
    loadEditedConfig({{"\"fMinSendInterval\": 0.75,", ""},
                      {"\"fFps\": 60.0,", ""},
                      {"\"arcadeMode\": {\n      \"fSendIntervalOnce\": 1.5,", "\"arcadeMode\": {"}});
    layer->setStaticData();
    layer->startGame();
    // Confirms that the removed keys really left zeros behind. Otherwise the checks below would
    // pass on ordinary values.
    ASSERT_FLOAT_EQ(fSendIntervalOnce, 0.0f);
    ASSERT_FLOAT_EQ(fFps, 0.0f);
    const uint32_t before = FruitTally::current().thrown;
    for (int frame = 0; frame < 10 * 60; ++frame) step();
    const uint32_t batches = FruitTally::current().thrown - before;
    EXPECT_GT(batches, 0u);
    // Ten seconds hold 20 half seconds, so the bound is 2 * 4 * 20 = 160 fruits. A batch in each
    // of the 600 frames would go far beyond it.
    EXPECT_LE(batches, 2u * 4u * 20u) << "at most a batch of each kind per half second";
    // The energy saturates: a free side is full, a held side empty at once.
    layer->_leftTouchCount = 1;
    layer->_rightTouchCount = 0;
    // With a frame rate of 0 there is no usable step per frame, so a single call must land on the
    // ends of the range, 0 and 100. The left touch count drives WARRIOR_WUSHI and the right one
    // WARRIOR_NIUZAI.
    layer->warriorExcitingProc();
    EXPECT_FLOAT_EQ(layer->_excetingValue[WARRIOR_WUSHI], 0.0f);
    EXPECT_FLOAT_EQ(layer->_excetingValue[WARRIOR_NIUZAI], 100.0f);
    JsonConfReader::getInstance()->removeAllConfig();
}
