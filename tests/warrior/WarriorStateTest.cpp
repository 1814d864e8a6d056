/*
 * Drives the two warriors of a layer through their states and checks the animation, sound, effect
 * and skin that result. State changes go in through CatSpriteManager or through a simulated touch,
 * and the results are read back from the layer's arrays, skeleton track 0 and the sounds heard.
 * Time passes only where a test calls step, so a check made right after a change sees the
 * animation at its first moment. The zen tests also set a warrior's energy, which decides whether
 * a held or new touch may attack.
 */
#include <gtest/gtest.h>

#include <string>

#include "eng/base/Containers.h"
#include "eng/base/Ref.h"
#include "data/GameParams.h"
#include "eng/input/Touch.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"

namespace {

const char* const kKnife = "sound/warrior/knifecut-normal.mp3";
const char* const kShot = "sound/warrior/niuzai_shot_normal.mp3";

class WarriorState : public WarriorLayerTest {
protected:
    void SetUp() override { startLayer(); }

    eng::SkeletonAnimation* cat(WarriorIndex w) const { return layer->_catSkeleton[w]; }
    // Gives an empty string when track 0 has no entry, so a comparison with an animation name
    // fails instead of dereferencing null.
    std::string playing(WarriorIndex w) const {
        const eng::TrackEntry* entry = cat(w)->getCurrent(0);
        return entry ? entry->getAnimationName() : std::string();
    }
    // Sends a began touch and no end, so the side stays held for the rest of the test. In these
    // tests x 100 reaches WARRIOR_WUSHI and x 400 WARRIOR_NIUZAI. The fixture keeps a reference in
    // _finger, so the touch outlives the call.
    void hold(float x) {
        _finger = eng::Touch::create(1, eng::Vec2(x, 300));
        layer->onTouchesBegan({_finger.get()}, nullptr);
    }

    CatSpriteManager* cats = CatSpriteManager::getInstance();
    eng::RefPtr<eng::Touch> _finger;
};

TEST_F(WarriorState, ANewLayerStandsBothWarriorsIdle) {
    for (WarriorIndex w : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        EXPECT_EQ(cats->getCatState(layer, w), CAT_STATE_IDLE);
        EXPECT_EQ(layer->_catAnimation[w], ANIMATION_STAND);
        EXPECT_EQ(playing(w), "stand");
        EXPECT_TRUE(cat(w)->getCurrent(0)->getLoop());
    }
}

TEST_F(WarriorState, EveryAttackEntryPlaysTheAttackAndItsSound) {
    cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_ACT);
    // Moves the first attack off time 0. Without these steps the later check for time 0 would pass
    // even if the second entry had not restarted the animation.
    step(5);
    cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_ACT);
    EXPECT_EQ(timesHeard(kKnife), 2);
    EXPECT_EQ(playing(WARRIOR_WUSHI), "attack2");
    EXPECT_FALSE(cat(WARRIOR_WUSHI)->getCurrent(0)->getLoop());
    // The second entry starts the attack over.
    EXPECT_FLOAT_EQ(cat(WARRIOR_WUSHI)->getCurrent(0)->getTime(), 0.0f);
    EXPECT_EQ(layer->_catAnimation[WARRIOR_WUSHI], ANIMATION_ATTACK2);

    cats->changeCatState(layer, WARRIOR_NIUZAI, CAT_STATE_ACT);
    EXPECT_EQ(timesHeard(kShot), 1);
    EXPECT_EQ(timesHeard(kKnife), 2);
}

TEST_F(WarriorState, EveryAttackStartsItsEffectAtTheMouth) {
    cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_ACT);
    cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_ACT);
    cats->changeCatState(layer, WARRIOR_NIUZAI, CAT_STATE_ACT);
    // Effects are appended in attack order: 0 and 1 belong to WARRIOR_WUSHI, 2 to WARRIOR_NIUZAI.
    // The assert stops the test before a short array is indexed.
    ASSERT_EQ(layer->_timeOutEffects->count(), 3u);

    const eng::Vec2 blade = cats->GetMouthPoint(layer, WARRIOR_WUSHI);
    for (std::size_t i = 0; i < 2; ++i) {
        const eng::Node* flash = layer->_timeOutEffects->at<eng::Node>(i);
        EXPECT_EQ(flash->getParent(), layer);
        EXPECT_EQ(flash->getPosition(), blade);
    }
    // The muzzle fire starts up and inwards of the cowboy's mouth.
    const eng::Vec2 mouth = cats->GetMouthPoint(layer, WARRIOR_NIUZAI);
    const eng::Node* fire = layer->_timeOutEffects->at<eng::Node>(2);
    // The offset grows with the window scale on each axis. This warrior stands on the right, so
    // inwards means a smaller x: at scale 1 the fire sits 30 points left of the mouth and 30 above
    // it.
    EXPECT_FLOAT_EQ(fire->getPositionX(), mouth.x - 30 * layer->_winScale.x);
    EXPECT_FLOAT_EQ(fire->getPositionY(), mouth.y + 30 * layer->_winScale.y);
}

TEST_F(WarriorState, ABruisePlaysOnceThenGoesBackToStanding) {
    cats->changeWarriorAnimation(layer, WARRIOR_NIUZAI, ANIMATION_BRUISE1);
    EXPECT_EQ(playing(WARRIOR_NIUZAI), "bruise1");
    // _catAnimation already reads stand while the track still plays the bruise, so the field
    // cannot be used to tell what is on screen.
    EXPECT_EQ(layer->_catAnimation[WARRIOR_NIUZAI], ANIMATION_STAND);
    // The fixture's bruise lasts 0.4 s, less than its mix into stand.
    for (int frame = 0; frame < 22; ++frame) {
        step();
        ASSERT_EQ(playing(WARRIOR_NIUZAI), "bruise1") << "frame " << frame;
    }
    step(60);
    EXPECT_EQ(playing(WARRIOR_NIUZAI), "stand");
    EXPECT_TRUE(cat(WARRIOR_NIUZAI)->getCurrent(0)->getLoop());
}

TEST_F(WarriorState, ADeadWarriorLoopsItsDeathInTheDeadSkin) {
    cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_DIE);
    // Two seconds at 60 steps a second, to show that the death animation stays on and does not
    // fall back to standing as a bruise does.
    step(120);
    EXPECT_EQ(cats->getCatState(layer, WARRIOR_WUSHI), CAT_STATE_DIE);
    EXPECT_EQ(layer->_catAnimation[WARRIOR_WUSHI], ANIMATION_BRUISE2);
    EXPECT_EQ(playing(WARRIOR_WUSHI), "bruise2");
    EXPECT_EQ(cat(WARRIOR_WUSHI)->getSkeleton().getSkinName(), "1");
    // The skin belongs to one skeleton, so the other warrior must keep its own.
    EXPECT_NE(cat(WARRIOR_NIUZAI)->getSkeleton().getSkinName(), "1");
}

// The tutorial's failed bomb lesson brings its dead warriors back to idle.
TEST_F(WarriorState, LeavingTheDeadStateRestoresTheDefaultSkin) {
    for (CatSpriteState next : {CAT_STATE_IDLE, CAT_STATE_ACT}) {
        cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_DIE);
        // Proves that the dead skin was really on, since otherwise the check for the default skin
        // could pass without any change having been made.
        ASSERT_EQ(cat(WARRIOR_WUSHI)->getSkeleton().getSkinName(), "1");
        cats->changeCatState(layer, WARRIOR_WUSHI, next);
        EXPECT_EQ(cat(WARRIOR_WUSHI)->getSkeleton().getSkinName(), "default") << next;
    }
}

TEST_F(WarriorState, AHeldSideAttacksAgainWhenTheAttackHasEnded) {
    hold(100);
    ASSERT_EQ(timesHeard(kKnife), 1);
    layer->repeateSpeciallyEffect();
    // The count stays at 1 because a repeat has to wait for the running attack to end, even though
    // the side is held.
    EXPECT_EQ(timesHeard(kKnife), 1) << "the first attack is still playing";

    step(30);
    layer->repeateSpeciallyEffect();
    EXPECT_EQ(timesHeard(kKnife), 2);
    EXPECT_EQ(playing(WARRIOR_WUSHI), "attack2");
    // Counts the attack begun by the touch and the one repeated by the hold.
    EXPECT_EQ(layer->_attackInfo[WARRIOR_WUSHI]->_attackCount, 2u);
    EXPECT_EQ(timesHeard(kShot), 0) << "the free side does not attack";
}

TEST_F(WarriorState, ZenSendsAHeldWarriorWithoutEnergyIdle) {
    // The mode is switched after SetUp has started the layer, so only the code that reads _curMode
    // from here on sees zen.
    GameControl::_curMode = GAME_MODE_ZEN;
    layer->_excetingValue[WARRIOR_NIUZAI] = 100;
    hold(400);
    ASSERT_EQ(timesHeard(kShot), 1);
    step(30);
    // One point under the limit is enough to turn the repeat into a return to idle.
    layer->_excetingValue[WARRIOR_NIUZAI] = fLowExcetingValue - 1;
    layer->repeateSpeciallyEffect();
    EXPECT_EQ(cats->getCatState(layer, WARRIOR_NIUZAI), CAT_STATE_IDLE);
    EXPECT_EQ(playing(WARRIOR_NIUZAI), "stand");

    // Standing loops, so the held side does not attack again even with energy back.
    step(30);
    layer->_excetingValue[WARRIOR_NIUZAI] = fLowExcetingValue;
    layer->repeateSpeciallyEffect();
    EXPECT_EQ(playing(WARRIOR_NIUZAI), "stand");
    EXPECT_EQ(timesHeard(kShot), 1);
}

class ZenWarrior : public WarriorState {
protected:
    // Replaces the base SetUp without calling it, so the layer is started once and is in zen mode
    // from the beginning.
    void SetUp() override { startLayer(480, 800, GAME_MODE_ZEN); }
};

TEST_F(ZenWarrior, ATouchWithoutEnergyIsRefused) {
    layer->_excetingValue[WARRIOR_WUSHI] = fLowExcetingValue - 0.5f;
    hold(100);
    EXPECT_EQ(cats->getCatState(layer, WARRIOR_WUSHI), CAT_STATE_IDLE);
    EXPECT_EQ(timesHeard("sound/fruitevent/noenergy.mp3"), 1);
    EXPECT_EQ(timesHeard(kKnife), 0);
}

TEST_F(ZenWarrior, ATouchWithEnoughEnergyAttacks) {
    // Exactly the limit must pass, while half a point less is refused in the test above: the
    // comparison includes the limit.
    layer->_excetingValue[WARRIOR_NIUZAI] = fLowExcetingValue;
    hold(400);
    EXPECT_EQ(cats->getCatState(layer, WARRIOR_NIUZAI), CAT_STATE_ACT);
    EXPECT_EQ(timesHeard("sound/fruitevent/noenergy.mp3"), 0);
}

}  // namespace
