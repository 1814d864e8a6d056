/*
 * Plays a classic game through fingers sent to the director's event dispatcher, then reads the
 * layer's finger counts, warrior states and energy. SetUp builds the layer, starts the game and
 * runs one frame, so the touches reach a game already under way. Each finger lands at height 300,
 * and its x alone picks the side.
 */
#include <gtest/gtest.h>

#include "eng/app/Director.h"
#include "eng/input/EventDispatcher.h"
#include "support/WarriorLayerFixture.h"

namespace {

// A classic game in progress, fingers delivered by the engine's dispatcher, frames run by the director.
class GameTouch : public WarriorLayerTest {
protected:
    void SetUp() override {
        startLayer();
        layer->startGame();
        step();
    }
    void touch(eng::TouchPhase phase, int id, float x) {
        eng::Director::getInstance().getEventDispatcher().dispatchTouches(phase, {{id, eng::Vec2(x, 300)}});
    }
};

TEST_F(GameTouch, AHeldSideAttacksAndDrainsWhileTheOtherFills) {
    // Both sides start at 50, far enough from 0 and 100 that neither end cuts the change short: 30
    // frames give 50 - 30 = 20 and 50 + 30 * 0.25 / 3 = 52.5.
    layer->_excetingValue[WARRIOR_WUSHI] = 50;
    layer->_excetingValue[WARRIOR_NIUZAI] = 50;
    touch(eng::TouchPhase::BEGAN, 1, 100);
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_ACT);
    step(30);
    // The first classic level drains 1 a frame and fills a third of 0.25 a frame.
    EXPECT_NEAR(layer->_excetingValue[WARRIOR_WUSHI], 20.0f, 1.01f);
    EXPECT_NEAR(layer->_excetingValue[WARRIOR_NIUZAI], 52.5f, 0.1f);

    touch(eng::TouchPhase::ENDED, 1, 100);
    EXPECT_EQ(layer->_leftTouchCount, 0);
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_IDLE);
}

TEST_F(GameTouch, FingersTheSystemTakesAwayStopTheAttack) {
    touch(eng::TouchPhase::BEGAN, 1, 100);
    touch(eng::TouchPhase::BEGAN, 2, 400);
    ASSERT_EQ(layer->_catState[WARRIOR_NIUZAI], CAT_STATE_ACT);
    eng::Director::getInstance().getEventDispatcher().cancelAllTouches();
    EXPECT_EQ(layer->_leftTouchCount, 0);
    EXPECT_EQ(layer->_rightTouchCount, 0);
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_IDLE);
    EXPECT_EQ(layer->_catState[WARRIOR_NIUZAI], CAT_STATE_IDLE);
    // Read after the cancel, so a rise over the next ten frames can only come from filling.
    const float energy = layer->_excetingValue[WARRIOR_WUSHI];
    step(10);
    EXPECT_GT(layer->_excetingValue[WARRIOR_WUSHI], energy) << "a cancelled side fills again";
}

}  // namespace
