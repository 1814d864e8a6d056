#pragma once

#include <array>

#include "common/GameEnums.h"
#include "fruit/FunnySpriteManger.h"
#include "eng/math/Math.h"

// The numbers of a cut, free of sprites: how the pieces are turned, pictured, pushed and spun.
// Angles in degrees; forces read the tunable parameters.
namespace fruitcut {

// Keeps the remainder of the integer part by 360 and the fraction: -725.5 -> -5.5, 725.5 -> 5.5.
float reduceRotation(float degrees);

// The angle the smash fragments are laid out at, from the reduced rotation.
float fragmentAngle(float reducedRotation);

// The smash pictures from the top of the stack down: a to d for 0 <= angle < 180, d to a otherwise.
std::array<fruitSmashPartNum, 4> smashPartOrder(float angle);

// How close to the mouth the fruit was cut: maxCoefficient at the mouth, 1 at the far corner of the
// attack range, less beyond it. An attack range of no size gives 1.
float closenessCoefficient(const eng::Vec2& mouth, const eng::Vec2& leadingCorner, const eng::Vec2& farCorner,
                           float maxCoefficient);

// The throw's angle step (launch angle / uAngleUnit, truncated); 0 when the unit is 0.
int angleStep(float launchAngle);

// Everything a piece's speed depends on besides the piece itself.
struct CutFrame {
    eng::Vec2 velocity;    // the fruit's velocity at the cut
    float impactAngle = 0; // alpha, 0 to 90
    float coefficient = 1; // closeness
    float difficulty = 1;
    eng::Vec2 winScale{1, 1};
};

// Speed of a half of a calm cut; upper is true for the upper half.
eng::Vec2 halfSpeed(const CutFrame& frame, WarriorIndex warrior, bool upper);

// Speed of smash piece `part` (1 at the top of the stack) for the given fragment angle.
eng::Vec2 smashPieceSpeed(const CutFrame& frame, float angle, int part);

// Spin direction of a half: -1 counter-clockwise, +1 clockwise.
int halfSpinSign(WarriorIndex warrior, bool upper);

// Spin of a smash piece relative to a half's: direction and damping (g * f).
float smashSpinFactor(int part);

}  // namespace fruitcut
