/*
 * Places sprites by hand around a cat's mouth, runs one judging step of the classic rules and
 * checks what became of the lists, score, lives, sounds and tally. Offsets mostly go through
 * `inward`, so that a positive distance lies inside the attack range of either cat and a negative
 * one past its mouth. A sprite can leave its list and still be on screen, so the two are checked
 * apart. The two cases that check the end reason run a whole `layerUpdate`, and the last three
 * turn from judging to the pace, aim and start of throwing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "classic/ClassicFixture.h"
#include "data/GameParams.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"

namespace {

// Label for SCOPED_TRACE, so that a failure inside a loop over both cats tells which pass it came
// from.
const char* sideName(WarriorIndex warrior) { return warrior == WARRIOR_WUSHI ? "wushi" : "niuzai"; }

}  // namespace

// The cat a fruit was thrown at decides, not the place it has reached: an attacking cat leaves
// alone a fruit meant for the other one.
TEST_F(ClassicTest, AFruitIsJudgedOnlyAgainstItsOwnCat) {
    for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        SCOPED_TRACE(sideName(warrior));
        const WarriorIndex other = warrior == WARRIOR_WUSHI ? WARRIOR_NIUZAI : WARRIOR_WUSHI;
        setState(other, CAT_STATE_ACT);
        // Thrown at `warrior` but sitting in the attacking other cat's range.
        FunnySprite* stray = place(FRUIT_APPLE, warrior, 0, 0);
        // For a fruit thrown at the samurai the other mouth is the cowboy's, where `inward` turns
        // 20 into -20: well inside that cat's range.
        stray->getFruit()->setPosition(mouth(other) + eng::Vec2(inward(other, 20), 10));

        // True says that this judging did not end the game, not that something was cut.
        EXPECT_TRUE(mode->isCutFruit());
        EXPECT_TRUE(layer->_fruitArray->containsObject(stray));
        EXPECT_TRUE(stray->isOnScreen());
        EXPECT_EQ(FruitTally::current().cut, 0u);
        // The other cat is the target in the next pass and must not still be attacking there.
        setState(other, CAT_STATE_IDLE);
        layer->_fruitArray->removeAllObjects();
    }
}

// Two apples cut by one cat in the same frame share one sound, while the other cat's cut is heard
// as well. The grape's sound is the file named Fruit-Plum.
TEST_F(ClassicTest, FruitCutInOneFrameSoundOncePerWarrior) {
    setState(WARRIOR_WUSHI, CAT_STATE_ACT);
    setState(WARRIOR_NIUZAI, CAT_STATE_ACT);
    heard.clear();
    FunnySprite* first = place(FRUIT_APPLE, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, 20));
    FunnySprite* second = place(FRUIT_APPLE, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, 40));
    FunnySprite* third = place(FRUIT_GRAPE, WARRIOR_NIUZAI, inward(WARRIOR_NIUZAI, 20));
    // The cut takes the sprites off their list and off the screen; these references keep them
    // valid for the `isOnScreen` checks.
    eng::RefPtr<FunnySprite> keep[] = {first, second, third};

    EXPECT_TRUE(mode->isCutFruit());
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    EXPECT_EQ(FruitTally::current().cut, 3u);
    for (const auto& object : keep) EXPECT_FALSE(object->isOnScreen());
    EXPECT_EQ(timesHeard("sound/fruit/wushi/Fruit-Apple.mp3"), 1);
    EXPECT_EQ(timesHeard("sound/fruit/niuzai/Fruit-Plum.mp3"), 1);
    EXPECT_EQ(ScoreBoard::getInstance()->getScore(layer), 3 * ScoreBoard::classicPoints(WARRIOR_CUT_CALM, false));
    // Two halves each, flying on the layer.
    EXPECT_EQ(layer->_fragmentArray->count(), 6u);
}

TEST_F(ClassicTest, AMonsterCutSmashesIntoFour) {
    setState(WARRIOR_NIUZAI, CAT_STATE_ACT);
    // The cut mode is held per cat and is read when the fruit is judged, so it is set before
    // `isCutFruit`.
    layer->_cutMode[WARRIOR_NIUZAI] = WARRIOR_CUT_MONSTER;
    place(FRUIT_PEACH, WARRIOR_NIUZAI, inward(WARRIOR_NIUZAI, 20));
    EXPECT_TRUE(mode->isCutFruit());
    EXPECT_EQ(layer->_fragmentArray->count(), 4u);
}

// A miss counts once the fruit is past the mouth, and the fruit leaves the list in the same step.
// That is what keeps the next frame from taking a second life for it.
TEST_F(ClassicTest, AFruitPastAnIdleCatCostsOneLifeOnce) {
    for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        SCOPED_TRACE(sideName(warrior));
        // Both passes share one fixture. Without these resets the second side would start with 2
        // lives and one miss already in the tally.
        layer->resetHP();
        FruitTally::current().reset();
        heard.clear();
        // Each side is a moment of its own, not a second copy of the sound in the same frame.
        GameSound::getInstance()->forgetFrameEffects();
        FunnySprite* fruit = place(FRUIT_KIWI, warrior, inward(warrior, 10));
        eng::RefPtr<FunnySprite> keep(fruit);

        // Inside the range but not yet past the mouth: left alone.
        EXPECT_TRUE(mode->isCutFruit());
        EXPECT_EQ(layer->getHP(), 3u);
        EXPECT_TRUE(layer->_fruitArray->containsObject(fruit));

        // Past the mouth now: -10 for the samurai, +10 for the cowboy.
        fruit->getFruit()->setPosition(mouth(warrior) + eng::Vec2(inward(warrior, -10), 10));
        EXPECT_TRUE(mode->isCutFruit());
        EXPECT_EQ(layer->getHP(), 2u);
        EXPECT_FALSE(layer->_fruitArray->containsObject(fruit));
        EXPECT_TRUE(fruit->isOnScreen()) << "its picture flies on";
        EXPECT_EQ(timesHeard("sound/warrior/gank.mp3"), 1);
        EXPECT_EQ(FruitTally::current().missed, 1u);

        // Judged again with the fruit off the list, the lives stay at 2.
        EXPECT_TRUE(mode->isCutFruit());
        EXPECT_EQ(layer->getHP(), 2u);
        EXPECT_EQ(state(warrior), CAT_STATE_IDLE);
        // The missed fruit is still on the layer, so it is taken off before the other side's turn.
        fruit->getFruit()->removeFromParent();
    }
}

// Two of the three lives are taken beforehand, so the one miss brings the count to 0. The life is
// lost in both cases, but only a running game ends by it and lets the cat die.
TEST_F(ClassicTest, TheLastLifeEndsOnlyARunningGame) {
    struct Case {
        const char* name;
        bool running;
    };
    for (const Case& c : {Case{"running", true}, Case{"already stopped", false}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves this cat dead; the second needs it idle again.
        setState(WARRIOR_WUSHI, CAT_STATE_IDLE);
        layer->resetHP();
        layer->descHP();
        layer->descHP();
        c.running ? GameControl::setGameStateRun() : GameControl::setGameStateStop();
        place(FRUIT_APPLE, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, -10));
        EXPECT_EQ(mode->isCutFruit(), !c.running);
        EXPECT_EQ(layer->getHP(), 0u);
        EXPECT_EQ(state(WARRIOR_WUSHI) == CAT_STATE_DIE, c.running);
    }
}

// Same miss as above, driven through a whole frame: afterwards the game must be stopped, with lost
// lives as the reason.
TEST_F(ClassicTest, TheLastLifeLostEndsTheGameOutOfLives) {
    setState(WARRIOR_WUSHI, CAT_STATE_IDLE);
    layer->resetHP();
    layer->descHP();
    layer->descHP();
    place(FRUIT_APPLE, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, -10));
    mode->layerUpdate(1.0f / 60);
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_EQ(GameControl::_endReason, GAME_END_LIVES);
}

TEST_F(ClassicTest, ABombAtAnAttackingCatEndsTheGame) {
    setState(WARRIOR_NIUZAI, CAT_STATE_ACT);
    heard.clear();
    FunnySprite* bomb = place(FRUIT_BOMB, WARRIOR_NIUZAI, inward(WARRIOR_NIUZAI, 20));
    eng::RefPtr<FunnySprite> keep(bomb);
    // This apple is also within reach of the attacking cat and would be cut in a frame without the
    // bomb.
    FunnySprite* fruit = place(FRUIT_APPLE, WARRIOR_NIUZAI, inward(WARRIOR_NIUZAI, 30));

    mode->layerUpdate(1.0f / 60);

    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_EQ(GameControl::_endReason, GAME_END_BOMB);
    EXPECT_EQ(state(WARRIOR_NIUZAI), CAT_STATE_DIE);
    EXPECT_EQ(layer->_bombArray->count(), 0u);
    EXPECT_FALSE(bomb->isOnScreen());
    EXPECT_EQ(timesHeard("sound/fruit/niuzai/Fruit-bomb.mp3"), 1);
    EXPECT_EQ(timesHeard("sound/Bow-deflect-explode.mp3"), 1);
    EXPECT_EQ(FruitTally::current().bombsHit, 1u);
    // The frame in which the bomb went off judges no fruit.
    EXPECT_TRUE(layer->_fruitArray->containsObject(fruit));
}

// `hitBombProc` answers whether the game must stop, and `removed` tells whether the bomb has left
// its list. Inside an idle cat's range neither happens; past the mouth the bomb is only dropped
// from the list, at no cost in lives.
TEST_F(ClassicTest, ABombAtAnIdleCatPassesHarmlessly) {
    FunnySprite* bomb = place(FRUIT_BOMB, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, 10));
    eng::RefPtr<FunnySprite> keep(bomb);
    bool removed = false;
    EXPECT_FALSE(mode->hitBombProc(bomb, WARRIOR_WUSHI, removed));
    EXPECT_FALSE(removed);
    EXPECT_TRUE(layer->_bombArray->containsObject(bomb));

    bomb->getFruit()->setPosition(mouth(WARRIOR_WUSHI) + eng::Vec2(inward(WARRIOR_WUSHI, -10), 10));
    EXPECT_FALSE(mode->hitBombProc(bomb, WARRIOR_WUSHI, removed));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(layer->_bombArray->containsObject(bomb));
    EXPECT_TRUE(bomb->isOnScreen()) << "it flies on";
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_IDLE);
    EXPECT_EQ(layer->getHP(), 3u);
    EXPECT_TRUE(GameControl::isGameRunning());
}

// The fruit is in range of an attacking cat, yet it is dropped from the list with no cut and no
// fragments, because its flight is over.
TEST_F(ClassicTest, AnEndedFlightIsNotJudged) {
    setState(WARRIOR_WUSHI, CAT_STATE_ACT);
    FunnySprite* fruit = place(FRUIT_APPLE, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, 20));
    eng::RefPtr<FunnySprite> keep(fruit);
    // Taking the picture off its parent ends the flight while the list still holds the sprite.
    fruit->getFruit()->removeFromParent();
    EXPECT_TRUE(mode->isCutFruit());
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    EXPECT_EQ(FruitTally::current().cut, 0u);
    EXPECT_EQ(layer->_fragmentArray->count(), 0u);
}

TEST(ClassicSendInterval, ShortensWithDifficultyDownToTheMinimum) {
    struct Case {
        float difficulty;
        float interval;
    };
    // The interval falls by 0.5 for each unit of difficulty: 2.5 gives 1.5 - 0.5 * 1.5 = 0.75, the
    // minimum. At 4 the same line would reach 0, but the interval stays at 0.75.
    for (const Case& c : {Case{1, 1.5f}, Case{2, 1.0f}, Case{2.5f, 0.75f}, Case{4, 0.75f}}) {
        EXPECT_NEAR(GameModeInterface::classicSendInterval(c.difficulty), c.interval, 1e-5) << c.difficulty;
    }
}

TEST_F(ClassicTest, BatchesGoToOneCatThenToBothFromTheFirstLevel) {
    struct Case {
        int32_t level;
        bool both;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.level);
        // The batch is drawn at random, so ten fixed seeds are tried; the seed in the message lets
        // a failing batch be repeated.
        for (long seed = 0; seed < 10; ++seed) {
            // Targets left from the previous seed would otherwise count for this one.
            layer->_fruitArray->removeAllObjects();
            layer->_bombArray->removeAllObjects();
            layer->_lowDifficultyLevel = c.level;
            srand48(seed);
            mode->sendABatchFruits(0);
            bool aimedAt[WARRIOR_COUNT] = {};
            // Bombs are aimed at a cat too, so both lists tell where the batch went.
            for (eng::Array* list : {layer->_fruitArray, layer->_bombArray}) {
                for (const auto& item : list->items()) {
                    aimedAt[static_cast<FunnySprite*>(item.get())->getWarrior()] = true;
                }
            }
            EXPECT_EQ(aimedAt[WARRIOR_WUSHI] && aimedAt[WARRIOR_NIUZAI], c.both) << "seed " << seed;
            // An empty batch would also pass as "not both", so at least one cat must have been
            // aimed at.
            EXPECT_TRUE(aimedAt[WARRIOR_WUSHI] || aimedAt[WARRIOR_NIUZAI]);
        }
    }
}

TEST_F(ClassicTest, StartingToSendAppliesThePendingDifficulty) {
    // Different values above zero for the two cats, so that the zeros below prove a reset of each.
    layer->setLastRunTime(2.5f, WARRIOR_WUSHI);
    layer->setLastRunTime(1.5f, WARRIOR_NIUZAI);
    layer->incDifficulty();
    layer->_nextLowDifficultyLevel = 2;
    mode->startSendFruits();
    EXPECT_FLOAT_EQ(layer->getdifficulty(), fInitDifficulty + fDifficultyUnit);
    EXPECT_EQ(layer->getLowDifficultyLevel(), 2);
    EXPECT_EQ(layer->getLastRunTime(WARRIOR_WUSHI), 0);
    EXPECT_EQ(layer->getLastRunTime(WARRIOR_NIUZAI), 0);
    EXPECT_TRUE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)));
}
