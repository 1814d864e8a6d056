#pragma once

#include "fruit/ParabolaMove.h"
#include "eng/math/Math.h"

// The launch angle of one throw. An angle step k (1 .. uMaxAngle / uAngleUnit) is drawn; when the
// kind changes between bomb and fruit the draw is repeated until the object arrives after the wait
// base, or until every angle step has been tried once, keeping the last draw.
struct ThrowAim {
    unsigned step = 1;
    float angle = 0;
    ParabolaMove::Leg leg;
};

ThrowAim aimAtMouth(const eng::Vec2& start, const eng::Vec2& mouth, float acceleration, float delay,
                    float waitBase, bool switched);
