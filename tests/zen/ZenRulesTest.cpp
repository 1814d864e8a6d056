/*
 * Checks the zen rules on a layer started in that mode: the clock, the energy an attack needs, the
 * cost of a miss and the end of the game. Tests that depend on configured values call
 * startRealGame first. The others set the fields themselves and call the judging or timer step
 * directly, so no frames have to pass.
 */
#include <gtest/gtest.h>

#include "data/GameParams.h"
#include "support/EventsFixture.h"
#include "eng/input/EventDispatcher.h"

namespace {

class ZenRulesTest : public ModeLayerTest {
protected:
    void SetUp() override { startMode(GAME_MODE_ZEN); }

    // A real start of the game, reading the zen keys of the shipped configuration.
    void startRealGame() {
        layer->loadGameStaticData();
        layer->startGame();
    }

    void touchLeft(eng::TouchPhase phase) {
        eng::Director::getInstance().getEventDispatcher().dispatchTouches(
            phase, {{1, layer->_visibleOrigin + eng::Vec2(60, 400)}});
    }
};

}  // namespace

TEST_F(ZenRulesTest, TheClockStartsWithTheFirstTick) {
    startRealGame();
    EXPECT_EQ(layer->_modeTimeLable->getString(), "1:30");
    // At 60 frames a second, 30 steps make 0.5 s, still under the bound of about 0.508, and step
    // 31 ends the loop. The half frame of margin keeps rounding in the clock from changing that
    // count.
    const double start = now();
    while (now() - start < 0.5 + 1.0 / 120) step();
    EXPECT_EQ(layer->_modeTimeLable->getString(), "1:29");
    EXPECT_EQ(layer->_modeReadyTimeLeft, 0);
}

TEST_F(ZenRulesTest, AnAttackNeedsEnoughEnergy) {
    startRealGame();
    // The table below is built around this limit: 24.9 must be refused and 25.0 accepted. If the
    // configured value changes, the test stops here and not in a puzzling case.
    ASSERT_FLOAT_EQ(fLowExcetingValue, 25.0f);
    struct Case {
        float energy;
        bool refused;
    };
    for (const Case& c : {Case{10.0f, true}, Case{24.9f, true}, Case{25.0f, false}, Case{80.0f, false}}) {
        SCOPED_TRACE(c.energy);
        // Forgets the sounds of the previous case, so the count below is 0 or 1 for this touch
        // alone.
        heard.clear();
        layer->_excetingValue[WARRIOR_WUSHI] = c.energy;
        touchLeft(eng::TouchPhase::BEGAN);
        EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], c.refused ? CAT_STATE_IDLE : CAT_STATE_ACT);
        EXPECT_EQ(timesHeard("sound/fruitevent/noenergy.mp3"), c.refused ? 1 : 0);
        EXPECT_EQ(floatingText("Not Enough Energy") != nullptr, c.refused);
        touchLeft(eng::TouchPhase::ENDED);
        step(70);  // the text has gone
    }
}

// A trembling finger sends a move every frame; each used to repeat the text and its sound.
TEST_F(ZenRulesTest, NotEnoughEnergyIsShownOncePerRefusedAttack) {
    startRealGame();
    layer->_excetingValue[WARRIOR_WUSHI] = 5.0f;
    const eng::Vec2 at = layer->_visibleOrigin + eng::Vec2(60, 400);
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    for (int attack = 1; attack <= 2; ++attack) {
        SCOPED_TRACE(attack);
        dispatcher.dispatchTouches(eng::TouchPhase::BEGAN, {{1, at}});
        for (int frame = 0; frame < 30; ++frame) {
            // Alternates between two points one unit apart, so successive moves differ in
            // position.
            dispatcher.dispatchTouches(eng::TouchPhase::MOVED, {{1, at + eng::Vec2(frame % 2, 0)}});
            step();
        }
        EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_IDLE);
        // The sounds are not cleared between rounds, so the total must equal the round number: 1
        // after the first 30 moves, 2 after the second.
        EXPECT_EQ(timesHeard("sound/fruitevent/noenergy.mp3"), attack);
        dispatcher.dispatchTouches(eng::TouchPhase::ENDED, {{1, at}});
        // Puts the energy back to 5, so the second round starts below the limit whatever the
        // frames did to it.
        layer->_excetingValue[WARRIOR_WUSHI] = 5.0f;
    }
}

TEST_F(ZenRulesTest, AMissCostsOnlyTheBruise) {
    // A score above zero, so that a deduction would be visible.
    layer->_zenScore = 7;
    setState(WARRIOR_NIUZAI, CAT_STATE_IDLE);
    place(FRUIT_WATERMELON, WARRIOR_NIUZAI, 5);
    ASSERT_TRUE(layer->isCutFruit());
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    EXPECT_EQ(layer->_zenScore, 7);
    EXPECT_EQ(timesHeard("sound/warrior/gank.mp3"), 1);
    for (eng::Label* text : floatingTexts()) {
        // rfind with start 0 matches only at the beginning and returns 0 just for texts that start
        // with a minus and a space.
        EXPECT_NE(text->getString().rfind("- ", 0), 0u) << "no penalty text";
    }
}

TEST_F(ZenRulesTest, TimeUpEndsTheGameOnceTheLastFruitIsJudged) {
    layer->_modeTimeLeft = 1;
    // One tick of a second uses up the last second. The tick alone does not end the game:
    // layerUpdate does, once no fruit is left.
    mode->modeTimerProc(1.0f);
    EXPECT_EQ(layer->_modeTimeLable->getString(), "0:00");
    place(FRUIT_APPLE, WARRIOR_WUSHI, 60);
    mode->layerUpdate(0);
    EXPECT_TRUE(GameControl::isGameRunning()) << "a fruit is still in the air";
    emptyTheAir();
    mode->layerUpdate(0);
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_EQ(timesHeard("sound/fruitevent/arcade_over.mp3"), 1);
}
