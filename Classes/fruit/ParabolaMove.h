#pragma once

#include "eng/action/Action.h"
#include "eng/math/Math.h"

// A leg of free flight under constant downward acceleration: the target moves along
// start + (vx t, vy t - a t^2 / 2) for the leg's duration.
class ParabolaMove : public eng::ActionInterval {
public:
    // The closed-form answer for one leg, separate from the action so it can be reasoned about alone.
    struct Leg {
        float duration = 0;
        eng::Vec2 speed;        // launch velocity
        eng::Vec2 end;          // where the leg ends
        eng::Vec2 impactSpeed;  // velocity at the end (aimed legs)
        float theta = 0;        // launch angle in radians, signed by the direction of travel
    };

    // Aimed leg: the throw from start through end at `angle` degrees above the horizontal.
    static Leg solveAimedLeg(const eng::Vec2& start, const eng::Vec2& end, float angle, float acceleration);
    // Free leg: launched with `speed`, ending where it first crosses end.x or reaches end.y.
    static Leg solveFreeLeg(const eng::Vec2& speed, const eng::Vec2& start, const eng::Vec2& end,
                            float acceleration);

    static ParabolaMove* create(const eng::Vec2& start, const eng::Vec2& end, float angle, float acceleration,
                                float& duration, eng::Vec2& sendSpeed, eng::Vec2& impactSpeed);
    static ParabolaMove* create(const eng::Vec2& speed, const eng::Vec2& start, eng::Vec2& end,
                                float acceleration, float& duration);
    // The action of a leg already solved. A leg without a finite, non-negative time ends at once.
    static ParabolaMove* create(const eng::Vec2& start, const Leg& leg, float acceleration);

    bool initWithDuration(float duration, const eng::Vec2& start, const eng::Vec2& end, float acceleration,
                          float speedX, float speedY);
    void update(float t) override;

    static float getRadian(float x) { return x * 3.141592f / 180; }
    static float getAngle(float x) { return x * 180 / 3.141592f; }

    const eng::Vec2& getStartPoint() const { return _startPoint; }
    const eng::Vec2& getEndPoint() const { return _endPoint; }

private:
    ParabolaMove() = default;

    float _speedX = 0;
    float _speedY = 0;
    eng::Vec2 _startPoint;
    eng::Vec2 _endPoint;
    float _acceleration = 0;  // the leg's time is the action's own _duration
};
