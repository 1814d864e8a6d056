/*
 * Turns a throw into a closed-form arc and plays it as a timed action. A solver first works out
 * the leg's velocity, end and duration, from either an aim angle or a known launch velocity. The
 * create() overloads hand those results back through their reference parameters and build the
 * action from the same leg. Each update then places the target from elapsed time alone, so errors
 * do not build up from frame to frame.
 */
#include "fruit/ParabolaMove.h"

#include <cmath>

#include "eng/base/Log.h"
#include "eng/scene/Node.h"

using eng::Vec2;

ParabolaMove::Leg ParabolaMove::solveAimedLeg(const Vec2& start, const Vec2& end, float angle, float acceleration) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    Leg leg;
    // Mirror the angle for throws to the left so the throw always rises.
    leg.theta = getRadian(angle);
    if (dx < 0) {
        leg.theta = -leg.theta;
    }
    const float tanTheta = std::tan(leg.theta);
    // Putting t = dx / vx into dy = vy t - a t^2 / 2 and solving for vx gives this root. It needs
    // tan(theta) * dx > dy, so the end must lie below the launch line. With dx 100, dy 0, 45
    // degrees and acceleration 200, vx and vy are both about 100, the leg lasts 1 s and the impact
    // velocity is about (100, -100).
    const float vx = dx * std::sqrt((acceleration / 2) / (tanTheta * dx - dy));
    const float vy = tanTheta * vx;
    leg.speed = Vec2(vx, vy);
    // With dx zero this is not a number, which create() turns into a leg of zero length.
    leg.duration = dx / vx;
    leg.impactSpeed = Vec2(vx, vy - acceleration * leg.duration);
    leg.end = end;
    return leg;
}

ParabolaMove::Leg ParabolaMove::solveFreeLeg(const Vec2& speed, const Vec2& start, const Vec2& end,
                                             float acceleration) {
    const float vx = speed.x;
    const float vy = speed.y;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    // Zero when there is no sideways motion and negative when end.x lies behind the launch; in
    // both cases the height decides the end.
    const float tx = vx != 0 ? dx / vx : 0.0f;

    float ty = 0;
    // Negative when the arc never gets as high as end.y; ty then stays 0.
    const float discriminant = vy * vy - 2 * acceleration * dy;
    if (discriminant >= 0) {
        const float root = std::sqrt(discriminant);
        const float t1 = (root - vy) / (-acceleration);
        const float t2 = (-vy - root) / (-acceleration);
        if (t1 >= 0 && t2 < 0) {
            ty = t1;
        } else if (t2 >= 0 && t1 < 0) {
            ty = t2;
        } else if (t1 >= 0 && t2 >= 0) {
            // Both crossings lie ahead when the end is above the start, and the earlier one, on
            // the way up, counts. With vy 100, acceleration 200 and dy 18.75 they are 0.25 s and
            // 0.75 s, so ty is 0.25.
            ty = t2 < t1 ? t2 : t1;
        }
    }

    Leg leg;
    leg.speed = speed;
    leg.end = end;
    // The earlier limit ends the leg, and the other coordinate is recomputed to lie on the arc.
    // With speed (100, 100), acceleration 200, dx 100 and dy -75, tx is 1 and ty is 1.5, so the
    // leg ends after 1 s at the start height.
    if (tx > 0 && tx <= ty) {
        leg.duration = tx;
        leg.end.y = start.y + tx * vy - tx * acceleration * tx / 2;
    } else {
        leg.duration = ty;
        leg.end.x = start.x + ty * vx;
    }
    return leg;
}

ParabolaMove* ParabolaMove::create(const Vec2& start, const Leg& leg, float acceleration) {
    float duration = leg.duration;
    // A broken configuration (no acceleration, a zero-width throw) must not leave a flight that never ends.
    if (!std::isfinite(duration) || duration < 0) {
        eng::logWarning("parabola leg has no finite duration (%f), ending it at once", duration);
        duration = 0;
    }
    auto* action = new ParabolaMove();
    action->initWithDuration(duration, start, leg.end, acceleration, leg.speed.x, leg.speed.y);
    action->autorelease();
    return action;
}

ParabolaMove* ParabolaMove::create(const Vec2& start, const Vec2& end, float angle, float acceleration,
                                   float& duration, Vec2& sendSpeed, Vec2& impactSpeed) {
    const Leg leg = solveAimedLeg(start, end, angle, acceleration);
    duration = leg.duration;
    sendSpeed = leg.speed;
    impactSpeed = leg.impactSpeed;
    return create(start, leg, acceleration);
}

ParabolaMove* ParabolaMove::create(const Vec2& speed, const Vec2& start, Vec2& end, float acceleration,
                                   float& duration) {
    const Leg leg = solveFreeLeg(speed, start, end, acceleration);
    duration = leg.duration;
    end = leg.end;
    return create(start, leg, acceleration);
}

bool ParabolaMove::initWithDuration(float duration, const Vec2& start, const Vec2& end, float acceleration,
                                    float speedX, float speedY) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    _startPoint = start;
    _endPoint = end;
    _acceleration = acceleration;
    _speedX = speedX;
    _speedY = speedY;
    return true;
}

void ParabolaMove::update(float t) {
    if (!_target) {
        return;
    }
    // t is the progress from 0 to 1, so this converts it back to seconds.
    const float elapsed = _duration * t;
    const double rise = static_cast<double>(_speedY) * elapsed -
                        0.5 * static_cast<double>(_acceleration) * elapsed * elapsed;
    _target->setPosition(_startPoint.x + _speedX * elapsed, _startPoint.y + static_cast<float>(rise));
}
