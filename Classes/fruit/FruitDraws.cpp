// FunnySpriteManger: the random draws of fruit kinds, super fruit and batch sizes.

#include <cmath>

#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "fruit/FruitRandom.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"

namespace {

// A batch larger than this is a configuration mistake; throwing it would stall the frame.
constexpr uint32_t kMaxBatchSize = 32;

// A broken range is reported once, not at every throw.
void warnOnce(bool& warned, uint32_t low, uint32_t high, const char* what) {
    if (!warned) {
        eng::logWarning("batch size range %u..%u %s", low, high, what);
        warned = true;
    }
}

// Draws from low to high, both included, and caps the result at kMaxBatchSize. Each path uses up
// exactly one random draw. The result is 0 when low is 0 and the draw gives 0, and addFruits then
// throws nothing.
uint32_t drawBetween(uint32_t low, uint32_t high) {
    // The flags are shared by the fruit and bomb ranges, so each of the two messages is logged at
    // most once per run.
    static bool inverted = false;
    static bool tooLarge = false;
    if (high < low) {
        warnOnce(inverted, low, high, "is inverted, throwing the minimum");
        // The value is thrown away; the draw keeps the random sequence in step with a normal call.
        drawBelow(1);
        return low > kMaxBatchSize ? kMaxBatchSize : low;
    }
    // For 2 to 5 this is a draw of 0 to 3, plus 2. The full 32-bit range wraps the modulus to 0,
    // which drawBelow answers with 0.
    const uint32_t count = drawBelow(high - low + 1) + low;
    // Capped, not drawn again, so one draw is enough. With a range of 30 to 40, the results 33 to
    // 40 all turn into 32.
    if (count > kMaxBatchSize) {
        warnOnce(tooLarge, low, high, "reaches past the largest batch, throwing fewer");
        return kMaxBatchSize;
    }
    return count;
}

}  // namespace

// Takes a snapshot of what the draws depend on, so that they can run without a game layer. The
// mode is static and is set even for a null control; the other fields then keep their defaults.
FruitDrawState FruitDrawState::of(const GameControl* control) {
    FruitDrawState state;
    state.mode = GameControl::_curMode;
    if (!control) {
        return state;
    }
    state.hp = control->getHP();
    state.lowDifficultyLevel = control->getLowDifficultyLevel();
    state.jetOn = control->isInSpuerEvent(SUPER_EVENT_JET);
    state.frozenOn = control->isInSpuerEvent(SUPER_EVENT_FROZEN);
    state.doubleOn = control->isInSpuerEvent(SUPER_EVENT_DOUBLE);
    state.modeTimeLeft = control->_modeTimeLeft;
    if (control->_starArray) {
        for (const auto& item : control->_starArray->items()) {
            state.superFruitInAir.push_back(static_cast<const FunnySprite*>(item.get())->getType());
        }
    }
    return state;
}

FunnySpriteType FunnySpriteManger::GenerateOnlyFruitType() {
    // Gives 1 to 15, so the plain fruit must keep those numbers in the enum.
    return static_cast<FunnySpriteType>(drawBelow(15) + 1);
}

FunnySpriteType FunnySpriteManger::GenerateNormalFruitType() {
    const uint32_t r = drawBelow(uDenominatorFruitType) + 1;
    // Draws at or above FRUIT_BOMB all become bombs, so a larger denominator means more of them.
    // If FRUIT_BOMB were 16 and the denominator 20, 5 draws in 20 would be bombs. A denominator
    // below FRUIT_BOMB gives none.
    return r >= FRUIT_BOMB ? FRUIT_BOMB : static_cast<FunnySpriteType>(r);
}

bool FunnySpriteManger::isSameType() {
    // Runs from 0.001 to 1, so a probability of 0 never matches and 1 always does.
    const float q = static_cast<float>(drawBelow(1000) + 1) / 1000;
    return !(q > fTypeSameProbability);
}

bool FunnySpriteManger::isGenerateSuperType(FunnySpriteType& type, const FruitDrawState& state) {
    // Drawn before hp is looked at, so the call costs one draw whether or not the fruit is
    // possible.
    const uint32_t r = drawBelow(1000) + 1;
    double chance = 0;
    if (state.hp < 3) {
        // The chance grows as lives run out: the base at 2, times the factor at 1, times its
        // square at 0. A base of 0.1 and a factor of 2 give 0.1, 0.2 and 0.4. From 3 lives up it
        // stays 0, which r, starting at 1, cannot meet.
        const unsigned exponent = 2u - state.hp;
        chance = fRejuvenationFruitbase * std::pow(static_cast<double>(fRejuvenationFruitIncBase), exponent);
    }
    if (r <= static_cast<int64_t>(1000 * chance)) {
        type = FRUIT_SUPER_POMEGRANATE;
        return true;
    }
    return false;
}

// One draw is compared with three bands laid end to end. With jet 50, frozen 30 and doubled 20, 1
// to 50 is the dragon, 51 to 80 the banana, 81 to 100 the pear, and the rest no super fruit. A
// band set to 0 lowers the total chance and leaves the other widths as they are.
bool FunnySpriteManger::isGenerateArcadeSuperType(FunnySpriteType& type, const FruitDrawState& state) {
    const int64_t r = drawBelow(1000) + 1;
    int64_t jet = static_cast<int64_t>(1000 * fJetFruitProbability);
    int64_t frozen = static_cast<int64_t>(1000 * fFrozenFruitProbability);
    int64_t doubled = static_cast<int64_t>(1000 * fDoubleFruitProbability);
    const int64_t limit = static_cast<int64_t>(4 * fSendIntervalOnce);

    // A kind already in the air is not thrown again.
    for (FunnySpriteType inAir : state.superFruitInAir) {
        if (inAir == FRUIT_SUPER_DRAGON) {
            jet = 0;
        } else if (inAir == FRUIT_SUPER_PEAR) {
            doubled = 0;
        } else if (inAir == FRUIT_SUPER_BANANA) {
            frozen = 0;
        }
    }
    // Cut to whole seconds before the comparisons: 6.9 seconds left counts as 6, which still
    // passes a limit of 6.
    const auto secondsLeft = static_cast<uint32_t>(state.modeTimeLeft);
    if (state.jetOn || secondsLeft < limit) {
        jet = 0;
    }
    if (state.frozenOn || static_cast<float>(secondsLeft) < fSendIntervalOnce + 1) {
        frozen = 0;
    }
    if (state.doubleOn || secondsLeft < limit) {
        doubled = 0;
    }

    if (r > jet + frozen + doubled) {
        return false;
    }
    if (r <= jet) {
        type = FRUIT_SUPER_DRAGON;
    } else if (r <= jet + frozen) {
        type = FRUIT_SUPER_BANANA;
    } else {
        type = FRUIT_SUPER_PEAR;
    }
    return true;
}

// Returns true for super fruit. In arcade and classic the super draw comes first and a plain draw
// follows only if it fails, so the number of random draws depends on the outcome.
bool FunnySpriteManger::GenerateFruitType(FunnySpriteType& type, const FruitDrawState& state) {
    bool super = false;
    switch (state.mode) {
        case GAME_MODE_ARCADE:
            super = isGenerateArcadeSuperType(type, state);
            break;
        case GAME_MODE_CLASSIC:
            super = isGenerateSuperType(type, state);
            break;
        case GAME_MODE_ZEN:
            // Zen throws neither bombs nor super fruit.
            type = GenerateOnlyFruitType();
            return false;
    }
    if (!super) {
        // No bombs during the fountain.
        type = state.jetOn ? GenerateOnlyFruitType() : GenerateNormalFruitType();
    }
    return super;
}

bool FunnySpriteManger::GenerateFruitType(FunnySpriteType& type, GameControl* control) {
    return GenerateFruitType(type, FruitDrawState::of(control));
}

// Classic follows the difficulty level: 1 up to level 1, 1 or 2 at level 2, then the level itself
// up to kMaxBatchSize. Arcade has a separate range for bombs, while zen uses the fruit range for
// whatever type is passed.
unsigned FunnySpriteManger::generateBatchFruitsNum(const FruitDrawState& state, FunnySpriteType type) {
    switch (state.mode) {
        case GAME_MODE_CLASSIC: {
            const int32_t level = state.lowDifficultyLevel;
            if (level <= 1) {
                return 1;
            }
            if (level == 2) {
                return drawBelow(2) + 1;
            }
            return level > static_cast<int32_t>(kMaxBatchSize) ? kMaxBatchSize : static_cast<unsigned>(level);
        }
        case GAME_MODE_ARCADE:
            if (type == FRUIT_BOMB) {
                return drawBetween(uMinBombNumOnce, uMaxBombNumOnce);
            }
            return drawBetween(uMinFruitNumOnce, uMaxFruitNumOnce);
        case GAME_MODE_ZEN:
            return drawBetween(uMinFruitNumOnce, uMaxFruitNumOnce);
    }
    // Reached when the mode is none of the three above.
    return 1;
}

unsigned FunnySpriteManger::generateBatchFruitsNum(GameControl* control, FunnySpriteType type) {
    return generateBatchFruitsNum(FruitDrawState::of(control), type);
}
