/*
 * Checks the effects, floating texts and event scenery that SpeciallyEffect puts on a running
 * layer. Each test starts a classic game through the fixture, calls the effect methods directly,
 * then steps frames and looks for the results among the layer's children. Effects are followed
 * through two lists, the layer's own list of effects to remove and the singleton's list of
 * finished ones. The singleton outlives a single call, so the fixture empties its finished list
 * when a mode starts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/GameParams.h"
#include "fruit/FunnySpriteManger.h"
#include "support/EventsFixture.h"
#include "eng/skeleton/SkeletonAnimation.h"

namespace {

class SpeciallyEffectTest : public ModeLayerTest {
protected:
    void SetUp() override { startMode(GAME_MODE_CLASSIC); }

    eng::SkeletonAnimation* play(EffctIndex index) {
        // The null check here does not stop the test, and the pointer is returned either way, so a
        // caller that dereferences it needs a check of its own.
        eng::SkeletonAnimation* effect =
            SpeciallyEffect::getInstance()->playEffectByIndex(layer, index, eng::Vec2(200, 300));
        EXPECT_NE(effect, nullptr);
        return effect;
    }

    // Runs frames until `count` effects have finished, at most `limit` frames.
    void runUntilFinished(std::size_t count, int limit = 600) {
        // This is the live list, not a snapshot: its count grows while the loop steps, which is
        // what ends the loop early.
        eng::Array* finished = SpeciallyEffect::getInstance()->runEndAnimations();
        for (int i = 0; i < limit && finished->count() < count; ++i) step();
        // A failed assertion leaves only this helper, and the calling test carries on with its
        // next line.
        ASSERT_EQ(finished->count(), count);
    }
};

}  // namespace

TEST_F(SpeciallyEffectTest, EffectsFinishingTogetherAreAllSweptAndForeignOnesWait) {
    // The references keep the three effects alive after the sweep takes them off the layer, so
    // their parents can still be read.
    eng::RefPtr<eng::SkeletonAnimation> first(play(EFFECT_EXPLOSION_1));
    eng::RefPtr<eng::SkeletonAnimation> second(play(EFFECT_EXPLOSION_1));
    eng::RefPtr<eng::SkeletonAnimation> foreign(play(EFFECT_EXPLOSION_1));
    // Listed in the opposite order to the one they finish in; the third belongs to no list.
    layer->_timeOutEffects->addObject(second.get());
    // Adding second before first means a sweep that relied on both lists having the same order
    // would miss one of them.
    layer->_timeOutEffects->addObject(first.get());
    runUntilFinished(3);
    EXPECT_EQ(first->getParent(), layer) << "a finished effect stays on screen until the sweep";

    // The sweep must take both listed effects in one call, and must leave the third in the
    // finished list because this layer never listed it.
    SpeciallyEffect::getInstance()->removeTimeOutEffect(layer);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(layer->_timeOutEffects->count(), 0u);
    eng::Array* finished = SpeciallyEffect::getInstance()->runEndAnimations();
    ASSERT_EQ(finished->count(), 1u);
    EXPECT_EQ(finished->objectAtIndex(0), foreign.get());

    // The same array pointer is used again below, so clearing has to empty the list in place.
    SpeciallyEffect::getInstance()->clearRunEndAnimations();
    EXPECT_EQ(finished->count(), 0u);
}

TEST_F(SpeciallyEffectTest, EffectLooksFollowTheWarriorAndTheMode) {
    struct Case {
        GameMode mode;
        EffctIndex index;
        float scale;
        float rotation;
    };
    // Expected sizes are multiples of the layer's horizontal scale. The gun fire in arcade mode,
    // for example, is s * 1.2 * 1.3, or 1.56 times s.
    const float s = layer->getWinScale()->x;
    const Case cases[] = {
        {GAME_MODE_CLASSIC, EFFECT_KNIFE_FLASH, s, 0},
        {GAME_MODE_ARCADE, EFFECT_KNIFE_FLASH, s * 1.2f, 0},
        {GAME_MODE_CLASSIC, EFFECT_GUN_FIRE, s * 1.2f, -15},
        {GAME_MODE_ARCADE, EFFECT_GUN_FIRE, s * 1.2f * 1.3f, -15},
        {GAME_MODE_ARCADE, EFFECT_EXPLOSION_1, s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " effect " << c.index);
        // Only the current mode is switched, while the layer stays the one made for classic mode,
        // so the effect must read the mode at the time it is played.
        GameControl::_curMode = c.mode;
        eng::SkeletonAnimation* effect = play(c.index);
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(effect->getRotation(), c.rotation);
        // Only the explosion is expected to play at half speed.
        EXPECT_FLOAT_EQ(effect->getTimeScale(), c.index == EFFECT_EXPLOSION_1 ? 0.5f : 1.0f);
    }
}

TEST_F(SpeciallyEffectTest, ComboTextIsCappedAtSixAndWarmsWithTheCount) {
    struct Case {
        unsigned cut;
        const char* text;
        uint8_t green;
    };
    // Green drops by 40 for each cut above three: five cuts give 255 - 2 * 40 = 175. Nine cuts are
    // treated as six, in the text as well as in the colour, so both give 135.
    const Case cases[] = {{3, "3 FruitCut Combo!", 255}, {4, "4 FruitCut Combo!", 215},
                          {5, "5 FruitCut Combo!", 175}, {6, "6 FruitCut Combo!", 135},
                          {9, "6 FruitCut Combo!", 135}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        // Labels from earlier cases may still be on the layer, and the last two cases print the
        // same text. The new label is therefore found as the one missing from this earlier list,
        // not by its string.
        const std::vector<eng::Label*> before = floatingTexts();
        SpeciallyEffect::getInstance()->scoringEffect(layer, c.cut, WARRIOR_NIUZAI);
        eng::Label* label = nullptr;
        for (eng::Label* text : floatingTexts()) {
            if (std::find(before.begin(), before.end(), text) == before.end()) label = text;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getColor().r, 255);
        EXPECT_EQ(label->getColor().g, c.green);
        EXPECT_EQ(label->getColor().b, 0);
        // Over the cowboy's column, moved in as far as it takes to be seen whole.
        const eng::Rect box = label->getBoundingBox();
        // The centre may lie anywhere from just right of the middle up to three quarters of the
        // width, since a wide text has to shift left to keep its right edge on screen.
        EXPECT_GT(box.getMidX(), layer->_visibleOrigin.x + layer->_visibleSize.width / 2);
        EXPECT_LE(box.getMidX(), layer->_visibleOrigin.x + layer->_visibleSize.width * 3 / 4);
        EXPECT_LE(box.getMaxX(), layer->_visibleOrigin.x + layer->_visibleSize.width);
    }
}

TEST_F(SpeciallyEffectTest, FloatingTextsRiseAndLeave) {
    SpeciallyEffect* effects = SpeciallyEffect::getInstance();
    effects->loseScoringEffect(layer, FRUIT_BOMB, WARRIOR_WUSHI);
    effects->loseScoringEffect(layer, FRUIT_APPLE, WARRIOR_NIUZAI);
    effects->addHPEffect(layer);
    // The cowboy's next text takes the place of his penalty instead of printing over it.
    effects->energyEffect(layer, WARRIOR_NIUZAI);
    EXPECT_EQ(floatingText("- " + std::to_string(uScoreFruitDescUnit)), nullptr);
    struct Case {
        const char* text;
        eng::Color3B color;
        bool leftHalf, rightHalf;
    };
    // Kept in a named string because the case table stores only the pointer from c_str(), which
    // must stay valid until the last loop.
    const std::string bomb = "- " + std::to_string(uScoreBombDescUnit);
    const Case cases[] = {{bomb.c_str(), {255, 96, 96}, true, false},
                          {"+ 1 health!", {120, 255, 120}, false, false},
                          {"Not Enough Energy", {150, 220, 255}, false, true}};
    const float middle = layer->_visibleOrigin.x + layer->_visibleSize.width / 2;
    // Starting heights are stored in case order, so that the check after the rise can match them
    // by index.
    std::vector<float> startY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Label* label = floatingText(c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor().r, c.color.r);
        EXPECT_EQ(label->getColor().g, c.color.g);
        EXPECT_EQ(label->getColor().b, c.color.b);
        // Drawn over the fruit and bombs (z-order 3), whole on screen, a cat's over its own half.
        EXPECT_GT(label->getLocalZOrder(), FunnySpriteManger::kPieceZOrder);
        const eng::Rect box = label->getBoundingBox();
        EXPECT_GE(box.getMinX(), layer->_visibleOrigin.x);
        EXPECT_LE(box.getMaxX(), layer->_visibleOrigin.x + layer->_visibleSize.width);
        if (c.leftHalf) {
            EXPECT_LE(box.getMaxX(), middle);
        }
        if (c.rightHalf) {
            EXPECT_GE(box.getMinX(), middle);
        }
        startY.push_back(label->getPositionY());
    }
    // At 60 frames a second this is 0.6 s, long enough for each text to finish rising and short
    // enough that it has not yet been removed.
    step(36);  // past the longest rise of 0.5 s
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        eng::Label* label = floatingText(cases[i].text);
        ASSERT_NE(label, nullptr);
        // Each text must end exactly 50 points above its start, whichever effect made it.
        EXPECT_NEAR(label->getPositionY(), startY[i] + 50, 0.01f);
    }
    step(60 * 2);
    for (const Case& c : cases) {
        EXPECT_EQ(floatingText(c.text), nullptr) << c.text;
    }
}

TEST_F(SpeciallyEffectTest, EventSceneryComesAndGoesByTag) {
    SpeciallyEffect* effects = SpeciallyEffect::getInstance();
    effects->jetFruitsSpecially(layer);
    effects->createFrozenBM(layer);
    effects->createDoubleBM(layer);
    // These five pieces must exist as soon as the calls return. Tag 305 is left out because the
    // light appears only once the ball has arrived.
    for (int tag : {302, 303, 304, 301, 306}) {
        EXPECT_NE(layer->getChildByTag(tag), nullptr) << tag;
    }
    step(40);  // the disco ball has arrived and lit its light
    ASSERT_NE(layer->getChildByTag(305), nullptr);
    EXPECT_EQ(layer->getChildByTag(305)->getPosition(), layer->getChildByTag(304)->getPosition());

    effects->removeJetFruitSpec(layer);
    effects->removeFrozenBM(layer);
    effects->removeDoubleBM(layer);
    // These pieces must go in the same call, with no frame stepped in between.
    for (int tag : {302, 303, 305, 306}) {
        EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
    }
    // The ball flies off and the overlay fades before they go.
    EXPECT_NE(layer->getChildByTag(304), nullptr);
    EXPECT_NE(layer->getChildByTag(301), nullptr);
    // A little over a second of frames lets the two leaving animations finish and remove their
    // nodes.
    step(70);
    EXPECT_EQ(layer->getChildByTag(304), nullptr);
    EXPECT_EQ(layer->getChildByTag(301), nullptr);
    // Removing again with nothing there is harmless.
    effects->removeJetFruitSpec(layer);
    effects->removeFrozenBM(layer);
}
