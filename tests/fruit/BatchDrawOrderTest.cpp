/*
 * Checks that a throw takes its random numbers in a fixed order. For each seed, replayBatch works
 * out the batch from raw draws, then the generator is rewound to the same seed and the real
 * addFruits runs on a layer. Kinds, angles, star count and the very next draw must agree. Both
 * sides share the process-wide lrand48 stream, so one extra or missing draw shifts everything
 * after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "eng/base/Containers.h"
#include "data/GameParams.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "eng/scene/Sprite.h"
#include "support/WarriorLayerFixture.h"

namespace {

uint32_t draw() { return static_cast<uint32_t>(lrand48()); }

// What one batch should hold, worked out from the raw draws in the order a throw takes them:
// the super-fruit draw, the kind, the size, whether the kind repeats, then per object its start
// delay, its angle step and, for a mixed fruit batch, the kind of the next object.
struct ExpectedBatch {
    // One entry per object. A batch holds at least one, so front() and back() are valid.
    std::vector<FunnySpriteType> kinds;
    std::vector<float> angles;
    bool super = false;
    // The kind is drawn anew between objects; the draws may still happen to give equal kinds.
    bool mixed = false;
};

// The numbers written out here are the values the test's ParamOverrides set, so the two must
// change together.
ExpectedBatch replayBatch(GameMode mode, uint32_t hp, int32_t level) {
    ExpectedBatch batch;
    FunnySpriteType type = FRUIT_NONE;
    if (mode == GAME_MODE_ZEN) {
        // Zen takes neither a super-fruit draw nor a bomb: 1 to 15 are plain fruits.
        type = static_cast<FunnySpriteType>(draw() % 15 + 1);
    } else {
        const uint32_t r = draw() % 1000 + 1;
        if (mode == GAME_MODE_ARCADE && r <= 300) {
            // Three bands of 100 in 1000, one for each of the three 0.1 probabilities.
            type = r <= 100 ? FRUIT_SUPER_DRAGON : r <= 200 ? FRUIT_SUPER_BANANA : FRUIT_SUPER_PEAR;
            batch.super = true;
        } else if (mode == GAME_MODE_CLASSIC && hp < 3 &&
                   r <= static_cast<uint32_t>(1000 * 0.05 * std::pow(4.0, 2 - hp))) {
            // At two lives the limit is 1000 * 0.05 * 4^0 = 50, at one life 200. The test `hp < 3`
            // comes first and keeps the unsigned `2 - hp` from wrapping.
            type = FRUIT_SUPER_POMEGRANATE;
            batch.super = true;
        }
        if (!batch.super) {
            const uint32_t kind = draw() % 21 + 1;
            // 16 to 21 are bombs, six values of 21.
            type = kind >= 16 ? FRUIT_BOMB : static_cast<FunnySpriteType>(kind);
        }
    }
    unsigned size = 1;
    if (!batch.super) {
        if (mode == GAME_MODE_CLASSIC) {
            // Only level 2 spends a draw on the size; the other levels fix it.
            size = level <= 1 ? 1 : level == 2 ? draw() % 2 + 1 : static_cast<unsigned>(level);
        } else {
            size = draw() % 3 + 1;
        }
    }
    bool same = true;
    // A single object has no kind to repeat, so no draw is taken.
    if (size > 1) {
        // A draw of 330 gives 0.33 and still repeats the kind; 331 mixes.
        same = !(static_cast<float>(draw() % 1000 + 1) / 1000 > 0.33f);
    }
    batch.mixed = !same && type != FRUIT_BOMB;
    for (unsigned i = 0; i < size; ++i) {
        batch.kinds.push_back(type);
        // The start delay is not compared, but its draw must be taken to keep the stream in step.
        draw();
        batch.angles.push_back(static_cast<float>((draw() % 13 + 1) * 5));
        if (type != FRUIT_BOMB && !same) {
            // Also drawn after the last object, where the result goes unused but the stream still
            // moves on. The range 1 to 15 keeps bombs out of a fruit batch.
            type = static_cast<FunnySpriteType>(draw() % 15 + 1);
        }
    }
    return batch;
}

class BatchDrawOrderTest : public WarriorLayerTest {
protected:
    // Takes the pictures off the layer before emptying the lists that lead to them; otherwise one
    // seed's throws would remain for the next.
    void clearThrows() {
        for (eng::Array* list : {layer->_fruitArray, layer->_bombArray}) {
            for (const auto& item : list->items()) {
                static_cast<FunnySprite*>(item.get())->getFruit()->removeFromParentAndCleanup(true);
            }
            list->removeAllObjects();
        }
        layer->_starArray->removeAllObjects();
    }
};

}  // namespace

TEST_F(BatchDrawOrderTest, ABatchTakesItsDrawsInThrowOrder) {
    struct Case {
        const char* name;
        GameMode mode;
        uint32_t hp;
        int32_t level;
    };
    const Case cases[] = {
        {"arcade", GAME_MODE_ARCADE, 3, 0},
        {"classic at two lives, level 2", GAME_MODE_CLASSIC, 2, 2},
        {"classic at one life, level 3", GAME_MODE_CLASSIC, 1, 3},
        {"zen", GAME_MODE_ZEN, 3, 0},
    };
    ParamOverride<float> jet(fJetFruitProbability, 0.1f);
    ParamOverride<float> frozen(fFrozenFruitProbability, 0.1f);
    ParamOverride<float> doubled(fDoubleFruitProbability, 0.1f);
    ParamOverride<float> lifeBase(fRejuvenationFruitbase, 0.05f);
    ParamOverride<float> lifeInc(fRejuvenationFruitIncBase, 4.0f);
    ParamOverride<float> sameKind(fTypeSameProbability, 0.33f);
    ParamOverride<float> interval(fSendIntervalOnce, 1.5f);
    ParamOverride<uint32_t> denominator(uDenominatorFruitType, 21);
    ParamOverride<uint32_t> fruitLow(uMinFruitNumOnce, 1);
    ParamOverride<uint32_t> fruitHigh(uMaxFruitNumOnce, 3);
    ParamOverride<uint32_t> bombLow(uMinBombNumOnce, 1);
    ParamOverride<uint32_t> bombHigh(uMaxBombNumOnce, 3);
    ParamOverride<uint32_t> angleUnit(uAngleUnit, 5);
    ParamOverride<uint32_t> maxAngle(uMaxAngle, 65);
    ParamOverride<uint32_t> maxDelay(uMaxDelayTime, 5);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLayer(480, 800, c.mode);
        layer->resetdifficulty();
        // Set after resetdifficulty, so the throw meets the values of this case.
        layer->_hp = c.hp;
        layer->_lowDifficultyLevel = c.level;
        layer->_modeTimeLeft = 60;
        bool sawSuper = false;
        bool sawBombs = false;
        bool sawMixed = false;
        for (long seed = 0; seed < 300; ++seed) {
            SCOPED_TRACE(seed);
            srand48(seed);
            const ExpectedBatch expected = replayBatch(c.mode, c.hp, c.level);
            // The draw right after the batch. If the real throw is followed by the same value, it
            // used up as many draws as the replay.
            const uint32_t following = draw();

            // No previous arrival to wait for, so no throw is re-aimed.
            layer->setLastRunTime(0, WARRIOR_WUSHI);
            srand48(seed);
            FunnySpriteManger::getInstance()->addFruits(WARRIOR_WUSHI, layer, 3);
            EXPECT_EQ(draw(), following) << "the batch took another number of draws";

            // Bombs do not mix with fruits within a batch, so the first kind tells which list
            // holds all of it.
            const bool bombs = expected.kinds.front() == FRUIT_BOMB;
            const eng::Array* list = bombs ? layer->_bombArray : layer->_fruitArray;
            ASSERT_EQ(list->count(), expected.kinds.size());
            for (std::size_t i = 0; i < expected.kinds.size(); ++i) {
                const FunnySprite* object = list->at<FunnySprite>(i);
                EXPECT_EQ(object->getType(), expected.kinds[i]) << "object " << i;
                EXPECT_EQ(object->getSendAngle(), expected.angles[i]) << "object " << i;
            }
            EXPECT_EQ(layer->_starArray->count(), expected.super ? 1u : 0u);
            EXPECT_EQ(layer->getLastFruitType(WARRIOR_WUSHI), expected.kinds.back());
            sawSuper |= expected.super;
            sawBombs |= bombs;
            sawMixed |= expected.mixed;
            clearThrows();
        }
        // Without these flags the test could pass although the seeds never reached a super fruit,
        // a bomb or a mixed batch. Zen must show neither of the first two.
        EXPECT_EQ(sawSuper, c.mode != GAME_MODE_ZEN);
        EXPECT_EQ(sawBombs, c.mode != GAME_MODE_ZEN);
        EXPECT_TRUE(sawMixed);
    }
}
