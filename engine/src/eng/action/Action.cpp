/*
 * Adds up the time given to step and hands it to update as progress from 0 to 1. Starting resets
 * the clock, so one object can run again.
 */
#include "eng/action/Action.h"

#include <algorithm>

#include "eng/schedule/TimeTolerance.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

float ActionInterval::progress() const {
    // The tolerance counts a near end as the end, and a zero duration returns here before the
    // division.
    if (_elapsed + kTimeTolerance >= _duration) return 1.0f;
    return static_cast<float>(_elapsed / _duration);
}

void ActionInterval::step(float dt) {
    _firstTick = false;
    _elapsed += std::max(0.0f, dt);
    update(progress());
}

bool ActionInterval::isDone() const {
    // At least one step is needed, so even a zero-length action gets its update(1).
    return !_firstTick && _elapsed + kTimeTolerance >= _duration;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    if (_done) return;
    _done = true;
    update(1.0f);
}

}  // namespace eng
