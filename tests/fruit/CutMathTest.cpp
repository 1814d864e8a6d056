/*
 * Checks the arithmetic that turns a cut into flying pieces: the angle of the cut, the order of
 * the pictures, and the speeds and spins of halves and smash pieces. The functions take plain
 * values or a CutFrame, so most tests need no layer. Where several pushes add up, a test sets some
 * parameters to zero to see the others alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "eng/base/AutoreleasePool.h"
#include "data/GameParams.h"
#include "fruit/FruitCutMath.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "support/WarriorLayerFixture.h"

using eng::Vec2;

// Reducing drops whole turns and keeps the sign: 700 becomes 340, -725.5 becomes -5.5. The
// fragment angle is that plus 120, again within one turn: 340 + 120 - 360 = 100. In the case that
// gives 220 the stack of pictures is reversed.
TEST(FruitCutMath, RotationAndFragmentLayout) {
    struct Case {
        float rotation;
        float reduced;
        float fragment;
        const char* firstPicture;  // the top of the smash stack
        const char* lastPicture;
    };
    const std::vector<Case> cases = {
        {700, 340, 100, "xigua_2a.png", "xigua_2d.png"},
        {-30, -30, 90, "xigua_2a.png", "xigua_2d.png"},
        {100, 100, 220, "xigua_2d.png", "xigua_2a.png"},
        {-725.5f, -5.5f, 114.5f, "xigua_2a.png", "xigua_2d.png"},
        {725.5f, 5.5f, 125.5f, "xigua_2a.png", "xigua_2d.png"},
        {250, 250, 10, "xigua_2a.png", "xigua_2d.png"},
    };
    eng::RefPtr<FunnySprite> watermelon = FunnySprite::create();
    watermelon->setType(FRUIT_WATERMELON);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        const float reduced = fruitcut::reduceRotation(c.rotation);
        EXPECT_FLOAT_EQ(reduced, c.reduced);
        const float fragment = fruitcut::fragmentAngle(reduced);
        EXPECT_FLOAT_EQ(fragment, c.fragment);
        char names[4][FunnySpriteManger::kNameBufferSize] = {};
        FunnySpriteManger::getSmashFruitSmashFragmentPath(watermelon.get(), fragment, names);
        EXPECT_EQ(std::string(names[0]), c.firstPicture);
        EXPECT_EQ(std::string(names[3]), c.lastPicture);
        // The two middle pictures must differ too, so no piece appears twice there.
        EXPECT_NE(std::string(names[1]), std::string(names[2]));
    }
    eng::AutoreleasePool::getInstance().clear();
}

// The coefficient falls evenly from `max` at the mouth to 1 at the far corner. (155, 250) is
// halfway between them, which gives (2 + 1) / 2 = 1.5, and a point beyond the corner drops below
// 1.
TEST(FruitCutMath, ClosenessCoefficient) {
    const Vec2 mouth(120, 200);
    const Vec2 farCorner(190, 300);
    const float max = 2;
    EXPECT_FLOAT_EQ(fruitcut::closenessCoefficient(mouth, mouth, farCorner, max), max);
    EXPECT_FLOAT_EQ(fruitcut::closenessCoefficient(mouth, farCorner, farCorner, max), 1);
    EXPECT_FLOAT_EQ(fruitcut::closenessCoefficient(mouth, Vec2(155, 250), farCorner, max), 1.5f);
    EXPECT_LT(fruitcut::closenessCoefficient(mouth, Vec2(260, 400), farCorner, max), 1);
    // An attack range of no size must not poison the pieces' speeds.
    EXPECT_FLOAT_EQ(fruitcut::closenessCoefficient(mouth, Vec2(130, 210), mouth, max), 1);
}

TEST(FruitCutMath, AngleStepSurvivesAZeroUnit) {
    // Runs on the unit as configured: 7 steps for 35 degrees means a unit of 5. With a unit of
    // zero the result must be 0 and not a division by zero.
    EXPECT_EQ(fruitcut::angleStep(35), 7);
    ParamOverride<uint32_t> unit(uAngleUnit, 0);
    EXPECT_EQ(fruitcut::angleStep(35), 0);
}

TEST(FruitCutMath, HalvesSpinApartAndSeparateAcrossThePath) {
    for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        SCOPED_TRACE(warrior);
        EXPECT_EQ(fruitcut::halfSpinSign(warrior, true), -fruitcut::halfSpinSign(warrior, false));
    }
    EXPECT_EQ(fruitcut::halfSpinSign(WARRIOR_WUSHI, true), -1) << "counter-clockwise";

    fruitcut::CutFrame frame;
    frame.velocity = Vec2(-300, -200);
    frame.impactAngle = 30;
    const Vec2 upper = fruitcut::halfSpeed(frame, WARRIOR_WUSHI, true);
    const Vec2 under = fruitcut::halfSpeed(frame, WARRIOR_WUSHI, false);
    EXPECT_GT(upper.y, under.y) << "the upper half is pushed upwards";
    // Both share the knock-back; the separation is symmetric about it.
    const Vec2 mid = (upper + under) / 2;
    const float rad = 30 * 3.141592f / 180;
    EXPECT_NEAR(mid.x, -300 + fNegativeSpeed * std::cos(rad), 1e-2);
    EXPECT_NEAR(mid.y, -200 + fNegativeSpeed * std::sin(rad), 1e-2);
}

TEST(FruitCutMath, SmashPiecesPushAndSpin) {
    ParamOverride<float> blast(fBlastSpeed, 0);
    fruitcut::CutFrame frame;  // a fruit at rest isolates the pushes
    std::vector<float> transverse;
    for (int part = 1; part <= 4; ++part) {
        transverse.push_back(fruitcut::smashPieceSpeed(frame, 100, part).length());
    }
    // The push grows from piece to piece as 1, 2, 3 and then stays at 3. Parts count from 1, the
    // vector from 0.
    EXPECT_NEAR(transverse[0], fTransverseSpeed, 1e-3);
    EXPECT_NEAR(transverse[1], 2 * fTransverseSpeed, 1e-3);
    EXPECT_NEAR(transverse[2], 3 * fTransverseSpeed, 1e-3);
    EXPECT_NEAR(transverse[3], 3 * fTransverseSpeed, 1e-3);

    const float rate = fBlastAttenuationRate;
    // Outer pieces spin at full rate and inner ones at the attenuated rate, the first two against
    // the last two.
    const std::vector<float> spins = {1, rate, -rate, -1};
    for (int part = 1; part <= 4; ++part) {
        EXPECT_FLOAT_EQ(fruitcut::smashSpinFactor(part), spins[part - 1]) << "part " << part;
    }
}

// With blast and push at zero only the base speed remains. Pieces 1 to 3 get the fruit's velocity
// reversed and scaled by fNegativeAttenuationRate, while piece 4 keeps it unchanged.
TEST(FruitCutMath, SmashBasesReverseAllButTheBottomPiece) {
    ParamOverride<float> blast(fBlastSpeed, 0);
    ParamOverride<float> push(fTransverseSpeed, 0);
    fruitcut::CutFrame frame;
    frame.velocity = Vec2(-300, 100);
    for (int part = 1; part <= 3; ++part) {
        const Vec2 speed = fruitcut::smashPieceSpeed(frame, 200, part);
        EXPECT_NEAR(speed.x, 300 * fNegativeAttenuationRate, 1e-3);
        EXPECT_NEAR(speed.y, -100 * fNegativeAttenuationRate, 1e-3);
    }
    const Vec2 bottom = fruitcut::smashPieceSpeed(frame, 200, 4);
    EXPECT_NEAR(bottom.x, -300, 1e-3);
    EXPECT_NEAR(bottom.y, 100, 1e-3);
}
