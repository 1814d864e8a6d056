/*
 * Computes how a cut fruit flies apart: the speeds and spins of two halves or of four smash
 * pieces. The functions keep no state and take what they need from their arguments, the CutFrame
 * and the tuning values in GameParams. Rotation passes through reduceRotation and then
 * fragmentAngle to give the angle that orders the pieces.
 */
#include "fruit/FruitCutMath.h"

#include <algorithm>
#include <cmath>

#include "data/GameParams.h"
#include "fruit/ParabolaMove.h"

using eng::Vec2;

namespace fruitcut {

namespace {

// The axes are scaled separately, so with unequal winScale values the result no longer points
// exactly along the given angle.
Vec2 scaledDirection(float degrees, const Vec2& winScale) {
    const float radians = ParabolaMove::getRadian(degrees);
    return Vec2(winScale.x * std::cos(radians), winScale.y * std::sin(radians));
}

float sideSign(WarriorIndex warrior) { return warrior == WARRIOR_WUSHI ? 1.0f : -1.0f; }

}  // namespace

// fmod keeps the sign: 725 gives 5, but -450 gives -90.
float reduceRotation(float degrees) { return std::fmod(degrees, 360.0f); }

float fragmentAngle(float reducedRotation) {
    float angle = reducedRotation + 120;
    // A reduced rotation of 300 gives 420 and so 60; exactly 360 is left alone.
    if (angle > 360) {
        angle -= 360;
    }
    return angle;
}

std::array<fruitSmashPartNum, 4> smashPartOrder(float angle) {
    if (angle >= 0 && angle < 180) {
        return {SMASH_PART_A, SMASH_PART_B, SMASH_PART_C, SMASH_PART_D};
    }
    return {SMASH_PART_D, SMASH_PART_C, SMASH_PART_B, SMASH_PART_A};
}

float closenessCoefficient(const Vec2& mouth, const Vec2& leadingCorner, const Vec2& farCorner,
                           float maxCoefficient) {
    const float toCorner = mouth.distance(leadingCorner);
    const float toFar = mouth.distance(farCorner);
    // Written as a negation so that NaN is caught along with zero, before the division.
    if (!(toFar > 0)) {
        return 1;
    }
    // Rises as the mouth nears the leading corner: with a maximum of 3 and distances of 100 and
    // 400 it is 2 * 0.75 + 1 = 2.5.
    const float coefficient = (maxCoefficient - 1) * (1 - toCorner / toFar) + 1;
    return std::min(coefficient, maxCoefficient);
}

int angleStep(float launchAngle) {
    if (uAngleUnit == 0) {
        return 0;
    }
    // Rounds down for positive angles: 50 with a unit of 15 is step 3.
    return static_cast<int>(launchAngle / static_cast<float>(uAngleUnit));
}

Vec2 halfSpeed(const CutFrame& frame, WarriorIndex warrior, bool upper) {
    // The square root means four times the difficulty doubles the added speeds. A negative
    // difficulty would give NaN.
    const float d = std::sqrt(frame.difficulty);
    const float sigma = sideSign(warrior);
    const float u = upper ? 1.0f : -1.0f;
    const float k = frame.coefficient;
    const Vec2& s = frame.winScale;

    // Knocked back against the travel and upwards...
    const Vec2 back = scaledDirection(frame.impactAngle, s);
    const float vx1 = frame.velocity.x + sigma * d * fNegativeSpeed * back.x * k;
    const float vy1 = frame.velocity.y + d * fNegativeSpeed * back.y * k;
    // ...then pushed apart across the path.
    const Vec2 apart = scaledDirection(90 - frame.impactAngle, s);
    const float vx2 = vx1 - u * sigma * d * fVerticalSpeed * apart.x * k * fVertical;
    const float vy2 = vy1 + u * d * fVerticalSpeed * apart.y * k * fVertical;
    return Vec2(vx2, vy2);
}

Vec2 smashPieceSpeed(const CutFrame& frame, float angle, int part) {
    const float d = std::sqrt(frame.difficulty);
    const float k = frame.coefficient;
    // Part 4 keeps the fruit's velocity, while the others are thrown back at a reduced or scaled
    // rate.
    const Vec2 base = part == 4 ? frame.velocity : -frame.velocity * fNegativeAttenuationRate;

    // Angles above 0 and up to 360 land above 0 and up to 180: 45 gives 135, 200 gives 110 and 300
    // gives 30.
    float delta;
    if (angle > 0 && angle <= 90) {
        delta = angle + 90;
    } else if (angle > 90 && angle <= 270) {
        delta = angle - 90;
    } else {
        delta = angle - 270;
    }
    const Vec2 transverse =
        scaledDirection(delta, frame.winScale) * (d * fTransverseSpeed * static_cast<float>(std::min(part, 3)) * k);

    const bool inFirstQuadrant = delta >= 0 && delta <= 90;
    float blastDirection;
    // Parts 1 and 2 are blasted opposite to parts 3 and 4, across the transverse direction: a
    // delta of 30 gives 120 and 300, and 135 gives 45 and 225.
    if (part <= 2) {
        blastDirection = inFirstQuadrant ? delta + 90 : delta - 90;
    } else {
        blastDirection = inFirstQuadrant ? delta + 270 : delta + 90;
    }
    const Vec2 blast = scaledDirection(blastDirection, frame.winScale) * (d * fBlastSpeed * k);
    return base + transverse + blast;
}

int halfSpinSign(WarriorIndex warrior, bool upper) {
    const int upperSign = warrior == WARRIOR_WUSHI ? -1 : 1;
    return upper ? upperSign : -upperSign;
}

float smashSpinFactor(int part) {
    const double rate = fBlastAttenuationRate;
    // Outer pieces spin fastest and the two pairs turn opposite ways: a rate of 0.5 gives 1, 0.5,
    // -0.5 and -1 for parts 1 to 4.
    if (part <= 2) {
        return static_cast<float>(std::pow(rate, part - 1));
    }
    return -static_cast<float>(std::pow(rate, 4 - part));
}

}  // namespace fruitcut
