/*
 * Pins down the scoring rules as numbers: points per attack, penalties, when a score replaces the
 * stored best, and which leaderboard names are accepted. The point and penalty rules are static
 * functions that need no layer. Best scores pass through static fields, the archive and the host
 * interface, so those tests begin with a fresh folder and cleared records. Tests that change a
 * static unit or name save it first and put it back for whatever runs next in the process.
 */
#include "app/JavaInterface.h"
#include "support/DataTestSupport.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "ui/ScoreBoard.h"

namespace {

TEST(ScoreRulesTest, ArcadePointsGrowWithTheFruitOfOneAttack) {
    struct Case {
        WarriorCutMode cut;
        int count;
        bool doubleEvent;
        bool doubled;
        int32_t points;
    };
    // One or two fruit give their count, and from three on it is 2 * count - 1, so 3 gives 5 and 6
    // gives 11. The monster cut, the double event and the doubled flag each double that: 5 * 2 * 2
    // * 2 = 40.
    const Case cases[] = {
        {WARRIOR_CUT_CALM, 1, false, false, 1},     {WARRIOR_CUT_CALM, 2, false, false, 2},
        {WARRIOR_CUT_CALM, 3, false, false, 5},     {WARRIOR_CUT_CALM, 4, false, false, 7},
        {WARRIOR_CUT_CALM, 5, false, false, 9},     {WARRIOR_CUT_CALM, 6, false, false, 11},
        {WARRIOR_CUT_MONSTER, 1, false, false, 2},  {WARRIOR_CUT_MONSTER, 3, true, false, 20},
        {WARRIOR_CUT_CALM, 3, true, true, 20},      {WARRIOR_CUT_MONSTER, 3, true, true, 40},
        {WARRIOR_CUT_CALM, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut " << c.cut << " count " << c.count << " event " << c.doubleEvent
                                        << " doubled " << c.doubled);
        EXPECT_EQ(ScoreBoard::arcadePoints(c.cut, c.count, c.doubleEvent, c.doubled), c.points);
    }
}

TEST(ScoreRulesTest, ClassicPointsDependOnCutModeAndDoubleEvent) {
    EXPECT_EQ(ScoreBoard::classicPoints(WARRIOR_CUT_CALM, false), 1);
    EXPECT_EQ(ScoreBoard::classicPoints(WARRIOR_CUT_MONSTER, false), 2);
    EXPECT_EQ(ScoreBoard::classicPoints(WARRIOR_CUT_CALM, true), 2);
    // The two doublings multiply: 1 * 2 * 2 = 4.
    EXPECT_EQ(ScoreBoard::classicPoints(WARRIOR_CUT_MONSTER, true), 4);
}

TEST(ScoreRulesTest, ArcadePenaltiesNeverTakeTheScoreBelowZero) {
    const uint16_t bomb = uScoreBombDescUnit, fruit = uScoreFruitDescUnit;
    // Fixed units keep the results independent of the configuration: 45 - 30 = 15 and 5 - 3 = 2,
    // while 2 - 30 and 1 - 3 stop at 0.
    uScoreBombDescUnit = 30;
    uScoreFruitDescUnit = 3;
    EXPECT_EQ(ScoreBoard::deductedArcadeScore(2, FRUIT_BOMB), 0);
    EXPECT_EQ(ScoreBoard::deductedArcadeScore(45, FRUIT_BOMB), 15);
    EXPECT_EQ(ScoreBoard::deductedArcadeScore(5, FRUIT_APPLE), 2);
    EXPECT_EQ(ScoreBoard::deductedArcadeScore(5, FRUIT_SUPER_BANANA), 2);
    EXPECT_EQ(ScoreBoard::deductedArcadeScore(1, FRUIT_PEACH), 0);
    // Reached even after a failed check, since EXPECT_EQ does not leave the test.
    uScoreBombDescUnit = bomb;
    uScoreFruitDescUnit = fruit;
}

class BestScoreTest : public testing::Test {
protected:
    void SetUp() override {
        freshWritableDir();
        GameArchive::getInstance()->readData();
        JavaInterface::getInstance()->clearRecords();
        GameControl::_max_score = GameControl::_max_arcade_score = GameControl::_max_zen_score = 0;
    }
};

TEST_F(BestScoreTest, EveryGameSubmitsTheBestAndOnlyABetterScoreIsStored) {
    struct Case {
        GameMode mode;
        // Points at the static field that holds the best of this mode, so the loop can both set
        // and read it.
        int32_t* best;
        const char* key;
        const char* leaderboard;
    };
    const Case modes[] = {
        {GAME_MODE_CLASSIC, &GameControl::_max_score, "MaxScore", "LEADERBOARD00001"},
        {GAME_MODE_ARCADE, &GameControl::_max_arcade_score, "MaxArcScore", "LEADERBOARD00002"},
        {GAME_MODE_ZEN, &GameControl::_max_zen_score, "MaxZenScore", "LEADERBOARD00003"},
    };
    for (const Case& c : modes) {
        SCOPED_TRACE(c.key);
        *c.best = 10;
        struct Step {
            int32_t score;
            bool beaten;
            int32_t bestAfter;
        };
        // The order matters: the key is absent until 11 is stored, so the two earlier steps can
        // expect a null value. The starting best of 10 is set in memory alone.
        for (const Step& s : {Step{10, false, 10}, Step{4, false, 10}, Step{11, true, 11}}) {
            SCOPED_TRACE(s.score);
            EXPECT_EQ(ScoreBoard::recordBestScore(c.mode, s.score), s.beaten);
            EXPECT_EQ(*c.best, s.bestAfter);
            const eng::Value stored = GameArchive::getInstance()->getValueByKey(c.key);
            if (s.beaten) {
                EXPECT_EQ(stored.asInt(), s.bestAfter);
            } else {
                EXPECT_TRUE(stored.isNull()) << "an equal or lower score must not touch the archive";
            }
            ASSERT_FALSE(JavaInterface::getInstance()->records().empty());
            const HostCallRecord& sent = JavaInterface::getInstance()->records().back();
            EXPECT_EQ(sent.call, "onPlayEvent");
            EXPECT_EQ(sent.id, GAME_EVENT_SUBMIT_SCORE);
            EXPECT_EQ(sent.text, c.leaderboard);
            // The best is sent, not the score just played: after a 4 the value is still 10.
            EXPECT_EQ(sent.value, s.bestAfter);
        }
    }
    // Three modes times three steps, with one record each whether the best was beaten or not.
    EXPECT_EQ(JavaInterface::getInstance()->records().size(), 9u);
}

TEST_F(BestScoreTest, LeaderboardIdentifiersCanBeReplacedFromTheArchive) {
    const std::string before[3] = {ScoreBoard::_javaScoceNameArr[0], ScoreBoard::_javaScoceNameArr[1],
                                   ScoreBoard::_javaScoceNameArr[2]};
    GameArchive::getInstance()->setValueByKey("LeaderboardZen", eng::Value("ZENBOARD00000042"));
    GameArchive::getInstance()->setValueByKey("LeaderboardArcade", eng::Value(42));  // not a string: ignored
    ScoreBoard::loadScoceJavaNames();
    EXPECT_EQ(ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_ZEN), "ZENBOARD00000042");
    EXPECT_EQ(ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_ARCADE), before[1]);
    // A mode outside the known three falls back to the first name.
    EXPECT_EQ(ScoreBoard::getInstance()->getScoceJavaName(static_cast<GameMode>(7)), before[0]);
    for (int i = 0; i < 3; ++i) ScoreBoard::_javaScoceNameArr[i] = before[i];
}

TEST(LeaderboardIdTest, UnusableIdentifiersAreRefused) {
    const std::string before = ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_CLASSIC);
    // Refused for being empty, for a length of 65, and for holding a space or a line break.
    for (const std::string& bad : {std::string(), std::string(65, 'A'), std::string("LEADER BOARD"),
                                   std::string("LEADER\nBOARD")}) {
        // A new capture per identifier, so a message from an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_FALSE(ScoreBoard::setScoceJavaName(GAME_MODE_CLASSIC, bad));
        EXPECT_TRUE(log.containsFault("leaderboard id for mode 0 refused"));
        EXPECT_EQ(ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_CLASSIC), before);
    }
    EXPECT_TRUE(ScoreBoard::setScoceJavaName(GAME_MODE_CLASSIC, "CgkI0123456789AB"));
    EXPECT_EQ(ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_CLASSIC), "CgkI0123456789AB");
    // Goes through the same check as the names above, so it relies on the previous name being
    // acceptable.
    ScoreBoard::setScoceJavaName(GAME_MODE_CLASSIC, before);
}

}  // namespace
