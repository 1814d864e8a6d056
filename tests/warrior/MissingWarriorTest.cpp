/*
 * Starts a layer with empty search paths, so neither warrior's skeleton can be loaded, then sends
 * it a touch, a death, a mouth query and some frames. The states must change just as they would
 * with the skeletons present.
 */
#include <gtest/gtest.h>

#include "eng/base/Ref.h"
#include "eng/input/Touch.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"

namespace {

// Without the skeleton files the warriors are missing, but the game still takes touches and frames.
class MissingWarrior : public WarriorLayerTest {
protected:
    void SetUp() override { startLayer(480, 800, GAME_MODE_CLASSIC, false); }
    void TearDown() override {
        // The search paths are shared by the whole process, so the usual ones are put back after
        // the reset and the empty list does not carry over.
        WarriorLayerTest::TearDown();
        useWarriorFiles(true);
    }
};

TEST_F(MissingWarrior, IsLoggedAndTheGameGoesOn) {
    EXPECT_EQ(layer->_catSkeleton[WARRIOR_WUSHI], nullptr);
    EXPECT_TRUE(logged("warrior wushi could not be created"));
    EXPECT_TRUE(logged("warrior niuzai could not be created"));

    eng::RefPtr<eng::Touch> finger(eng::Touch::create(1, eng::Vec2(100, 300)));
    layer->onTouchesBegan({finger.get()}, nullptr);
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_ACT);
    layer->repeateSpeciallyEffect();
    CatSpriteManager::getInstance()->changeCatState(layer, WARRIOR_NIUZAI, CAT_STATE_DIE);
    // The mouth range has a width of 70 even with no skeleton on the layer.
    const eng::Rect range = CatSpriteManager::getInstance()->getMouthRect(layer, WARRIOR_NIUZAI);
    EXPECT_FLOAT_EQ(range.size.width, 70.0f);
    layer->onTouchesEnded({finger.get()}, nullptr);
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_IDLE);
    step(10);
}

}  // namespace
