/*
 * Checks the random choices made for a throw: what a batch holds, how large it is, and when a
 * super fruit or a bomb comes up. FruitDrawState carries mode, lives, level, clock and fruit in
 * the air, so the draw functions run here without a game layer. They share the process-wide
 * lrand48() sequence, so each check seeds it first, and an added or reordered draw in the tested
 * code changes results. Some tests predict the exact draw, while others collect what turns up over
 * many seeds and compare it with what is allowed. Fixed seeds make every run repeat.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "data/GameParams.h"
#include "fruit/FruitBatch.h"
#include "fruit/FunnySpriteManger.h"
#include "support/WarriorLayerFixture.h"

namespace {

// Large enough for rare outcomes to turn up: a chance of 50 in 1000 comes to about 150 hits over
// these seeds.
constexpr long kSeeds = 3000;

// The next raw draw of the generator after seeding, without disturbing what the code under test sees.
uint32_t peekDraw(long seed) {
    srand48(seed);
    const auto draw = static_cast<uint32_t>(lrand48());
    // Seeding again rewinds the sequence, so the tested call receives the very value returned
    // here.
    srand48(seed);
    return draw;
}

struct BatchCase {
    const char* name;
    FruitDrawState state;
};

FruitDrawState stateOf(GameMode mode, uint32_t hp, int32_t level, bool jet = false) {
    FruitDrawState state;
    state.mode = mode;
    state.hp = hp;
    state.lowDifficultyLevel = level;
    state.jetOn = jet;
    // A full minute keeps the arcade clock from ruling out super fruit; tests about the clock
    // overwrite it.
    state.modeTimeLeft = 60;
    return state;
}

// Draws a whole batch the way a throw does, with the flight's own draws in between objects.
std::vector<FunnySpriteType> drawBatch(const FruitDrawState& state, bool& super) {
    FruitBatch batch(state);
    super = batch.isSuper();
    std::vector<FunnySpriteType> kinds;
    for (unsigned i = 0; i < batch.size(); ++i) {
        kinds.push_back(batch.type());
        // The results are thrown away. They only shift the sequence, so the rules for a batch must
        // hold even when its type draws are not consecutive.
        lrand48();
        lrand48();
        // This also runs after the last object, so next() has to cope with being called at the end
        // of the batch.
        batch.next();
    }
    return kinds;
}

}  // namespace

TEST(FruitBatch, CompositionRulesHoldForEveryMode) {
    // Raised from the default 0.05, so that at two lives the extra-life fruit shows up in plenty
    // of seeds.
    ParamOverride<float> rejuvenation(fRejuvenationFruitbase, 0.3f);
    ParamOverride<float> jet(fJetFruitProbability, 0.2f);
    const std::vector<BatchCase> cases = {
        {"classic level 0, two lives", stateOf(GAME_MODE_CLASSIC, 2, 0)},
        {"classic level 3", stateOf(GAME_MODE_CLASSIC, 2, 3)},
        {"arcade", stateOf(GAME_MODE_ARCADE, 3, 0)},
        {"arcade during the jet event", stateOf(GAME_MODE_ARCADE, 3, 0, true)},
        {"zen", stateOf(GAME_MODE_ZEN, 3, 0)},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool sawBombBatch = false;
        bool sawSuper = false;
        for (long seed = 0; seed < kSeeds; ++seed) {
            srand48(seed);
            bool super = false;
            const std::vector<FunnySpriteType> kinds = drawBatch(c.state, super);
            ASSERT_FALSE(kinds.empty());
            // A super fruit is thrown alone: the batch has one object and that object is the super
            // kind.
            if (super) {
                sawSuper = true;
                EXPECT_EQ(kinds.size(), 1u) << "seed " << seed;
                EXPECT_TRUE(FunnySpriteManger::isSuperFruit(kinds[0]));
            }
            // The first object decides for the whole batch: either everything is a bomb or nothing
            // is. The loop from index 1 below checks the other half of this rule.
            if (kinds[0] == FRUIT_BOMB) {
                sawBombBatch = true;
                for (FunnySpriteType kind : kinds) {
                    EXPECT_EQ(kind, FRUIT_BOMB) << "seed " << seed;
                }
            }
            // Starting at 1 leaves out the front object, the one place where a super fruit may
            // stand.
            for (std::size_t i = 1; i < kinds.size(); ++i) {
                EXPECT_FALSE(FunnySpriteManger::isSuperFruit(kinds[i])) << "seed " << seed;
                if (kinds[0] != FRUIT_BOMB) {
                    EXPECT_NE(kinds[i], FRUIT_BOMB) << "seed " << seed;
                }
            }
            // Zen never throws bombs, and the jet event suspends them in arcade, so both count as
            // fruit-only.
            const bool fruitOnly = c.state.mode == GAME_MODE_ZEN || c.state.jetOn;
            if (fruitOnly) {
                EXPECT_NE(kinds[0], FRUIT_BOMB) << "seed " << seed;
            }
            if (c.state.mode == GAME_MODE_ZEN) {
                EXPECT_FALSE(super);
            }
        }
        const bool fruitOnly = c.state.mode == GAME_MODE_ZEN || c.state.jetOn;
        // The equality checks both directions: bombs must turn up in some seed where they are
        // allowed, and in none where they are not.
        EXPECT_EQ(sawBombBatch, !fruitOnly);
        // Classic at three lives has no extra life to give, so no super fruit could be demanded
        // there. The classic cases above use two lives, which leaves zen as the one case skipped.
        if (c.state.mode != GAME_MODE_ZEN && !(c.state.mode == GAME_MODE_CLASSIC && c.state.hp == 3)) {
            EXPECT_TRUE(sawSuper);
        }
    }
}

TEST(FruitDraws, ClassicExtraLifeFruitFollowsTheLives) {
    struct Case {
        uint32_t hp;
        uint32_t limit;  // draws 1..limit of 1000 give the extra-life fruit
    };
    // Defaults: 0.05 at two lives, 0.05 * 4 at one life; never at full lives.
    for (const Case& c : {Case{3, 0}, Case{2, 50}, Case{1, 200}}) {
        SCOPED_TRACE(c.hp);
        FruitDrawState state = stateOf(GAME_MODE_CLASSIC, c.hp, 0);
        int hits = 0;
        for (long seed = 0; seed < kSeeds; ++seed) {
            // Repeats the calculation of the tested code: r runs from 1 to 1000. At two lives a
            // remainder of 49 gives r = 50, a hit, and a remainder of 50 gives r = 51, a miss.
            const uint32_t r = peekDraw(seed) % 1000 + 1;
            // Starting from a known kind shows that a miss leaves the caller's type untouched.
            FunnySpriteType type = FRUIT_APPLE;
            const bool super = FunnySpriteManger::isGenerateSuperType(type, state);
            EXPECT_EQ(super, r <= c.limit) << "draw " << r;
            EXPECT_EQ(type, super ? FRUIT_SUPER_POMEGRANATE : FRUIT_APPLE);
            hits += super;
        }
        EXPECT_EQ(hits > 0, c.limit > 0);
    }
}

TEST(FruitDraws, BombOddsFollowTheDenominator) {
    struct Case {
        uint32_t denominator;
        bool bombsPossible;
    };
    // r runs from 1 to the denominator and 16 or more means a bomb. So 16 gives one chance in 16,
    // 15 gives none, and 21 gives six in 21 (r = 16 to 21).
    for (const Case& c : {Case{16, true}, Case{15, false}, Case{21, true}}) {
        SCOPED_TRACE(c.denominator);
        ParamOverride<uint32_t> denominator(uDenominatorFruitType, c.denominator);
        int bombs = 0;
        for (long seed = 0; seed < kSeeds; ++seed) {
            const uint32_t r = peekDraw(seed) % c.denominator + 1;
            const FunnySpriteType type = FunnySpriteManger::GenerateNormalFruitType();
            if (r >= 16) {
                EXPECT_EQ(type, FRUIT_BOMB);
                ++bombs;
            } else {
                // Below 16 the draw is itself the enum value, so renumbering the fruit kinds
                // changes what is thrown.
                EXPECT_EQ(type, static_cast<FunnySpriteType>(r));
            }
        }
        EXPECT_EQ(bombs > 0, c.bombsPossible);
    }
}

TEST(FruitDraws, ArcadeSuperFruitRespectsTheClockAndTheAir) {
    // Pinned so that the expected sets below do not rest on the default interval.
    ParamOverride<float> interval(fSendIntervalOnce, 1.5f);
    struct Case {
        const char* name;
        int32_t secondsLeft;
        std::vector<FunnySpriteType> inAir;
        std::set<FunnySpriteType> allowed;
    };
    const std::vector<Case> cases = {
        {"plenty of time", 60, {}, {FRUIT_SUPER_DRAGON, FRUIT_SUPER_BANANA, FRUIT_SUPER_PEAR}},
        {"5 s left: only frozen", 5, {}, {FRUIT_SUPER_BANANA}},
        {"2 s left: none", 2, {}, {}},
        {"dragon and pear already flying", 60, {FRUIT_SUPER_DRAGON, FRUIT_SUPER_PEAR}, {FRUIT_SUPER_BANANA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FruitDrawState state = stateOf(GAME_MODE_ARCADE, 3, 0);
        state.modeTimeLeft = c.secondsLeft;
        state.superFruitInAir = c.inAir;
        std::set<FunnySpriteType> seen;
        for (long seed = 0; seed < kSeeds; ++seed) {
            srand48(seed);
            FunnySpriteType type = FRUIT_APPLE;
            // The type counts only when the call returns true; otherwise it still holds the apple
            // set above.
            if (FunnySpriteManger::isGenerateArcadeSuperType(type, state)) seen.insert(type);
        }
        // Set equality demands that each allowed kind turns up at least once and that no other
        // kind does. How often each comes up is not checked.
        EXPECT_EQ(seen, c.allowed);
    }
}

TEST(FruitDraws, BatchSizes) {
    struct Case {
        const char* name;
        GameMode mode;
        int32_t level;
        uint32_t minFruit, maxFruit;
        std::set<unsigned> expected;
    };
    // Classic sizes follow the level and ignore the configured range: level 5 throws 5 although
    // the maximum is 3. Zen draws from the range with both ends included, so 2..4 gives 2, 3 or 4.
    // For the inverted range 3..1, a plain unsigned max - min + 1 would wrap to 4294967295 instead
    // of signalling an empty range.
    const std::vector<Case> cases = {
        {"classic level 0", GAME_MODE_CLASSIC, 0, 1, 3, {1}},
        {"classic level 2", GAME_MODE_CLASSIC, 2, 1, 3, {1, 2}},
        {"classic level 5", GAME_MODE_CLASSIC, 5, 1, 3, {5}},
        {"zen 2..4", GAME_MODE_ZEN, 0, 2, 4, {2, 3, 4}},
        {"zen inverted range throws the minimum", GAME_MODE_ZEN, 0, 3, 1, {3}},
        {"zen empty range", GAME_MODE_ZEN, 0, 0, 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParamOverride<uint32_t> low(uMinFruitNumOnce, c.minFruit);
        ParamOverride<uint32_t> high(uMaxFruitNumOnce, c.maxFruit);
        const FruitDrawState state = stateOf(c.mode, 3, c.level);
        std::set<unsigned> seen;
        for (long seed = 0; seed < 200; ++seed) {
            srand48(seed);
            // Passing an ordinary fruit as the first object selects the fruit count rather than
            // the bomb count.
            seen.insert(FunnySpriteManger::generateBatchFruitsNum(state, FRUIT_APPLE));
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(FruitDraws, ZeroDenominatorsDoNotFault) {
    ParamOverride<uint32_t> denominator(uDenominatorFruitType, 0);
    ParamOverride<uint32_t> bombLow(uMinBombNumOnce, 0);
    // The width of 0..UINT32_MAX is 2^32, which wraps to 0 in 32 bits. It therefore becomes a zero
    // divisor just like the explicit 0 above, and taking a remainder by zero is undefined in C++.
    ParamOverride<uint32_t> bombHigh(uMaxBombNumOnce, UINT32_MAX);
    // Whatever the generator gives, an empty draw range yields its first value.
    for (long seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        srand48(seed);
        EXPECT_EQ(FunnySpriteManger::GenerateNormalFruitType(), FRUIT_PINEAPPLE);
        // The first value of the bomb range is its lower bound, hence a count of 0.
        EXPECT_EQ(FunnySpriteManger::generateBatchFruitsNum(stateOf(GAME_MODE_ARCADE, 3, 0), FRUIT_BOMB), 0u);
    }
}
