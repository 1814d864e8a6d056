/*
 * Checks the flight of thrown fruit, from the equations up to the choice of throwing angle.
 * solveAimedLeg() finds the speed that takes a fruit through a given point at a given angle,
 * solveFreeLeg() finds where a flight with known speed leaves the area, and ParabolaMove plays
 * such a leg on a node. aimAtMouth() draws angles at random and solves an aimed leg for them, so
 * its tests seed lrand48() and predict the draws. Expected values come from the equations of
 * motion, with y growing upwards and the acceleration given as a positive number pulling down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "eng/base/AutoreleasePool.h"
#include "data/GameParams.h"
#include "fruit/FruitAim.h"
#include "fruit/ParabolaMove.h"
#include "eng/scene/Node.h"
#include "support/WarriorLayerFixture.h"

using eng::Vec2;

namespace {

// Evaluates the flight independently of the class, so the solved speed and duration can be put
// back in and must lead to the target.
Vec2 positionAt(const ParabolaMove::Leg& leg, const Vec2& start, float t, float a) {
    return Vec2(start.x + leg.speed.x * t, start.y + leg.speed.y * t - a * t * t / 2);
}

}  // namespace

TEST(ParabolaMove, AimedLegPassesThroughBothPointsEitherWay) {
    const float a = 600;
    const Vec2 mouth(120, 200);
    struct Case {
        const char* name;
        Vec2 start;
    };
    // Both starts lie 360 to one side of the mouth at x = 120 and 333 above it, which makes the
    // two throws mirror images.
    for (const Case& c : {Case{"thrown to the left", Vec2(480, 533)}, Case{"thrown to the right", Vec2(-240, 533)}}) {
        SCOPED_TRACE(c.name);
        for (float angle : {5.0f, 30.0f, 65.0f}) {
            const ParabolaMove::Leg leg = ParabolaMove::solveAimedLeg(c.start, mouth, angle, a);
            const float dx = mouth.x - c.start.x;
            const float dy = mouth.y - c.start.y;
            const float theta = ParabolaMove::getRadian(angle);
            EXPECT_GT(leg.duration, 0);
            // Follows from dy = tan(theta) * |dx| - a * t^2 / 2 solved for t. At 30 degrees that
            // is sqrt(2 * (207.8 + 333) / 600), about 1.34 s. The distance must be taken without
            // its sign, or a throw to the left would get a wrong or imaginary time.
            EXPECT_NEAR(leg.duration, std::sqrt(2 * (std::tan(theta) * std::fabs(dx) - dy) / a), 1e-4);
            EXPECT_EQ(leg.speed.x > 0, dx > 0);
            EXPECT_GT(leg.speed.y, 0) << "the throw always rises";
            const Vec2 end = positionAt(leg, c.start, leg.duration, a);
            EXPECT_NEAR(end.x, mouth.x, 1e-2);
            EXPECT_NEAR(end.y, mouth.y, 1e-2);
            // The vertical speed on arrival is the launch speed less a * t; it is negative once
            // the fruit is falling.
            EXPECT_NEAR(leg.impactSpeed.y, leg.speed.y - a * leg.duration, 1e-3);
        }
    }
    // Mirrored throws take the same time at mirrored speeds.
    const ParabolaMove::Leg left = ParabolaMove::solveAimedLeg(Vec2(480, 533), mouth, 30, a);
    const ParabolaMove::Leg right = ParabolaMove::solveAimedLeg(Vec2(-240, 533), mouth, 30, a);
    EXPECT_NEAR(left.duration, right.duration, 1e-5);
    EXPECT_NEAR(left.speed.x, -right.speed.x, 1e-3);
    EXPECT_NEAR(left.speed.y, right.speed.y, 1e-3);
}

TEST(ParabolaMove, FreeLegEndsAtTheFirstBoundary) {
    const float a = 600;
    struct Case {
        const char* name;
        Vec2 speed, start, end;
        float duration;
        Vec2 finalEnd;
    };
    // 2 * 300 / 600 is 1, so a fall from height 300 takes exactly one second.
    const float fallTime = std::sqrt(2 * 300 / a);
    // The end point gives two boundaries, a side at x = 480 and a bottom at y = 0, and the earlier
    // crossing ends the leg. At speed 1000 the side is 380 / 1000 = 0.38 s away, before the 1 s
    // fall. At speed 100 it would take 3.8 s, so the bottom wins at x = 200. The last case starts
    // below the bottom and moves away from the side: the duration is 0, x stays, and y is set to
    // the boundary.
    const std::vector<Case> cases = {
        {"no horizontal speed falls straight down", Vec2(0, 0), Vec2(100, 300), Vec2(480, 0), fallTime,
         Vec2(100, 0)},
        {"reaches the side first", Vec2(1000, 0), Vec2(100, 300), Vec2(480, 0), 0.38f,
         Vec2(480, 300 - a * 0.38f * 0.38f / 2)},
        {"reaches the bottom first", Vec2(100, 0), Vec2(100, 300), Vec2(480, 0), fallTime,
         Vec2(100 + 100 * fallTime, 0)},
        {"no real root and no side crossing", Vec2(-50, 0), Vec2(100, -10), Vec2(480, 0), 0, Vec2(100, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParabolaMove::Leg leg = ParabolaMove::solveFreeLeg(c.speed, c.start, c.end, a);
        EXPECT_NEAR(leg.duration, c.duration, 1e-4);
        EXPECT_NEAR(leg.end.x, c.finalEnd.x, 1e-3);
        EXPECT_NEAR(leg.end.y, c.finalEnd.y, 1e-3);
    }
}

TEST(ParabolaMove, StepMovesTheTargetAlongTheLeg) {
    eng::RefPtr<eng::Node> node = eng::Node::create();
    const Vec2 start(400, 500);
    Vec2 end(0, 0);
    float duration = 0;
    // The end argument goes in as the boundary and comes back as the landing point. Here the fall
    // takes about 1.88 s and the left edge would need 2 s, so the leg lands near x = 23.
    eng::RefPtr<ParabolaMove> move = ParabolaMove::create(Vec2(-200, 300), start, end, 600, duration);
    ASSERT_GT(duration, 0);
    EXPECT_FLOAT_EQ(move->getDuration(), duration);
    EXPECT_EQ(move->getStartPoint(), start);
    EXPECT_EQ(move->getEndPoint(), end);
    EXPECT_FLOAT_EQ(end.y, 0) << "it lands before it reaches the left edge";
    move->startWithTarget(node.get());
    // The argument is the fraction of the duration that has passed, not seconds, so 0.5 stands for
    // t = duration / 2.
    move->update(0.5f);
    const float t = duration / 2;
    EXPECT_NEAR(node->getPositionX(), 400 - 200 * t, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 500 + 300 * t - 300 * t * t, 1e-3);
    move->update(1.0f);
    EXPECT_NEAR(node->getPositionX(), end.x, 1e-2);
    EXPECT_NEAR(node->getPositionY(), end.y, 1e-2);
    eng::AutoreleasePool::getInstance().clear();
}

TEST(ParabolaMove, ALegWithoutFiniteTimeEndsAtOnce) {
    Vec2 end(480, 0);
    float duration = 0;
    // No acceleration: an aimed leg never arrives.
    Vec2 send, impact;
    // With zero acceleration the formula for the flight time divides by zero and gives infinity.
    // The move must report 0 instead, because an infinite duration would never finish.
    eng::RefPtr<ParabolaMove> aimed = ParabolaMove::create(Vec2(480, 500), Vec2(100, 200), 30, 0, duration, send, impact);
    EXPECT_EQ(aimed->getDuration(), 0);
    eng::RefPtr<ParabolaMove> free = ParabolaMove::create(Vec2(0, 100), Vec2(100, 200), end, 0, duration);
    // Straight up without gravity: it never comes down to the end nor moves across to it.
    EXPECT_TRUE(std::isfinite(free->getDuration()));
    EXPECT_EQ(free->getDuration(), 0);
    EXPECT_EQ(duration, 0);
    eng::AutoreleasePool::getInstance().clear();
}

TEST(ThrowAim, FruitAfterFruitIsAimedOnce) {
    const Vec2 start(480, 533), mouth(120, 200);
    for (long seed = 0; seed < 50; ++seed) {
        srand48(seed);
        // Steps run from 1 to uMaxAngle / uAngleUnit, and the angle is the step times the unit, so
        // an angle of 0 is not drawn.
        const uint32_t expected = static_cast<uint32_t>(lrand48()) % (uMaxAngle / uAngleUnit) + 1;
        // Peeking at the second draw as well lets the test prove afterwards how many draws the
        // aiming used.
        const uint32_t following = static_cast<uint32_t>(lrand48());
        srand48(seed);
        // No flight lasts 1e9 seconds, so with re-aiming switched on this wait would reject each
        // angle. The final false must keep the first one regardless.
        const ThrowAim aim = aimAtMouth(start, mouth, 600, 0, 1e9f, false);
        EXPECT_EQ(aim.step, expected);
        EXPECT_EQ(aim.angle, static_cast<float>(expected * uAngleUnit));
        EXPECT_EQ(static_cast<uint32_t>(lrand48()), following) << "exactly one draw";
    }
}

TEST(ThrowAim, ReaimingStopsOnceEveryStepWasTried) {
    const Vec2 start(480, 533), mouth(120, 200);
    const uint32_t steps = uMaxAngle / uAngleUnit;
    for (long seed = 0; seed < 20; ++seed) {
        // Predict the draws: the loop may only stop once all steps have come up.
        srand48(seed);
        std::set<uint32_t> seen;
        uint32_t last = 0;
        // Repeated steps use up draws but do not enlarge the set, so the number of draws differs
        // from seed to seed while the end condition stays the same.
        while (seen.size() < steps) {
            last = static_cast<uint32_t>(lrand48()) % steps + 1;
            seen.insert(last);
        }
        const uint32_t following = static_cast<uint32_t>(lrand48());
        srand48(seed);
        const ThrowAim aim = aimAtMouth(start, mouth, 600, 0, 1e9f, true);
        EXPECT_EQ(aim.step, last) << "keeps the last draw";
        EXPECT_EQ(static_cast<uint32_t>(lrand48()), following);
    }
}

TEST(ThrowAim, ReaimingStopsAtTheFirstLateEnoughAngle) {
    const Vec2 start(480, 533), mouth(120, 200);
    // A steeper throw takes longer: from this start 40 degrees needs about 1.45 s and 30 degrees
    // about 1.34 s. Using the time at 40 as the wait rejects 40 itself and anything lower. The
    // loop can succeed only because some steps lie above 40.
    const float waitBase = ParabolaMove::solveAimedLeg(start, mouth, 40, 600).duration;
    for (long seed = 0; seed < 50; ++seed) {
        srand48(seed);
        const ThrowAim aim = aimAtMouth(start, mouth, 600, 0, waitBase, true);
        EXPECT_GT(aim.leg.duration, waitBase) << "higher throws arrive later";
        EXPECT_GT(aim.angle, 40);
    }
}

TEST(ThrowAim, NoAngleStepsStillThrows) {
    const Vec2 start(480, 533), mouth(120, 200);
    // A unit of 0 cannot be divided by, and one larger than the maximum angle divides to zero
    // steps. Either way the step must fall back to 1, which makes the angle equal to the unit.
    // Only step and angle are checked, not the leg.
    for (uint32_t unit : {0u, 100u}) {
        SCOPED_TRACE(unit);
        ParamOverride<uint32_t> angleUnit(uAngleUnit, unit);
        srand48(3);
        const ThrowAim aim = aimAtMouth(start, mouth, 600, 0, 1e9f, true);
        EXPECT_EQ(aim.step, 1u);
        EXPECT_EQ(aim.angle, static_cast<float>(unit));
    }
}
