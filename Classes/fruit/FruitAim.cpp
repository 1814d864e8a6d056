/*
 * Draws angle steps at random and solves the flight for each until one may be kept.
 */
#include "fruit/FruitAim.h"

#include <vector>

#include "data/GameParams.h"
#include "fruit/FruitRandom.h"

ThrowAim aimAtMouth(const eng::Vec2& start, const eng::Vec2& mouth, float acceleration, float delay,
                    float waitBase, bool switched) {
    const uint32_t steps = uAngleUnit == 0 ? 0 : uMaxAngle / uAngleUnit;
    std::vector<bool> tried(steps, false);
    uint32_t untried = steps;
    ThrowAim aim;
    while (true) {
        aim.step = drawBelow(steps) + 1;
        aim.angle = static_cast<float>(aim.step * uAngleUnit);
        aim.leg = ParabolaMove::solveAimedLeg(start, mouth, aim.angle, acceleration);
        // Without a change of kind the first draw stands. Otherwise, with a waitBase of 1.0, 0.8 +
        // 0.3 passes and 0.6 + 0.3 is drawn again.
        if (aim.leg.duration + delay > waitBase || !switched) {
            return aim;
        }
        // Repeated draws do not lower untried. With no steps, the first test avoids indexing the
        // empty vector and the loop ends after one draw.
        if (aim.step <= steps && !tried[aim.step - 1]) {
            tried[aim.step - 1] = true;
            --untried;
        }
        if (untried == 0) {
            return aim;
        }
    }
}
